// The search prompt.

#include "app/USearch.h"

#include "platform/wcl/TButton.h"
#include "platform/wcl/TCheckBox.h"

TFrmSearch* FrmSearch = nullptr;

TFrmSearch::TFrmSearch(TComponent* AOwner) : TForm(AOwner)
{
    // Builds the controls first, so BCancel and CBSubDir exist by the time FormShow gives them
    // their captions.
    CreateComponents();
}

void TFrmSearch::FormShow(TObject*)
{
    BCancel->SetCaption(QStringLiteral("Cancel"));
    CBSubDir->SetCaption(QStringLiteral("Include subdirectories"));
}
