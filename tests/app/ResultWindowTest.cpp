#include "ResultTest.h"

#include "support/DialogAnswers.h"
#include "support/WclTest.h"
#include "platform/wcl/TAction.h"
#include "platform/wcl/TActionList.h"
#include "platform/wcl/TPanel.h"
#include "platform/wcl/TPopupMenu.h"
#include "treelist/TreeListView.h"
#include "support/BoundedWait.h"

#include <QTimer>

#include <functional>

namespace {

// Shows the result window modally and closes it from the queue; returns
// the title it had.
QString ShowAndClose()
{
    QString title;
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

    FrmResult->TYPESEARCH = 2;
    EXPECT_EQ(ShowAndClose(), QStringLiteral("Bookmarks"));
    EXPECT_EQ(FrmResult->AcDelete->Caption(), QStringLiteral("Delete booktmark"));

    // The pattern is shown exactly as entered.
    FrmResult->TYPESEARCH = 1;
    FrmResult->SearchPatern = QStringLiteral(" Rep*  ");
    EXPECT_EQ(ShowAndClose(), QStringLiteral("Search result for:  Rep*  "));
}

TEST_F(ResultWindowTest, AddedRowCarriesNameFolderAndKind)
{
    AddRow(QStringLiteral("a.txt"), QStringLiteral("/data/"), 0);
    ASSERT_EQ(RowCount(), 1);
    TTreeListItem* row = ResultRow(0);
    EXPECT_EQ(row->Text(), QStringLiteral("a.txt"));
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

const Refusal refusals[] = {
    {"Open folder location", [] { FrmResult->OpenfolderlocationExecute(nullptr); }},
    {"Delete", [] { FrmResult->AcDeleteExecute(nullptr); }},
    {"View File", [] { FrmResult->AcViewFileExecute(nullptr); }},
    {"Open File", [] { FrmResult->ActionOpenFileExecute(nullptr); }},
};

TEST_F(ResultWindowTest, EmptyListRefusesEveryRowCommand)
{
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
    AddRow(QStringLiteral(".."), folder, 2);

    const struct {
        QStringList selection;
        int command; // index into refusals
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
    view->SetSelected(b);
    view->Items()->FindItemWithText(QStringLiteral("c"))->SetSelected(true);
    ASSERT_EQ(view->selCount(), 2);
    ASSERT_EQ(view->focused(), b);
    FrmResult->DeleteResultRow(view->Items()->IndexOf(b));
    EXPECT_EQ(RowCount(), 2);
    EXPECT_EQ(view->focused(), nullptr);
    EXPECT_EQ(view->selCount(), 1);
    EXPECT_EQ(view->Items()->FindItemWithText(QStringLiteral("b")), nullptr);
}

TEST_F(ResultWindowTest, WorkingPanelAndStopShareTheStopFlag)
{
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
    EXPECT_EQ(FrmResult->ActionList1->Images(), Form->ImageList1);
    EXPECT_EQ(FrmResult->PopupMenu1->Images(), Form->ImageList1);
    EXPECT_EQ(FrmResult->TreeListViewResult->Images(), FrmResult->ImageList);
    FrmResult->TYPESEARCH = 1;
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
    fallback.start(WaitLimitMs);
    FrmResult->ShowModal();
    EXPECT_TRUE(closedByKey);
    EXPECT_FALSE(FrmResult->Visible());
}

} // namespace
