/*
 * Checks that the local file list fills a row's picture and type cell only once the row comes into
 * view. This is tested on the first listing, after a scroll, after the window grows, and for a
 * file deleted after the listing. The image list starts with three fixed pictures: the generic
 * file at 0, the folder at 1 and the parent at 2. Each served file adds one picture from index 3
 * on. A second fixture lists a text file, a PNG and a named pipe under the hicolor theme and
 * compares their types with the MIME database's descriptions.
 */
#include "MainWindowTest.h"

#include "app/USFTP.h"
#include "platform/wcl/TImageList.h"
#include "treelist/TreeListView.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>

#include <sys/stat.h>

namespace {

// Rows from First on whose type cell is empty / filled.
int CountTyped(TTreeListView* View, int First, int Last)
{
    int typed = 0;
    // Both bounds are inclusive, and column 1 is the type cell, so a row counts only once it has
    // been served.
    for (int i = First; i <= Last; ++i)
        if (!View->Items()->Items(i)->RecordItemsText(1).isEmpty())
            ++typed;
    return typed;
}

} // namespace

class TFileIconsTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        MakeFolder(QStringLiteral("folder"));
        // The 150 files, f000.txt to f149.txt with five bytes each, make the list far longer than
        // the view.
        for (int i = 0; i < 150; ++i)
            MakeFile(QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0')), 5);
        ListDir();
        Rows = List()->Items()->Count();
        Visible = List()->VisibleRowCount();
        // The tests' counts need more than ten rows in view and at least one row below the last
        // one served.
        ASSERT_GT(Visible, 10);
        ASSERT_LT(Visible + 1, Rows);
    }
    int Rows = 0;
    int Visible = 0;
};

TEST_F(TFileIconsTest, OnlyTheRowsInViewGetTheirIconAndType)
{
    TTreeListView* view = List();
    EXPECT_EQ(view->TopItemVisualIndex(), 0);
    // Rows 0 to Visible are served (a partly shown row at the bottom too).
    EXPECT_EQ(Row(QStringLiteral(".."))->ImageIndex(), 2);
    EXPECT_EQ(Row(QStringLiteral("folder"))->ImageIndex(), 1);
    EXPECT_EQ(Row(QStringLiteral("folder"))->RecordItemsText(1), QStringLiteral("Folder"));
    // Rows 0 to Visible are served, less the parent and folder rows; with Visible 20, rows 0 to 20
    // give 19 files.
    const int servedFiles = Visible + 1 - 2;
    EXPECT_EQ(CountTyped(view, 2, Visible), servedFiles);
    EXPECT_EQ(CountTyped(view, Visible + 1, Rows - 1), 0);
    // Each served file adds one picture after the three fixed ones.
    EXPECT_EQ(Form->ImageListLocal->Count(), 3 + servedFiles);
    TTreeListItem* firstFile = view->Items()->Items(2);
    EXPECT_EQ(firstFile->ImageIndex(), 3);
    // The first row below the view keeps picture 0.
    EXPECT_EQ(view->Items()->Items(Visible + 1)->ImageIndex(), 0);
}

TEST_F(TFileIconsTest, ScrollingServesTheRowsThatCameIntoView)
{
    TTreeListView* view = List();
    // At -120 a notch, this is ten notches down.
    MouseWheel(view, TPoint(100, 100), -120 * 10);
    ProcessEvents();
    const int top = view->TopItemVisualIndex();
    ASSERT_GT(top, 0);
    // The last row is clamped in case the scroll reached the end of the list.
    const int last = std::min(top + Visible, Rows - 1);
    EXPECT_EQ(CountTyped(view, top, last), last - top + 1);
    EXPECT_EQ(CountTyped(view, last + 1, Rows - 1), 0);
    EXPECT_EQ(Form->ImageListLocal->Count(), 3 + (last - top + 1));
}

