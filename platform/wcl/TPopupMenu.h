#pragma once
// A menu that pops up at a point of the screen. Popup runs OnPopup, shows
// the menu and returns when it closes; the command of the item chosen runs
// after that, from the message queue, as a window's menu command does.

#include "platform/rtl/TComponent.h"
#include "platform/rtl/TNotifyEvent.h"
#include "platform/rtl/Types.h"
#include "platform/wcl/TMenuItem.h"

#include <cstdint>

class TImageList;

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    QString ClassName() const override { return QStringLiteral("TPopupMenu"); }

    // The root item, whose submenu is the menu.
    TMenuItem* Items() const { return FItems; }
    // The pictures beside the items (by their ImageIndex); not owned.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Value);
    // Whether a right click on a control with this menu pops it up.
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }
    // The control the menu was last popped up for.
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value);
    // The screen point of the last Popup.
    TPoint PopupPoint() const { return FPopupPoint; }

    // Shows the menu with its top left corner at the screen point (X, Y),
    // after OnPopup, and returns when it closes. A menu without a visible
    // item shows nothing.
    virtual void Popup(int32_t X, int32_t Y);

    TNotifyEvent OnPopup;

protected:
    virtual void DoPopup();
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TMenuItem* FItems;
    TImageList* FImages = nullptr;
    bool FAutoPopup = true;
    TComponent* FPopupComponent = nullptr;
    TPoint FPopupPoint;
};
