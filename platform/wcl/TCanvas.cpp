/*
 * Draws onto a QImage target: fills, wide lines, images and text go through a QPainter, while
 * one-pixel lines, focus rectangles and single pixels are written straight into the pixel buffer.
 * Painters are pooled per thread in a short most-recently-used list keyed by target, and fonts are
 * cached per thread by name, height and style, so repeated drawing neither reopens a painter nor
 * rebuilds font metrics. Drawing calls first check the target through CanDraw, then report the
 * area they changed, cut to the target, through Touched and OnChanged. DrawText lays out lines,
 * prefix underlines and ellipses before painting them one by one.
 */
#include "platform/wcl/TCanvas.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/QtColor.h"
#include "platform/wcl/QtFont.h"
#include "platform/wcl/TGraphic.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

// A Qt font with its metrics, shared by every canvas using that face.
struct TCanvasFont {
    // Id comes from a shared atomic counter and starts at 1, so it never equals a fresh painter's
    // FontId of 0 and each entry gets its own; painters compare Ids instead of whole fonts.
    explicit TCanvasFont(const TFont& font)
        : Name(font.Name())
        , HeightValue(font.Height())
        , Style(font.Style())
        , Font(ToQFont(font))
        , Metrics(Font)
        , Cell(TextCellOf(Font))
        , Ascent(Cell.Ascent)
        , CellHeight(Cell.Height)
        , Id(NextId.fetch_add(1) + 1)
    {
    }
    // Colour is left out of the match; PaintText takes it from the TFont at each call.
    bool Matches(const TFont& font) const
    {
        return HeightValue == font.Height() && Style == font.Style() && Name == font.Name();
    }
    // Text widths are remembered: a view measures and then draws the same
    // texts, and shaping a text costs far more than looking it up.
    int32_t Width(const QString& text) const
    {
        auto it = Widths.constFind(text);
        if (it != Widths.constEnd())
            return *it;
        // A full cache is emptied as a whole rather than trimmed, which keeps it at no more than
        // 8192 texts per font.
        if (Widths.size() >= kRememberedWidths)
            Widths.clear();
        const int32_t width = Metrics.horizontalAdvance(text);
        Widths.insert(text, width);
        return width;
    }

    QString Name;
    int32_t HeightValue;
    TFontStyles Style;
    QFont Font;
    QFontMetrics Metrics;
    TTextCell Cell;
    int32_t Ascent;
    int32_t CellHeight;
    uint64_t Id;
    mutable QHash<QString, int32_t> Widths;
    static constexpr qsizetype kRememberedWidths = 8192;
    static std::atomic<uint64_t> NextId;
};

std::atomic<uint64_t> TCanvasFont::NextId{0};

// An open painter on a target image. It paints through its own image that
// shares the target's pixel buffer, so the target itself is never "being
// painted" and its owner may resize, copy or free it at any time: before
// each use the buffer is checked, and a painter whose buffer changed is
// replaced.
struct TCanvasPainter {
    // View wraps the target's own buffer with the same size, stride and format, without copying,
    // so painting through View writes the target's pixels.
    TCanvasPainter(QImage* target, uchar* bits)
        : Target(target)
        , Bits(bits)
        , View(bits, target->width(), target->height(), target->bytesPerLine(), target->format())
    {
        Q.begin(&View);
    }
    ~TCanvasPainter()
    {
        if (Q.isActive())
            Q.end();
    }
    // A change to the buffer address, size, stride or format, as after a resize or a new image
    // assigned to the target, makes this painter stale.
    bool Serves(const QImage* target, const uchar* bits) const
    {
        return target == Target && bits == Bits && target->width() == View.width()
            && target->height() == View.height() && target->bytesPerLine() == View.bytesPerLine()
            && target->format() == View.format();
    }
    // Mode and font are remembered here so that repeated calls skip the QPainter state change.
    void SetMode(QPainter::CompositionMode mode)
    {
        if (Mode != mode) {
            Q.setCompositionMode(mode);
            Mode = mode;
        }
    }
    void SetFont(const TCanvasFont& font)
    {
        if (FontId != font.Id) {
            Q.setFont(font.Font);
            FontId = font.Id;
        }
    }

