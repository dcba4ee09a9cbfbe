#pragma once
// The screen: the cursor shown over the whole application and the
// screen's resolution. The global Screen exists from its first use on.

#include "platform/rtl/TComponent.h"
#include "platform/wcl/TCursor.h"

class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;

    QString ClassName() const override { return QStringLiteral("TScreen"); }

    // Any value but crDefault overrides every control's cursor.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    // The primary screen's logical resolution, 96 when there is none.
    int32_t PixelsPerInch() const { return FPixelsPerInch; }
    // For tests of resolution-dependent layout.
    void SetPixelsPerInch(int32_t Value) { FPixelsPerInch = Value; }
    int32_t Width() const;
    int32_t Height() const;

private:
    TCursor FCursor = crDefault;
    int32_t FPixelsPerInch = 96;
};

class TScreenAccess {
public:
    TScreen* operator->() const { return Get(); }
    operator TScreen*() const { return Get(); }
    static TScreen* Get();
    // Frees it (the application does so when it goes).
    static void Destroy();
};

extern const TScreenAccess Screen;
