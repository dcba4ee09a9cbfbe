// The viewer and log window.

#include "app/FileViewForm.h"

TfmFileView* fmFileView = nullptr;

TfmFileView::TfmFileView(TComponent* AOwner) : TForm(AOwner)
{
    CreateComponents();
}

// Escape closes the window whatever the modifiers: a modal viewer ends its
// loop, the log window hides; the instance stays for the next use.
void TfmFileView::MemoKeyDown(TObject*, WORD& Key, TShiftState)
{
    if (Key == VK_ESCAPE)
        Close();
}