    QImage* Target;
    uchar* Bits;
    QImage View;
    QPainter Q;
    QPainter::CompositionMode Mode = QPainter::CompositionMode_SourceOver;
    uint64_t FontId = 0;
};

namespace {

// At most four targets keep an open painter per thread; drawing on a fifth closes the least
// recently used one.
constexpr size_t kOpenPainters = 4;
// At most 256 font entries are cached per thread before the cache is emptied.
constexpr size_t kCachedFonts = 256;
// Antialiased glyphs may reach this far beyond their advance.
constexpr int32_t kTextBleed = 2;

std::vector<std::unique_ptr<TCanvasPainter>>& OpenPainters();

// Set when the thread's list is gone: at the program's exit the thread's
// own objects end before an application object that outlives main does.
thread_local bool tPaintersGone = false;

struct TPainterList {
    ~TPainterList() { tPaintersGone = true; }
    std::vector<std::unique_ptr<TCanvasPainter>> Items;
};

// Registered as a Qt post routine; it does nothing once this thread's list has been destroyed,
// because OpenPainters would then reach a dead object.
void CloseMainThreadPainters()
{
    if (!tPaintersGone)
        OpenPainters().clear();
}

// Painters stay open per thread, most recently used first; the main
// thread's are closed with the application, before Qt's fonts go.
std::vector<std::unique_ptr<TCanvasPainter>>& OpenPainters()
{
    thread_local TPainterList painters;
    // Registered once per process, on the first call made from the application's own thread while
    // a QCoreApplication exists; exchange keeps two threads from both registering it.
    static std::atomic<bool> hooked{false};
    if (!hooked.load(std::memory_order_relaxed) && QCoreApplication::instance()
        && QCoreApplication::instance()->thread() == QThread::currentThread()) {
        if (!hooked.exchange(true))
            qAddPostRoutine(CloseMainThreadPainters);
    }
    return painters.Items;
}

QRect ToQRect(const TRect& r)
{
    // Turns an exclusive right and bottom into Qt's width and height: (2, 3, 10, 8) becomes x 2, y
    // 3, 8 wide, 5 high.
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

TRect Intersect(const TRect& a, const TRect& b)
{
    // The result is inverted when a and b do not meet.
    return TRect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                 std::min(a.Bottom, b.Bottom));
}

TRect Union(const TRect& a, const TRect& b)
{
    // Empty rectangles are ignored, so a default TRect can start an accumulation, as DrawText
    // does.
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return TRect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom));
}

