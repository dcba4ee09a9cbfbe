// Selection checks, Locate and the selection commands. Every list of the
// application is flat, so the walks go over the top-level rows in display
// order.

#include "app/USFTP.h"

#include "platform/rtl/StrUtils.h"
#include "platform/wcl/InputQuery.h"
#include "platform/wcl/MessageDlg.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TTreeListItems.h"
#include "treelist/TreeListView.h"
#include "treelist/findControl.h"

namespace {

// Cell 10 of a row: "0" file, "1" folder, "2" the ".." row.
QString kindOf(const TTreeListItem* Item) { return Item->RecordItemsText(10); }

// Selection refusals use the confirmation icon but offer only OK.
void showSelectionHint(const QString& Text) { MessageDlg(Text, mtConfirmation, TMsgDlgButtons{mbOK}, 0); }
void showNotice(const QString& Text) { MessageDlg(Text, mtInformation, TMsgDlgButtons{mbOK}, 0); }

} // namespace

// Returns the first selected row in display order, or nullptr when none is selected.
TTreeListItem* TFrmSFTP::GetSelectedItem(TTreeListView* ListView) const
{
    TTreeListItems* rows = ListView->Items();
    for (int32_t i = 0; i < rows->Count(); ++i)
        if (rows->Get(i)->Selected())
            return rows->Get(i);
    return nullptr;
}

// Counting stops once it passes one: five selected rows give 2, so the result means none, one, or
// more than one.
int32_t TFrmSFTP::GetSelNodeCount(TTreeListView* ListView) const
{
    TTreeListItems* rows = ListView->Items();
    int32_t count = 0;
    for (int32_t i = 0; i < rows->Count() && count <= 1; ++i)
        if (rows->Get(i)->Selected())
            ++count;
    return count;
}

// WhatCheck 1 wants exactly one file, 2 exactly one file or folder, and 3 any selection whose
// first selected row is not ".."; any other value passes unchecked. Node is always set to the
// first selected row, or nullptr. For example, WhatCheck 1 with one folder selected refuses with
// strNoFilesSelected.
bool TFrmSFTP::CheckNode(TTreeListItem*& Node, TTreeListView* FileView, int32_t WhatCheck)
{
    Node = GetSelectedItem(FileView);
    if (WhatCheck < 1 || WhatCheck > 3)
        return true;
    const int32_t count = GetSelNodeCount(FileView);
    // Only the first selected row's kind is checked, so with WhatCheck 3 a ".." row later in the
    // selection still passes.
    const QString kind = Node ? kindOf(Node) : QString();
    const QString* refusal = nullptr;
    if (count == 0)
        refusal = &strNoFilesSelected;
    else if (WhatCheck == 3)
        refusal = kind == u"2" ? &strNoFilesSelected : nullptr;
    else if (count > 1)
        refusal = WhatCheck == 1 ? &strSelectOneFile : &strSelectFileOrFolder;
    else if (WhatCheck == 1 ? kind != u"0" : kind == u"2")
        refusal = &strNoFilesSelected;
    if (!refusal)
        return true;
    showSelectionHint(*refusal);
    return false;
}

// Only pane 1 has a list here; any other pane is ignored.
void TFrmSFTP::ClearSelection(int32_t WhatNode)
{
    if (WhatNode != 1)
        return;
    FileViewLocalNew->BeginUpdate();
    TTreeListItems* rows = FileViewLocalNew->Items();
    for (int32_t i = 0; i < rows->Count(); ++i)
        rows->Get(i)->SetSelected(false);
    FileViewLocalNew->EndUpdate();
}

// Reports whether any row's name in cell 0 equals SearchFile ignoring case; it neither selects nor
// moves to that row.
bool TFrmSFTP::LocateFile(int32_t WhatNode, const QString& SearchFile)
{
    if (WhatNode != 1)
        return false;
    const QString wanted = LowerCase(SearchFile);
    bool found = false;
    FileViewLocalNew->BeginUpdate();
    TTreeListItems* rows = FileViewLocalNew->Items();
    for (int32_t i = 0; i < rows->Count() && !found; ++i)
        found = LowerCase(rows->Get(i)->RecordItemsText(0)) == wanted;
    FileViewLocalNew->EndUpdate();
    return found;
}

void TFrmSFTP::LocateStrFile(TTreeListView* FileView, bool FirstLocate, bool Backward)
{
    // A cancelled prompt leaves the last text as it was. An empty answer is stored, so Locate Next
    // then asks for Locate first.
    if (FirstLocate) {
        QString text = LastSearchText;
        if (!InputQuery(strLocate, strColName, text))
            return;
        LastSearchText = text;
        if (text.isEmpty())
            return;
    } else if (LastSearchText.isEmpty()) {
        showNotice(QStringLiteral("Click locate first!"));
        return;
    }
    const TFindState state = FileView->search(LastSearchText, 1, Backward, false);
    if (!state.Contains(fsFound))
        showNotice(QStringLiteral("File or Directory not found!"));
}

namespace {

// The commands that store pane number 1 when they find 0, then work on it.
bool claimPane(int32_t& FocusedView)
{
    // Pane 0 becomes 1 for good, and any other pane refuses the command.
    if (FocusedView == 0)
        FocusedView = 1;
    return FocusedView == 1;
}

} // namespace

void TFrmSFTP::AcLocateExecute(TObject*)
{
    if (claimPane(FocusedView))
        LocateStrFile(FileViewLocalNew, true, false);
}

void TFrmSFTP::AcLocateNextExecute(TObject*)
{
    if (claimPane(FocusedView))
        LocateStrFile(FileViewLocalNew, false, false);
}

void TFrmSFTP::ACLocatePreviousExecute(TObject*)
{
    if (claimPane(FocusedView))
        LocateStrFile(FileViewLocalNew, false, true);
}

// Each change goes through the row's own Selected, which repaints the row
// and reports it; the ".." row keeps its state in Select all and Invert.
void TFrmSFTP::AcSelectAllExecute(TObject*)
{
    // The selection is not changed while the list is still being filled.
    if (ListBeingFilled() || !claimPane(FocusedView))
        return;
    TTreeListItems* rows = FileViewLocalNew->Items();
    for (int32_t i = 0; i < rows->Count(); ++i)
        if (kindOf(rows->Get(i)) != u"2")
            rows->Get(i)->SetSelected(true);
}

void TFrmSFTP::AcSelectNoneExecute(TObject*)
{
    if (ListBeingFilled() || !claimPane(FocusedView))
        return;
    TTreeListItems* rows = FileViewLocalNew->Items();
    // Unlike Select all and Invert, Select none also clears the ".." row.
    for (int32_t i = 0; i < rows->Count(); ++i)
        rows->Get(i)->SetSelected(false);
}

void TFrmSFTP::AcInvertSelectionExecute(TObject*)
{
    if (ListBeingFilled() || !claimPane(FocusedView))
        return;
    TTreeListItems* rows = FileViewLocalNew->Items();
    for (int32_t i = 0; i < rows->Count(); ++i) {
        TTreeListItem* row = rows->Get(i);
        // Inverting skips the ".." row, so its state is left as it was.
        if (kindOf(row) != u"2")
            row->SetSelected(!row->Selected());
    }
}
