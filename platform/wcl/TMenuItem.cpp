/*
 * Keeps a tree of menu items through raw pointers. Insert and Delete keep each child's FParent in
 * step with its place in FItems. Destroying an item unhooks it from its parent, then frees its own
 * submenu. Click and InitiateActions go to the optional action link first and fall back to
 * OnClick.
 */
#include "platform/wcl/TMenuItem.h"

#include "platform/wcl/TMenuItemActionLink.h"

#include <algorithm>

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FAlive(std::make_shared<char>(0)) {}

TMenuItem::~TMenuItem()
{
    // Expiring the token first makes deliveries that hold AliveToken skip this item from the start
    // of its teardown.
    FAlive.reset();
    if (FParent)
        FParent->Remove(this);
    // Each child's destructor removes it from FItems, so every pass shortens the vector by one and
    // the loop ends when it is empty.
    Clear();
}

TMenuItem* TMenuItem::Items(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[size_t(Index)];
}

void TMenuItem::Insert(int32_t Index, TMenuItem* Item)
{
    if (Item->FParent)
        throw EMenuError(QStringLiteral("Menu inserted twice"));
    if (Index < 0 || Index > Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
}

void TMenuItem::Delete(int32_t Index)
{
    // Items checks the index and throws before anything is erased.
    TMenuItem* item = Items(Index);
    FItems.erase(FItems.begin() + Index);
    item->FParent = nullptr;
}

void TMenuItem::Remove(TMenuItem* Item)
{
    int32_t i = IndexOf(Item);
    if (i >= 0)
        Delete(i);
}

void TMenuItem::Clear()
{
    while (!FItems.empty())
        delete FItems.back();
}

int32_t TMenuItem::IndexOf(const TMenuItem* Item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : int32_t(it - FItems.begin());
}

void TMenuItem::Click()
{
    if (!FEnabled)
        return;
    if (FActionLink && FActionLink->Execute(this))
        return;
    if (OnClick)
        OnClick(this);
}

void TMenuItem::InitiateActions()
{
    if (FActionLink)
        FActionLink->Update(this);
    // Walks a copy, so a link's Update that changes this submenu cannot invalidate the loop.
    for (TMenuItem* item : std::vector<TMenuItem*>(FItems))
        item->InitiateActions();
}

TCustomAction* TMenuItem::Action() const
{
    // A link of another type, set through SetActionLink, yields nullptr here.
    auto* link = dynamic_cast<TMenuItemActionLink*>(FActionLink.get());
    return link ? link->Action() : nullptr;
}

void TMenuItem::SetAction(TCustomAction* Value)
{
    // Dropping the old link first takes it off its action before the new one registers.
    FActionLink.reset();
    if (Value)
        FActionLink = std::make_unique<TMenuItemActionLink>(this, Value);
}
