#pragma once
// A text label. With AutoSize (the default) every change of the caption or
// the font makes the label as wide and as high as its text; a label whose
// text is right-aligned keeps its right edge then. An empty caption
// measures as a blank. "&" marks the next character as underlined.

#include "platform/wcl/TAlignment.h"
#include "platform/wcl/TCustomControl.h"

#include <memory>

class TFont;

class TLabel : public TCustomControl {
public:
    explicit TLabel(TComponent* AOwner);
    ~TLabel() override;

    QString ClassName() const override { return QStringLiteral("TLabel"); }

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // A transparent label draws its text over its parent's colour.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    // Sizes the label to its text when AutoSize is set.
    virtual void AdjustBounds();

private:
    bool FAutoSize = true;
    // The face the label was last measured with: taking a parent's font
    // that looks the same is no change.
    std::unique_ptr<TFont> FMeasuredFont;
    TAlignment FAlignment = taLeftJustify;
    bool FTransparent = false;
};
