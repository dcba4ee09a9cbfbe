// Search.
// PLACEHOLDER: empty bodies, replaced when this command is built.

#include "app/USFTP.h"

void TFrmSFTP::AcSearchExecute(TObject*) {}
bool MatchFileMask(const QString&, const QString&) { return false; }
void SearchLocalDirectory(const QString&, const QString&) {}
