/*
 * Drives the selection and locate commands of the main form against a file list the fixture fills
 * by hand, checking the rows each command leaves selected and the dialogs it raises. SetUp takes
 * the form's local list, makes it multi-select and empty, and sets the message strings the
 * expectations compare. Row and FolderRows then add rows, Select sets an exact selection and
 * SelectedNames reads it back in list order. Dialogs are answered by handlers installed before the
 * call that raises them, and TNoDialogGuard wraps calls expected to raise none. LastSearchText
 * carries the locate text between calls and is cleared in SetUp and TearDown.
 */
#include "support/DialogAnswers.h"
#include "platform/wcl/NextWindow.h"
#include "support/WclTest.h"

#include "app/USFTP.h"
#include "platform/wcl/THeaderSections.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TTreeListItems.h"
#include "treelist/TreeListView.h"

#include <QLineEdit>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Types Text over the Locate prompt's preselected value, then clicks Button.
std::shared_ptr<bool> AnswerPrompt(const QString& Text, const QString& Button, QString* Seen = nullptr)
{
    // The tests dereference the returned flag after the locate call to check that this handler ran
    // on the prompt.
    return OnNextDialog([=](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>();
        // A failed ASSERT_TRUE returns from this lambda only, skipping the rest of the handler,
        // not the test.
        ASSERT_TRUE(edit);
        // Recorded before typing, so Seen holds the title and the preselected value, e.g.
        // "Locate|two" when the last search text was "two".
        if (Seen)
            *Seen = dialog->windowTitle() + u'|' + edit->text();
        QTest::keyClicks(edit, Text);
        // keyClicks of an empty string types nothing and would leave the preselected text in
        // place, so an empty answer clears the field explicitly.
        if (Text.isEmpty())
            edit->clear();
        // Buttons are matched on their text without mnemonic ampersands, so "&OK" matches "OK".
        for (QAbstractButton* b : ButtonsInRow(dialog))
            if (b->text().remove(u'&') == Button)
                b->click();
    });
}

} // namespace

// A main window whose file list holds rows made by the test: cell 0 the
// name, cell 10 the kind code.
class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A form without a parent, owned by Frm; a list is created only if the form has none, and
        // either way View points at the form's list.
        Frm = std::make_unique<TFrmSFTP>(nullptr);
        if (!Frm->FileViewLocalNew)
            Frm->FileViewLocalNew = new TTreeListView(Frm.get());
        View = Frm->FileViewLocalNew;
        TTreeListViewOptions options = View->Options();
        // Multi-select is needed for the cases that select several rows at once.
        options.Include(tlvoMultiSelect);
        View->SetOptions(options);
        // Starts from an empty list with at least one column; each test adds its own rows.
        View->Items()->Clear();
        if (View->Columns()->Count() == 0)
            View->Columns()->Add();
        // The message texts the form shows; the expectations below compare against these exact
        // strings.
        strNoFilesSelected = QStringLiteral("No files selected!");
        strSelectOneFile = QStringLiteral("Select one file!");
        strSelectFileOrFolder = QStringLiteral("Select one file or folder!");
        strLocate = QStringLiteral("Locate");
        strColName = QStringLiteral("Name");
        // The remembered locate text starts empty, so the prompt opens with nothing preselected
        // ("Locate|" below).
        LastSearchText.clear();
    }
    void TearDown() override
    {
        // Frees the form first, then drains queued events so nothing of this test is left pending
        // for the next one.
        Frm.reset();
        LastSearchText.clear();
        ProcessEvents();
    }

    TTreeListItem* Row(const char* Name, const char* Kind)
    {
        // A top-level row whose text is the name; cell 10 takes the kind code, as FolderRows uses
        // it: "0" a file, "1" a folder, "2" the ".." row.
        TTreeListItem* row = View->Items()->Add(QString::fromUtf8(Name));
        row->SetRecordItemsText(10, QString::fromLatin1(Kind));
        return row;
    }
    // "..", a folder and three files, in the list's usual order.
    void FolderRows()
    {
        Row("..", "2");
        Row("dir", "1");
        Row("a.txt", "0");
        Row("b.txt", "0");
        Row("c.txt", "0");
    }
    TTreeListItem* Named(const QString& Name)
    {
        // Linear search by text, first match wins; a missing name records a non-fatal failure and
        // yields nullptr.
        for (int32_t i = 0; i < View->Items()->Count(); ++i)
            if (View->Items()->Get(i)->Text() == Name)
                return View->Items()->Get(i);
        ADD_FAILURE() << "no row " << Name.toStdString();
        return nullptr;
    }
    void Select(const QStringList& Names)
    {
        // Every row is cleared first, so the resulting selection is exactly Names, and their order
        // here has no effect on list order.
        for (int32_t i = 0; i < View->Items()->Count(); ++i)
            View->Items()->Get(i)->SetSelected(false);
        for (const QString& name : Names)
            Named(name)->SetSelected(true);
    }
    QStringList SelectedNames()
    {
        QStringList names;
        // Names of selected rows in list order, whatever order they were selected in.
        for (int32_t i = 0; i < View->Items()->Count(); ++i)
            if (View->Items()->Get(i)->Selected())
                names << View->Items()->Get(i)->Text();
        return names;
    }

    std::unique_ptr<TFrmSFTP> Frm;
    // The form's local list; owned by the form, not by the fixture.
    TTreeListView* View = nullptr;
};

