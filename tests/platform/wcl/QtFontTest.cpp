#include "platform/wcl/QtFont.h"
#include "platform/wcl/TFont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <gtest/gtest.h>

#include <string>

TEST(QtFont, HasTheCharacterHeightInPixelsAndTheStyle)
{
    TFont font;
    font.SetName(QStringLiteral("DejaVu Sans"));
    font.SetHeight(-16);
    font.SetStyle({fsBold, fsItalic, fsUnderline, fsStrikeOut});
    QFont q = ToQFont(font);
    EXPECT_EQ(q.family(), u"DejaVu Sans");
    EXPECT_EQ(q.pixelSize(), 16);
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.italic());
    EXPECT_TRUE(q.underline());
    EXPECT_TRUE(q.strikeOut());

    // A positive height is the cell height: ascent plus descent.
    font.SetStyle({});
    font.SetHeight(20);
    q = ToQFont(font);
    EXPECT_LE(TextCellOf(q).Height, 20);
    EXPECT_GE(TextCellOf(q).Height, 18);
    EXPECT_LT(q.pixelSize(), 20);
}

namespace {

// The rows from the first to the last with ink, of text drawn with its
// baseline at ascent in an image three cells high, its cell in the middle.
QRect InkRows(const QFont& font, const TTextCell& cell, const QString& text)
{
    QImage image(QFontMetrics(font).horizontalAdvance(text) + 8, cell.Height * 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(4, cell.Height + cell.Ascent), text);
    }
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
    return QRect(0, top - cell.Height, 1, bottom - top + 1);
}

// Sets the application's font while it lives.
class TApplicationFont {
public:
    explicit TApplicationFont(const QFont& font) : FOld(QGuiApplication::font()) { QGuiApplication::setFont(font); }
    ~TApplicationFont() { QGuiApplication::setFont(FOld); }

private:
    QFont FOld;
};

} // namespace

TEST(QtFont, AFamilyThatIsNotInstalledIsDrawnInTheApplicationsWithTheOriginalsCell)
{
    // The original fonts' cells (ascent plus descent) at these heights; the
    // forms size their labels and rows for them.
    struct Case {
        const char* Name;
        int32_t Height;
        TFontStyles Style;
        int Cell;
    };
    const Case cases[] = {{"Tahoma", -11, {}, 13},
                          {"Tahoma", -16, {}, 19},
                          {"Tahoma", -29, {fsBold}, 35},
                          {"MS Sans Serif", -11, {}, 13},
                          {"MS Sans Serif", -13, {fsBold}, 16},
                          {"No Such Family", -11, {fsItalic}, 13},
                          {"Tahoma", 13, {}, 13}};
    const QString reaching = QStringLiteral("Copy From: big5000_(1) {j}@\u00C5");
    // The test programs' font, and Qt's own without a desktop: a fontconfig
    // name whose font has a much taller cell.
    for (const QFont& application : {QGuiApplication::font(), QFont(QStringLiteral("Sans Serif"), 9)}) {
        const TApplicationFont shown(application);
        for (const Case& c : cases) {
            ASSERT_FALSE(QFontDatabase::hasFamily(QString::fromLatin1(c.Name))) << c.Name << " is installed here";
            TFont font;
            font.SetName(QString::fromLatin1(c.Name));
            font.SetHeight(c.Height);
            font.SetStyle(c.Style);
            const QFont q = ToQFont(font);
            const std::string what = application.family().toStdString() + ", " + c.Name + " " + std::to_string(c.Height);
            // The family Qt's own widgets show.
            EXPECT_EQ(q.family(), application.family()) << what;
            const TTextCell cell = TextCellOf(q);
            EXPECT_LE(cell.Height, c.Cell) << what;
            EXPECT_GE(cell.Height, c.Cell - 3) << what << ": smaller than it needs to be";
            const QRect ink = InkRows(q, cell, reaching);
            EXPECT_GE(ink.top(), 0) << what;
            EXPECT_LT(ink.bottom(), cell.Height) << what;
            EXPECT_EQ(q.bold(), c.Style.Contains(fsBold));
            EXPECT_EQ(q.italic(), c.Style.Contains(fsItalic));
        }
    }
}

TEST(QtFont, TheStandInIsTheSameFaceForEveryUse)
{
    TFont font;
    font.SetHeight(-11);
    const QFont first = ToQFont(font);
    font.SetStyle({fsUnderline});
    const QFont underlined = ToQFont(font);
    EXPECT_EQ(underlined.family(), first.family());
    EXPECT_EQ(underlined.pixelSize(), first.pixelSize());
    EXPECT_TRUE(underlined.underline());
    font.SetStyle({});
    EXPECT_EQ(ToQFont(font), first);
}
