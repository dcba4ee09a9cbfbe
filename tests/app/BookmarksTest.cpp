/*
 * Tests the main window's bookmark commands against the database the shown window opened: adding
 * the selected rows of the file list, listing the bookmarks in the result window, and removing
 * them from there. The fixture makes a folder A and the files a.txt and b.txt, lists the folder,
 * and creates the result window if none exists. SelectRows clicks rows the way a user does, which
 * sets the pane number to 1. Stored reads the bookmarks table directly with SQL. ListBookmarks
 * runs the Bookmarks command with a queued callback that inspects the modal result window and then
 * closes it.
 */
#include "MainWindowTest.h"
#include "support/DialogAnswers.h"

#include "app/UDmData.h"
#include "app/UResult.h"
#include "app/USFTP.h"
#include "platform/db/TDbDatabase.h"
#include "platform/db/TDbQuery.h"
#include "support/PrintQString.h"
#include "treelist/TreeListView.h"

#include <QFile>
#include <QTimer>

#include <functional>

namespace {

// The main window with its result window and the bookmark database it
// opened when it was shown.
class BookmarksTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        // FrmResult is global and may already exist, so a window is made only when it is missing.
        // The new window is owned by the main window form.
        if (!FrmResult) {
            FrmResult = new TFrmResult(Form);
            FrmResult->AfterConstruction();
        }
        MakeFolder(QStringLiteral("A"));
        MakeFile(QStringLiteral("a.txt"));
        MakeFile(QStringLiteral("b.txt"));
        ListDir();
    }

    void TearDown() override
    {
        // Clearing the global keeps the next test from seeing a pointer to the freed window.
        FrmResult = nullptr; // freed with the main window
        TMainWindowTest::TearDown();
    }

    // Bookmarks store their folder with a trailing '/', so a DirPath of "/tmp/x" gives "/tmp/x/".
    QString Folder() const { return DirPath() + QLatin1Char('/'); }

    // Selects exactly the rows named, with clicks (the first plain, the
    // others with Ctrl), which also sets the pane number to 1.
    void SelectRows(const QStringList& Names)
    {
        for (int i = 0; i < Names.size(); ++i) {
            TTreeListItem* row = Row(Names[i]);
            ASSERT_NE(row, nullptr) << Names[i].toStdString();
            // The first, plain click replaces the selection, and each Ctrl click adds to it. For
            // {"A", "a.txt"} that is a click on A, then a Ctrl click on a.txt.
            MouseClick(List(), RowPoint(row), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        }
        ProcessEvents();
        // Every listed row is checked, so a row left selected from earlier fails here rather than
        // confusing a later assertion.
        for (const QString& name : RowNames())
            ASSERT_EQ(Row(name)->Selected(), Names.contains(name)) << name.toStdString();
    }

    // The stored bookmarks as "pane|kind|name|folder", in the order stored.
    QStringList Stored()
    {
        TDbQuery* q = DMData->Query;
        // Each row is joined into one string so that a whole table compares as one list. Ordering
        // by ID gives the order of insertion.
        SetQuerySql(q, {QStringLiteral("select FOCUSEDVIEW || '|' || TYPEBOOK || '|' || BOOK || '|' || PATH as r "
                                       "from bookmarks order by ID")});
        q->Open();
        QStringList rows;
        for (; !q->Eof(); q->Next())
            rows << q->FieldByName(QStringLiteral("r"))->AsString();
        q->Close();
        return rows;
    }

    QString Bookmark(int kind, const QString& name) const
    {
        // Bookmark(0, "a.txt") in the folder "/tmp/x/" gives "1|0|a.txt|/tmp/x/": pane 1, kind 0
        // (a file).
        return QStringLiteral("1|%1|%2|%3").arg(kind).arg(name, Folder());
    }

    // The result window's rows as "name|folder|kind" in list order.
    static QStringList ResultRows()
    {
        QStringList rows;
        TTreeListItems* items = FrmResult->TreeListViewResult->Items();
        for (int32_t i = 0; i < items->Count(); ++i) {
            TTreeListItem* row = items->Items(i);
            // Columns 0, 2 and 10 of a result row hold the name, the folder and the kind.
            rows << row->RecordItemsText(0) + u'|' + row->RecordItemsText(2) + u'|' + row->RecordItemsText(10);
        }
        return rows;
    }

    // Runs the Bookmarks command; while the result window is up, records
    // its title and rows, runs Act, and then closes it.
    void ListBookmarks(const std::function<void()>& Act = {})
    {
        // The callback is queued before the command, so it runs inside the result window's modal
        // loop while the window is up.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(FrmResult->Modal());
            FTitle = FrmResult->Caption();
            FListed = ResultRows();
            if (Act)
                Act();
            // Closing ends the modal loop, which lets AcBookmarksExecute return.
            FrmResult->Close();
        });
        Form->AcBookmarksExecute(nullptr);
    }

    QString FTitle;
    QStringList FListed;
};

} // namespace

