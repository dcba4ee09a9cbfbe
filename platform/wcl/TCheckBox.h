#pragma once
// A check box with its caption. OnClick fires whenever Checked changes:
// by a click, by Space, and also when code sets Checked to a new value
// (in the setter, so an error of the handler reaches that code).

#include "platform/wcl/TWinControl.h"

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* AOwner);
    ~TCheckBox() override;

    QString ClassName() const override { return QStringLiteral("TCheckBox"); }

    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);

protected:
    void Dispatch(TMessage& Message) override;

private:
    void Toggled(bool Value);

    bool FChecked = false;
};
