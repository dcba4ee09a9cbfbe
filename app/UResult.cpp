// The result window's handlers.

#include "app/UResult.h"

#include "app/FileListRows.h"
#include "app/FileViewForm.h"
#include "app/PopupAtCursor.h"
#include "app/USFTP.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/TFolderHandle.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/TStrings.h"
#include "platform/shell/ShellExecute.h"
#include "platform/wcl/MessageDlg.h"
#include "platform/wcl/TAction.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TMemo.h"
#include "platform/wcl/TPanel.h"
#include "platform/wcl/TPopupMenu.h"
#include "treelist/TreeListView.h"

// Handles the result window's events: it builds the columns at creation, sets captions and icons
// at show, and runs commands on the selected rows by handing them to the main window's operations
// through FrmSFTP. Each row keeps its name in cell 0, the folder holding it in cell 2 and a kind
// code in cell 10, and KindOf and FullPathOf read these back. In search mode, Delete walks the
// rows from last to first and asks about each one until Yes to all is given. It removes an entry
// only when RemoveRowEntry can reach its folder from SearchRoot. Most commands do nothing unless
// the main window's FocusedView is 1.
TFrmResult* FrmResult = nullptr;

namespace {

// Cells of a result row.
constexpr int32_t cellName = 0;
constexpr int32_t cellFolder = 2;
// The kind code sits in a cell beyond the three shown columns; Delete refuses a first selected row
// whose code is "2", and Open folder location refuses any kind above 1.
constexpr int32_t cellKind = 10;

// The selection hint: a confirmation box with OK alone.
void SelectionHint(const QString& Text)
{
    MessageDlg(Text, mtConfirmation, {mbOK}, 0);
}

// A cell that is empty or not a number gives -1, which passes the "above 1" check in
// OpenfolderlocationExecute.
int32_t KindOf(const TTreeListItem* Row)
{
    return StrToIntDef(Row->RecordItemsText(cellKind), -1);
}

// The folder cell ends with a path delimiter, so plain joining is enough: "/home/a/" and "x.txt"
// give "/home/a/x.txt".
QString FullPathOf(const TTreeListItem* Row)
{
    return Row->RecordItemsText(cellFolder) + Row->RecordItemsText(cellName);
}

} // namespace

TFrmResult::TFrmResult(TComponent* AOwner) : TForm(AOwner)
{
    CreateComponents();
}

TFrmResult::~TFrmResult()
{
    // Freed with its owner, the main window, without a close.
    if (FrmResult == this)
        FrmResult = nullptr;
}

// The column texts are read here as they stand, and strColFolderPath is only assigned in FormShow,
// so FormShow sets the header texts again.
void TFrmResult::FormCreate(TObject*)
{
    TTreeListView* view = TreeListViewResult;
    view->BeginUpdate();
    view->Columns()->Clear();
    view->Items()->Clear();
    const struct {
        const QString& caption;
        int32_t width;
    } columns[] = {{strColName, 280}, {strColType, 120}, {strColFolderPath, 380}};
    for (const auto& column : columns) {
        THeaderSection* section = view->Columns()->Add();
        section->SetText(column.caption);
        section->SetWidth(column.width);
    }
    view->EndUpdate();
}

