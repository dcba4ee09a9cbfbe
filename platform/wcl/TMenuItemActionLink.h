#pragma once
// Platform-internal: what binds a menu item to an action (see
// TMenuItem::SetAction). The item takes the action's caption, shortcut,
// picture, hint, visibility, enabled and checked state, now and after
// every change, and a click runs the action.

#include "platform/wcl/TMenuItem.h"

class TCustomAction;

class TMenuItemActionLink : public TMenuActionLink {
public:
    TMenuItemActionLink(TMenuItem* Item, TCustomAction* Action);
    ~TMenuItemActionLink() override;

    // nullptr once the action is gone.
    TCustomAction* Action() const { return FAction; }

    bool Execute(TMenuItem* Item) override;
    void Update(TMenuItem* Item) override;

private:
    friend class TCustomAction;

    TMenuItem* FItem;
    TCustomAction* FAction;
};