TEST_F(BookmarksTest, TheShownWindowOpenedTheDatabaseBesideTheExecutable)
{
    EXPECT_TRUE(QFile::exists(DbDir->filePath(QStringLiteral("quillon.abs"))));
    EXPECT_TRUE(DMData->DbDatabase1->Connected());
    TCloseAction action = caHide;
    // Closing the main window disconnects the database, yet leaves the close action at caHide.
    Form->FormClose(Form, action);
    EXPECT_FALSE(DMData->DbDatabase1->Connected());
    EXPECT_EQ(action, caHide);
}

// The same two rows are added twice with no dialog shown. Each is stored once, folder A with kind
// 1 and a.txt with kind 0.
TEST_F(BookmarksTest, AddingTheSameSelectionTwiceKeepsOneBookmarkEach)
{
    SelectRows({QStringLiteral("A"), QStringLiteral("a.txt")});
    TNoDialogGuard noDialog;
    Form->AcAddBookmarkExecute(nullptr);
    Form->AcAddBookmarkExecute(nullptr);
    EXPECT_EQ(Stored(), (QStringList{Bookmark(1, u"A"_qs), Bookmark(0, u"a.txt"_qs)}));
}

TEST_F(BookmarksTest, WithoutAFittingSelectionNothingIsStored)
{
    struct Case {
        const char* What;
        QStringList Selected;
    };
    // Two refusals: nothing selected, and a selection starting with the ".." row. The pane is
    // checked to be 1 first, so each refusal comes from the selection alone. Each shows the notice
    // and stores nothing.
    for (const Case& c : {Case{"nothing selected", {}}, Case{"the .. row first", {u".."_qs, u"a.txt"_qs}}}) {
        SCOPED_TRACE(c.What);
        if (c.Selected.isEmpty()) {
            FocusList();
            Form->AcSelectNoneExecute(nullptr);
        } else {
            SelectRows(c.Selected);
        }
        ASSERT_EQ(Form->FocusedView, 1) << c.What;
        auto answer = AnswerNextDialog(QStringLiteral("OK"));
        Form->AcAddBookmarkExecute(nullptr);
        EXPECT_TRUE(answer->Answered) << c.What;
        EXPECT_EQ(answer->Text, u"No files selected!"_qs) << c.What;
        EXPECT_TRUE(Stored().isEmpty()) << c.What;
        // Stops at the first failing case, because later cases would then start from stored rows.
        if (HasFailure())
            return;
    }
}

TEST_F(BookmarksTest, TheListShowsFoldersFirstThenFilesByName)
{
    // The rows are added as b.txt, A, a.txt but listed as A, a.txt, b.txt. The listing itself
    // orders folders first and then files by name. TYPESEARCH 2 is the mode this command leaves
    // the result window in.
    for (const QString& name : {u"b.txt"_qs, u"A"_qs, u"a.txt"_qs}) {
        SelectRows({name});
        Form->AcAddBookmarkExecute(nullptr);
    }
    ListBookmarks();
    EXPECT_EQ(FTitle, u"Bookmarks"_qs);
    EXPECT_EQ(FrmResult->TYPESEARCH, 2);
    EXPECT_EQ(FListed, (QStringList{u"A|"_qs + Folder() + u"|1"_qs, u"a.txt|"_qs + Folder() + u"|0"_qs,
                                    u"b.txt|"_qs + Folder() + u"|0"_qs}));
}

