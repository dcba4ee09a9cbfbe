/*
 * Tests the result window apart from deleting. TYPESEARCH picks the mode: 1 gives a search title
 * built from SearchPatern, 2 gives bookmarks, and both change the Delete caption. Rows go in
 * through AddRow and are checked cell by cell and in their sorted order. The row commands are
 * checked for the refusal boxes they answer unfit selections with. The remaining tests drive the
 * shared stop flag, the popup menus' Open File state, locate next/previous, and F12, often by
 * showing the window modally and closing it from the event queue.
 */
#include "ResultTest.h"

#include "app/ListingOrder.h"

#include "support/DialogAnswers.h"
#include "support/WclTest.h"
#include "platform/wcl/FormDescription.h"
#include "platform/wcl/TAction.h"
#include "platform/wcl/TActionList.h"
#include "platform/wcl/TPanel.h"
#include "platform/wcl/TPopupMenu.h"
#include "treelist/TreeListView.h"
#include "support/BoundedWait.h"

#include <QTimer>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Shows the result window modally and closes it from the queue; returns
// the title it had.
QString ShowAndClose()
{
    QString title;
    // The zero-delay timer runs only once ShowModal's loop is running, so the caption is read
    // while the window is shown, and Close ends ShowModal.
    QTimer::singleShot(0, [&title] {
        title = FrmResult->Caption();
        FrmResult->Close();
    });
    FrmResult->ShowModal();
    return title;
}

TEST_F(ResultWindowTest, TitleActionAndColumnsFollowTheMode)
{
    FrmResult->TYPESEARCH = 1;
    FrmResult->SearchPatern = QStringLiteral("*.txt");
    EXPECT_EQ(ShowAndClose(), QStringLiteral("Search result for: *.txt"));
    EXPECT_EQ(FrmResult->AcDelete->Caption(), QStringLiteral("Delete"));
    THeaderSections* columns = FrmResult->TreeListViewResult->Columns();
    ASSERT_EQ(columns->Count(), 3);
    EXPECT_EQ(columns->Items(0)->Text(), QStringLiteral("Name"));
    EXPECT_EQ(columns->Items(1)->Text(), QStringLiteral("Type"));
    EXPECT_EQ(columns->Items(2)->Text(), QStringLiteral("Folder path"));
    EXPECT_EQ(columns->Items(2)->Width(), 380);

    // In mode 2 the title no longer carries the pattern, and the Delete caption is compared
    // exactly as the window sets it.
    FrmResult->TYPESEARCH = 2;
    EXPECT_EQ(ShowAndClose(), QStringLiteral("Bookmarks"));
    EXPECT_EQ(FrmResult->AcDelete->Caption(), QStringLiteral("Delete booktmark"));

    // The pattern is shown exactly as entered.
    FrmResult->TYPESEARCH = 1;
    // The leading and trailing spaces survive, so the pattern is not trimmed before it reaches the
    // title.
    FrmResult->SearchPatern = QStringLiteral(" Rep*  ");
    EXPECT_EQ(ShowAndClose(), QStringLiteral("Search result for:  Rep*  "));
}

TEST_F(ResultWindowTest, AddedRowCarriesNameFolderAndKind)
{
    AddRow(QStringLiteral("a.txt"), QStringLiteral("/data/"), 0);
    ASSERT_EQ(RowCount(), 1);
    TTreeListItem* row = ResultRow(0);
    EXPECT_EQ(row->Text(), QStringLiteral("a.txt"));
    // Cell 1 (type) is empty, cell 2 holds the folder, and cell 10 holds the kind as text, out of
    // eleven cells in all.
    EXPECT_EQ(row->RecordItemsText(1), QString());
    EXPECT_EQ(row->RecordItemsText(2), QStringLiteral("/data/"));
    EXPECT_EQ(row->RecordItemsText(10), QStringLiteral("0"));
    EXPECT_EQ(row->RecordItems()->Count(), 11);
}

// Each command and the box it answers a selection with.
struct Refusal {
    const char* command;
    std::function<void()> run;
};

// The cases below refer to these by index: 0 Open folder location, 1 Delete, 2 View File, 3 Open
// File.
const Refusal refusals[] = {
    {"Open folder location", [] { FrmResult->OpenfolderlocationExecute(nullptr); }},
    {"Delete", [] { FrmResult->AcDeleteExecute(nullptr); }},
    {"View File", [] { FrmResult->AcViewFileExecute(nullptr); }},
    {"Open File", [] { FrmResult->ActionOpenFileExecute(nullptr); }},
};

