// Delete: the selected files and folders of the file list, each after a
// question, then the folder is listed again.

#include "app/USFTP.h"

#include "app/FileListRows.h"
#include "platform/rtl/FileAttributes.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/FolderHandleAttributes.h"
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
        const QString path = root + row.Name;
        if (row.Kind == 0)
            DeleteFile(path);
        else if (row.Kind == 1)
            RemoveLocalFolder(path);
        Application->ProcessMessages();
    }
    PanelProperties->Hide();
    OpenLocalDir(lbLocalDir->Text(), QString());
}

namespace {

// The removal of a chosen folder: the stop flag is heard before each entry
// and window messages are handled after each, as the working panel needs.
// Every entry is given the archive attribute alone before it goes, so that
// nothing read-only stays behind; a link goes without that, its target
// keeping its attributes. Failures are left to show in the next listing.
class TLocalFolderRemoval : public TTreeRemoval {
protected:
    void Opened(const TFolderHandle& Folder) override { FileSetAttr(Folder, faArchive); }
    void RemovingFile(const TFolderHandle& Parent, const QByteArray& Name) override
    {
        FileSetAttrAt(Parent, Name, faArchive);
    }
    void RemovingFolder(const TFolderHandle& Parent, const QByteArray& Name) override
    {
        FileSetAttrAt(Parent, Name, faArchive);
    }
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

void TFrmSFTP::RemoveLocalFolder(const QString& Path)
{
    // The folder the path leads to is where the user chose; below it the
    // walk goes by handles only.
    const TFolderHandle parent = TFolderHandle::Open(ExtractFileDir(Path), true);
    QByteArray name;
    if (!parent.IsOpen() || !FileNameToBytes(ExtractFileName(Path), name))
        return;
    TLocalFolderRemoval().RemoveFolder(parent, name, name);
}
