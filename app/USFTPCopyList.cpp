// Copy and Cut.
// PLACEHOLDER: empty bodies, replaced when this command is built.

#include "app/USFTP.h"

bool TFrmSFTP::MyCopy() { return false; }
void TFrmSFTP::AcCopyExecute(TObject*) {}
void TFrmSFTP::AcCutExecute(TObject*) {}
