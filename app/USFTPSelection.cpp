// Selection checks, Locate and the selection commands.
// PLACEHOLDER: empty bodies, replaced when this command is built.

#include "app/USFTP.h"

TTreeListItem* TFrmSFTP::GetSelectedItem(TTreeListView*) const { return nullptr; }
int32_t TFrmSFTP::GetSelNodeCount(TTreeListView*) const { return 0; }
bool TFrmSFTP::CheckNode(TTreeListItem*& Node, TTreeListView*, int32_t) { Node = nullptr; return false; }
void TFrmSFTP::ClearSelection(int32_t) {}
bool TFrmSFTP::LocateFile(int32_t, const QString&) { return false; }
void TFrmSFTP::LocateStrFile(TTreeListView*, bool, bool) {}
void TFrmSFTP::AcLocateExecute(TObject*) {}
void TFrmSFTP::AcLocateNextExecute(TObject*) {}
void TFrmSFTP::ACLocatePreviousExecute(TObject*) {}
void TFrmSFTP::AcSelectAllExecute(TObject*) {}
void TFrmSFTP::AcSelectNoneExecute(TObject*) {}
void TFrmSFTP::AcInvertSelectionExecute(TObject*) {}