TEST_F(SelectionTest, SelectedItemAndCountFollowTheListOrder)
{
    FolderRows();
    EXPECT_EQ(Frm->GetSelectedItem(View), nullptr);
    EXPECT_EQ(Frm->GetSelNodeCount(View), 0);

    Select({QStringLiteral("b.txt")});
    EXPECT_EQ(Frm->GetSelectedItem(View), Named(QStringLiteral("b.txt")));
    EXPECT_EQ(Frm->GetSelNodeCount(View), 1);

    Select({QStringLiteral("c.txt"), QStringLiteral("a.txt")});
    // c.txt is selected first, but a.txt comes first in the list, and the selected item follows
    // list order.
    EXPECT_EQ(Frm->GetSelectedItem(View), Named(QStringLiteral("a.txt")));
    EXPECT_EQ(Frm->GetSelNodeCount(View), 2);

    Select({QStringLiteral(".."), QStringLiteral("dir"), QStringLiteral("a.txt"), QStringLiteral("b.txt"),
            QStringLiteral("c.txt")});
    // All five rows are selected, yet the expected count is 2, not 5; the selected item is the
    // first row in the list, "..", even though it is not a file.
    EXPECT_EQ(Frm->GetSelNodeCount(View), 2);
    EXPECT_EQ(Frm->GetSelectedItem(View), Named(QStringLiteral("..")));
}

TEST_F(SelectionTest, CheckNodeRules)
{
    // One rule check per case: the rows selected, the rule number passed to CheckNode, and the
    // notice expected when it refuses.
    struct Case {
        QStringList Selected;
        int32_t WhatCheck;
        QString Refusal; // empty: passes
    };
    const QString none = QStringLiteral("No files selected!");
    // From the table: rule 1 accepts exactly one file; rule 2 one file or one folder; rule 3 one
    // or more rows unless ".." is the first of them; rules 0 and 4 pass even with nothing
    // selected. A folder alone under rule 1, or ".." alone under rules 1 to 3, gets "No files
    // selected!".
    const std::vector<Case> cases = {
        {{}, 1, none},
        {{"a.txt"}, 1, {}},
        {{"dir"}, 1, none},
        {{".."}, 1, none},
        {{"a.txt", "b.txt"}, 1, QStringLiteral("Select one file!")},
        {{"dir", "a.txt", "b.txt", "c.txt"}, 1, QStringLiteral("Select one file!")},
        {{}, 2, none},
        {{"dir"}, 2, {}},
        {{"a.txt"}, 2, {}},
        {{".."}, 2, none},
        {{"a.txt", "dir"}, 2, QStringLiteral("Select one file or folder!")},
        {{}, 3, none},
        {{".."}, 3, none},
        {{"..", "a.txt"}, 3, none},
        {{"dir", "a.txt", "b.txt", "c.txt"}, 3, {}},
        {{"b.txt"}, 3, {}},
        {{}, 0, {}},
        {{}, 4, {}},
    };
    FolderRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Selected.join(u',').toStdString() + " rule " + std::to_string(c.WhatCheck));
        Select(c.Selected);
        // node starts pointing at its own storage, a value no row and not nullptr has, so the
        // check after the call proves CheckNode wrote the first selected row into it in every
        // case, refused or not, nullptr when nothing is selected.
        TTreeListItem* node = reinterpret_cast<TTreeListItem*>(&node);
        if (c.Refusal.isEmpty()) {
            // A passing check must not raise any dialog.
            TNoDialogGuard guard;
            EXPECT_TRUE(Frm->CheckNode(node, View, c.WhatCheck));
        } else {
            // Answers the next dialog with OK and records its text, title and buttons for the
            // checks below.
            auto answer = AnswerNextDialog(QStringLiteral("OK"));
            EXPECT_FALSE(Frm->CheckNode(node, View, c.WhatCheck));
            EXPECT_TRUE(answer->Answered);
            EXPECT_EQ(answer->Text, c.Refusal);
            EXPECT_EQ(answer->Title, QStringLiteral("Confirm"));
            EXPECT_EQ(answer->Buttons, QStringLiteral("OK"));
        }
        EXPECT_EQ(node, Frm->GetSelectedItem(View));
        // Stops at the first failing case, whose trace names its selection and rule.
        if (HasFailure())
            return;
    }
}

