/*
 * Wraps a QLineEdit as a TWinControl. Text, read-only state and length limit are read from and
 * written to the widget itself, its textChanged signal leads to Change and OnChange, and font or
 * colour messages reapply the height and widget colours.
 */
#include "platform/wcl/TEdit.h"

#include "platform/wcl/EditHeight.h"
#include "platform/wcl/Guarded.h"
#include "platform/wcl/TFont.h"
#include "platform/wcl/WidgetColors.h"

#include <QLineEdit>

namespace {
// What QLineEdit takes as no limit.
constexpr int QLineEditNoLimit = 32767;
} // namespace

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, new QLineEdit)
{
    auto* edit = static_cast<QLineEdit*>(Widget());
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks, csFixedHeight});
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
    AdjustHeight();
    ApplyColors();
    // The signal fires for typed text and for setText alike, so both reach OnChange.
    QObject::connect(edit, &QLineEdit::textChanged, edit, Guarded(this, [this](const QString&) { Change(); }));
}

TEdit::~TEdit() = default;

QString TEdit::Text() const
{
    return static_cast<QLineEdit*>(Widget())->text();
}

void TEdit::SetText(const QString& Value)
{
    static_cast<QLineEdit*>(Widget())->setText(Value);
}

bool TEdit::ReadOnly() const
{
    return static_cast<QLineEdit*>(Widget())->isReadOnly();
}

void TEdit::SetReadOnly(bool Value)
{
    static_cast<QLineEdit*>(Widget())->setReadOnly(Value);
}

int32_t TEdit::MaxLength() const
{
    int32_t length = static_cast<QLineEdit*>(Widget())->maxLength();
    // QLineEdit reports 32767 when no limit is set; this shows as 0, for example after
    // SetMaxLength(0).
    return length == QLineEditNoLimit ? 0 : length;
}

void TEdit::SetMaxLength(int32_t Value)
{
    // Zero or a negative value means no limit and is stored as QLineEdit's 32767.
    static_cast<QLineEdit*>(Widget())->setMaxLength(Value > 0 ? Value : QLineEditNoLimit);
}

void TEdit::SetAutoSize(bool Value)
{
    if (FAutoSize == Value)
        return;
    FAutoSize = Value;
    AdjustHeight();
}

void TEdit::AdjustHeight()
{
    // Turning AutoSize off leaves the current height as it is.
    if (FAutoSize)
        SetHeight(EditHeight(Font()));
}

void TEdit::ApplyColors()
{
    SetWidgetColors(Widget(), Color(), Font()->Color());
}

void TEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Tells the dialog-key handling that the edit takes arrow keys and characters itself.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
        break;
    case CM_FONTCHANGED:
        TWinControl::Dispatch(Message);
        // The base handler runs first, so height and colours are taken from the new font.
        AdjustHeight();
        ApplyColors();
        break;
    case CM_COLORCHANGED:
        TWinControl::Dispatch(Message);
        ApplyColors();
        break;
    default:
        TWinControl::Dispatch(Message);
        break;
    }
}

void TEdit::Change()
{
    if (OnChange)
        OnChange(this);
}
