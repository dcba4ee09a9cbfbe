// Folder listing and the file list's events.
// PLACEHOLDER: empty bodies, replaced when this command is built.

#include "app/USFTP.h"

bool TFrmSFTP::OpenLocalDir(QString, const QString&) { return true; }
QString TFrmSFTP::GetLocalRootDir() const { return {}; }
QString TFrmSFTP::FormatFileSize(int64_t) const { return {}; }
void TFrmSFTP::FileViewLocalNewCompareItems(TObject*, TTreeListItem*, TTreeListItem*, int32_t&) {}
void TFrmSFTP::FileViewLocalNewClick(TObject*) {}
void TFrmSFTP::FileViewLocalNewEnter(TObject*) {}
void TFrmSFTP::FileViewLocalNewDblClick(TObject*) {}
void TFrmSFTP::FileViewLocalNewKeyDown(TObject*, uint16_t&, TShiftState) {}
void TFrmSFTP::FileViewLocalNewVScrollBarChange(TObject*) {}
