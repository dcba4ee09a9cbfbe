// The name prompt's form description.

#include "app/NewNameForm.h"
#include "platform/wcl/FormDescription.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TLabel.h"

void TfmNewName::CreateComponents()
{
    NameForm(this, QStringLiteral("fmNewName"));
    SetBorderStyle(bsDialog);
    SetClientWidth(284);
    SetClientHeight(104);
    SetPosition(poOwnerFormCenter);
    SetFontOf(this, QStringLiteral("MS Sans Serif"), -11);
    OnShow = Bind(this, &TfmNewName::FormShow);

    // The label and the edit share left 16 and width 257. The two 123-wide buttons span 16 to 275
    // with a 13-pixel gap.
    lbCaption = Place<TLabel>(this, this, QStringLiteral("lbCaption"), 16, 16, 257, 13);
    edNewName = Place<TEdit>(this, this, QStringLiteral("edNewName"), 16, 40, 257, 21);
    btOk = Place<TButton>(this, this, QStringLiteral("btOk"), 16, 72, 123, 25);
    btOk->SetCaption(QStringLiteral("&OK"));
    // OK is the default button. Both buttons close the prompt by modal result, and the ampersand
    // in the caption marks OK's accelerator letter.
    btOk->SetDefault(true);
    btOk->SetModalResult(mrOk);
    btCancel = Place<TButton>(this, this, QStringLiteral("btCancel"), 152, 72, 123, 25);
    btCancel->SetCaption(QStringLiteral("Cancel"));
    btCancel->SetModalResult(mrCancel);
}
