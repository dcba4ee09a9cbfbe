/*
 * Owns the sections as raw pointers and turns each change into one SectionsChanged call on the
 * header, held back while an update bracket is open. A freed section removes itself through
 * Detach.
 */
#include "platform/wcl/THeaderSections.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/THeaderControl.h"
#include "platform/wcl/THeaderSection.h"

#include <algorithm>

THeaderSections::THeaderSections(THeaderControl* HeaderControl) : FHeaderControl(HeaderControl) {}

THeaderSections::~THeaderSections()
{
    // Dropped first so freeing the sections does not call into the header being destroyed.
    FHeaderControl = nullptr;
    Clear();
}

void THeaderSections::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<THeaderSections*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    if (src == this)
        return;
    BeginUpdate();
    try {
        Clear();
        for (THeaderSection* s : src->FItems)
            Add()->Assign(s);
    } catch (...) {
        // Closes the bracket even when copying throws, so later changes still reach the header.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

THeaderSection* THeaderSections::Add()
{
    return Insert(Count());
}

THeaderSection* THeaderSections::Insert(int32_t Index)
{
    // Index equal to Count appends; any other must name an existing section.
    if (Index != Count())
        CheckIndex(Index);
    auto* section = new THeaderSection(this);
    FItems.insert(FItems.begin() + Index, section);
    Changed();
    return section;
}

void THeaderSections::Delete(int32_t Index)
{
    CheckIndex(Index);
    // The section's destructor erases it from FItems.
    delete FItems[size_t(Index)];
}

void THeaderSections::Clear()
{
    if (FItems.empty())
        return;
    BeginUpdate();
    // Each delete shrinks the vector through Detach, ending the loop; the bracket repaints once.
    while (!FItems.empty())
        delete FItems.back();
    EndUpdate();
}

THeaderSection* THeaderSections::Items(int32_t Index) const
{
    CheckIndex(Index);
    return FItems[size_t(Index)];
}

int32_t THeaderSections::IndexOf(const THeaderSection* Section) const
{
    auto it = std::find(FItems.begin(), FItems.end(), Section);
    return it == FItems.end() ? -1 : int32_t(it - FItems.begin());
}

void THeaderSections::BeginUpdate()
{
    ++FUpdateCount;
}

void THeaderSections::EndUpdate()
{
    // An unmatched EndUpdate is ignored, keeping the count at zero.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed();
}

void THeaderSections::CheckIndex(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

void THeaderSections::Changed()
{
    if (FHeaderControl && FUpdateCount == 0)
        FHeaderControl->SectionsChanged();
}

void THeaderSections::Detach(THeaderSection* Section)
{
    auto it = std::find(FItems.begin(), FItems.end(), Section);
    if (it == FItems.end())
        return;
    FItems.erase(it);
    Section->FCollection = nullptr;
    Changed();
}
