/*
 * Wraps a QPushButton whose clicked signal calls Click, which sets the parent form's ModalResult
 * before the inherited click handling runs. Dispatch keeps the widget's text in step and answers
 * the dialog-key messages, so that Enter and Esc reach the right button. SetStyle adds or removes
 * a split-button arrow whose press calls DropDown. The drop-down menu is held through ReferTo and
 * released in Notification when that menu is freed.
 */
#include "platform/wcl/TButton.h"

#include "platform/rtl/ComponentReference.h"
#include "platform/wcl/Guarded.h"
#include "platform/wcl/SplitButtonArrow.h"
#include "platform/wcl/TForm.h"
#include "platform/wcl/TPopupMenu.h"
#include "platform/wcl/WinApi.h"

#include <QPushButton>

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner, new QPushButton)
{
    auto* button = static_cast<QPushButton*>(Widget());
    // Clicks come from the button itself (mouse, Space), not from the
    // mouse messages.
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
    // The button widget is also the connection's context object, so the connection ends when the
    // widget is destroyed.
    QObject::connect(button, &QPushButton::clicked, button, Guarded(this, [this](bool) { Click(); }));
}

TButton::~TButton() = default;

void TButton::SetDefault(bool Value)
{
    FDefault = Value;
    static_cast<QPushButton*>(Widget())->setDefault(Value);
}

void TButton::SetStyle(TButtonStyle Value)
{
    FStyle = Value;
    // Any earlier arrow is deleted first, so going back to a push button leaves no arrow, and
    // setting bsSplitButton again makes a fresh one.
    delete FArrow;
    FArrow = nullptr;
    if (Value == bsSplitButton) {
        FArrow = new SplitButtonArrow(Widget());
        FArrow->OnPress = Guarded(this, [this] { DropDown(); });
    }
}

void TButton::SetDropDownMenu(TPopupMenu* Value)
{
    ReferTo(this, FDropDownMenu, Value);
}

void TButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    DropReference(FDropDownMenu, AComponent, Operation);
}

void TButton::DropDown()
{
    if (!FDropDownMenu)
        return;
    FDropDownMenu->SetPopupComponent(this);
    // The menu opens at the button's bottom-left corner, converted to screen coordinates.
    TPoint at = ClientToScreen(TPoint(0, Height()));
    FDropDownMenu->Popup(at.X, at.Y);
}

void TButton::Click()
{
    // ModalResult is set before the inherited Click, so whatever runs there already sees it. A
    // button with no parent form skips this step.
    if (TForm* form = GetParentForm(this))
        form->SetModalResult(FModalResult);
    TWinControl::Click();
}

bool TButton::Active() const
{
    // While any button has the focus, only that button answers Enter; otherwise the Default button
    // does.
    if (auto* focused = dynamic_cast<TButton*>(FindControl(GetFocus())))
        return focused == this;
    return FDefault;
}

void TButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        static_cast<QPushButton*>(Widget())->setText(Text());
        TWinControl::Dispatch(Message);
        break;
    case WM_GETDLGCODE:
        // The reply tells the dialog code whether this is the default push button.
        Message.Result = DLGC_BUTTON | (FDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        break;
    case CM_DIALOGKEY: {
        const WORD key = WORD(Message.WParam);
        // Enter or Esc clicks only with no Shift, Ctrl or Alt held and only when the button can
        // take the focus; Result 1 marks the key as handled, and every other key goes on to the
        // inherited handler.
        if (((key == VK_RETURN && Active()) || (key == VK_ESCAPE && FCancel)) &&
            KeyDataToShiftState(Message.LParam).Empty() && CanFocus()) {
            Click();
            Message.Result = 1;
            break;
        }
        TWinControl::Dispatch(Message);
        break;
    }
    default:
        TWinControl::Dispatch(Message);
        break;
    }
}
