// The main window's form description.
// PLACEHOLDER: the components come with the main window.

#include "app/USFTP.h"
#include "platform/wcl/FormDescription.h"

void TFrmSFTP::CreateComponents()
{
    NameForm(this, QStringLiteral("FrmSFTP"));
}
