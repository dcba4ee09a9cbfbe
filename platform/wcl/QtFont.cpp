#include "platform/wcl/QtFont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// The original platform's interface fonts have a cell (ascent plus
// descent) of 2472/2048 of their character height: 13 pixels at 11, 19 at
// 16, 35 at 29.
constexpr double kOriginalCellPerCharacter = 2472.0 / 2048.0;
// Heights beyond this are drawn at this size.
constexpr int kLargestPixelSize = 0x7FFF;

struct TQtFace {
    QString Family;
    int PixelSize = 0; // 0: Qt's default size
};

QFont FaceFont(const QString& family, int pixelSize, TFontStyles style)
{
    QFont result(family);
    if (pixelSize > 0)
        result.setPixelSize(pixelSize);
    result.setBold(style.Contains(fsBold));
    result.setItalic(style.Contains(fsItalic));
    return result;
}

int CellOf(const QString& family, int pixelSize, TFontStyles style)
{
    return TextCellOf(FaceFont(family, pixelSize, style)).Height;
}

// The largest pixel size up to largest whose cell is at most cell (1 when
// none is): from the size the cell at largest scales to, downwards.
int FittingPixelSize(const QString& family, int largest, int cell, TFontStyles style)
{
    const int cellAtLargest = CellOf(family, largest, style);
    if (cellAtLargest <= cell)
        return largest;
    int size = std::clamp(int(int64_t(largest) * cell / cellAtLargest), 1, largest);
    while (size > 1 && CellOf(family, size, style) > cell)
        --size;
    return size;
}

// The family of the application's font, the one Qt's own widgets use:
// asked for by the same name, its characters fall back alike, to the same
// fonts, with the same messages. Naming another family that is installed
// would load it first for every script it lacks and say so ("OpenType
// support missing"); naming the missing one would walk the fallbacks once
// for it and again for the application's family.
QString StandIn()
{
    return QGuiApplication::font().family();
}

TQtFace Resolve(const TFont& font, const QString& standIn)
{
    const bool installed = QFontDatabase::hasFamily(font.Name());
    TQtFace face{installed ? font.Name() : standIn};
    const int height = std::clamp<int32_t>(font.Height(), -kLargestPixelSize, kLargestPixelSize);
    if (height == 0)
        return face;
    if (height < 0 && installed) {
        face.PixelSize = -height;
        return face;
    }
    const int cell = height > 0 ? height : qRound(-height * kOriginalCellPerCharacter);
    face.PixelSize = FittingPixelSize(face.Family, std::abs(height), cell, font.Style());
    return face;
}

// Faces are looked up once per name, height, weight and stand-in: the
// answer needs the font database and the metrics of several sizes.
const TQtFace& FaceOf(const TFont& font)
{
    thread_local QHash<QString, TQtFace> faces;
    const TFontStyles style = font.Style();
    const QString standIn = StandIn();
    const QString key = font.Name() + QChar(0) + QString::number(font.Height()) + QChar(0)
        + QString::number(int(style.Contains(fsBold)) + 2 * int(style.Contains(fsItalic))) + QChar(0) + standIn;
    auto it = faces.constFind(key);
    if (it == faces.constEnd())
        it = faces.insert(key, Resolve(font, standIn));
    return *it;
}

} // namespace

TTextCell TextCellOf(const QFont& font)
{
    // The letters, accents and marks of names that reach farthest up and
    // down.
    static const QString reaching = QStringLiteral("\u00C5\u00C9\u00C7\u0162\u0105_gjpqy|()[]{}@");
    const QFontMetrics metrics(font);
    const QRect ink = metrics.boundingRect(reaching);
    const int ascent = std::max(metrics.ascent(), -ink.top());
    return TTextCell{ascent, ascent + std::max(metrics.descent(), ink.bottom() + 1)};
}

QFont ToQFont(const TFont& font)
{
    const TQtFace& face = FaceOf(font);
    QFont result = FaceFont(face.Family, face.PixelSize, font.Style());
    result.setUnderline(font.Style().Contains(fsUnderline));
    result.setStrikeOut(font.Style().Contains(fsStrikeOut));
    return result;
}
