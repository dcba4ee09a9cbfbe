// Shell icons and type names of the visible rows.
// PLACEHOLDER: empty bodies, replaced when this command is built.

#include "app/USFTP.h"

void TFrmSFTP::LoadFileIcon(TTreeListView*, TImageList*, const QString&) {}