TEST_F(ResultWindowTest, EmptyListRefusesEveryRowCommand)
{
    // Each command on an empty list answers with the same Confirm box; the loop ends at the first
    // failure so one fault is reported once.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.command);
        auto answer = AnswerNextDialog(QStringLiteral("OK"));
        r.run();
        EXPECT_TRUE(answer->Answered) << r.command;
        EXPECT_EQ(answer->Text, QStringLiteral("No files selected!")) << r.command;
        EXPECT_EQ(answer->Title, QStringLiteral("Confirm")) << r.command;
        EXPECT_EQ(answer->Buttons, QStringLiteral("OK")) << r.command;
        if (HasFailure())
            return;
    }
}

TEST_F(ResultWindowTest, RefusalsTellWhatDoesNotFit)
{
    const QString folder = Root();
    MakeFile(QStringLiteral("a.txt"));
    MakeFile(QStringLiteral("b.txt"));
    MakeFolder(QStringLiteral("sub"));
    AddRow(QStringLiteral("a.txt"), folder, 0);
    AddRow(QStringLiteral("b.txt"), folder, 0);
    AddRow(QStringLiteral("sub"), folder, 1);
    // Kind 2 marks the ".." row, which every command refuses to act on.
    AddRow(QStringLiteral(".."), folder, 2);

    const struct {
        QStringList selection;
        int command; // index into refusals
        // For example, two files selected give "Select one file!" for View File but "Select one
        // file or folder!" for Open File, and a folder alone with View File gives "No files
        // selected!".
        const char* text;
    } cases[] = {
        {{"a.txt", "b.txt"}, 0, "Select one file!"},
        {{"a.txt", "b.txt"}, 2, "Select one file!"},
        {{"a.txt", "b.txt"}, 3, "Select one file or folder!"},
        {{"sub"}, 2, "No files selected!"},
        {{".."}, 0, "No files selected!"},
        {{".."}, 2, "No files selected!"},
        {{".."}, 3, "No files selected!"},
        {{"..", "a.txt"}, 1, "No files selected!"},
    };
    for (const auto& c : cases) {
        if (HasFailure())
            return;
        SCOPED_TRACE(std::string(refusals[c.command].command) + " with " + c.selection.join(u',').toStdString());
        SelectOnly(c.selection);
        // The ".." row sorts wherever the order puts it; Delete refuses
        // only when it is the first selected row.
        if (c.command == 1 && FrmSFTP->GetSelectedItem(FrmResult->TreeListViewResult)->Text() != "..")
            continue;
        // Each refusal is answered with OK so that the next case starts with no box open.
        auto answer = AnswerNextDialog(QStringLiteral("OK"));
        refusals[c.command].run();
        EXPECT_EQ(answer->Text, QString::fromUtf8(c.text))
            << refusals[c.command].command << " with " << c.selection.join(u',').toStdString();
    }
    // Nothing was touched.
    EXPECT_EQ(RowCount(), 4);
    EXPECT_TRUE(Exists(QStringLiteral("a.txt")));
    EXPECT_TRUE(Exists(QStringLiteral("b.txt")));
}

TEST_F(ResultWindowTest, SelectionCommandsTakeEveryRow)
{
    AddRow(QStringLiteral(".."), QStringLiteral("/x/"), 2);
    AddRow(QStringLiteral("a"), QStringLiteral("/x/"), 0);
    AddRow(QStringLiteral("b"), QStringLiteral("/x/"), 1);
    TTreeListView* view = FrmResult->TreeListViewResult;
    // The names are sorted because the list orders rows by its own sort, not by insertion.
    auto selected = [this] {
        QStringList names;
        for (int32_t i = 0; i < RowCount(); ++i)
            if (ResultRow(i)->Selected())
                names << ResultRow(i)->Text();
        names.sort();
        return names;
    };
    FrmResult->AcSelectAllExecute(nullptr);
    EXPECT_EQ(selected(), (QStringList{"..", "a", "b"}));
    EXPECT_EQ(view->selCount(), 3);
    FrmResult->AcSelectNoneExecute(nullptr);
    EXPECT_EQ(selected(), QStringList());
    SelectOnly({"a"});
    // Inverting flips each row, so with only a selected, ".." and b become the selection.
    FrmResult->AcInvertSelectionExecute(nullptr);
    EXPECT_EQ(selected(), (QStringList{"..", "b"}));
}

