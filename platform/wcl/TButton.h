#pragma once
// A push button. A click (mouse, Space, or Enter and Esc as below) sets
// the form's ModalResult to the button's and then fires OnClick. Enter
// clicks the focused button, or the Default button while the focus is on
// a control that is not a button; Esc clicks the Cancel button.
//
// A split button (Style bsSplitButton) has a drop-down part along its
// right edge: a press there pops up the DropDownMenu below the button
// instead of clicking it.

#include "platform/wcl/TWinControl.h"

#include <cstdint>

class SplitButtonArrow;

enum TButtonStyle { bsPushButton, bsCommandLink, bsSplitButton };

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);
    ~TButton() override;

    QString ClassName() const override { return QStringLiteral("TButton"); }

    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    int32_t ModalResult() const { return FModalResult; }
    void SetModalResult(int32_t Value) { FModalResult = Value; }

    TButtonStyle Style() const { return FStyle; }
    void SetStyle(TButtonStyle Value);
    // Not owned.
    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu* Value);

    // What a click does: the form's ModalResult, then OnClick.
    void Click() override;

protected:
    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // Whether Enter clicks this button now.
    bool Active() const;

    // Pops up the drop-down menu under the button.
    void DropDown();

    bool FDefault = false;
    bool FCancel = false;
    int32_t FModalResult = 0;
    TButtonStyle FStyle = bsPushButton;
    TPopupMenu* FDropDownMenu = nullptr;
    SplitButtonArrow* FArrow = nullptr;
};