TRect Normalized(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return TRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

// The formats that hold each pixel in one 32-bit word, which PixelWriter writes directly.
bool IsPixel32(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}

// 0x00BBGGRR to 0x00RRGGBB.
uint32_t ToRgbBits(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    // Example: pure red, 0x000000FF in the input order, comes out as 0x00FF0000.
    return (uint32_t(GetRValue(rgb)) << 16) | (uint32_t(GetGValue(rgb)) << 8) | GetBValue(rgb);
}

// Direct pixel access to a target, for the operations whose pixels must be
// exact (lines, focus rectangles, single pixels).
class PixelWriter {
public:
    // Bits and stride are read once; FFast picks direct word writes for 32-bit formats, otherwise
    // QImage::setPixel.
    explicit PixelWriter(QImage* image)
        : FImage(image)
        , FBits(image->bits())
        , FStride(image->bytesPerLine())
        , FFast(IsPixel32(image->format()))
        , FBounds(0, 0, image->width(), image->height())
    {
    }
    bool Inside(int32_t x, int32_t y) const { return FBounds.Contains(TPoint(x, y)); }
    void Set(int32_t x, int32_t y, uint32_t rgb)
    {
        if (!Inside(x, y))
            return;
        // Alpha is forced to 0xFF, so every pixel written here is opaque.
        if (FFast)
            Line(y)[x] = 0xFF000000u | rgb;
        else
            FImage->setPixel(x, y, 0xFF000000u | rgb);
    }
    void Xor(int32_t x, int32_t y, uint32_t rgb)
    {
        if (!Inside(x, y))
            return;
        // XOR leaves the alpha bits as they are, and toggling the same pixel twice restores it
        // exactly.
        if (FFast)
            Line(y)[x] ^= rgb;
        else
            FImage->setPixel(x, y, FImage->pixel(x, y) ^ rgb);
    }

private:
    uint32_t* Line(int32_t y) { return reinterpret_cast<uint32_t*>(FBits + qsizetype(y) * FStride); }

    QImage* FImage;
    uchar* FBits;
    qsizetype FStride;
    bool FFast;
    TRect FBounds;
};

// On and off runs of the styled one-pixel pens.
struct DashPattern {
    int Runs[6];
    int Count;
};

// Styles with no pattern, psSolid among them, draw a solid line.
const DashPattern* PatternOf(TPenStyle style)
{
    static const DashPattern dash{{18, 6}, 2};
    static const DashPattern dot{{3, 3}, 2};
    static const DashPattern dashDot{{9, 6, 3, 6}, 4};
    static const DashPattern dashDotDot{{9, 3, 3, 3, 3, 3}, 6};
    switch (style) {
    case psDash: return &dash;
    case psDot: return &dot;
    case psDashDot: return &dashDot;
    case psDashDotDot: return &dashDotDot;
    default: return nullptr;
    }
}

// Removes the "&" prefix marks: "&&" stands for "&", "&x" underlines x.
// Returns the index of the underlined character in the result, or -1.
int32_t StripPrefix(QString& line)
{
    // Only the first marked character is kept, and a lone "&" at the end is dropped. Example:
    // "Save && E&xit" becomes "Save & Exit" and returns 8, the index of the x.
    int32_t underline = -1;
    QString result;
    result.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'&' && i + 1 < line.size()) {
            ++i;
            if (line[i] != u'&' && underline < 0)
                underline = int32_t(result.size());
        } else if (line[i] == u'&') {
            continue;
        }
        result.append(line[i]);
    }
    line = result;
    return underline;
}

QString Ellipsized(const QString& line, const TCanvasFont& font, int32_t width)
{
    static const QString dots = QStringLiteral("...");
    const QFontMetrics& metrics = font.Metrics;
    if (font.Width(line) <= width)
        return line;
    // Binary search for the longest prefix whose width with "..." appended still fits; mid rounds
    // up so that low always moves forward. Example: if 4 characters fit and 5 do not, the loop
    // ends with low at 4. Trial texts are measured straight from the metrics, so they do not fill
    // the width cache.
    qsizetype low = 0;
    qsizetype high = line.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(line.left(mid) + dots) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    // Backs off one unit so that a surrogate pair is not cut in half.
    if (low > 0 && line[low - 1].isHighSurrogate())
        --low;
    return line.left(low) + dots;
}

} // namespace

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>())
    , FBrush(std::make_unique<TBrush>())
    , FPen(std::make_unique<TPen>())
{
    // Only the brush is watched: a change to its colour or style also resets the background colour
    // and mode that text uses.
    FBrush->OnChange = [this](TObject*) { BrushChanged(); };
}

TCanvas::~TCanvas() = default;

void TCanvas::SetTarget(QImage* target)
{
    FTarget = target;
}

TRect TCanvas::ClipRect() const
{
    if (!FTarget)
        return TRect();
    return TRect(0, 0, FTarget->width(), FTarget->height());
}