TEST_F(ResultWindowTest, RemovedRowLeavesNoFocusAndNoSelectionBehind)
{
    AddRow(QStringLiteral("a"), QStringLiteral("/x/"), 0);
    AddRow(QStringLiteral("b"), QStringLiteral("/x/"), 0);
    AddRow(QStringLiteral("c"), QStringLiteral("/x/"), 0);
    TTreeListView* view = FrmResult->TreeListViewResult;
    TTreeListItem* b = view->Items()->FindItemWithText(QStringLiteral("b"));
    // Selecting through the view also focuses b; c is then added to the selection without taking
    // the focus.
    view->SetSelected(b);
    view->Items()->FindItemWithText(QStringLiteral("c"))->SetSelected(true);
    ASSERT_EQ(view->selCount(), 2);
    ASSERT_EQ(view->focused(), b);
    // Removing the focused row clears the focus rather than moving it to a neighbour, and c alone
    // stays selected.
    FrmResult->DeleteResultRow(view->Items()->IndexOf(b));
    EXPECT_EQ(RowCount(), 2);
    EXPECT_EQ(view->focused(), nullptr);
    EXPECT_EQ(view->selCount(), 1);
    EXPECT_EQ(view->Items()->FindItemWithText(QStringLiteral("b")), nullptr);
}

TEST_F(ResultWindowTest, WorkingPanelAndStopShareTheStopFlag)
{
    // The flag is preset to true to show that opening the working panel clears it; the test sets
    // it back to false at the end so later tests start clear.
    StopOperation = true;
    FrmResult->BeginPropertiesDialog();
    EXPECT_FALSE(StopOperation);
    EXPECT_TRUE(FrmResult->PanelProperties->Visible());
    FrmResult->BStopPropertiesClick(nullptr);
    EXPECT_TRUE(StopOperation);
    EXPECT_FALSE(FrmResult->PanelProperties->Visible());
    StopOperation = false;
}

TEST_F(ResultWindowTest, OpenFileIsOfferedOnlyForThePaneOne)
{
    // Each popup's OnPopup sets Open File's visibility and enabled state from FocusedView; both
    // menus are tried with pane 0 and then pane 1.
    for (TPopupMenu* menu : {FrmResult->PopupMenu1, FrmResult->PopupFile}) {
        FrmSFTP->FocusedView = 0;
        menu->OnPopup(menu);
        EXPECT_FALSE(FrmResult->ActionOpenFile->Visible());
        EXPECT_FALSE(FrmResult->ActionOpenFile->Enabled());
        FrmSFTP->FocusedView = 1;
        menu->OnPopup(menu);
        EXPECT_TRUE(FrmResult->ActionOpenFile->Visible());
        EXPECT_TRUE(FrmResult->ActionOpenFile->Enabled());
    }
}

TEST_F(ResultWindowTest, LocateNextAndPreviousFindNamesInTheResultList)
{
    AddRow(QStringLiteral("alpha"), Root(), 0);
    AddRow(QStringLiteral("beta"), Root(), 0);
    AddRow(QStringLiteral("gamma"), Root(), 0);
    // "ETA" finds beta, so matching ignores case and looks inside names; locating previous with
    // "alp" then moves back from beta to alpha.
    LastSearchText = QStringLiteral("ETA");
    TNoDialogGuard guard;
    FrmResult->AcLocateNextExecute(nullptr);
    EXPECT_EQ(FrmSFTP->GetSelectedItem(FrmResult->TreeListViewResult)->Text(), QStringLiteral("beta"));
    LastSearchText = QStringLiteral("alp");
    FrmResult->ACLocatePreviousExecute(nullptr);
    EXPECT_EQ(FrmSFTP->GetSelectedItem(FrmResult->TreeListViewResult)->Text(), QStringLiteral("alpha"));
    // The main list is not touched.
    EXPECT_EQ(List()->selCount(), 0);
}

