#pragma once
// A list of same-sized pictures with transparency, drawn by index onto
// canvases. Changing Width or Height empties the list.

#include "platform/rtl/TComponent.h"
#include "platform/rtl/TNotifyEvent.h"
#include "platform/wcl/TColor.h"

#include <cstdint>
#include <memory>

class QImage;
class TBitmap;
class TCanvas;
class TIcon;

class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* AOwner);
    ~TImageList() override;

    QString ClassName() const override { return QStringLiteral("TImageList"); }

    int32_t Width() const { return FWidth; }
    // Raise EInvalidOperation "Invalid image size" for a size below 1.
    void SetWidth(int32_t Value);
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t Value);
    int32_t Count() const;

    // Adds Image cut into Width-wide pictures (one at least); white pixels
    // of Mask are transparent, without Mask the image's own alpha counts.
    // Returns the index of the first picture added, -1 without an image.
    int32_t Add(TBitmap* Image, TBitmap* Mask);
    // As Add, with the pixels of MaskColor transparent; clDefault takes the
    // colour of the bottom-left pixel, clNone makes nothing transparent.
    int32_t AddMasked(TBitmap* Image, TColor MaskColor);
    // Adds the icon stretched to the list's size; -1 for a missing or
    // empty icon.
    int32_t AddIcon(TIcon* Image);
    // Raises EInvalidOperation "Invalid ImageList Index" outside 0..Count-1.
    void Delete(int32_t Index);
    void Clear();

    // Draws picture Index with its top left at (X, Y), blended by its
    // transparency; disabled pictures are drawn grey and faded. An index
    // outside the list draws nothing.
    void Draw(TCanvas* Canvas, int32_t X, int32_t Y, int32_t Index, bool Enabled = true) const;
    // Sizes Image to the list's size and draws picture Index on it; false
    // (and nothing drawn) for an index outside the list.
    bool GetBitmap(int32_t Index, TBitmap* Image) const;
    // Makes Image picture Index at the list's size; an index outside the
    // list empties it.
    void GetIcon(int32_t Index, TIcon* Image) const;

    // Platform-internal: picture Index (a null image outside the list).
    QImage Picture(int32_t Index) const;

    TNotifyEvent OnChange;

private:
    struct Pictures;
    void SetSize(int32_t width, int32_t height);
    int32_t AddPictures(const QImage& image, const QImage* mask, const TColor* maskColor);
    void Change();

    int32_t FWidth = 16;
    int32_t FHeight = 16;
    std::unique_ptr<Pictures> FPictures;
};