// Requires a non-null target, which callers check with CanDraw first. Finds this target's painter,
// drops it if its buffer no longer matches, and either opens a new one at the front, closing the
// least recently used past four, or moves the existing one to the front. The non-const bits() call
// also detaches a shared image, so drawing never reaches its copies.
TCanvasPainter& TCanvas::BeginDraw()
{
    auto& painters = OpenPainters();
    uchar* bits = FTarget->bits();
    auto it = std::find_if(painters.begin(), painters.end(),
                           [this](const auto& p) { return p->Target == FTarget; });
    if (it != painters.end() && !(*it)->Serves(FTarget, bits)) {
        painters.erase(it);
        it = painters.end();
    }
    if (it == painters.end()) {
        if (painters.size() >= kOpenPainters)
            painters.pop_back();
        painters.insert(painters.begin(), std::make_unique<TCanvasPainter>(FTarget, bits));
    } else if (it != painters.begin()) {
        // rotate moves the found painter to the front and keeps the others in their order.
        std::rotate(painters.begin(), it, it + 1);
    }
    return *painters.front();
}

const TCanvasFont& TCanvas::CurrentFont()
{
    // The entry this canvas used last is reused while it still matches the font, which skips
    // building the key and the hash lookup.
    if (FFontEntry && FFontEntry->Matches(*FFont))
        return *FFontEntry;
    thread_local QHash<QString, std::shared_ptr<const TCanvasFont>> cache;
    // NUL separators keep the fields from running together, so two different fonts cannot share a
    // key.
    const QString key = FFont->Name() + QChar(0) + QString::number(FFont->Height()) + QChar(0)
        + QString::number(FFont->Style().ToBits());
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) {
        if (cache.size() >= qsizetype(kCachedFonts))
            cache.clear();
        it = cache.insert(key, std::make_shared<const TCanvasFont>(*FFont));
    }
    // The shared_ptr keeps the entry alive for this canvas even after the cache has been cleared.
    FFontEntry = *it;
    return *FFontEntry;
}

namespace {

// Raises when the canvas has no target; false for a null target image.
bool CanDraw(const QImage* target)
{
    if (!target)
        throw EInvalidOperation(QStringLiteral("Canvas does not allow drawing"));
    return !target->isNull();
}

} // namespace

void TCanvas::Touched(const TRect& rect)
{
    // Reports only the part inside the target; nothing is reported for an empty area or when
    // OnChanged is unset.
    const TRect touched = Intersect(rect, ClipRect());
    if (!touched.IsEmpty() && OnChanged)
        OnChanged(touched);
}

void TCanvas::BrushChanged()
{
    FBkColor = FBrush->Color();
    FBkMode = FBrush->Style() == bsClear ? TRANSPARENT : OPAQUE;
}

void TCanvas::FillRect(const TRect& rect)
{
    // A clear brush or an empty rectangle draws nothing and reports nothing.
    if (!CanDraw(FTarget) || FBrush->Style() == bsClear || rect.IsEmpty())
        return;
    TCanvasPainter& painter = BeginDraw();
    painter.SetMode(QPainter::CompositionMode_SourceOver);
    painter.Q.fillRect(ToQRect(rect), ToQColor(FBrush->Color()));
    Touched(rect);
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (!CanDraw(FTarget))
        return;
    const TRect r = Normalized(x1, y1, x2, y2);
    if (r.IsEmpty())
        return;
    // The frame sits on the outer pixels and the fill covers the rest. Without a pen the fill
    // still stops one pixel short of the right and bottom edges. Example: (0, 0, 4, 3) with a pen
    // fills (1, 1, 3, 2) and frames x 0 to 3, y 0 to 2.
    const bool pen = FPen->Style() != psClear;
    const bool brush = FBrush->Style() != bsClear;
    if (brush) {
        const TRect inside = pen ? TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1)
                                 : TRect(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
        if (!inside.IsEmpty()) {
            TCanvasPainter& painter = BeginDraw();
            painter.SetMode(QPainter::CompositionMode_SourceOver);
            painter.Q.fillRect(ToQRect(inside), ToQColor(FBrush->Color()));
        }
    }
    if (pen && FPen->Width() <= 1) {
        const TPoint corners[] = {{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1},
                                  {r.Left, r.Bottom - 1}};
        // A rectangle one pixel wide or high is a single line; its far corner is set separately
        // because PlotLine leaves out its end point.
        if (r.Width() == 1 || r.Height() == 1) {
            PlotLine(corners[0], corners[2]);
            PixelWriter(FTarget).Set(corners[2].X, corners[2].Y, ToRgbBits(FPen->Color()));
        } else {
            // Each side stops before the next corner, so each of the four corners is drawn exactly
            // once.
            for (int i = 0; i < 4; ++i)
                PlotLine(corners[i], corners[(i + 1) % 4]);
        }
    } else if (pen) {
        TCanvasPainter& painter = BeginDraw();
        painter.SetMode(QPainter::CompositionMode_SourceOver);
        painter.Q.setPen(QPen(ToQColor(FPen->Color()), FPen->Width(), Qt::SolidLine, Qt::SquareCap,
                               Qt::MiterJoin));
        painter.Q.setBrush(Qt::NoBrush);
        // The half-pixel offset centres the wide pen on the pixel edges; the reported area grows
        // by half the pen width on every side.
        painter.Q.drawRect(QRectF(r.Left + 0.5, r.Top + 0.5, r.Width() - 1, r.Height() - 1));
        const int32_t grow = FPen->Width() / 2;
        Touched(TRect(r.Left - grow, r.Top - grow, r.Right + grow, r.Bottom + grow));
        return;
    }
    Touched(r);
}

