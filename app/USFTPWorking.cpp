// The working panel of long operations: shown while Delete, Properties and
// Search walk their items; its Stop button sets the stop flag that the walk
// reads before its next item.

#include "app/USFTP.h"

#include "platform/wcl/TPanel.h"
#include "treelist/TreeListView.h"

void TFrmSFTP::BeginPropertiesDialog()
{
    StopOperation = false;
    PanelProperties->SetVisible(true);
}

void TFrmSFTP::BStopPropertiesClick(TObject*)
{
    StopOperation = true;
    PanelProperties->SetVisible(false);
    FocusFileListAfterStop();
}

void TFrmSFTP::FocusFileListAfterStop()
{
    if (FileViewLocalNew->CanFocus())
        FileViewLocalNew->SetFocus();
}
