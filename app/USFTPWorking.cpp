// The working panel of long operations.
// PLACEHOLDER: empty bodies, replaced when this command is built.

#include "app/USFTP.h"

void TFrmSFTP::BeginPropertiesDialog() {}
void TFrmSFTP::BStopPropertiesClick(TObject*) {}