void TCanvas::LineTo(int32_t x, int32_t y)
{
    // The pen position moves even when nothing is drawn.
    const TPoint from = FPenPos;
    FPenPos = TPoint(x, y);
    if (!CanDraw(FTarget) || FPen->Style() == psClear)
        return;
    if (FPen->Width() <= 1) {
        PlotLine(from, FPenPos);
        const TRect box = Normalized(from.X, from.Y, x, y);
        // The reported box is widened by one on the right and bottom so that it covers both end
        // pixels.
        Touched(TRect(box.Left, box.Top, box.Right + 1, box.Bottom + 1));
        return;
    }
    TCanvasPainter& painter = BeginDraw();
    painter.SetMode(QPainter::CompositionMode_SourceOver);
    painter.Q.setPen(QPen(ToQColor(FPen->Color()), FPen->Width(), Qt::SolidLine, Qt::RoundCap));
    painter.Q.drawLine(QPointF(from.X + 0.5, from.Y + 0.5), QPointF(x + 0.5, y + 0.5));
    // The extra pixel covers the round caps and antialiased edges.
    const int32_t grow = FPen->Width() / 2 + 1;
    const TRect box = Normalized(from.X, from.Y, x, y);
    Touched(TRect(box.Left - grow, box.Top - grow, box.Right + grow, box.Bottom + grow));
}

// One-pixel line from 'from' up to, not including, 'to', in the pen's
// colour and dash pattern.
void TCanvas::PlotLine(TPoint from, TPoint to)
{
    // Bresenham stepping: each step moves along the longer axis, and along the shorter one when
    // the error term allows it. steps is max(dx, dy), so the end point is never plotted. Example:
    // from (0, 0) to (3, 1), dx 3, dy 1, error starts at 1 and the pixels set are (0, 0), (1, 0)
    // and (2, 1).
    const int32_t dx = std::abs(to.X - from.X);
    const int32_t dy = std::abs(to.Y - from.Y);
    if (dx == 0 && dy == 0)
        return;
    PixelWriter pixels(FTarget);
    const uint32_t rgb = ToRgbBits(FPen->Color());
    const DashPattern* pattern = PatternOf(FPen->Style());
    // The dash pattern is counted in pixels along the line, with even runs drawn and odd runs
    // skipped, and restarts at each call; psDot draws 3 pixels and skips 3.
    int run = 0;
    int runLeft = pattern ? pattern->Runs[0] : 0;
    const int32_t sx = to.X > from.X ? 1 : -1;
    const int32_t sy = to.Y > from.Y ? 1 : -1;
    const int32_t steps = std::max(dx, dy);
    int32_t x = from.X;
    int32_t y = from.Y;
    int32_t error = (dx > dy ? dx : -dy) / 2;
    for (int32_t i = 0; i < steps; ++i) {
        if (!pattern || run % 2 == 0)
            pixels.Set(x, y, rgb);
        if (pattern && --runLeft == 0) {
            run = (run + 1) % pattern->Count;
            runLeft = pattern->Runs[run];
        }
        const int32_t e = error;
        if (e > -dx) {
            error -= dy;
            x += sx;
        }
        if (e < dy) {
            error += dx;
            y += sy;
        }
    }
}

