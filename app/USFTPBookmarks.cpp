// Bookmarks: the selected rows of the file list stored in the bookmark
// database, the stored ones listed in the result window, and their removal
// from there.

#include "app/USFTP.h"

#include "app/UDmData.h"
#include "app/UResult.h"
#include "platform/db/TDbQuery.h"
#include "platform/rtl/StrUtils.h"
#include "platform/wcl/MessageDlg.h"
#include "treelist/TreeListView.h"

namespace {

// Cells of a file-list or result row.
constexpr int32_t cellName = 0;
constexpr int32_t cellFolder = 2;
constexpr int32_t cellKind = 10;

// The delete matches all four columns, so only the bookmark with the same view, kind, name and
// path is removed, and others with the same name stay.
const QStringList DeleteBookmark = {QStringLiteral(
    "delete from  bookmarks where FOCUSEDVIEW = :FOCUSEDVIEW and TYPEBOOK = :TYPEBOOK and BOOK = :BOOK and PATH = :PATH")};

const QStringList InsertBookmark = {
    QStringLiteral("insert into bookmarks ("),
    QStringLiteral("FOCUSEDVIEW,"),
    QStringLiteral("TYPEBOOK,"),
    QStringLiteral("BOOK,"),
    QStringLiteral("PATH )"),
    QStringLiteral("Values ("),
    QStringLiteral(":FOCUSEDVIEW,"),
    QStringLiteral(":TYPEBOOK,"),
    QStringLiteral(":BOOK,"),
    QStringLiteral(":PATH )"),
};

// Bookmarks come back grouped by kind, and by name within each kind.
const QStringList SelectBookmarks = {
    QStringLiteral("Select * from bookmarks where FOCUSEDVIEW = :FOCUSEDVIEW order by TYPEBOOK,BOOK")};

// Runs the closed query's delete or insert statement for one bookmark.
void ExecBookmark(TDbQuery* Q, int32_t FocusedView, int32_t TypeBook, const QString& Book, const QString& Path)
{
    // Closing first lets one query run again with new parameters, as it is in the add loop once
    // for each selected row.
    Q->Close();
    Q->ParamByName(QStringLiteral("TYPEBOOK"))->SetAsInteger(TypeBook);
    Q->ParamByName(QStringLiteral("FOCUSEDVIEW"))->SetAsInteger(FocusedView);
    Q->ParamByName(QStringLiteral("BOOK"))->SetAsWideString(Book);
    Q->ParamByName(QStringLiteral("PATH"))->SetAsWideString(Path);
    Q->ExecSQL();
}

int32_t KindOf(const TTreeListItem* Row)
{
    return StrToInt(Row->RecordItemsText(cellKind));
}

} // namespace

void TFrmSFTP::AcAddBookmarkExecute(TObject*)
{
    // Query holds the delete and AlterDB the insert; ExecBookmark runs them in that order for each
    // selected row.
    SetQuerySql(DMData->Query, DeleteBookmark);
    SetQuerySql(DMData->AlterDB, InsertBookmark);
    // Only view 1 is bookmarked, and never while its list is still being filled.
    if (FocusedView != 1 || ListBeingFilled())
        return;
    TTreeListItem* node = nullptr;
    if (!CheckNode(node, FileViewLocalNew, 3))
        return;
    TTreeListItems* rows = FileViewLocalNew->Items();
    // Every selected row is stored with the same path, the current local root, so a bookmark is
    // that folder plus the row's name.
    for (int32_t i = 0; i < rows->Count(); ++i) {
        TTreeListItem* row = rows->Get(i);
        if (!row->Selected())
            continue;
        // An equal bookmark goes first, so adding again keeps one.
        for (TDbQuery* q : {DMData->Query, DMData->AlterDB})
            ExecBookmark(q, FocusedView, KindOf(row), row->RecordItemsText(cellName), GetLocalRootDir());
    }
}

void TFrmSFTP::AcBookmarksExecute(TObject*)
{
    // The list is emptied first, so it shows only the bookmarks stored for the current view.
    FrmResult->TreeListViewResult->Items()->Clear();
    TDbQuery* q = DMData->Query;
    SetQuerySql(q, SelectBookmarks);
    q->ParamByName(QStringLiteral("FOCUSEDVIEW"))->SetAsInteger(FocusedView);
    q->Open();
    for (; !q->Eof(); q->Next())
        FrmResult->TreeListViewResultAddItem(q->FieldByName(QStringLiteral("BOOK"))->AsWideString(),
                                             q->FieldByName(QStringLiteral("PATH"))->AsWideString(),
                                             q->FieldByName(QStringLiteral("TYPEBOOK"))->AsInteger());
    q->Close();
    FrmResult->TYPESEARCH = 2;
    FrmResult->ShowModal();
}

void RemoveSelectedBookmarks(TFrmResult* Result)
{
    OverwriteAnswer = MessageDlg(QStringLiteral("Are you sure?"), mtWarning, {mbYes, mbNo}, 0, mbNo);
    // Only Yes goes on; No, or a dialog closed without an answer, keeps every bookmark.
    if (OverwriteAnswer == mrNo || OverwriteAnswer == mrCancel)
        return;
    TTreeListItems* rows = Result->TreeListViewResult->Items();
    // The walk runs from the last row down, so removing row i leaves the indexes of the rows still
    // to visit unchanged: with five rows, removing row 3 moves only row 4, already visited.
    for (int32_t i = rows->Count() - 1; i >= 0; --i) {
        TTreeListItem* row = rows->Get(i);
        if (!row->Selected())
            continue;
        SetQuerySql(DMData->Query, DeleteBookmark);
        // The path comes from the row's folder cell, not the current root, so the stored row is
        // matched whatever folder is open now.
        ExecBookmark(DMData->Query, FrmSFTP->FocusedView, KindOf(row), row->RecordItemsText(cellName),
                     row->RecordItemsText(cellFolder));
        Result->DeleteResultRow(i);
    }
}
