// View file and the log window.

#include "app/FileViewForm.h"
#include "app/USFTP.h"
#include "platform/rtl/TStrings.h"
#include "platform/wcl/TMemo.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TreeListView.h"

namespace {

void SetLook(TColor Background, TColor Text)
{
    fmFileView->Memo->SetColor(Background);
    fmFileView->Memo->Font()->SetColor(Text);
}

} // namespace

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
    SetLook(clWhite, clBlack);
    const QString name = node->RecordItemsText(0);
    fmFileView->SetCaption(name);
    fmFileView->Memo->Lines()->Clear();
    fmFileView->Memo->Lines()->LoadFromFile(GetLocalRootDir() + name);
    fmFileView->ShowModal();
}

// The memo keeps whatever it holds: the last Paste's log, or the file
// viewed since.
void TFrmSFTP::AcShowHideLogExecute(TObject*)
{
    SetLook(clBlack, clWhite);
    fmFileView->SetCaption(QStringLiteral("Log"));
    if (fmFileView->Visible())
        fmFileView->Close();
    else
        fmFileView->Show();
}
