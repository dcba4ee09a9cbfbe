// Delete.
// PLACEHOLDER: empty bodies, replaced when this command is built.

#include "app/USFTP.h"

void TFrmSFTP::AcDeleteExecute(TObject*) {}
void TFrmSFTP::DelLocalDirectory(const QString&) {}