TEST_F(BookmarksTest, ListingAgainShowsOnlyTheStoredRows)
{
    SelectRows({u"a.txt"_qs});
    Form->AcAddBookmarkExecute(nullptr);
    // A row put straight into the result window before listing is gone afterwards, so listing
    // clears the window first.
    FrmResult->TreeListViewResultAddItem(u"stale"_qs, Folder(), 0);
    ListBookmarks();
    EXPECT_EQ(FListed, QStringList{u"a.txt|"_qs + Folder() + u"|0"_qs});
}

TEST_F(BookmarksTest, BeforeThePaneHasTheFocusAddDoesNothingAndTheListIsEmpty)
{
    SelectRows({u"a.txt"_qs});
    Form->AcAddBookmarkExecute(nullptr);
    ASSERT_EQ(Stored().size(), 1);

    Form->FocusedView = 0;
    SelectRows({u"b.txt"_qs});
    // SelectRows' clicks set the pane number back to 1, so it is reset to 0 again here. With pane
    // 0, Add stores nothing and shows no dialog. The list then shows nothing, although a.txt is
    // stored under pane 1.
    Form->FocusedView = 0;
    {
        TNoDialogGuard noDialog;
        Form->AcAddBookmarkExecute(nullptr);
    }
    EXPECT_EQ(Stored(), QStringList{Bookmark(0, u"a.txt"_qs)});
    ListBookmarks();
    EXPECT_EQ(FTitle, u"Bookmarks"_qs);
    EXPECT_TRUE(FListed.isEmpty());
}

TEST_F(BookmarksTest, RemovalAsksOnceAndTakesOnlyTheSelectedBookmarks)
{
    SelectRows({u"A"_qs, u"a.txt"_qs, u"b.txt"_qs});
    Form->AcAddBookmarkExecute(nullptr);
    ASSERT_EQ(Stored().size(), 3);

    struct Case {
        const char* Answer;
        QStringList Left;
    };
    // With No all three bookmarks stay. With Yes the selected A and b.txt go and a.txt is left. In
    // both cases one two-button question is asked, whatever the number of selected rows.
    for (const Case& c : {Case{"No", {u"A"_qs, u"a.txt"_qs, u"b.txt"_qs}}, Case{"Yes", {u"a.txt"_qs}}}) {
        SCOPED_TRACE(c.Answer);
        std::shared_ptr<TDialogAnswer> answer;
        QStringList left;
        ListBookmarks([&] {
            TTreeListItems* rows = FrmResult->TreeListViewResult->Items();
            for (int32_t i = 0; i < rows->Count(); ++i)
                rows->Items(i)->SetSelected(rows->Items(i)->RecordItemsText(0) != u"a.txt"_qs);
            answer = AnswerNextDialog(QString::fromLatin1(c.Answer));
            KeyClick(FrmResult->TreeListViewResult, Qt::Key_Delete);
            left.clear();
            for (int32_t i = 0; i < rows->Count(); ++i)
                left << rows->Items(i)->RecordItemsText(0);
        });
        ASSERT_TRUE(answer && answer->Answered) << c.Answer;
        EXPECT_EQ(answer->Text, u"Are you sure?"_qs);
        EXPECT_EQ(answer->Buttons.split(u'|').size(), 2) << answer->Buttons.toStdString();
        EXPECT_EQ(left, c.Left) << c.Answer;
        // The button chosen in the question is left in OverwriteAnswer as mrYes or mrNo.
        EXPECT_EQ(OverwriteAnswer, QString::fromLatin1(c.Answer) == u"Yes"_qs ? mrYes : mrNo);
        if (HasFailure())
            return;
    }
    EXPECT_EQ(Stored(), QStringList{Bookmark(0, u"a.txt"_qs)});
}
