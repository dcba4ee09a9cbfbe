/*
 * Stores the list's pictures as premultiplied ARGB images, each Width by Height. Add and AddMasked
 * cut a bitmap into Width-wide pieces through AddPictures, and AddIcon renders one icon at the
 * list's size. Every change to the list ends in Change, which fires OnChange. Draw, GetBitmap,
 * GetIcon and Picture read pictures by index, doing nothing or giving an empty result for an index
 * outside the list.
 */
#include "platform/wcl/TImageList.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/TBitmap.h"
#include "platform/wcl/TCanvas.h"
#include "platform/wcl/TIcon.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <vector>

namespace {

// This is the stored format; AddPictures, AddIcon and Disabled all convert to it.
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// Gives the colour with alpha 255, so it can be compared with a pixel that has been ORed with
// 0xFF000000.
QRgb Opaque(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// A disabled picture: grey, at half its opacity.
QImage Disabled(const QImage& picture)
{
    // Works on non-premultiplied pixels so the grey is taken from the true colour. For example,
    // (200, 100, 0, 255) becomes grey 118 with alpha 127.
    QImage grey = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int g = qGray(line[x]);
            line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
        }
    }
    return grey.convertToFormat(kFormat);
}

} // namespace

struct TImageList::Pictures {
    std::vector<QImage> Items;
};

TImageList::TImageList(TComponent* AOwner)
    : TComponent(AOwner)
    , FPictures(std::make_unique<Pictures>())
{
}

TImageList::~TImageList() = default;

void TImageList::SetWidth(int32_t Value)
{
    SetSize(Value, FHeight);
}

void TImageList::SetHeight(int32_t Value)
{
    SetSize(FWidth, Value);
}

void TImageList::SetSize(int32_t width, int32_t height)
{
    if (width < 1 || height < 1)
        throw EInvalidOperation(QStringLiteral("Invalid image size"));
    // Asking for the current size keeps the pictures and signals nothing.
    if (width == FWidth && height == FHeight)
        return;
    FWidth = width;
    FHeight = height;
    // Stored pictures of the old size are dropped.
    FPictures->Items.clear();
    Change();
}

int32_t TImageList::Count() const
{
    return int32_t(FPictures->Items.size());
}

int32_t TImageList::AddPictures(const QImage& image, const QImage* mask, const TColor* maskColor)
{
    const int32_t first = Count();
    // A 48-wide image with Width 16 gives 3 pieces, and a 10-wide image still gives 1. A 40-wide
    // image gives 2 pieces and leaves its last 8 columns unused.
    const int32_t pieces = std::max(1, image.width() / FWidth);
    const QRgb keyed = maskColor ? Opaque(*maskColor) : 0;
    for (int32_t i = 0; i < pieces; ++i) {
        QImage picture(FWidth, FHeight, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        // Rows and columns that the source does not reach stay transparent from the fill.
        for (int y = 0; y < std::min(FHeight, image.height()); ++y) {
            for (int x = 0; x < std::min(FWidth, image.width() - i * FWidth); ++x) {
                const int sx = i * FWidth + x;
                const QRgb pixel = image.pixel(sx, y);
                bool transparent = false;
                // A mask pixel counts as white when its RGB is all 255, whatever its alpha; pixels
                // outside the mask stay opaque.
                if (mask)
                    transparent = sx < mask->width() && y < mask->height()
                        && (mask->pixel(sx, y) & 0xFFFFFFu) == 0xFFFFFFu;
                else if (maskColor)
                    transparent = *maskColor != clNone && (pixel | 0xFF000000u) == keyed;
                // With a mask or a key, kept pixels are made fully opaque; without either, the
                // source's own alpha is kept.
                if (mask || maskColor)
                    picture.setPixel(x, y, transparent ? 0u : (pixel | 0xFF000000u));
                else
                    picture.setPixel(x, y, pixel);
            }
        }
        FPictures->Items.push_back(picture.convertToFormat(kFormat));
    }
    Change();
    // If the list held 2 pictures and 3 pieces are added, this returns 2.
    return first;
}

int32_t TImageList::Add(TBitmap* Image, TBitmap* Mask)
{
    if (!Image || Image->Empty())
        return -1;
    const QImage image = Image->Image().convertToFormat(QImage::Format_ARGB32);
    // An empty mask counts as no mask, so the image's own alpha applies.
    if (Mask && !Mask->Empty()) {
        const QImage mask = Mask->Image().convertToFormat(QImage::Format_ARGB32);
        return AddPictures(image, &mask, nullptr);
    }
    return AddPictures(image, nullptr, nullptr);
}

int32_t TImageList::AddMasked(TBitmap* Image, TColor MaskColor)
{
    if (!Image || Image->Empty())
        return -1;
    const QImage image = Image->Image().convertToFormat(QImage::Format_ARGB32);
    // Reads the bottom-left pixel, since row Height - 1 is the last row.
    const TColor key = MaskColor == clDefault ? Image->Canvas()->Pixels(0, Image->Height() - 1) : MaskColor;
    return AddPictures(image, nullptr, &key);
}

int32_t TImageList::AddIcon(TIcon* Image)
{
    if (!Image || !Image->HasPicture())
        return -1;
    // Adds exactly one picture. The list's size is always at least 1 and the icon holds a picture,
    // so ToImage gives a real image here.
    FPictures->Items.push_back(Image->ToImage(FWidth, FHeight).convertToFormat(kFormat));
    Change();
    return Count() - 1;
}

void TImageList::Delete(int32_t Index)
{
    if (Index < 0 || Index >= Count())
        throw EInvalidOperation(QStringLiteral("Invalid ImageList Index"));
    FPictures->Items.erase(FPictures->Items.begin() + Index);
    Change();
}

void TImageList::Clear()
{
    FPictures->Items.clear();
    Change();
}

void TImageList::Draw(TCanvas* Canvas, int32_t X, int32_t Y, int32_t Index, bool Enabled) const
{
    if (!Canvas || Index < 0 || Index >= Count())
        return;
    const QImage& picture = FPictures->Items[size_t(Index)];
    const TRect whole(0, 0, picture.width(), picture.height());
    // Pictures are drawn at their stored size, so the rectangle spans exactly one list cell.
    const TRect at(X, Y, X + picture.width(), Y + picture.height());
    if (Enabled)
        Canvas->DrawImage(at, picture, whole, true);
    else
        Canvas->DrawImage(at, Disabled(picture), whole, true);
}

bool TImageList::GetBitmap(int32_t Index, TBitmap* Image) const
{
    if (!Image || Index < 0 || Index >= Count())
        return false;
    Image->SetSize(FWidth, FHeight);
    Draw(Image->Canvas(), 0, 0, Index);
    return true;
}

void TImageList::GetIcon(int32_t Index, TIcon* Image) const
{
    if (!Image)
        return;
    if (Index < 0 || Index >= Count()) {
        // Empties the icon and resets it to the default size.
        Image->Assign(nullptr);
        return;
    }
    // The icon is given the list's size to draw at.
    Image->SetIcon(QIcon(QPixmap::fromImage(FPictures->Items[size_t(Index)])), FWidth, FHeight);
}

QImage TImageList::Picture(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        return QImage();
    return FPictures->Items[size_t(Index)];
}

void TImageList::Change()
{
    if (OnChange)
        OnChange(this);
}
