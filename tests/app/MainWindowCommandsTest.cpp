/*
 * Checks the main form as built: its sizes, header layout, actions, menu entries with their
 * shortcuts and pictures, and the captions it shows. It also covers how PopupState shows or hides
 * Open, Copy, Cut and Paste by pane number and copy list, the header buttons popping their menus
 * at the cursor, size scaling by screen resolution, F12 closing the window, and the working
 * panel's Stop button. Each test runs on the fixture's freshly built, shown form. The tests that
 * set StopOperation, the screen resolution or the copy list reset them before returning.
 */
#include "MainWindowTest.h"
#include "platform/wcl/NextWindow.h"

#include "app/USFTP.h"
#include "platform/wcl/TAction.h"
#include "platform/wcl/TActionList.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TImageList.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TPanel.h"
#include "platform/wcl/TPopupMenu.h"
#include "platform/wcl/TScreen.h"
#include "treelist/TreeListView.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QMenu>

namespace {

// Renders each item as "Caption|shortcut text|image index", so one string checks all three at
// once: an item without a shortcut has an empty middle field, as in "Show/Hide Log||18", and one
// without a picture has -1.
QStringList EntriesOf(TPopupMenu* Menu)
{
    QStringList entries;
    for (int32_t i = 0; i < Menu->Items()->Count(); ++i) {
        TMenuItem* item = Menu->Items()->Items(i);
        entries << item->Caption() + QLatin1Char('|') + ShortCutToText(item->ShortCut()) + QLatin1Char('|') +
                       QString::number(item->ImageIndex());
    }
    return entries;
}

// Sets the screen's pixels per inch for its lifetime and puts the saved value back on destruction,
// so a failed expectation inside a loop still leaves the next case and the next test at the
// earlier resolution.
struct TScreenResolution {
    explicit TScreenResolution(int32_t PixelsPerInch) : Saved(Screen->PixelsPerInch())
    {
        Screen->SetPixelsPerInch(PixelsPerInch);
    }
    ~TScreenResolution() { Screen->SetPixelsPerInch(Saved); }
    int32_t Saved;
};

} // namespace

TEST_F(TMainWindowTest, TheFormsParts)
{
    EXPECT_EQ(Form->Name(), QStringLiteral("FrmSFTP"));
    // At least the designed client area, at least the minimum outer size.
    EXPECT_GE(Form->ClientWidth(), 1214);
    EXPECT_GE(Form->ClientHeight(), 671);
    EXPECT_EQ(Form->Constraints()->MinWidth(), 1230);
    EXPECT_EQ(Form->Constraints()->MinHeight(), 710);
    // The path tree appends its shell icons after the form's pictures.
    EXPECT_EQ(Form->MaxImageCount, 26);
    EXPECT_GE(Form->ImageList1->Count(), 26);
    EXPECT_EQ(Form->ImageListLocal->Width(), 20);
    EXPECT_FALSE(Form->PanelProgress->Visible());
    EXPECT_FALSE(Form->PanelProperties->Visible());
    EXPECT_EQ(Form->PLocal->Top(), Form->PanelGlava->Height());
    EXPECT_EQ(Form->PLocal->Height(), Form->ClientHeight() - 22);
    EXPECT_EQ(Form->PLocal->Width(), Form->ClientWidth());
    // Left: File, Edit, Search; right: Bookmark, Select, About.
    std::vector<TButton*> inOrder{Form->BFile, Form->BEdit, Form->BSearch, Form->BBookmark, Form->BSelect, Form->BAbout};
    // Compares each button with the one before it, so the six left edges must strictly increase;
    // the index in the message names the pair that failed.
    for (size_t i = 1; i < inOrder.size(); ++i)
        EXPECT_LT(inOrder[i - 1]->Left(), inOrder[i]->Left()) << i;
    // The About button's right edge lies one pixel inside the header panel's client width.
    EXPECT_EQ(Form->BAbout->Left() + Form->BAbout->Width(), Form->PanelGlava->ClientWidth() - 1);
    EXPECT_EQ(Form->BAbout->Style(), bsPushButton);
    EXPECT_EQ(Form->BFile->DropDownMenu(), Form->PopupFile);
    EXPECT_EQ(Form->BBookmark->DropDownMenu(), Form->PopupBookmark);
    EXPECT_EQ(Form->FileViewLocalNew->PopupMenu(), Form->PopupFunction);
    EXPECT_EQ(Form->ActionList1->ActionCount(), 21);
    EXPECT_EQ(Form->AcDelete->ShortCut(), 0x102E);
    EXPECT_EQ(strColDate, QStringLiteral("Date modified"));
    EXPECT_EQ(strRenameTo, QStringLiteral("Rename \"%s\" to"));
    EXPECT_EQ(Form->Label3->Caption(), QStringLiteral("Copy From:"));
    EXPECT_EQ(Form->LWorking->Caption(), QStringLiteral("...WORKING..."));
}

