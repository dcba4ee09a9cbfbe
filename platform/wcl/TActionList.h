#pragma once
// A list of actions with the pictures of their menus. The form that owns
// the list runs its actions' shortcuts: a key pressed anywhere in the form
// is first offered to its action lists, and the first action whose
// ShortCut equals the key with its Shift, Ctrl and Alt state runs, if it
// is enabled, instead of the key reaching the focused control. A disabled
// action lets the key through. No key carries the command bit, so a
// shortcut with it (0x102E) only shows in menus.

#include "platform/rtl/TComponent.h"
#include "platform/wcl/Messages.h"
#include "platform/wcl/TShiftState.h"

#include <cstdint>
#include <vector>

class TCustomAction;
class TImageList;

class TActionList : public TComponent {
public:
    explicit TActionList(TComponent* AOwner);
    ~TActionList() override;

    QString ClassName() const override { return QStringLiteral("TActionList"); }

    int32_t ActionCount() const { return int32_t(FActions.size()); }
    // Raises EListError "List index out of bounds (%d)" for a bad index.
    TCustomAction* Actions(int32_t Index) const;
    // Not owned.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Value);

    // Runs the action with the shortcut of Key and Shift; true when one ran.
    bool IsShortCut(WORD Key, TShiftState Shift);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TCustomAction;

    std::vector<TCustomAction*> FActions;
    TImageList* FImages = nullptr;
};

// Offers a key to the action lists Owner owns, in their order; true when
// an action ran.
bool DispatchShortCut(TComponent* Owner, WORD Key, TShiftState Shift);
