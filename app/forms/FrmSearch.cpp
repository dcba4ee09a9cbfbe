// The search prompt's form description.

#include "app/USearch.h"
#include "platform/wcl/FormDescription.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TCheckBox.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TPanel.h"

void TFrmSearch::CreateComponents()
{
    NameForm(this, QStringLiteral("FrmSearch"));
    // The form has no border of its own. The raised, single-bordered sky-blue panel that fills the
    // client area draws the frame instead.
    SetBorderStyle(bsNone);
    SetClientWidth(456);
    SetClientHeight(116);
    SetPosition(poOwnerFormCenter);
    SetFontOf(this, QStringLiteral("Tahoma"), -11);
    OnShow = Bind(this, &TFrmSearch::FormShow);

    Panel1 = Place<TPanel>(this, this, QStringLiteral("Panel1"), 0, 0, 456, 116);
    Panel1->SetAlign(alClient);
    Panel1->SetColor(clSkyBlue);
    Panel1->SetBevelOuter(bvRaised);
    Panel1->SetBevelWidth(2);
    Panel1->SetBorderStyle(bsSingle);

    // The two labels are top-aligned with auto-size off, so they stack at tops 0 and 17 across the
    // full width with centred bold text. Their captions are not set here.
    LSearch = Place<TLabel>(this, Panel1, QStringLiteral("LSearch"), 0, 0, 456, 17);
    LSearch->SetAutoSize(false);
    LSearch->SetAlign(alTop);
    LSearch->SetAlignment(taCenter);
    SetFontOf(LSearch, QStringLiteral("Tahoma"), -11, TFontStyles{fsBold}, clBlack);
    LColumn = Place<TLabel>(this, Panel1, QStringLiteral("LColumn"), 0, 17, 456, 17);
    LColumn->SetAutoSize(false);
    LColumn->SetAlign(alTop);
    LColumn->SetAlignment(taCenter);
    SetFontOf(LColumn, QStringLiteral("Tahoma"), -11, TFontStyles{fsBold}, clBlack);

    EdSearch = Place<TEdit>(this, Panel1, QStringLiteral("EdSearch"), 9, 43, 434, 21);
    EdSearch->SetColor(clSkyBlue);
    // The edit accepts at most 254 characters.
    EdSearch->SetMaxLength(254);
    BOK = Place<TButton>(this, Panel1, QStringLiteral("BOK"), 9, 77, 97, 25);
    BOK->SetCaption(QStringLiteral("OK"));
    // OK and Cancel close the prompt only through their modal results, mrOk and mrCancel.
    BOK->SetModalResult(mrOk);
    // The box lies between OK, which ends at 106, and Cancel, which starts at 346. Cancel ends at
    // 443, the same right edge as the edit (9+434).
    CBSubDir = Place<TCheckBox>(this, Panel1, QStringLiteral("CBSubDir"), 171, 81, 150, 17);
    CBSubDir->SetCaption(QStringLiteral("Include subdirectories"));
    BCancel = Place<TButton>(this, Panel1, QStringLiteral("BCancel"), 346, 77, 97, 25);
    BCancel->SetCaption(QStringLiteral("Cancel"));
    BCancel->SetModalResult(mrCancel);
}