void TCanvas::DrawFocusRect(const TRect& rect)
{
    if (!CanDraw(FTarget) || rect.IsEmpty())
        return;
    PixelWriter pixels(FTarget);
    // XOR colours alternate by pixel parity: the background colour where x + y is even, the font
    // colour where it is odd. Drawing the same rectangle again restores the pixels.
    const uint32_t even = ToRgbBits(FBkColor);
    const uint32_t odd = ToRgbBits(FFont->Color());
    auto toggle = [&](int32_t x, int32_t y) { pixels.Xor(x, y, ((x + y) & 1) == 0 ? even : odd); };
    const int32_t right = rect.Right - 1;
    const int32_t bottom = rect.Bottom - 1;
    // Top and bottom rows are cut to the target's width, and the sides run only between them, so
    // each corner is toggled once; a rectangle one pixel high toggles only its top row.
    for (int32_t x = std::max(rect.Left, 0); x < std::min(rect.Right, FTarget->width()); ++x) {
        toggle(x, rect.Top);
        if (bottom > rect.Top)
            toggle(x, bottom);
    }
    // Side pixels outside the target are skipped inside Xor.
    for (int32_t y = std::max(rect.Top + 1, 0); y < std::min(bottom, FTarget->height()); ++y) {
        toggle(rect.Left, y);
        if (right > rect.Left)
            toggle(right, y);
    }
    Touched(rect);
}

TColor TCanvas::Pixels(int32_t x, int32_t y) const
{
    // Called only so that a missing target throws; with a null image the ClipRect test that
    // follows fails and -1 is returned.
    CanDraw(FTarget);
    if (!ClipRect().Contains(TPoint(x, y)))
        return -1;
    return FromQColor(QColor::fromRgb(FTarget->pixel(x, y)));
}

void TCanvas::SetPixels(int32_t x, int32_t y, TColor color)
{
    if (!CanDraw(FTarget))
        return;
    PixelWriter(FTarget).Set(x, y, ToRgbBits(color));
    Touched(TRect(x, y, x + 1, y + 1));
}

TColor SetPixel(TCanvas* canvas, int32_t x, int32_t y, TColor color)
{
    // The colour is returned as passed in, whatever the target stores.
    canvas->SetPixels(x, y, color);
    return color;
}

int32_t TCanvas::TextWidth(const QString& text)
{
    return CurrentFont().Width(text);
}

int32_t TCanvas::TextHeight(const QString& text)
{
    // Every text, even an empty one, reports the font's full cell height.
    return CurrentFont().CellHeight;
}

TSize TCanvas::TextExtent(const QString& text)
{
    return TSize{TextWidth(text), TextHeight(text)};
}

// In opaque background mode the text's cell is first filled in the background colour. Text is
// drawn from its baseline at y plus the ascent. The prefix underline is a filled bar, at least one
// pixel high, just below the baseline under the marked character.
void TCanvas::PaintText(TCanvasPainter& painter, int32_t x, int32_t y, const QString& text, bool underlinePrefix,
                        int32_t prefixIndex)
{
    const TCanvasFont& font = CurrentFont();
    const int32_t width = font.Width(text);
    painter.SetMode(QPainter::CompositionMode_SourceOver);
    if (FBkMode == OPAQUE)
        painter.Q.fillRect(QRect(x, y, width, font.CellHeight), ToQColor(FBkColor));
    painter.SetFont(font);
    const QColor color = ToQColor(FFont->Color());
    painter.Q.setPen(color);
    painter.Q.drawText(QPoint(x, y + font.Ascent), text);
    if (underlinePrefix && prefixIndex >= 0 && prefixIndex < text.size()) {
        const int32_t left = x + font.Metrics.horizontalAdvance(text.left(prefixIndex));
        const int32_t charWidth = font.Metrics.horizontalAdvance(text.mid(prefixIndex, 1));
        painter.Q.fillRect(QRect(left, y + font.Ascent + 1, charWidth, std::max(1, font.Metrics.lineWidth())),
                            color);
    }
}

