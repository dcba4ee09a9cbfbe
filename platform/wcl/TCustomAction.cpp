#include "platform/wcl/TCustomAction.h"

#include "platform/wcl/TActionList.h"
#include "platform/wcl/TMenuItemActionLink.h"

#include <algorithm>

TCustomAction::TCustomAction(TComponent* AOwner) : TComponent(AOwner) {}

TCustomAction::~TCustomAction()
{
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

void TCustomAction::SetCaption(const QString& Value)
{
    FCaption = Value;
    Changed();
}

void TCustomAction::SetShortCut(TShortCut Value)
{
    FShortCut = Value;
    Changed();
}

void TCustomAction::SetImageIndex(int32_t Value)
{
    FImageIndex = Value;
    Changed();
}

void TCustomAction::SetHint(const QString& Value)
{
    FHint = Value;
    Changed();
}

void TCustomAction::SetVisible(bool Value)
{
    FVisible = Value;
    Changed();
}

void TCustomAction::SetEnabled(bool Value)
{
    FEnabled = Value;
    Changed();
}

void TCustomAction::SetChecked(bool Value)
{
    FChecked = Value;
    Changed();
}

void TCustomAction::Changed()
{
    for (TMenuItemActionLink* link : FLinks)
        link->Update(link->FItem);
}

bool TCustomAction::Execute()
{
    if (!FEnabled || !OnExecute)
        return false;
    OnExecute(this);
    return true;
}
