/*
 * Paints a flat or raised button whose look comes from FState, which the mouse handlers set while
 * the left button is held (FDragging). On a release inside the client area, a grouped button
 * toggles Down through SetDown. UpdateExclusive then calls ButtonPressed on each speed button
 * under the parent; that puts up another down button of the same group and copies the sender's
 * AllowAllUp. Mouse enter and leave only change the painting of flat buttons.
 */
#include "platform/wcl/TSpeedButton.h"

#include "platform/wcl/Frame3D.h"
#include "platform/wcl/TCanvas.h"

TSpeedButton::TSpeedButton(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks});
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetGroupIndex(int32_t Value)
{
    if (FGroupIndex == Value)
        return;
    FGroupIndex = Value;
    UpdateExclusive();
}

void TSpeedButton::SetDown(bool Value)
{
    // An ungrouped button can never be put down.
    if (FGroupIndex == 0)
        Value = false;
    if (Value == FDown)
        return;
    // Only a request to go up gets here while down; without AllowAllUp a down button stays down.
    if (FDown && !FAllowAllUp)
        return;
    FDown = Value;
    FState = Value ? bsExclusive : bsUp;
    Invalidate();
    // Going up needs no group update; going down puts the group's other down button up.
    if (Value)
        UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value)
{
    if (FAllowAllUp == Value)
        return;
    FAllowAllUp = Value;
    // Each other button of the group takes the new value in ButtonPressed.
    UpdateExclusive();
}

void TSpeedButton::SetFlat(bool Value)
{
    if (FFlat == Value)
        return;
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::UpdateExclusive()
{
    if (FGroupIndex == 0 || !Parent())
        return;
    for (int32_t i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i)))
            other->ButtonPressed(this);
}

void TSpeedButton::ButtonPressed(TSpeedButton* Sender)
{
    if (Sender == this || Sender->FGroupIndex != FGroupIndex)
        return;
    // Only a down sender puts others up; a sender going up still shares its AllowAllUp.
    if (Sender->FDown && FDown) {
        FDown = false;
        FState = bsUp;
        Invalidate();
    }
    FAllowAllUp = Sender->FAllowAllUp;
}

bool TSpeedButton::InClient(int32_t X, int32_t Y) const
{
    // The bottom edge still counts, as on the original.
    return X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled())
        return;
    // A button that is already down keeps its bsExclusive look while pressed.
    if (!FDown) {
        FState = bsDown;
        Invalidate();
    }
    // Set for a down button too, so that the release can still toggle it.
    FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FDragging)
        return;
    // Outside the client area the button shows its resting look; inside, an up button looks
    // pressed.
    TButtonState state = FDown ? bsExclusive : bsUp;
    if (InClient(X, Y))
        state = FDown ? bsExclusive : bsDown;
    if (state != FState) {
        FState = state;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!FDragging)
        return;
    FDragging = false;
    const bool doClick = InClient(X, Y);
    // An ungrouped button springs back up on every release.
    if (FGroupIndex == 0) {
        FState = bsUp;
        Invalidate();
    } else if (doClick) {
        SetDown(!FDown);
    } else {
        // Released outside, the look returns to the one that matches Down.
        if (FDown)
            FState = bsExclusive;
        Invalidate();
    }
    // Comes after Down has changed, so OnClick sees the new state.
    if (doClick)
        Click();
}

void TSpeedButton::Dispatch(TMessage& Message)
{
    TCustomControl::Dispatch(Message);
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
    case CM_ENABLEDCHANGED:
        Invalidate();
        break;
    // Tracked for every button, but only a flat one paints differently while hovered.
    case CM_MOUSEENTER:
        FMouseInControl = true;
        if (FFlat)
            Invalidate();
        break;
    case CM_MOUSELEAVE:
        FMouseInControl = false;
        if (FFlat)
            Invalidate();
        break;
    default:
        break;
    }
}

void TSpeedButton::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    const bool pressed = FState == bsDown || FState == bsExclusive;
    canvas->Brush()->SetStyle(bsSolid);
    // A down grouped button gets the lighter face.
    canvas->Brush()->SetColor(FState == bsExclusive ? clBtnHighlight : clBtnFace);
    canvas->FillRect(r);
    if (FFlat) {
        if (pressed)
            Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
        else if (FMouseInControl && Enabled())
            Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
    } else if (pressed) {
        Frame3D(canvas, r, cl3DDkShadow, clBtnHighlight, 1);
        Frame3D(canvas, r, clBtnShadow, clBtnFace, 1);
    } else {
        Frame3D(canvas, r, clBtnHighlight, cl3DDkShadow, 1);
        Frame3D(canvas, r, clBtnFace, clBtnShadow, 1);
    }
    if (Caption().isEmpty())
        return;
    canvas->Font()->Assign(Font());
    SetBkMode(canvas, TRANSPARENT);
    const uint32_t flags = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    TRect text = ClientRect();
    // The caption shifts one pixel right and down while pressed.
    if (pressed)
        text = TRect(text.Left + 1, text.Top + 1, text.Right + 1, text.Bottom + 1);
    // Disabled text is drawn twice: first a highlight copy one pixel lower and to the right, then
    // the caption in shadow color on top.
    if (!Enabled()) {
        TRect lit(text.Left + 1, text.Top + 1, text.Right + 1, text.Bottom + 1);
        canvas->Font()->SetColor(clBtnHighlight);
        DrawText(canvas, Caption(), lit, flags);
        canvas->Font()->SetColor(clBtnShadow);
    }
    DrawText(canvas, Caption(), text, flags);
}
