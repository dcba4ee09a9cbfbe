/*
 * Keeps Checked and OnClick in step with a Qt check box. The widget's toggled signal goes to
 * Toggled, and code goes through SetChecked; both ignore a value equal to FChecked and otherwise
 * store it and call Click. The setter blocks the widget's signals while it sets the box, so a
 * change made in code calls Click from the setter itself.
 */
#include "platform/wcl/TCheckBox.h"

#include "platform/wcl/Guarded.h"

#include <QCheckBox>
#include <QSignalBlocker>

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner, new QCheckBox)
{
    // The box toggles itself on a click or Space; the mouse messages do
    // not click it a second time.
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
    SetTabStop(true);
    SetBounds(0, 0, 97, 17);
    auto* box = static_cast<QCheckBox*>(Widget());
    QObject::connect(box, &QCheckBox::toggled, box, Guarded(this, [this](bool Value) { Toggled(Value); }));
}

TCheckBox::~TCheckBox() = default;

void TCheckBox::SetChecked(bool Value)
{
    if (Value == FChecked)
        return;
    FChecked = Value;
    {
        QSignalBlocker blocker(Widget());
        static_cast<QCheckBox*>(Widget())->setChecked(Value);
    }
    // Click runs after FChecked and the widget agree, so an OnClick handler reading Checked sees
    // the new value.
    Click();
}

void TCheckBox::Toggled(bool Value)
{
    if (Value == FChecked)
        return;
    FChecked = Value;
    Click();
}

void TCheckBox::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_TEXTCHANGED)
        static_cast<QCheckBox*>(Widget())->setText(Text());
    TWinControl::Dispatch(Message);
}