void TCanvas::TextOut(int32_t x, int32_t y, const QString& text)
{
    // Width is measured before the target check, so the pen position advances even on a null
    // image.
    const int32_t width = TextWidth(text);
    if (CanDraw(FTarget)) {
        PaintText(BeginDraw(), x, y, text, false, -1);
        // The reported area is widened by kTextBleed on each side for antialiased glyph edges.
        Touched(TRect(x - kTextBleed, y, x + width + kTextBleed, y + CurrentFont().CellHeight));
    }
    FPenPos = TPoint(x + width, y);
}

void TCanvas::TextRect(const TRect& rect, int32_t x, int32_t y, const QString& text)
{
    if (!CanDraw(FTarget) || rect.IsEmpty())
        return;
    TCanvasPainter& painter = BeginDraw();
    // Unless the brush is clear, the whole rectangle is filled with the background colour; text is
    // then clipped to it, and clipping is turned off again because the painter is shared with
    // later calls.
    if (FBrush->Style() != bsClear) {
        painter.SetMode(QPainter::CompositionMode_SourceOver);
        painter.Q.fillRect(ToQRect(rect), ToQColor(FBkColor));
    }
    painter.Q.setClipRect(ToQRect(rect));
    PaintText(painter, x, y, text, false, -1);
    painter.Q.setClipping(false);
    Touched(rect);
}

int SetBkMode(TCanvas* canvas, int mode)
{
    // Any other value is rejected with 0 and leaves the mode as it is; otherwise the previous mode
    // is returned.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    const int previous = canvas->FBkMode;
    canvas->FBkMode = mode;
    return previous;
}

int32_t DrawText(TCanvas* canvas, const QString& text, TRect& rect, uint32_t flags)
{
    const TCanvasFont& font = canvas->CurrentFont();
    struct Line {
        QString Text;
        int32_t Prefix;
    };
    std::vector<Line> lines;
    auto addLine = [&](QString line) {
        const int32_t prefix = (flags & DT_NOPREFIX) ? -1 : StripPrefix(line);
        if (flags & DT_END_ELLIPSIS) {
            const QString shortened = Ellipsized(line, font, rect.Width());
            // When the ellipsis cut the text at or before the marked character, the underline is
            // dropped, since that character is gone or covered by the dots.
            if (shortened.size() != line.size() && prefix >= shortened.size() - 3)
                lines.push_back({shortened, -1});
            else
                lines.push_back({shortened, prefix});
        } else {
            lines.push_back({line, prefix});
        }
    };
    if (flags & DT_SINGLELINE) {
        addLine(text);
    } else {
        QString normalized = text;
        // CR LF, a lone CR and LF each end a line; a trailing line break gives a last empty line,
        // which still counts toward the height.
        normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        for (const QString& line : normalized.split(u'\n'))
            addLine(line);
    }

    const int32_t height = font.CellHeight * int32_t(lines.size());
    // DT_CALCRECT only measures: the rectangle becomes the widest line by the total height, and
    // nothing is drawn. Example: two lines with a cell height of 16 give 32.
    if (flags & DT_CALCRECT) {
        int32_t width = 0;
        for (const Line& line : lines)
            width = std::max(width, font.Width(line.Text));
        rect.Right = rect.Left + width;
        rect.Bottom = rect.Top + height;
        return height;
    }

    int32_t y = rect.Top;
    // Vertical centring and bottom alignment apply only to single-line text. Example: top 0,
    // bottom 40 and height 16 with DT_VCENTER give y 12 and a result of 28.
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER)
            y = (rect.Top + rect.Bottom - height) / 2;
        else if (flags & DT_BOTTOM)
            y = rect.Bottom - height;
    }
    const int32_t result = y - rect.Top + height;
    if (!CanDraw(canvas->FTarget))
        return result;

    // An empty rectangle draws nothing unless DT_NOCLIP is set, but the height is still returned.
    if (!(flags & DT_NOCLIP) && rect.IsEmpty())
        return result;
    TCanvasPainter& painter = canvas->BeginDraw();
    TRect drawn;
    bool clipped = false;
    for (const Line& line : lines) {
        const int32_t width = font.Width(line.Text);
        int32_t x = rect.Left;
        if (flags & DT_CENTER)
            x = (rect.Left + rect.Right - width) / 2;
        else if (flags & DT_RIGHT)
            x = rect.Right - width;
        const TRect lineRect(x - kTextBleed, y, x + width + kTextBleed, y + font.CellHeight);
        const bool overflows = lineRect.Left < rect.Left || lineRect.Right > rect.Right
            || lineRect.Top < rect.Top || lineRect.Bottom > rect.Bottom;
        // Clipping is switched on only for lines that overflow the rectangle, bleed margin
        // included, and off again for lines that fit, so the painter's clip state changes only
        // when needed.
        if (!(flags & DT_NOCLIP) && overflows != clipped) {
            if (overflows)
                painter.Q.setClipRect(ToQRect(rect));
            else
                painter.Q.setClipping(false);
            clipped = overflows;
        }
        canvas->PaintText(painter, x, y, line.Text, true, line.Prefix);
        drawn = Union(drawn, lineRect);
        y += font.CellHeight;
    }
    if (clipped)
        painter.Q.setClipping(false);
    canvas->Touched((flags & DT_NOCLIP) ? drawn : Intersect(drawn, rect));
    return result;
}

