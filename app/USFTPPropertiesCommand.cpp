// Properties: counting the selection.
// PLACEHOLDER: empty bodies, replaced when this command is built.

#include "app/USFTP.h"

void TFrmSFTP::AcPropertiesExecute(TObject*) {}
int64_t GetLocalFileSize(const QString&) { return 0; }
void CountLocalDirectory(const QString&, int64_t&, int64_t&, int64_t&) {}