TEST_F(TMainWindowTest, MenuEntriesShowTheirActions)
{
    EXPECT_EQ(EntriesOf(Form->PopupFile),
              (QStringList{"Make Dir|F7|6", "Rename|F2|7", "Delete|Del|8", "View file|F10|9", "Open File/Folder|F4|25",
                           "Show/Hide Log||18", "Refresh|F5|14", "Properties||11"}));
    EXPECT_EQ(EntriesOf(Form->PopupEdit), (QStringList{"Cut|Ctrl+X|15", "Copy|Ctrl+C|16", "Paste|Ctrl+V|17"}));
    EXPECT_EQ(EntriesOf(Form->PopupSearch), (QStringList{"Locate|Ctrl+F|12", "Locate Next|F3|-1",
                                                         "Locate Previous|Ctrl+F3|-1", "Search|Ctrl+S|10"}));
    EXPECT_EQ(EntriesOf(Form->PopupSelect),
              (QStringList{"Select all|Ctrl+A|-1", "Select none||-1", "Invert Selection||-1"}));
    EXPECT_EQ(EntriesOf(Form->PopupBookmark), (QStringList{"Add bookmark||22", "Bookmarks||23"}));
    EXPECT_EQ(Form->PopupFunction->Items()->Count(), 15);
    EXPECT_EQ(EntriesOf(Form->PopupFunction).at(14), QStringLiteral("Properties||11"));
}

TEST_F(TMainWindowTest, PopupStateFollowsThePaneNumberAndTheCopyList)
{
    // Pane 0 hides and disables Open, Copy, Cut and Paste whatever the copy list holds; pane 1
    // shows Open, Copy and Cut, and shows Paste only when the copy list has an entry. Make Dir
    // stays enabled in every case.
    const struct {
        int32_t Pane;
        bool CopyList;
        bool OpenCopyCut;
        bool Paste;
    } cases[] = {{0, false, false, false}, {0, true, false, false}, {1, false, true, false}, {1, true, true, true}};
    for (const auto& c : cases) {
        Form->FocusedView = c.Pane;
        Form->FilesForCopy.clear();
        if (c.CopyList)
            Form->FilesForCopy.push_back({PathOf("x"), QStringLiteral("0"), QStringLiteral("x")});
        Form->PopupState();
        for (TAction* action : {Form->ActionOpenFile, Form->AcCopy, Form->AcCut}) {
            EXPECT_EQ(action->Visible(), c.OpenCopyCut) << c.Pane << c.CopyList;
            EXPECT_EQ(action->Enabled(), c.OpenCopyCut) << c.Pane << c.CopyList;
        }
        EXPECT_EQ(Form->AcPaste->Visible(), c.Paste) << c.Pane << c.CopyList;
        EXPECT_EQ(Form->AcPaste->Enabled(), c.Paste) << c.Pane << c.CopyList;
        EXPECT_TRUE(Form->AcMakeDir->Enabled());
    }
    // Leaves the copy list empty after the last case, which had added an entry.
    Form->FilesForCopy.clear();
}

TEST_F(TMainWindowTest, TheHeaderButtonsFacePopsItsMenuAtTheCursorAfterSettingTheState)
{
    // On the screen, so the menu is not moved into it.
    Form->SetBounds(0, 0, Form->Width(), Form->Height());
    ProcessEvents();
    Form->FocusedView = 0;
    QStringList shown;
    QPoint shownAt;
    // The callback records where the menu appeared and which entries are visible, then closes it.
    auto seen = OnNextMenu([&](QMenu* menu) {
        shownAt = menu->pos();
        for (QAction* action : menu->actions())
            if (action->isVisible())
                shown << action->text();
        menu->close();
    });
    // The cursor is moved onto the very point that is clicked, so the menu's position can be
    // compared with the cursor's screen position.
    const TPoint at(20, 10);
    const TPoint screen = Form->BFile->ClientToScreen(at);
    QCursor::setPos(screen.X, screen.Y);
    MouseClick(Form->BFile, at);
    ProcessEvents();
    ASSERT_TRUE(*seen);
    EXPECT_EQ(shownAt, QPoint(screen.X, screen.Y));
    // Pane 0 made PopupState hide Open File/Folder, so seven of the File menu's eight entries are
    // visible.
    EXPECT_FALSE(Form->ActionOpenFile->Enabled());
    EXPECT_EQ(shown.size(), 7);
}

