// The path tree between the folder edit line and the file list.
// PLACEHOLDER: empty bodies, replaced when this command is built.

#include "app/USFTP.h"

void TFrmSFTP::OpenLocalDrives(const QString&) {}
void TFrmSFTP::TVLocalTreeDblClick(TObject*) {}
void TFrmSFTP::TVLocalTreeExpanding(TObject*, TTreeNode*, bool&) {}
void TFrmSFTP::TVLocalTreeCollapsing(TObject*, TTreeNode*, bool&) {}
void TFrmSFTP::BLocalTreeClick(TObject*) {}
void TFrmSFTP::PLocalTreeExit(TObject*) {}
QString TFrmSFTP::GetEnvVariable(const QString&) const { return {}; }
