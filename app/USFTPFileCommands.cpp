// Make Dir, Rename, Refresh and Open File/Folder.
// PLACEHOLDER: empty bodies, replaced when this command is built.

#include "app/USFTP.h"

void TFrmSFTP::AcMakeDirExecute(TObject*) {}
void TFrmSFTP::AcRenameExecute(TObject*) {}
void TFrmSFTP::AcRefreshExecute(TObject*) {}
void TFrmSFTP::ActionOpenFileExecute(TObject*) {}
