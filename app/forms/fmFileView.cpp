// The viewer and log window's form description.

#include "app/FileViewForm.h"
#include "platform/wcl/FormDescription.h"
#include "platform/wcl/TMemo.h"

void TfmFileView::CreateComponents()
{
    NameForm(this, QStringLiteral("fmFileView"));
    SetClientWidth(848);
    SetClientHeight(618);
    SetPosition(poScreenCenter);
    SetFontOf(this, QStringLiteral("MS Sans Serif"), -11);

    // The memo fills the client area, is read-only, wraps words, shows both scroll bars, and
    // passes its key presses to MemoKeyDown.
    Memo = Place<TMemo>(this, this, QStringLiteral("Memo"), 0, 0, 848, 618);
    Memo->SetAlign(alClient);
    Memo->SetReadOnly(true);
    Memo->SetScrollBars(ssBoth);
    Memo->SetWordWrap(true);
    Memo->OnKeyDown = Bind(this, &TfmFileView::MemoKeyDown);
}
