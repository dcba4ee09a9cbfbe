/*
 * Holds one section's properties and reports each real change through its collection, which
 * repaints the header; setting the width or either limit clamps the width into the limits.
 */
#include "platform/wcl/THeaderSection.h"

#include "platform/wcl/THeaderSections.h"

#include <algorithm>

THeaderSection::~THeaderSection()
{
    // Delete and Clear in the collection rely on this to shrink their list.
    if (FCollection)
        FCollection->Detach(this);
}

void THeaderSection::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<THeaderSection*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    // Limits first, so that the width lands inside the new ones.
    FMinWidth = 0;
    FMaxWidth = 10000;
    SetMaxWidth(src->FMaxWidth);
    SetMinWidth(src->FMinWidth);
    SetWidth(src->FWidth);
    SetText(src->FText);
    SetAlignment(src->FAlignment);
    SetAllowClick(src->FAllowClick);
}

void THeaderSection::SetText(const QString& Value)
{
    if (FText == Value)
        return;
    FText = Value;
    Changed();
}

void THeaderSection::SetWidth(int32_t Value)
{
    Value = std::clamp(Value, FMinWidth, FMaxWidth);
    if (FWidth == Value)
        return;
    FWidth = Value;
    Changed();
}

void THeaderSection::SetMinWidth(int32_t Value)
{
    FMinWidth = std::clamp(Value, 0, FMaxWidth);
    SetWidth(FWidth);
}

void THeaderSection::SetMaxWidth(int32_t Value)
{
    FMaxWidth = std::clamp(Value, FMinWidth, 10000);
    SetWidth(FWidth);
}

void THeaderSection::SetAlignment(TAlignment Value)
{
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    Changed();
}

void THeaderSection::SetAllowClick(bool Value)
{
    if (FAllowClick == Value)
        return;
    FAllowClick = Value;
    Changed();
}

int32_t THeaderSection::Left() const
{
    int32_t left = 0;
    if (!FCollection)
        return left;
    // Sums the widths before this section; Index itself searches the list.
    for (int32_t i = 0, n = Index(); i < n; ++i)
        left += FCollection->Items(i)->Width();
    return left;
}

int32_t THeaderSection::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

void THeaderSection::Changed()
{
    if (FCollection)
        FCollection->Changed();
}
