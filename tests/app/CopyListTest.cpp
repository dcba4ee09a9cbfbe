/*
 * Tests how Copy and Cut fill the main window's copy list (FilesForCopy) and cut flag (IsCut) from
 * the rows selected in the file list. The listed folder holds a.txt, b.txt and a folder named dir.
 * Select marks rows by name directly, without clicks, so tests call FocusList first to make the
 * list the focused pane. Run executes the command and either expects no dialog or expects the "No
 * files selected!" notice and answers it. Each entry holds the full path, a kind text ("1" for a
 * folder, "0" for a file) and the name.
 */
#include "MainWindowTest.h"
#include "support/DialogAnswers.h"
#include "app/MessagePasses.h"
#include "support/PrintQString.h"

#include "app/USFTP.h"
#include "platform/wcl/TAction.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TTreeListItems.h"
#include "treelist/TreeListView.h"

namespace {

class CopyListTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        MakeFile(QStringLiteral("a.txt"), 3);
        MakeFile(QStringLiteral("b.txt"), 4);
        MakeFolder(QStringLiteral("dir"));
        ListDir();
    }

    void Select(const QStringList& Names)
    {
        TTreeListItems* rows = List()->Items();
        for (int32_t i = 0; i < rows->Count(); ++i)
            rows->Items(i)->SetSelected(Names.contains(rows->Items(i)->RecordItemsText(0)));
    }

    TCopyListEntry Entry(const QString& Name, const char* Kind) const
    {
        // Entry("a.txt", "0") gives {PathOf("a.txt"), "0", "a.txt"}.
        return {PathOf(Name), QString::fromLatin1(Kind), Name};
    }

    void Execute(bool Cut)
    {
        if (Cut)
            Form->AcCutExecute(nullptr);
        else
            Form->AcCopyExecute(nullptr);
    }
    // Runs Copy or Cut; a refused selection's notice is answered with OK.
    void Run(bool Cut, bool Refused = false)
    {
        if (Refused) {
            // The answer is registered before the command runs, because the notice is modal and
            // Execute returns only once it is answered.
            auto answer = AnswerNextDialog(QStringLiteral("OK"));
            Execute(Cut);
            ASSERT_TRUE(answer->Answered);
            EXPECT_EQ(answer->Text, QStringLiteral("No files selected!"));
        } else {
            TNoDialogGuard guard;
            Execute(Cut);
        }
    }
};

} // namespace

// The rows are selected as b.txt, dir, a.txt but stored as dir, a.txt, b.txt, which is the list's
// order, not the order of selection. Each later command replaces the whole list.
TEST_F(CopyListTest, CopyAndCutRememberTheSelectedRowsInListOrder)
{
    FocusList();
    Select({QStringLiteral("b.txt"), QStringLiteral("dir"), QStringLiteral("a.txt")});
    const std::vector<TCopyListEntry> expected{Entry(QStringLiteral("dir"), "1"),
                                               Entry(QStringLiteral("a.txt"), "0"),
                                               Entry(QStringLiteral("b.txt"), "0")};
    Run(true);
    EXPECT_EQ(Form->FilesForCopy, expected);
    EXPECT_TRUE(Form->IsCut);

    Select({QStringLiteral("a.txt")});
    Run(false);
    EXPECT_EQ(Form->FilesForCopy, std::vector<TCopyListEntry>{Entry(QStringLiteral("a.txt"), "0")});
    EXPECT_FALSE(Form->IsCut);

    // Cut of other rows replaces the list again.
    Select({QStringLiteral("b.txt")});
    Run(true);
    EXPECT_EQ(Form->FilesForCopy, std::vector<TCopyListEntry>{Entry(QStringLiteral("b.txt"), "0")});
    EXPECT_TRUE(Form->IsCut);
}

// A refused command leaves the previous list in place but clears IsCut, even when the flag was set
// to true by hand. A selection containing ".." is refused, and so is an empty selection.
TEST_F(CopyListTest, ARefusedSelectionKeepsTheListAndClearsTheCutFlag)
{
    FocusList();
    Select({QStringLiteral("a.txt")});
    Run(true);
    const std::vector<TCopyListEntry> kept = Form->FilesForCopy;
    ASSERT_EQ(kept.size(), 1u);

    Select({QStringLiteral(".."), QStringLiteral("b.txt")});
    Run(false, true);
    EXPECT_EQ(Form->FilesForCopy, kept);
    EXPECT_FALSE(Form->IsCut);

    Form->IsCut = true;
    Select({});
    Run(true, true);
    EXPECT_EQ(Form->FilesForCopy, kept);
    EXPECT_FALSE(Form->IsCut);
}

TEST_F(CopyListTest, TheDotDotRowNeverBecomesAnEntry)
{
    FocusList();
    // As with the order inverted: ".." after the files it is selected with.
    TTreeListItem* up = List()->Items()->Add(QStringLiteral(".."));
    up->SetRecordItemsText(10, QStringLiteral("2"));
    Select({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    up->SetSelected(true);
    Run(false);
    const std::vector<TCopyListEntry> expected{Entry(QStringLiteral("a.txt"), "0"), Entry(QStringLiteral("b.txt"), "0")};
    EXPECT_EQ(Form->FilesForCopy, expected);
}

TEST_F(CopyListTest, BeforeTheListHadTheFocusTheCopyListStaysEmpty)
{
    // The pane number as it is until the list first gets the focus.
    Form->FocusedView = 0;
    // This stale entry is dropped by both commands. With pane 0 they empty the list, and Cut only
    // sets the flag.
    Form->FilesForCopy = {Entry(QStringLiteral("b.txt"), "0")};
    Select({QStringLiteral("a.txt")});
    Run(false);
    EXPECT_TRUE(Form->FilesForCopy.empty());
    EXPECT_FALSE(Form->IsCut);
    Run(true);
    EXPECT_TRUE(Form->FilesForCopy.empty());
    EXPECT_TRUE(Form->IsCut);

    Form->FocusedView = 1;
    // Recomputes the popup menu's items for pane 1. With nothing in the copy list, Paste stays
    // hidden.
    Form->PopupState();
    EXPECT_FALSE(Form->AcPaste->Visible());
}

TEST_F(CopyListTest, AListingOfAnotherFolderDuringCutKeepsTheRowsTheUserChose)
{
    // The other folder holds rows of the same names: a copy list that joined
    // this folder with its rows, or its folder with these, would name files
    // the user never chose.
    MakeFolder(QStringLiteral("other"));
    MakeFile(QStringLiteral("other/a.txt"), 1);
    MakeFile(QStringLiteral("other/b.txt"), 1);
    MakeFile(QStringLiteral("other/c.txt"), 1);
    FocusList();
    Select({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    bool listed = false;
    // The callback runs on the passes of message processing made while Cut runs. On the first pass
    // it lists another folder with rows of the same names and selects c.txt there. The list must
    // still hold a.txt and b.txt of the original folder.
    TMessagePasses passes([&] {
        if (!listed) {
            listed = true;
            Form->OpenLocalDir(PathOf(QStringLiteral("other")), QString());
            Select({QStringLiteral("c.txt")});
        }
    });
    Run(true);
    // Stops the passes before the checks, so no further listing runs.
    passes.Stop();

    ASSERT_TRUE(listed);
    const std::vector<TCopyListEntry> expected{Entry(QStringLiteral("a.txt"), "0"), Entry(QStringLiteral("b.txt"), "0")};
    EXPECT_EQ(Form->FilesForCopy, expected);
    EXPECT_TRUE(Form->IsCut);
}