TEST_F(ResultWindowTest, F12ClosesTheWindowAndTheMenusShowTheSharedPictures)
{
    // The action list and popup menu take the main form's pictures, while the tree view keeps the
    // window's own list.
    EXPECT_EQ(FrmResult->ActionList1->Images(), Form->ImageList1);
    EXPECT_EQ(FrmResult->PopupMenu1->Images(), Form->ImageList1);
    EXPECT_EQ(FrmResult->TreeListViewResult->Images(), FrmResult->ImageList);
    FrmResult->TYPESEARCH = 1;
    // Queued so that it runs inside ShowModal's loop; the key is posted, so it arrives through the
    // event queue as a real press would.
    QTimer::singleShot(0, [] {
        ShowAndActivate(FrmResult);
        FrmResult->TreeListViewResult->SetFocus();
        PostKeyClick(FrmResult->TreeListViewResult, Qt::Key_F12);
    });
    // Should the key not close it, the window is closed later, so the
    // test fails instead of waiting for ever.
    bool closedByKey = true;
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [&closedByKey] {
        closedByKey = false;
        FrmResult->Close();
    });
    // WaitLimitMs bounds how long the modal loop may run before the fallback closes the window and
    // marks the test failed.
    fallback.start(WaitLimitMs);
    FrmResult->ShowModal();
    EXPECT_TRUE(closedByKey);
    EXPECT_FALSE(FrmResult->Visible());
}

} // namespace

// Hits come in the order a disk gives and land anywhere in the list: the
// rows end in the kind-and-name order, read at any moment; where the names
// differ early, placing them compares hardly any two rows' cells.
TEST_F(ResultWindowTest, HitsLandingAnywhereLieInKindAndNameOrderComparingFewRows)
{
    struct Case {
        const char* what;
        // Given the hit number and the shared generator, returns that hit's name.
        std::function<QString(int hit, std::mt19937& random)> name;
        // Comparisons of two rows' cells per hit, at most.
        double askedAtMost;
    };
    // Pieces mixing cases, an underscore, a digit and characters beyond ASCII, appended at random
    // so the names differ only late.
    const char16_t* const pieces[] = {u"a", u"B", u"_", u"0", u"\u00e9", u"\u00c9", u"\u4e2d", u"\U0001F600"};
    const Case cases[] = {
        {"names that differ early", [](int hit, std::mt19937&) { return QStringLiteral("file%1").arg(hit, 7, 10, QLatin1Char('0')); }, 0.1},
        {"a long shared beginning, cases and letters beyond ASCII",
         [&](int hit, std::mt19937& random) {
             // Odd hits start with the upper-case prefix and even hits with the lower-case one,
             // then add three random pieces and the hit number.
             QString name = hit % 2 ? QStringLiteral("IMG_2024-01-01 holiday ") : QStringLiteral("img_2024-01-01 HOLIDAY ");
             for (int k = 0; k < 3; ++k)
                 name += QString::fromUtf16(pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)]);
             return name + QString::number(hit);
         },
         1000},
    };
    TTreeListView* view = FrmResult->TreeListViewResult;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->Items()->Clear();
        int asked = 0;
        // Wraps the window's own compare handler so that each call is counted before it is passed
        // on.
        view->OnCompareItems = [&](TObject* sender, TTreeListItem* a, TTreeListItem* b, int32_t& result) {
            ++asked;
            FrmResult->TreeListViewResultCompareItems(sender, a, b, result);
        };
        // The fixed seed makes the shuffle and the random names the same on every run.
        std::mt19937 random(17);
        std::vector<int> order(4000);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        struct THit {
            QString Name;
            int32_t Kind;
        };
        std::vector<THit> hits;
        for (size_t i = 0; i < order.size(); ++i) {
            // Every hit number divisible by 7, such as 0 or 14, is a folder row (kind 1).
            hits.push_back({c.name(order[i], random), order[i] % 7 == 0 ? 1 : 0});
            AddRow(hits.back().Name, Root(), hits.back().Kind);
            // The order is checked after hit 11, hit 2501 and the last one; stable_sort with
            // KindAndNameOrder gives the expected list, and equal hits keep their arrival order.
            if (i == 10 || i == 2500 || i + 1 == order.size()) {
                std::vector<THit> sorted = hits;
                std::stable_sort(sorted.begin(), sorted.end(), [](const THit& a, const THit& b) {
                    return KindAndNameOrder(a.Kind, a.Name, b.Kind, b.Name) < 0;
                });
                QStringList expected;
                for (const THit& h : sorted)
                    expected << h.Name;
                ASSERT_EQ(Names(), expected) << "after hit " << i;
            }
        }
        // The bound covers all hits of the case, for example 0.1 × 4000 = 400 for the first.
        EXPECT_LE(asked, c.askedAtMost * double(order.size()));
    }
    // The counting wrapper holds a reference to asked, which goes out of scope, so the window's
    // own handler is put back.
    view->OnCompareItems = Bind(FrmResult, &TFrmResult::TreeListViewResultCompareItems);
}