void TCanvas::CopyRect(const TRect& destRect, TCanvas* source, const TRect& srcRect)
{
    if (!source)
        throw EInvalidOperation(QStringLiteral("Canvas does not allow drawing"));
    if (!CanDraw(source->FTarget))
        return;
    // Copies without blending, so destination pixels, alpha included, are replaced.
    DrawImage(destRect, *source->FTarget, srcRect, false);
}

void TCanvas::Draw(int32_t x, int32_t y, TGraphic* graphic)
{
    // Draw uses the graphic's own size; StretchDraw below fits it to the given rectangle.
    if (graphic && !graphic->Empty())
        graphic->Draw(this, TRect(x, y, x + graphic->Width(), y + graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic)
{
    if (graphic && !graphic->Empty())
        graphic->Draw(this, rect);
}

void TCanvas::DrawImage(const TRect& destRect, const QImage& image, const TRect& srcRect, bool blend)
{
    if (!CanDraw(FTarget) || destRect.IsEmpty() || srcRect.IsEmpty() || image.isNull())
        return;
    TCanvasPainter& painter = BeginDraw();
    // Copying within one image: take the source apart first, so that
    // overlapping areas copy as they were.
    const bool sameBuffer = image.constBits() == painter.Bits;
    const QImage source = sameBuffer ? image.copy(ToQRect(srcRect)) : QImage();
    const QRect from = sameBuffer ? QRect(0, 0, srcRect.Width(), srcRect.Height()) : ToQRect(srcRect);
    const QImage& drawn = sameBuffer ? source : image;
    // With blend the source is drawn over what is there; without it, Source mode replaces the
    // pixels. Equal sizes draw unscaled, and different sizes stretch the source part into
    // destRect.
    painter.SetMode(blend ? QPainter::CompositionMode_SourceOver : QPainter::CompositionMode_Source);
    if (destRect.Width() == srcRect.Width() && destRect.Height() == srcRect.Height())
        painter.Q.drawImage(QPoint(destRect.Left, destRect.Top), drawn, from);
    else
        painter.Q.drawImage(ToQRect(destRect), drawn, from);
    Touched(destRect);
}
