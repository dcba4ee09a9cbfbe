#pragma once
// The smallest and largest size a control may take; 0 means no limit.

#include "platform/rtl/TNotifyEvent.h"
#include "platform/rtl/TPersistent.h"

#include <cstdint>

class TSizeConstraints : public TPersistent {
public:
    QString ClassName() const override { return QStringLiteral("TSizeConstraints"); }
    void Assign(TPersistent* Source) override;

    int32_t MinWidth() const { return FMinWidth; }
    void SetMinWidth(int32_t Value);
    int32_t MinHeight() const { return FMinHeight; }
    void SetMinHeight(int32_t Value);
    int32_t MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int32_t Value);
    int32_t MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int32_t Value);

    // A width (height) brought inside the limits.
    int32_t ConstrainWidth(int32_t Width) const;
    int32_t ConstrainHeight(int32_t Height) const;

    TNotifyEvent OnChange;

private:
    void Set(int32_t& Field, int32_t Value);

    int32_t FMinWidth = 0;
    int32_t FMinHeight = 0;
    int32_t FMaxWidth = 0;
    int32_t FMaxHeight = 0;
};
