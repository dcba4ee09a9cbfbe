#pragma once
// A progress bar from Min to Max (0 to 100 at first) filled up to Position.

#include "platform/wcl/TWinControl.h"

#include <cstdint>

class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* AOwner);
    ~TProgressBar() override;

    QString ClassName() const override { return QStringLiteral("TProgressBar"); }

    int32_t Min() const { return FMin; }
    void SetMin(int32_t Value);
    int32_t Max() const { return FMax; }
    void SetMax(int32_t Value);
    // Kept within Min and Max.
    int32_t Position() const { return FPosition; }
    void SetPosition(int32_t Value);

private:
    void Apply();

    int32_t FMin = 0;
    int32_t FMax = 100;
    int32_t FPosition = 0;
};