// With the order inverted the ".." row comes last: a selection that ends
// with it passes the rule of Delete, Copy and Cut.
TEST_F(SelectionTest, DotDotRowLastPassesRuleThree)
{
    Row("b.txt", "0");
    Row("a.txt", "0");
    Row("..", "2");
    Select({QStringLiteral("a.txt"), QStringLiteral("..")});
    // CheckNode sets node to the first selected row in list order, here a.txt, since ".." is now
    // below it.
    TTreeListItem* node = nullptr;
    TNoDialogGuard guard;
    EXPECT_TRUE(Frm->CheckNode(node, View, 3));
    EXPECT_EQ(node, Named(QStringLiteral("a.txt")));
}

TEST_F(SelectionTest, LocateNextAndPreviousWrapAroundTheList)
{
    Row("..", "2");
    Row("alpha", "1");
    Row("beta.txt", "0");
    Row("Alphabet.doc", "0");
    Row("zeta.txt", "0");

    QString seen;
    // Typed in capitals, yet it matches "alpha" and "Alphabet.doc": the search ignores letter case
    // and matches part of a name, while ".." and "beta.txt" do not contain it.
    auto typed = AnswerPrompt(QStringLiteral("ALPHA"), QStringLiteral("OK"), &seen);
    Frm->AcLocateExecute(nullptr);
    EXPECT_TRUE(*typed);
    EXPECT_EQ(seen, QStringLiteral("Locate|"));
    EXPECT_EQ(LastSearchText, QStringLiteral("ALPHA"));
    // Locating moves the focus to this list, pane 1.
    EXPECT_EQ(Frm->FocusedView, 1);
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("alpha")});

    TNoDialogGuard guard;
    // Forward from "alpha" skips "beta.txt" and stops at "Alphabet.doc". The next step finds
    // nothing below, wraps past ".." and lands on "alpha" again.
    Frm->AcLocateNextExecute(nullptr);
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("Alphabet.doc")});
    Frm->AcLocateNextExecute(nullptr); // past the end, back to the top
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("alpha")});
    Frm->ACLocatePreviousExecute(nullptr); // before the top, from the end
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("Alphabet.doc")});
}

TEST_F(SelectionTest, LocateOffersTheLastTextAndFindsTheOnlyMatchAgain)
{
    Row("..", "2");
    Row("one.txt", "0");
    Row("two.txt", "0");
    LastSearchText = QStringLiteral("two");

    QString seen;
    auto confirmed = AnswerPrompt(QString(), QStringLiteral("OK"), &seen);
    // The selection is set after the prompt handler is installed; the empty answer must leave it
    // on one.txt.
    Named(QStringLiteral("one.txt"))->SetSelected(true);
    // Second argument true shows the prompt first; the third chooses a backward search, as
    // LocateNotices passes it.
    Frm->LocateStrFile(View, true, false);
    EXPECT_TRUE(*confirmed);
    EXPECT_EQ(seen, QStringLiteral("Locate|two"));
    // An empty entry is stored and ends the step without a word.
    EXPECT_EQ(LastSearchText, QString());
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("one.txt")});

    LastSearchText = QStringLiteral("two");
    TNoDialogGuard guard;
    Frm->LocateStrFile(View, false, false);
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("two.txt")});
    // The current row is the only match: the search wraps back to it.
    Frm->LocateStrFile(View, false, false);
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("two.txt")});
    // The only match lies above: found after wrapping.
    LastSearchText = QStringLiteral("ONE");
    // Backward from two.txt; whichever row this leaves selected, the forward step after it must
    // end on one.txt, which needs a wrap past two.txt and "..".
    Frm->LocateStrFile(View, false, true);
    Frm->LocateStrFile(View, false, false);
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("one.txt")});
}

TEST_F(SelectionTest, CancelledLocateChangesNothing)
{
    FolderRows();
    LastSearchText = QStringLiteral("b.");
    Select({QStringLiteral("dir")});
    // The typed "a." would match a.txt, but Cancel discards it, so the stored text and the
    // selection both stay as they were.
    auto cancelled = AnswerPrompt(QStringLiteral("a."), QStringLiteral("Cancel"));
    Frm->LocateStrFile(View, true, false);
    EXPECT_TRUE(*cancelled);
    EXPECT_EQ(LastSearchText, QStringLiteral("b."));
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("dir")});
}

