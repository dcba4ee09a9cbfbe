/*
 * Stores the lines and their objects in a vector and wraps each change in Changing and Changed.
 * Those fire OnChanging and OnChange only while UpdateCount is zero. SetUpdateState calls the same
 * pair once, when the outermost bracket opens and when it closes.
 */
#include "platform/rtl/TStringList.h"

TStringList::~TStringList()
{
    // No change events while the list goes away.
    OnChange = nullptr;
    OnChanging = nullptr;
}

void TStringList::CheckIndex(int32_t Index) const
{
    if (Index < 0 || Index >= GetCount())
        IndexError(Index);
}

void TStringList::InsertObject(int32_t Index, const QString& S, TObject* AObject)
{
    // Index may equal the count, which appends; only a negative index or one past the count
    // raises.
    if (Index < 0 || Index > GetCount())
        IndexError(Index);
    Changing();
    FList.insert(FList.begin() + Index, TStringItem{S, AObject});
    Changed();
}

void TStringList::Delete(int32_t Index)
{
    CheckIndex(Index);
    Changing();
    FList.erase(FList.begin() + Index);
    Changed();
}

void TStringList::Clear()
{
    // Clearing an empty list raises no change events.
    if (FList.empty())
        return;
    Changing();
    FList.clear();
    Changed();
}

QString TStringList::Get(int32_t Index) const
{
    CheckIndex(Index);
    return FList[size_t(Index)].FString;
}

int32_t TStringList::GetCount() const { return int32_t(FList.size()); }

TObject* TStringList::GetObject(int32_t Index) const
{
    CheckIndex(Index);
    return FList[size_t(Index)].FObject;
}

void TStringList::Put(int32_t Index, const QString& S)
{
    CheckIndex(Index);
    Changing();
    FList[size_t(Index)].FString = S;
    Changed();
}

void TStringList::PutObject(int32_t Index, TObject* AObject)
{
    CheckIndex(Index);
    Changing();
    FList[size_t(Index)].FObject = AObject;
    Changed();
}

void TStringList::SetUpdateState(bool Updating)
{
    // The bracket's own events pass the zero test in Changing and Changed, because BeginUpdate
    // calls this before incrementing the count and EndUpdate calls it after decrementing.
    if (Updating)
        Changing();
    else
        Changed();
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}
