// Copy and Cut: the selected rows of the file list become the copy list that
// the next Paste works through; the system clipboard is not used.

#include "app/USFTP.h"

#include "app/FileListRows.h"
#include "platform/wcl/TApplication.h"

bool TFrmSFTP::MyCopy()
{
    TTreeListItem* node = nullptr;
    if (!CheckNode(node, FileViewLocalNew, 3))
        return false;
    FilesForCopy.clear();
    if (FocusedView == 1) {
        // Each entry's folder and name are taken together, before any
        // message is processed: a listing of another folder meanwhile never
        // joins this folder with that folder's rows.
        const QString folder = GetLocalRootDir();
        for (const TFileListRow& row : TakeFileListRows(FileViewLocalNew)) {
            if (row.Kind == 2)
                continue;
            if (row.Selected)
                FilesForCopy.push_back({folder + row.Name, row.KindText, row.Name});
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