TEST_F(SelectionTest, LocateNotices)
{
    FolderRows();
    struct Case {
        QString Text;
        bool Backward;
        QString Notice;
    };
    // No prompt is shown (second argument false). An empty remembered text and a text no row
    // contains each bring an Information notice in both directions, and the selection stays on
    // a.txt.
    const std::vector<Case> cases = {
        {QString(), false, QStringLiteral("Click locate first!")},
        {QString(), true, QStringLiteral("Click locate first!")},
        {QStringLiteral("nothing"), false, QStringLiteral("File or Directory not found!")},
        {QStringLiteral("nothing"), true, QStringLiteral("File or Directory not found!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Backward ? "backward" : "forward") + " for \"" + c.Text.toStdString() + '"');
        LastSearchText = c.Text;
        Select({QStringLiteral("a.txt")});
        auto answer = AnswerNextDialog(QStringLiteral("OK"));
        Frm->LocateStrFile(View, false, c.Backward);
        EXPECT_EQ(answer->Text, c.Notice);
        EXPECT_EQ(answer->Title, QStringLiteral("Information"));
        EXPECT_EQ(answer->Buttons, QStringLiteral("OK"));
        EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("a.txt")});
        if (HasFailure())
            return;
    }
}

TEST_F(SelectionTest, SelectionCommandsLeaveTheDotDotRow)
{
    FolderRows();
    Select({QStringLiteral(".."), QStringLiteral("a.txt")});
    int32_t reported = 0;
    // Counts the select events the list reports while the commands run.
    View->OnSelect = [&](TObject*, TTreeListItem*) { ++reported; };

    // Invert flips every row but "..": dir, b.txt and c.txt become selected and a.txt is cleared,
    // four changes and four reported events, while ".." keeps its selection.
    Frm->AcInvertSelectionExecute(nullptr);
    EXPECT_EQ(Frm->FocusedView, 1);
    EXPECT_EQ(SelectedNames(),
              (QStringList{QStringLiteral(".."), QStringLiteral("dir"), QStringLiteral("b.txt"), QStringLiteral("c.txt")}));
    EXPECT_EQ(reported, 4);

    // Select none also clears the ".." row.
    Frm->AcSelectNoneExecute(nullptr);
    EXPECT_EQ(SelectedNames(), QStringList{});

    // Select all leaves ".." unselected when it was not selected.
    Frm->AcSelectAllExecute(nullptr);
    EXPECT_EQ(SelectedNames(), (QStringList{QStringLiteral("dir"), QStringLiteral("a.txt"), QStringLiteral("b.txt"),
                                            QStringLiteral("c.txt")}));

    Select({QStringLiteral("..")});
    // With ".." already selected, select all keeps it: five rows are selected while the count
    // stays 2. Inverting then clears the four others and leaves only "..".
    Frm->AcSelectAllExecute(nullptr);
    EXPECT_EQ(Frm->GetSelNodeCount(View), 2);
    EXPECT_EQ(SelectedNames().size(), 5);

    Frm->AcInvertSelectionExecute(nullptr);
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("..")});
}

TEST_F(SelectionTest, CommandsOfAnotherPaneLeaveTheList)
{
    FolderRows();
    Select({QStringLiteral("a.txt")});
    // Pane 2 is focused, so these commands work on another list and this one keeps its selection.
    Frm->FocusedView = 2;
    TNoDialogGuard guard;
    Frm->AcSelectAllExecute(nullptr);
    Frm->AcInvertSelectionExecute(nullptr);
    Frm->AcSelectNoneExecute(nullptr);
    Frm->AcLocateNextExecute(nullptr);
    Frm->ClearSelection(2);
    EXPECT_EQ(Frm->FocusedView, 2);
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("a.txt")});
    // LocateFile looks in pane 2's list, which has no a.txt row.
    EXPECT_FALSE(Frm->LocateFile(2, QStringLiteral("a.txt")));

    // Clearing pane 1 does reach this list.
    Frm->ClearSelection(1);
    EXPECT_EQ(SelectedNames(), QStringList{});
}

TEST_F(SelectionTest, LocateFileFoldsAsciiLettersOnly)
{
    // ASCII letters compare without case, the whole name must match, and other letters match only
    // exactly. "ÄRGER.TXT" finds the row because Ä is written the same, while a lowercase ä does
    // not; "readme" is only part of a name.
    Row("..", "2");
    Row("\u00C4rger.txt", "0");
    Row("Readme.TXT", "0");
    struct Case {
        QString Name;
        bool Found;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("readme.txt"), true},
        {QStringLiteral("README.TXT"), true},
        {QStringLiteral("\u00C4RGER.TXT"), true},
        {QStringLiteral("\u00E4rger.txt"), false},
        {QStringLiteral(".."), true},
        {QStringLiteral("readme"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Frm->LocateFile(1, c.Name), c.Found) << c.Name.toStdString();
}
