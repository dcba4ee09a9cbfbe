/*
 * Keeps an action's entry in its list's FActions vector and its menu-item links in step. The
 * destructor leaves the list and clears each link's FAction, property setters reach Changed to
 * refresh every link, and Execute runs the handler.
 */
#include "platform/wcl/TCustomAction.h"

#include "platform/wcl/TActionList.h"
#include "platform/wcl/TMenuItemActionLink.h"

#include <algorithm>

TCustomAction::TCustomAction(TComponent* AOwner) : TComponent(AOwner) {}

TCustomAction::~TCustomAction()
{
    // Leaving the list first means its FActions no longer holds this action once it is gone.
    SetActionList(nullptr);
    for (TMenuItemActionLink* link : FLinks)
        link->FAction = nullptr;
}

void TCustomAction::SetActionList(TActionList* Value)
{
    if (FActionList == Value)
        return;
    if (FActionList) {
        std::vector<TCustomAction*>& actions = FActionList->FActions;
        actions.erase(std::remove(actions.begin(), actions.end(), this), actions.end());
    }
    FActionList = Value;
    if (FActionList)
        FActionList->FActions.push_back(this);
}

int32_t TCustomAction::Index() const
{
    if (!FActionList)
        return -1;
    const std::vector<TCustomAction*>& actions = FActionList->FActions;
    return int32_t(std::find(actions.begin(), actions.end(), this) - actions.begin());
}

void TCustomAction::Changed()
{
    for (TMenuItemActionLink* link : FLinks)
        link->Update(link->FItem);
}

bool TCustomAction::Execute()
{
    // A disabled action, or one with no handler, returns false without running anything.
    if (!FEnabled || !OnExecute)
        return false;
    OnExecute(this);
    return true;
}