void TFrmResult::FormShow(TObject*)
{
    // Any other TYPESEARCH value leaves the title unchanged.
    if (TYPESEARCH == 1)
        SetCaption(QStringLiteral("Search result for: ") + SearchPatern);
    else if (TYPESEARCH == 2)
        SetCaption(QStringLiteral("Bookmarks"));

    Openfolderlocation->SetCaption(QStringLiteral("Open folder location"));
    AcDelete->SetCaption(TYPESEARCH == 2 ? QStringLiteral("Delete booktmark") : QStringLiteral("Delete"));
    AcViewFile->SetCaption(QStringLiteral("View File"));
    ActionOpenFile->SetCaption(QStringLiteral("Open File/Folder"));
    AcLocate->SetCaption(QStringLiteral("Locate"));
    AcLocateNext->SetCaption(QStringLiteral("Locate Next"));
    ACLocatePrevious->SetCaption(QStringLiteral("Locate Previous"));
    AcSelectAll->SetCaption(QStringLiteral("Select all"));
    AcSelectNone->SetCaption(QStringLiteral("Select none"));
    AcInvertSelection->SetCaption(QStringLiteral("Invert Selection"));
    AcExit->SetCaption(QStringLiteral("Exit"));
    BSelect->SetCaption(QStringLiteral("Select"));
    BFile->SetCaption(QStringLiteral("File"));
    BSearch->SetCaption(QStringLiteral("Search"));

    // The header texts are set by original index, so a column the user has dragged elsewhere still
    // gets its own title; a null section is skipped.
    strColName = QStringLiteral("Name");
    strColType = QStringLiteral("Type");
    strColFolderPath = QStringLiteral("Folder path");
    const QString captions[] = {strColName, strColType, strColFolderPath};
    for (int32_t i = 0; i < 3; ++i)
        if (THeaderSection* section = TreeListViewResult->ColumnFromOriginalIndex(i))
            section->SetText(captions[i]);

    LoadVisibleIcons();
}

void TFrmResult::FormResize(TObject*)
{
    LoadVisibleIcons();
}

void TFrmResult::TreeListViewResultVScrollBarChange(TObject*)
{
    LoadVisibleIcons();
}

// Does nothing to the rows unless the main window's pane 1 has focus.
void TFrmResult::LoadVisibleIcons()
{
    TTreeListView* view = TreeListViewResult;
    view->BeginUpdate();
    // An empty path: each row's folder is its cell 2.
    if (FrmSFTP->FocusedView == 1)
        FrmSFTP->LoadFileIcon(view, ImageList, QString());
    view->EndUpdate();
}

void TFrmResult::TreeListViewResultCompareItems(TObject* sender, TTreeListItem* item1, TTreeListItem* item2,
                                                int32_t& result)
{
    // The main list's kind-and-name order.
    FrmSFTP->FileViewLocalNewCompareItems(sender, item1, item2, result);
}

void TFrmResult::TreeListViewResultSortKey(TObject* sender, TTreeListItem* item, TTreeListSortKey& key)
{
    // Hits landing anywhere among many are placed by keys of that order.
    FrmSFTP->FileViewLocalNewSortKey(sender, item, key);
}

// The row's own caption stays empty; the name lives in cell 0, and cell 10 holds the kind code
// text made from TreeImageIndex.
void TFrmResult::TreeListViewResultAddItem(const QString& FlNam, const QString& FoldPath, int32_t TreeImageIndex)
{
    TTreeListView* view = TreeListViewResult;
    view->BeginUpdate();
    TTreeListItem* row = view->Items()->Add(QString());
    row->SetRecordItemsText(cellName, FlNam);
    row->SetRecordItemsText(cellFolder, FoldPath);
    row->SetRecordItemsText(cellKind, KindCodeText(TreeImageIndex));
    view->EndUpdate();
}

void TFrmResult::DeleteResultRow(int32_t Index)
{
    TTreeListItems* rows = TreeListViewResult->Items();
    // Freeing the row drops the view's focus on it and its share of the
    // selection count; the list reports the removal afterwards.
    rows->RemoveObject(rows->Get(Index));
}

void TFrmResult::TreeListViewResultDblClick(TObject* Sender)
{
    OpenfolderlocationExecute(Sender);
}

// Key is not cleared, so the view still receives Enter and Delete itself.
void TFrmResult::TreeListViewResultKeyDown(TObject* Sender, uint16_t& Key, TShiftState)
{
    if (Key == VK_RETURN)
        OpenfolderlocationExecute(Sender);
    if (Key == VK_DELETE)
        AcDeleteExecute(Sender);
}

