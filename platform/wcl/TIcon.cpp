/*
 * Keeps a QIcon together with the size it is drawn at, plus a cached rendering in a private Data
 * block. SetIcon is the one path that changes picture or size: Assign, LoadFromFile and callers
 * outside the class all go through it. It drops the cache and then calls Changed. Draw asks
 * ToImage for a picture at the target rectangle's size, and ToImage reuses the last rendering when
 * that size repeats.
 */
#include "platform/wcl/TIcon.h"

#include "platform/wcl/QtImage.h"
#include "platform/wcl/TCanvas.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {
// The size of an icon that does not say otherwise, as the original's
// large icons.
constexpr int32_t kDefaultSize = 32;
} // namespace

// Rendered is mutable so that the const ToImage can fill the cache.
struct TIcon::Data {
    QIcon Icon;
    // An empty icon reports 32 by 32 until SetIcon or SetWidth/SetHeight gives another size.
    int32_t Width = kDefaultSize;
    int32_t Height = kDefaultSize;
    // The last rendered picture, for repeated drawing at one size.
    mutable QImage Rendered;
};

TIcon::TIcon()
    : FData(std::make_unique<Data>())
{
}

TIcon::~TIcon() = default;

void TIcon::Assign(TPersistent* Source)
{
    // A null source empties the icon through SetIcon, so OnChange listeners still hear of it.
    if (!Source) {
        SetIcon(QIcon(), kDefaultSize, kDefaultSize);
        return;
    }
    auto* icon = dynamic_cast<TIcon*>(Source);
    if (!icon) {
        // Any source that is not a TIcon is left to the base class.
        TGraphic::Assign(Source);
        return;
    }
    // Assigning an icon to itself is skipped, so no change is signalled.
    if (icon != this)
        SetIcon(icon->FData->Icon, icon->FData->Width, icon->FData->Height);
}

int32_t TIcon::Width() const
{
    return FData->Width;
}

int32_t TIcon::Height() const
{
    return FData->Height;
}

void TIcon::SetWidth(int32_t value)
{
    if (HasPicture())
        throw EInvalidGraphicOperation(QStringLiteral("Cannot change the size of an icon"));
    FData->Width = value;
}

void TIcon::SetHeight(int32_t value)
{
    if (HasPicture())
        throw EInvalidGraphicOperation(QStringLiteral("Cannot change the size of an icon"));
    FData->Height = value;
}

bool TIcon::HasPicture() const
{
    return !FData->Icon.isNull();
}

void TIcon::LoadFromFile(const QString& fileName)
{
    // The icon takes the file's pixel size, so a 48 by 48 file gives Width 48 and Height 48.
    const QImage image = LoadImageFile(fileName);
    SetIcon(QIcon(QPixmap::fromImage(image)), image.width(), image.height());
}

const QIcon& TIcon::Icon() const
{
    return FData->Icon;
}

void TIcon::SetIcon(const QIcon& icon, int32_t width, int32_t height)
{
    FData->Icon = icon;
    FData->Width = width;
    FData->Height = height;
    // The cache must be dropped here, or a later ToImage at the old size would return the old
    // picture.
    FData->Rendered = QImage();
    Changed();
}

QImage TIcon::ToImage(int32_t width, int32_t height) const
{
    // A null result leaves the cache as it was.
    if (FData->Icon.isNull() || width <= 0 || height <= 0)
        return QImage();
    QImage& rendered = FData->Rendered;
    // The cache is keyed only by size, so a hit returns the last rendering unchanged.
    if (rendered.width() != width || rendered.height() != height) {
        // QIcon::pixmap may return a smaller picture than the size asked for, which the framing
        // below handles.
        rendered = FData->Icon.pixmap(QSize(width, height)).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        // A picture of another size is stretched to the size asked for,
        // keeping its proportions, and centred.
        if (!rendered.isNull() && (rendered.width() != width || rendered.height() != height)) {
            QImage framed(width, height, QImage::Format_ARGB32_Premultiplied);
            framed.fill(Qt::transparent);
            const QImage scaled = rendered.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QPainter painter(&framed);
            // If a 16 by 16 rendering is asked for at 32 by 24, it is scaled to 24 by 24 and
            // placed at (4, 0).
            painter.drawImage((width - scaled.width()) / 2, (height - scaled.height()) / 2, scaled);
            painter.end();
            rendered = framed;
        }
    }
    return rendered;
}

void TIcon::Draw(TCanvas* canvas, const TRect& rect)
{
    // The rendering is made at the rectangle's size and copied whole, so no further scaling
    // happens on the canvas.
    const QImage image = ToImage(rect.Width(), rect.Height());
    canvas->DrawImage(rect, image, TRect(0, 0, image.width(), image.height()), true);
}
