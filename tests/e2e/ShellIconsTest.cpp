// Icons and type names on a plain X session, as its screen shows them: the
// program started beside a text file and a picture, with no desktop
// environment named.

#include "TessaralSession.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <optional>

namespace {

const QString Name = QStringLiteral("tessaral");
// The file list's stripe colour of the first, third ... row.
const QRgb Stripe = qRgb(255, 255, 224);
// Left edges of the Type and Size columns in the file list.
constexpr int TypeLeft = 280;
constexpr int SizeLeft = 400;

// Where the rows of the file list lie on a screenshot of the main window.
struct TRows {
    int Left = 0;   // the list's first column of pixels
    int Top = 0;    // the first row's first line
    int Height = 0; // of one row

    int RowTop(int row) const { return Top + row * Height; }
};

// The first row is a stripe: its first line, its height and its left edge.
std::optional<TRows> FindRows(const QImage& shot)
{
    const int x = TypeLeft - 20;
    for (int y = 0; y < shot.height(); ++y) {
        if (shot.pixel(x, y) != Stripe)
            continue;
        TRows rows;
        rows.Top = y;
        while (y < shot.height() && shot.pixel(x, y) == Stripe)
            ++y;
        rows.Height = y - rows.Top;
        while (rows.Left < x && shot.pixel(rows.Left, rows.Top) != Stripe)
            ++rows.Left;
        return rows;
    }
    return std::nullopt;
}

// The pixels of a row between two columns that differ from the row's
// background, as positions and colours.
QImage Marks(const QImage& shot, const TRows& rows, int row, int from, int to)
{
    const int top = rows.RowTop(row);
    const QRgb background = shot.pixel(rows.Left + TypeLeft - 3, top + rows.Height / 2);
    QImage marks(to - from, rows.Height, QImage::Format_ARGB32);
    marks.fill(Qt::transparent);
    for (int y = 0; y < rows.Height; ++y)
        for (int x = from; x < to; ++x) {
            const QRgb pixel = shot.pixel(rows.Left + x, top + y);
            if (pixel != background)
                marks.setPixel(x - from, y, pixel);
        }
    return marks;
}

int MarkCount(const QImage& marks)
{
    int count = 0;
    for (int y = 0; y < marks.height(); ++y)
        for (int x = 0; x < marks.width(); ++x)
            count += qAlpha(marks.pixel(x, y)) != 0 ? 1 : 0;
    return count;
}

TEST(ShellIconsTest, TextAndPictureRowsShowTheirOwnIconsAndTypesWithoutADesktop)
{
    TessaralSession session;
    ASSERT_TRUE(session.CopyExecutable(Name));
    // A second text file between them gives the text file's and the
    // picture's rows the same background.
    for (const char* name : {"a-notes.txt", "b-words.txt"}) {
        QFile text(session.PathOf(QLatin1String(name)));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("some words\n");
    }
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(session.PathOf(QStringLiteral("c-picture.png")), "PNG"));
    ASSERT_TRUE(session.Start(Name));
    const auto window = session.WaitForMainWindow();
    ASSERT_TRUE(window) << session.Output().toStdString();

    // Rows: "..", a-notes.txt, b-words.txt, c-picture.png, the executable.
    // The window may need a moment to paint its rows.
    const int textRow = 1;
    const int pictureRow = 3;
    QImage shot;
    std::optional<TRows> rows;
    auto typed = [&](int row) { return MarkCount(Marks(shot, *rows, row, TypeLeft + 4, SizeLeft - 4)) > 0; };
    TessaralSession::WaitUntil([&] {
        shot = session.Screenshot(*window);
        rows = shot.isNull() ? std::nullopt : FindRows(shot);
        return rows && typed(textRow) && typed(pictureRow);
    });
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(rows) << "no file list rows on the screen";
    EXPECT_TRUE(typed(textRow)) << "the text file's Type cell is empty";
    EXPECT_TRUE(typed(pictureRow)) << "the picture's Type cell is empty";

    // The icons sit left of the names, which start a few pixels after them.
    const int iconsTo = 37;
    const QImage textIcon = Marks(shot, *rows, textRow, 0, iconsTo);
    const QImage pictureIcon = Marks(shot, *rows, pictureRow, 0, iconsTo);
    EXPECT_GT(MarkCount(textIcon), 20);
    EXPECT_NE(textIcon, pictureIcon) << "both rows show the same icon";

    ASSERT_TRUE(session.Key(*window, {QStringLiteral("F12")}));
    EXPECT_EQ(session.WaitForExit(), std::optional<int>(0)) << session.Output().toStdString();
}

} // namespace
