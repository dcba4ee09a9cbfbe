#pragma once
// A panel: a control that holds other controls, framed by an outer and
// an inner bevel, with its caption drawn in the middle. The bevels take
// BevelWidth pixels each inside the client area; aligned children are
// laid out inside them.

#include "platform/wcl/TAlignment.h"
#include "platform/wcl/TCustomControl.h"

class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* AOwner);
    ~TPanel() override;

    QString ClassName() const override { return QStringLiteral("TPanel"); }

    // The panel's own bevels, drawn in its client area.
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    // Of the caption, which is centred vertically.
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

protected:
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;
    void Dispatch(TMessage& Message) override;

private:
    void SetBevel(TBevelCut& Bevel, TBevelCut Value);

    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    TAlignment FAlignment = taCenter;
};