TEST_F(TFileIconsTest, AGrowingWindowServesTheRowsThatCameIntoView)
{
    TTreeListView* view = List();
    Form->SetClientHeight(Form->ClientHeight() + 200);
    ProcessEvents();
    const int visible = view->VisibleRowCount();
    ASSERT_GT(visible, Visible);
    // Rows 2 to visible are all files, visible - 1 of them.
    EXPECT_EQ(CountTyped(view, 2, visible), visible - 1);
    EXPECT_EQ(CountTyped(view, visible + 1, Rows - 1), 0);
}

TEST_F(TFileIconsTest, AFileGoneSinceTheListingKeepsTheGenericPictureAndNoType)
{
    // This is the first row below the initial view, so it is only served after the scroll.
    TTreeListItem* gone = List()->Items()->Items(Visible + 1);
    ASSERT_TRUE(QFile::remove(PathOf(gone->RecordItemsText(0))));
    MouseWheel(List(), TPoint(100, 100), -120 * 3);
    ProcessEvents();
    EXPECT_EQ(gone->ImageIndex(), 0);
    EXPECT_EQ(gone->RecordItemsText(1), QString());
    // The next row still gets its type, so the missing file does not hold back the rows after it.
    EXPECT_FALSE(List()->Items()->Items(Visible + 2)->RecordItemsText(1).isEmpty());
}

TEST_F(TFileIconsTest, TheFolderRowShowsTheFolderPicture)
{
    TTreeListItem* folder = Row(QStringLiteral("folder"));
    const QImage picture = Form->ImageListLocal->Picture(1);
    // The folder picture's pixel must be opaque so that it shows on the list's surface with this
    // exact colour.
    const QRgb yellow = picture.pixel(10, 12);
    ASSERT_EQ(qAlpha(yellow), 255);
    const QImage surface = SurfaceOf(List());
    const TRect bounds = folder->getBounds(0);
    int found = 0;
    for (int x = bounds.Left; x < bounds.Left + 60; ++x)
        for (int y = bounds.Top; y < bounds.Bottom; ++y)
            if (surface.pixel(x, y) == yellow)
                ++found;
    // More than twenty such pixels in the first 60 columns of the row show that the folder picture
    // was drawn.
    EXPECT_GT(found, 20);
}

// Icons and type names on a plain X session, whose icon theme is "hicolor".
class TFileIconsThemeTest : public TMainWindowTest {};

TEST_F(TFileIconsThemeTest, RowsOfATextAndAPictureFileShowTheirOwnIconAndType)
{
    const QString theme = QIcon::themeName();
    // The theme is set only for the listing and restored right after it.
    QIcon::setThemeName(QStringLiteral("hicolor"));
    MakeFile(QStringLiteral("notes.txt"), 5);
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(PathOf(QStringLiteral("picture.png")), "PNG"));
    }
    // A zero result means the named pipe was made, readable and writable by its owner only.
    ASSERT_EQ(mkfifo(QFile::encodeName(PathOf(QStringLiteral("pipe"))).constData(), 0600), 0);
    ListDir();
    QIcon::setThemeName(theme);
    TTreeListItem* text = Row(QStringLiteral("notes.txt"));
    TTreeListItem* picture = Row(QStringLiteral("picture.png"));
    TTreeListItem* pipe = Row(QStringLiteral("pipe"));
    const QMimeDatabase types;
    EXPECT_EQ(text->RecordItemsText(1), types.mimeTypeForName(QStringLiteral("text/plain")).comment());
    EXPECT_EQ(picture->RecordItemsText(1), types.mimeTypeForName(QStringLiteral("image/png")).comment());
    // Indexes from 3 on are pictures added for these files rather than the fixed ones.
    ASSERT_GE(text->ImageIndex(), 3);
    ASSERT_GE(picture->ImageIndex(), 3);
    EXPECT_NE(Form->ImageListLocal->Picture(text->ImageIndex()), Form->ImageListLocal->Picture(picture->ImageIndex()));
    EXPECT_NE(Form->ImageListLocal->Picture(text->ImageIndex()), Form->ImageListLocal->Picture(0));
    // No theme has a picture for a pipe: the file picture, with its type.
    EXPECT_EQ(pipe->ImageIndex(), 0);
    EXPECT_EQ(pipe->RecordItemsText(1), types.mimeTypeForName(QStringLiteral("inode/fifo")).comment());
}
