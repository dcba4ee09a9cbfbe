// Copy and Cut: the selected rows of the file list become the copy list that
// the next Paste works through; the system clipboard is not used.

#include "app/USFTP.h"

#include "platform/wcl/TApplication.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TTreeListItems.h"
#include "treelist/TreeListView.h"

bool TFrmSFTP::MyCopy()
{
    TTreeListItem* node = nullptr;
    if (!CheckNode(node, FileViewLocalNew, 3))
        return false;
    FilesForCopy.clear();
    if (FocusedView == 1) {
        const QString folder = GetLocalRootDir();
        TTreeListItems* rows = FileViewLocalNew->Items();
        // Counted afresh each time: other commands may run while messages
        // are processed between rows.
        for (int32_t i = 0; i < rows->Count(); ++i) {
            TTreeListItem* row = rows->Get(i);
            const QString kind = row->RecordItemsText(10);
            if (kind == u"2")
                continue;
            if (row->Selected())
                FilesForCopy.push_back({folder + row->RecordItemsText(0), kind, row->RecordItemsText(0)});
            Application->ProcessMessages();
        }
    }
    return true;
}

void TFrmSFTP::AcCopyExecute(TObject*)
{
    if (ListBeingFilled())
        return;
    IsCut = false;
    MyCopy();
}

void TFrmSFTP::AcCutExecute(TObject*)
{
    if (ListBeingFilled())
        return;
    IsCut = MyCopy();
}
