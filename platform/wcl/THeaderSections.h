#pragma once
// The owning collection of a header control's sections. Every change of a
// section or of the collection makes the header show it, once per
// BeginUpdate/EndUpdate bracket. Bad indexes raise EListError
// "List index out of bounds (%d)".

#include "platform/rtl/TPersistent.h"

#include <cstdint>
#include <vector>

class THeaderControl;
class THeaderSection;

class THeaderSections : public TPersistent {
public:
    // HeaderControl may be nil for a collection that is only assigned from.
    explicit THeaderSections(THeaderControl* HeaderControl);
    ~THeaderSections() override;

    QString ClassName() const override { return QStringLiteral("THeaderSections"); }
    // Takes over the sections of another collection: the same number of
    // sections with the same properties.
    void Assign(TPersistent* Source) override;

    THeaderSection* Add();
    // Index runs from 0 to Count (appending).
    THeaderSection* Insert(int32_t Index);
    // Frees the section at Index.
    void Delete(int32_t Index);
    // Frees every section.
    void Clear();
    int32_t Count() const { return int32_t(FItems.size()); }
    THeaderSection* Items(int32_t Index) const;
    THeaderSection* operator[](int32_t Index) const { return Items(Index); }
    int32_t IndexOf(const THeaderSection* Section) const;

    // Brackets nest; the header is updated once at the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    THeaderControl* HeaderControl() const { return FHeaderControl; }

private:
    friend class THeaderSection;
    void CheckIndex(int32_t Index) const;
    void Changed();
    // Takes Section out of the list without freeing it.
    void Detach(THeaderSection* Section);

    THeaderControl* FHeaderControl;
    std::vector<THeaderSection*> FItems;
    int32_t FUpdateCount = 0;
};