// Needs exactly one selected row of kind 1 or below. Having none, or a higher kind, shows the
// no-files hint, and having several shows the select-one hint. The main window then opens the
// row's folder with the row's name as the entry to select.
void TFrmResult::OpenfolderlocationExecute(TObject*)
{
    const int32_t count = FrmSFTP->GetSelNodeCount(TreeListViewResult);
    TTreeListItem* row = FrmSFTP->GetSelectedItem(TreeListViewResult);
    if (count == 0 || !row) {
        SelectionHint(strNoFilesSelected);
        return;
    }
    if (count > 1) {
        SelectionHint(strSelectOneFile);
        return;
    }
    if (KindOf(row) > 1) {
        SelectionHint(strNoFilesSelected);
        return;
    }
    if (FrmSFTP->FocusedView == 1)
        FrmSFTP->OpenLocalDir(row->RecordItemsText(cellFolder), row->RecordItemsText(cellName));
}

void TFrmResult::AcDeleteExecute(TObject*)
{
    TTreeListItem* first = FrmSFTP->GetSelectedItem(TreeListViewResult);
    // Only the first selected row is checked here, so one row with kind "2" stops the whole batch
    // even when other rows could be deleted.
    if (!first || first->RecordItemsText(cellKind) == QStringLiteral("2")) {
        SelectionHint(strNoFilesSelected);
        return;
    }

    if (TYPESEARCH == 2) {
        RemoveSelectedBookmarks(this);
        return;
    }

    // OverwriteAnswer is shared module state; resetting it keeps a Yes to all from an earlier
    // batch from carrying over.
    OverwriteAnswer = 0;
    if (FrmSFTP->FocusedView != 1)
        return;
    StopOperation = false;
    TTreeListItems* rows = TreeListViewResult->Items();
    // Walking from the last row down means deleting row i leaves every lower index pointing at the
    // same row: with rows 0 to 4 and row 3 deleted, 2, 1 and 0 are unchanged.
    for (int32_t i = rows->Count() - 1; i >= 0; --i) {
        if (StopOperation)
            return;
        // Rows removed while messages were processed are not revisited.
        if (i >= rows->Count())
            continue;
        TTreeListItem* row = rows->Get(i);
        if (row->Selected()) {
            // After Yes to all, every later selected row is deleted without asking.
            if (OverwriteAnswer != mrYesToAll) {
                OverwriteAnswer = MessageDlg(Format(strDeleteQuestion, {row->RecordItemsText(cellName)}), mtWarning,
                                             {mbYes, mbNo, mbCancel, mbYesToAll}, 0, mbNo);
                // Cancel ends the batch before the main list is refreshed.
                if (OverwriteAnswer == mrCancel) {
                    PanelProperties->Hide();
                    return;
                }
                if (OverwriteAnswer == mrNo)
                    continue;
            }
            // Each deletion resets StopOperation, but a Stop pressed during the messages below is
            // still seen at the top of the next pass, before this line runs again.
            BeginPropertiesDialog();
            // A row whose folder the search's way no longer leads to stays,
            // telling that nothing of it was deleted.
            if (RemoveRowEntry(row))
                DeleteResultRow(i);
        }
        // Lets the Stop button and repaints through between rows; rows may be removed meanwhile,
        // which is why the index is checked against the count above.
        Application->ProcessMessages();
    }
    PanelProperties->Hide();
    // Lists the main window's current folder again, since entries shown there may be gone.
    FrmSFTP->OpenLocalDir(FrmSFTP->lbLocalDir->Text(), QString());
}

// Takes the part of the folder below SearchRoot, opens SearchRoot as a handle and goes down from
// it. For example, SearchRoot "/data/" with folder "/data/a/b/" leaves "a/b/" to open beneath the
// root. An empty SearchRoot, as in bookmark mode, a folder outside it, a path that cannot be
// converted or a root that will not open all give false.
bool TFrmResult::RemoveRowEntry(const TTreeListItem* Row)
{
    const QString folder = Row->RecordItemsText(cellFolder);
    QByteArray beneath;
    if (SearchRoot.isEmpty() || !folder.startsWith(SearchRoot) ||
        !FileNameToBytes(folder.mid(SearchRoot.size()), beneath))
        return false;
    const TFolderHandle root = TFolderHandle::Open(SearchRoot, true);
    if (!root.IsOpen())
        return false;
    return FrmSFTP->RemoveLocalEntry(root.OpenBeneath(beneath), Row->RecordItemsText(cellName), KindOf(Row));
}

