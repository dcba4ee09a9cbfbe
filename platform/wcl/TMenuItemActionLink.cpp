/*
 * Ties one menu item to one action. The link registers itself in the action's FLinks and copies
 * the action's caption, shortcut, picture, hint and state onto the item. A click goes to the
 * action's Execute.
 */
#include "platform/wcl/TMenuItemActionLink.h"

#include "platform/wcl/TCustomAction.h"

#include <algorithm>

TMenuItemActionLink::TMenuItemActionLink(TMenuItem* Item, TCustomAction* Action) : FItem(Item), FAction(Action)
{
    FAction->FLinks.push_back(this);
    Update(Item);
}

TMenuItemActionLink::~TMenuItemActionLink()
{
    if (!FAction)
        return;
    std::vector<TMenuItemActionLink*>& links = FAction->FLinks;
    // Erase-remove takes out every entry for this link.
    links.erase(std::remove(links.begin(), links.end(), this), links.end());
}

bool TMenuItemActionLink::Execute(TMenuItem*)
{
    // With the action gone this returns false, so the item's OnClick runs instead.
    return FAction && FAction->Execute();
}

void TMenuItemActionLink::Update(TMenuItem* Item)
{
    if (!FAction)
        return;
    Item->SetCaption(FAction->Caption());
    Item->SetShortCut(FAction->ShortCut());
    Item->SetImageIndex(FAction->ImageIndex());
    Item->SetHint(FAction->Hint());
    Item->SetVisible(FAction->Visible());
    Item->SetEnabled(FAction->Enabled());
    Item->SetChecked(FAction->Checked());
}
