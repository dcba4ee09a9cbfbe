// Delete: the selected files and folders of the file list, each after a
// question, then the folder is listed again.

#include "app/USFTP.h"

#include "app/FileListRows.h"
#include "app/LocalFolderWalk.h"
#include "platform/rtl/FileAttributes.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/Format.h"
#include "platform/wcl/MessageDlg.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TPanel.h"
#include "treelist/TTreeListItem.h"

void TFrmSFTP::AcDeleteExecute(TObject*)
{
    if (FocusedView != 1)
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

void TFrmSFTP::RemoveLocalFolder(const QString& Path)
{
    // A link to a folder is removed itself: what it leads to lies outside
    // the chosen tree, so it is neither emptied nor given new attributes.
    const int32_t attr = FileGetAttr(Path);
    if (attr == faInvalid || (attr & faSymLink) == 0) {
        DelLocalDirectory(Path);
        FileSetAttr(Path, faArchive);
    }
    RemoveDir(Path);
}

void TFrmSFTP::DelLocalDirectory(const QString& DirPath)
{
    const int32_t attr = FileGetAttr(DirPath);
    // A link is never entered, so nothing outside the chosen tree goes.
    if (attr != faInvalid && (attr & faSymLink))
        return;
    // Without the owner's write permission a folder here keeps its entries.
    if (attr != faInvalid && (attr & faReadOnly))
        FileSetAttr(DirPath, faArchive);

    WalkLocalFolder(DirPath, [this](const TSearchRec& Entry, const QString& Path) {
        if (Entry.Attr & faDirectory) {
            RemoveLocalFolder(Path);
            return;
        }
        // A link to a file goes itself; its target keeps its attributes.
        if (!(Entry.Attr & faSymLink) && Entry.Attr != faArchive)
            FileSetAttr(Path, faArchive);
        DeleteFile(Path);
    });
}
