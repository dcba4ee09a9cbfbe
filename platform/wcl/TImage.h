#pragma once
// A control that shows a picture (a bitmap or an icon): at its natural
// size in the top left corner, in the middle with Center, or filling the
// control with Stretch. What the picture leaves free shows the Color.

#include "platform/wcl/TCustomControl.h"

#include <memory>

class TPicture;

class TImage : public TCustomControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    QString ClassName() const override { return QStringLiteral("TImage"); }

    TPicture* Picture() const { return FPicture.get(); }
    // Copies Value's picture.
    void SetPicture(TPicture* Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);

protected:
    void Paint() override;

private:
    std::unique_ptr<TPicture> FPicture;
    bool FCenter = false;
    bool FStretch = false;
};
