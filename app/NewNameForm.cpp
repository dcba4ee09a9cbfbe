// The name prompt.

#include "app/NewNameForm.h"

#include "platform/wcl/TEdit.h"

TfmNewName* fmNewName = nullptr;

TfmNewName::TfmNewName(TComponent* AOwner) : TForm(AOwner)
{
    CreateComponents();
}

void TfmNewName::FormShow(TObject*)
{
    // Each showing puts the focus in the edit, ready for the name.
    edNewName->SetFocus();
}
