// Bookmarks.
// PLACEHOLDER: empty bodies, replaced when this command is built.

#include "app/USFTP.h"

void TFrmSFTP::AcAddBookmarkExecute(TObject*) {}
void TFrmSFTP::AcBookmarksExecute(TObject*) {}
