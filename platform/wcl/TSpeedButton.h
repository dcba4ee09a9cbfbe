#pragma once
// A speed button: a button that never takes the focus and that can stay
// down. Buttons with the same non-zero GroupIndex under one parent act as
// radio buttons: a click puts one down and the others of the group up.
// A down button goes up on a click only when AllowAllUp is set (the
// setting is shared by the group). A click fires OnMouseUp first, then
// changes Down, then fires OnClick.

#include "platform/wcl/TCustomControl.h"

#include <cstdint>

class TSpeedButton : public TCustomControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    QString ClassName() const override { return QStringLiteral("TSpeedButton"); }

    int32_t GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int32_t Value);
    // Always False while GroupIndex is 0.
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    // A flat button shows its frame only while the mouse is over it or it
    // is down.
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);

    using TCustomControl::Click;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void Dispatch(TMessage& Message) override;

private:
    enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

    // Tells the other buttons of the group that this one changed.
    void UpdateExclusive();
    void ButtonPressed(TSpeedButton* Sender);
    bool InClient(int32_t X, int32_t Y) const;

    int32_t FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FFlat = false;
    bool FDragging = false;
    bool FMouseInControl = false;
    TButtonState FState = bsUp;
};
