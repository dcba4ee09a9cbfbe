/*
 * Keeps four size limits, each clamped to at least 0 (where 0 means no limit), reports each real
 * change through OnChange, and applies the limits to a proposed width or height.
 */
#include "platform/wcl/TSizeConstraints.h"

#include <algorithm>

void TSizeConstraints::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TSizeConstraints*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    FMinWidth = other->FMinWidth;
    FMinHeight = other->FMinHeight;
    FMaxWidth = other->FMaxWidth;
    FMaxHeight = other->FMaxHeight;
    // Fires once after all four fields are copied, even when none of them changed.
    if (OnChange)
        OnChange(this);
}

void TSizeConstraints::Set(int32_t& Field, int32_t Value)
{
    // A negative limit becomes 0, that is no limit; an unchanged value fires nothing.
    Value = std::max(0, Value);
    if (Field == Value)
        return;
    Field = Value;
    if (OnChange)
        OnChange(this);
}

void TSizeConstraints::SetMinWidth(int32_t Value)
{
    Set(FMinWidth, Value);
}

void TSizeConstraints::SetMinHeight(int32_t Value)
{
    Set(FMinHeight, Value);
}

void TSizeConstraints::SetMaxWidth(int32_t Value)
{
    Set(FMaxWidth, Value);
}

void TSizeConstraints::SetMaxHeight(int32_t Value)
{
    Set(FMaxHeight, Value);
}

namespace {

// The maximum is applied first, then the minimum, so a minimum above the maximum wins: v=50,
// lo=80, hi=60 gives 60, then 80.
int32_t constrain(int32_t v, int32_t lo, int32_t hi)
{
    if (hi > 0 && v > hi)
        v = hi;
    if (lo > 0 && v < lo)
        v = lo;
    return v;
}

} // namespace

int32_t TSizeConstraints::ConstrainWidth(int32_t Width) const
{
    return constrain(Width, FMinWidth, FMaxWidth);
}

int32_t TSizeConstraints::ConstrainHeight(int32_t Height) const
{
    return constrain(Height, FMinHeight, FMaxHeight);
}
