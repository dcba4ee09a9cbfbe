/*
 * Shows a TPicture, repainting whenever the picture reports a change. Paint draws nothing for an
 * empty picture. Otherwise Stretch takes precedence over Center, and Center over the top-left
 * placement.
 */
#include "platform/wcl/TImage.h"

#include "platform/wcl/TCanvas.h"
#include "platform/wcl/TGraphic.h"
#include "platform/wcl/TPicture.h"

TImage::TImage(TComponent* AOwner) : TCustomControl(AOwner), FPicture(std::make_unique<TPicture>())
{
    SetBounds(0, 0, 105, 105);
    FPicture->OnChange = [this](TObject*) { Invalidate(); };
}

TImage::~TImage() = default;

void TImage::SetPicture(TPicture* Value)
{
    FPicture->Assign(Value);
}

void TImage::SetCenter(bool Value)
{
    FCenter = Value;
    Invalidate();
}

void TImage::SetStretch(bool Value)
{
    FStretch = Value;
    Invalidate();
}

void TImage::Paint()
{
    TGraphic* graphic = FPicture->Graphic();
    if (!graphic || graphic->Empty())
        return;
    if (FStretch) {
        Canvas()->StretchDraw(ClientRect(), graphic);
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    if (FCenter) {
        // If the client is 105 wide and the graphic 32, then x is 36. A graphic larger than the
        // client gets a negative offset and is cropped equally on both sides.
        x = (ClientWidth() - graphic->Width()) / 2;
        y = (ClientHeight() - graphic->Height()) / 2;
    }
    Canvas()->Draw(x, y, graphic);
}
