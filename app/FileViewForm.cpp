// The viewer and log window.

#include "app/FileViewForm.h"

#include "app/ViewedText.h"
#include "platform/rtl/TStrings.h"
#include "platform/wcl/TFont.h"
#include "platform/wcl/TMemo.h"

#include <memory>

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

void TfmFileView::SetLook(TColor Background, TColor Text)
{
    Memo->SetColor(Background);
    Memo->Font()->SetColor(Text);
}

void TfmFileView::ViewFile(const QString& Name, const QString& Path)
{
    SetLook(clWhite, clBlack);
    SetCaption(Name);
    Memo->Lines()->Clear();
    // The file's part is read now, so that an error comes before the
    // window shows; it is decoded a piece at a time as the memo takes it.
    auto text = std::make_shared<TViewedText>(Path);
    Memo->SetTextInPieces([text] { return text->Next(kMemoTextPiece); });
    ShowModal();
}
