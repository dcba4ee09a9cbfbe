// View file and the log window.
// PLACEHOLDER: empty bodies, replaced when this command is built.

#include "app/USFTP.h"

void TFrmSFTP::AcViewFileExecute(TObject*) {}
void TFrmSFTP::AcViewFileExecuteNew(int32_t) {}
void TFrmSFTP::AcShowHideLogExecute(TObject*) {}
