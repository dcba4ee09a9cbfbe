// Make Dir, Rename, Refresh and Open File/Folder.

#include "app/NewNameForm.h"
#include "app/USFTP.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/shell/ShellExecute.h"
#include "platform/wcl/MessageDlg.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TLabel.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TreeListView.h"

namespace {

// The name prompt of one command: made with its caption, question and
// starting text, kept in fmNewName while the command runs and freed when it
// ends, however it ends.
class TNamePrompt {
public:
    TNamePrompt(TComponent* Owner, const QString& Caption, const QString& Question, const QString& Name)
    {
        fmNewName = new TfmNewName(Owner);
        fmNewName->AfterConstruction();
        fmNewName->SetCaption(Caption);
        fmNewName->lbCaption->SetCaption(Question);
        fmNewName->edNewName->SetText(Name);
    }
    ~TNamePrompt()
    {
        delete fmNewName;
        fmNewName = nullptr;
    }
    TNamePrompt(const TNamePrompt&) = delete;
    TNamePrompt& operator=(const TNamePrompt&) = delete;

    // Shows the prompt; on OK, Name is what was typed, trimmed.
    bool Ask(QString& Name)
    {
        if (fmNewName->ShowModal() != mrOk)
            return false;
        Name = Trim(fmNewName->edNewName->Text());
        return true;
    }
};

} // namespace

// A folder that cannot be made raises, and the list is then not read again;
// an empty name or one taken by a folder only reads the list again.
void TFrmSFTP::AcMakeDirExecute(TObject*)
{
    if (FocusedView == 0)
        FocusedView = 1;
    QString name;
    {
        TNamePrompt prompt(this, strNewDirectory, strNewDirectory, QString());
        if (!prompt.Ask(name))
            return;
    }
    if (!name.isEmpty() && !DirectoryExists(GetLocalRootDir() + name))
        MkDir(GetLocalRootDir() + name);
    OpenLocalDir(lbLocalDir->Text(), name);
}

// A name any row has, ignoring the case of ASCII letters, is refused: the
// row itself counts, so a change of case alone is refused too. The move
// never replaces an entry, and its failure shows in the listing.
void TFrmSFTP::AcRenameExecute(TObject*)
{
    if (FocusedView != 1 || ListBeingFilled())
        return;
    TTreeListItem* node = nullptr;
    if (!CheckNode(node, FileViewLocalNew, 2))
        return;
    const QString oldName = node->RecordItemsText(0);
    QString newName;
    {
        TNamePrompt prompt(this, strRenameCaption, Format(strRenameTo, {oldName}), oldName);
        if (!prompt.Ask(newName))
            return;
    }
    // The typed text is trimmed and a name may begin or end with blanks:
    // the prompt confirmed as it was offered leaves the entry alone.
    if (newName.isEmpty() || newName == Trim(oldName))
        return;
    if (LocateFile(1, newName)) {
        MessageDlg(QStringLiteral("File or Directory with this name already exist!"), mtInformation,
                   TMsgDlgButtons{mbOK}, 0);
        return;
    }
    MoveFileW(GetLocalRootDir() + oldName, GetLocalRootDir() + newName);
    OpenLocalDir(lbLocalDir->Text(), newName);
}

void TFrmSFTP::AcRefreshExecute(TObject*)
{
    if (FocusedView == 0)
        FocusedView = 1;
    OpenLocalDir(lbLocalDir->Text(), QString());
}

void TFrmSFTP::ActionOpenFileExecute(TObject*)
{
    if (FocusedView != 1 || ListBeingFilled())
        return;
    TTreeListItem* node = nullptr;
    if (!CheckNode(node, FileViewLocalNew, 2))
        return;
    ShellExecuteW(nullptr, QStringLiteral("open"), GetLocalRootDir() + node->RecordItemsText(0), QString(), QString(),
                  SW_SHOWNORMAL);
}
