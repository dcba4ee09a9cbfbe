// View file and the log window.

#include "app/FileViewForm.h"
#include "app/USFTP.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TreeListView.h"

void TFrmSFTP::AcViewFileExecute(TObject*)
{
    if (FocusedView == 1 && !ListBeingFilled())
        AcViewFileExecuteNew(1);
}

// A file that cannot be read raises before the window shows; a log window
// that is on screen already takes the file's text and then refuses to go
// modal.
void TFrmSFTP::AcViewFileExecuteNew(int32_t WhatNode)
{
    if (WhatNode != 1)
        return;
    TTreeListItem* node = nullptr;
    if (!CheckNode(node, FileViewLocalNew, 1))
        return;
    fmFileView->ViewFile(node->RecordItemsText(0), GetLocalRootDir() + node->RecordItemsText(0));
}

// The memo keeps whatever it holds: the last Paste's log, or the file
// viewed since.
void TFrmSFTP::AcShowHideLogExecute(TObject*)
{
    fmFileView->SetLook(clBlack, clWhite);
    fmFileView->SetCaption(QStringLiteral("Log"));
    if (fmFileView->Visible())
        fmFileView->Close();
    else
        fmFileView->Show();
}