void TFrmResult::AcViewFileExecute(TObject*)
{
    // Exactly one row, and a file.
    TTreeListItem* row = nullptr;
    // CheckNode fills row only when it accepts the selection; the pane test follows it, so the
    // check's own messages come first.
    if (!FrmSFTP->CheckNode(row, TreeListViewResult, 1) || FrmSFTP->FocusedView != 1)
        return;
    fmFileView->ViewFile(row->RecordItemsText(cellName), FullPathOf(row));
}

void TFrmResult::ActionOpenFileExecute(TObject*)
{
    if (FrmSFTP->FocusedView != 1)
        return;
    TTreeListItem* row = nullptr;
    if (FrmSFTP->CheckNode(row, TreeListViewResult, 2))
        ShellExecuteW(nullptr, QStringLiteral("open"), FullPathOf(row), QString(), QString(), SW_SHOWNORMAL);
}

// The flag pairs pick the mode: true/false starts a new locate, false/false finds the next match,
// false/true the previous one.
void TFrmResult::AcLocateExecute(TObject*)
{
    FrmSFTP->LocateStrFile(TreeListViewResult, true, false);
}

void TFrmResult::AcLocateNextExecute(TObject*)
{
    FrmSFTP->LocateStrFile(TreeListViewResult, false, false);
}

void TFrmResult::ACLocatePreviousExecute(TObject*)
{
    FrmSFTP->LocateStrFile(TreeListViewResult, false, true);
}

void TFrmResult::AcSelectAllExecute(TObject*)
{
    TTreeListItems* rows = TreeListViewResult->Items();
    for (int32_t i = 0; i < rows->Count(); ++i)
        rows->Get(i)->SetSelected(true);
}

void TFrmResult::AcSelectNoneExecute(TObject*)
{
    TTreeListItems* rows = TreeListViewResult->Items();
    for (int32_t i = 0; i < rows->Count(); ++i)
        rows->Get(i)->SetSelected(false);
}

void TFrmResult::AcInvertSelectionExecute(TObject*)
{
    TTreeListItems* rows = TreeListViewResult->Items();
    // Each row's own state is flipped, so rows that were selected become unselected.
    for (int32_t i = 0; i < rows->Count(); ++i)
        rows->Get(i)->SetSelected(!rows->Get(i)->Selected());
}

void TFrmResult::AcExitExecute(TObject*)
{
    Close();
}

void TFrmResult::OpenFileState()
{
    const bool paneOne = FrmSFTP->FocusedView == 1;
    ActionOpenFile->SetVisible(paneOne);
    ActionOpenFile->SetEnabled(paneOne);
}

void TFrmResult::PopupFilePopup(TObject*)
{
    OpenFileState();
}

void TFrmResult::PopupMenu1Popup(TObject*)
{
    OpenFileState();
}

void TFrmResult::BFileClick(TObject*)
{
    PopupAtCursor(PopupFile);
}

void TFrmResult::BSearchClick(TObject*)
{
    PopupAtCursor(PopupSearch);
}

void TFrmResult::BSelectClick(TObject*)
{
    PopupAtCursor(PopupSelect);
}

void TFrmResult::BeginPropertiesDialog()
{
    // Cleared before showing, so a Stop from an earlier batch does not end this one at once.
    StopOperation = false;
    PanelProperties->Show();
}

void TFrmResult::BStopPropertiesClick(TObject*)
{
    // Only raises the flag; the delete loop sees it after its next ProcessMessages.
    StopOperation = true;
    PanelProperties->Hide();
}
