/*
 * Holds the actions that register with the list, and offers keys to them by comparing each
 * action's shortcut with the packed key and shift state. DispatchShortCut tries each action list a
 * form owns in turn.
 */
#include "platform/wcl/TActionList.h"

#include "platform/rtl/ComponentReference.h"
#include "platform/rtl/Exception.h"
#include "platform/wcl/ShortCut.h"
#include "platform/wcl/TCustomAction.h"
#include "platform/wcl/TImageList.h"

TActionList::TActionList(TComponent* AOwner) : TComponent(AOwner) {}

TActionList::~TActionList()
{
    SetImages(nullptr);
    // The loop ends only once each SetActionList(nullptr) call has taken its action out of
    // FActions.
    while (!FActions.empty())
        FActions.back()->SetActionList(nullptr);
}

TCustomAction* TActionList::Actions(int32_t Index) const
{
    if (Index < 0 || Index >= ActionCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FActions[size_t(Index)];
}

void TActionList::SetImages(TImageList* Value)
{
    ReferTo(this, FImages, Value);
}

void TActionList::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    DropReference(FImages, AComponent, Operation);
}

bool TActionList::IsShortCut(WORD Key, TShiftState Shift)
{
    TShortCut shortCut = ::ShortCut(Key, Shift);
    if (shortCut == scNone)
        return false;
    // Only the first action with a matching shortcut is tried, and its Execute result is the
    // answer, so a later action with the same shortcut never runs.
    for (TCustomAction* action : FActions)
        if (action->ShortCut() == shortCut)
            return action->Execute();
    return false;
}

bool DispatchShortCut(TComponent* Owner, WORD Key, TShiftState Shift)
{
    // Stops at the first list whose action ran, so lists later in the owner's component order do
    // not see the key.
    for (int32_t i = 0; i < Owner->ComponentCount(); ++i)
        if (auto* list = dynamic_cast<TActionList*>(Owner->Components(i)); list && list->IsShortCut(Key, Shift))
            return true;
    return false;
}
