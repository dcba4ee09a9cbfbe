// Delete: the selected files and folders of the file list, each after a
// question, then the folder is listed again.

#include "app/USFTP.h"

#include "app/FileListRows.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TTreeRemoval.h"
#include "platform/wcl/MessageDlg.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TPanel.h"
#include "treelist/TTreeListItem.h"

void TFrmSFTP::AcDeleteExecute(TObject*)
{
    if (FocusedView != 1 || ListBeingFilled())
        return;
    StopOperation = false;
    TModalResult answer = mrNone;
    TTreeListItem* node = nullptr;
    if (!CheckNode(node, FileViewLocalNew, 3))
        return;

    const QString root = GetLocalRootDir();
    for (const TFileListRow& row : TakeFileListRows(FileViewLocalNew)) {
        if (StopOperation)
            return;
        if (!row.Selected)
            continue;
        if (answer != mrYesToAll) {
            answer = MessageDlg(Format(strDeleteQuestion, {row.Name}), mtWarning,
                                TMsgDlgButtons{mbYes, mbNo, mbCancel, mbYesToAll}, 0, mbNo);
            if (answer == mrCancel) {
                PanelProperties->Hide();
                return;
            }
            if (answer == mrNo)
                continue;
        }
        BeginPropertiesDialog();
        RemoveLocalEntry(TFolderHandle::Open(root, true), row.Name, row.Kind);
        Application->ProcessMessages();
    }
    PanelProperties->Hide();
    OpenLocalDir(lbLocalDir->Text(), QString());
}

namespace {

// The removal of a chosen folder: the stop flag is heard before each entry
// and window messages are handled after each, as the working panel needs.
// A read-only entry inside goes without being changed first: removing it
// needs no permission on the entry itself. Failures are left to show in the
// next listing.
class TLocalFolderRemoval : public TTreeRemoval {
protected:
    bool Stopped() override { return StopOperation; }
    void EntryDone() override { Application->ProcessMessages(); }
};

} // namespace

void TFrmSFTP::DelLocalDirectory(const QString& DirPath)
{
    // A link given here is not entered.
    const TFolderHandle folder = TFolderHandle::Open(DirPath);
    QByteArray path;
    if (folder.IsOpen() && FileNameToBytes(DirPath, path))
        TLocalFolderRemoval().Empty(folder, path);
}

bool TFrmSFTP::RemoveLocalEntry(const TFolderHandle& Parent, const QString& Name, int32_t Kind)
{
    QByteArray name;
    if (!Parent.IsOpen() || !FileNameToBytes(Name, name))
        return false;
    if (Kind == 0)
        DeleteFileAt(Parent, name);
    else if (Kind == 1)
        TLocalFolderRemoval().RemoveFolder(Parent, name, name);
    return true;
}
