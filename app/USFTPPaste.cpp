// Paste.
// PLACEHOLDER: empty bodies, replaced when this command is built.

#include "app/USFTP.h"

void TFrmSFTP::AcPasteExecute(TObject*) {}
void TFrmSFTP::BeginCopyDialog(int32_t, int32_t, const QString&) {}
void TFrmSFTP::BStopClick(TObject*) {}
void TFrmSFTP::PasteWorker() {}