TEST_F(TMainWindowTest, TheArrowOfAHeaderButtonOpensTheSameMenu)
{
    QStringList shown;
    auto seen = OnNextMenu([&](QMenu* menu) {
        for (QAction* action : menu->actions())
            if (action->isVisible())
                shown << action->text();
        menu->close();
    });
    // Five pixels in from the right edge, the click lands on the button's drop-down arrow rather
    // than its face.
    MouseClick(Form->BSelect, TPoint(Form->BSelect->Width() - 5, 10));
    ProcessEvents();
    ASSERT_TRUE(*seen);
    ASSERT_EQ(shown.size(), 3);
    // startsWith is used, so any text after the caption in the shown entry does not matter.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Select all")));
}

TEST_F(TMainWindowTest, TheTreePanelHeightFollowsTheScreenResolutionRoundingHalvesToEven)
{
    const struct {
        int32_t Dpi;
        int32_t Size;
        int32_t Scaled;
    } cases[] = {{96, 23, 23}, {120, 23, 29}, {144, 23, 34}, {144, 80, 120}, {120, 2, 2}, {144, 3, 4}, {144, 1, 2}};
    for (const auto& c : cases) {
        TScreenResolution resolution(c.Dpi);
        EXPECT_EQ(Form->ScaleByScreenDpi(c.Size), c.Scaled) << c.Dpi << " " << c.Size;
    }
    TScreenResolution resolution(144);
    // At 144 pixels per inch, the show handler sets the tree panel's height to 34, the scaled
    // value of 23 above.
    Form->FormShow(Form);
    EXPECT_EQ(Form->PLocalTree->Height(), 34);
}

TEST_F(TMainWindowTest, F12ClosesTheWindow)
{
    bool closed = false;
    // The form's own close handler is kept and still called, so the normal close path runs while
    // the test records that it happened.
    auto original = Form->OnClose;
    Form->OnClose = [&](TObject* Sender, TCloseAction& Action) {
        closed = true;
        if (original)
            original(Sender, Action);
        // Keeps the test's application running.
        Action = caNone;
    };
    FocusList();
    PostKeyClick(List(), Qt::Key_F12);
    ProcessEvents();
    EXPECT_TRUE(closed);
}

TEST_F(TMainWindowTest, TheWorkingPanelShowsUntilStopSetsTheFlag)
{
    StopOperation = true;
    // Starting the dialog clears StopOperation even when it was already set, and shows the working
    // panel.
    Form->BeginPropertiesDialog();
    EXPECT_FALSE(StopOperation);
    ProcessEvents();
    EXPECT_TRUE(Form->PanelProperties->Showing());
    // Over the file list, the red caption shows.
    const QImage shown = GrabWindow(Form);
    const TRect label = Form->LWorking->BoundsRect();
    // The label's bounds are relative to the panel, so the panel's offset is added to find the
    // caption in the grabbed form image; more than 20 pure red pixels there means the caption is
    // drawn above the list.
    const TPoint origin(Form->PanelProperties->Left() + label.Left, Form->PanelProperties->Top() + label.Top);
    int red = 0;
    for (int x = 0; x < label.Width(); ++x)
        for (int y = 0; y < label.Height(); ++y)
            if (shown.pixelColor(origin.X + x, origin.Y + y) == QColor(Qt::red))
                ++red;
    EXPECT_GT(red, 20);
    // The Stop button sets the flag and hides the panel.
    MouseClick(Form->BStopProperties, TPoint(10, 10));
    ProcessEvents();
    EXPECT_TRUE(StopOperation);
    EXPECT_FALSE(Form->PanelProperties->Visible());
    // A second start after a Stop clears the flag and shows the panel again.
    Form->BeginPropertiesDialog();
    EXPECT_FALSE(StopOperation);
    EXPECT_TRUE(Form->PanelProperties->Visible());
    // StopOperation is a global, so it is reset before the next test.
    StopOperation = false;
}
