// Search: name matching and the walk of the folders below the current one,
// into the result window.

#include "app/LocalFolderWalk.h"
#include "app/UResult.h"
#include "app/USFTP.h"
#include "app/USearch.h"
#include "platform/rtl/FilePath.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TCheckBox.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TPanel.h"
#include "treelist/TreeListView.h"

#include <memory>

void TFrmSFTP::AcSearchExecute(TObject*)
{
    if (FocusedView == 0)
        FocusedView = 1;

    // The prompt is freed and forgotten however it ends.
    std::unique_ptr<TFrmSearch> prompt(new TFrmSearch(this));
    FrmSearch = prompt.get();
    struct TForget {
        ~TForget() { FrmSearch = nullptr; }
    } forget;
    prompt->LSearch->SetCaption(strSearch);
    prompt->LColumn->SetCaption(QString());
    prompt->EdSearch->SetText(LastSearchText);
    prompt->CBSubDir->SetVisible(true);
    prompt->CBSubDir->SetChecked(IsSubDir);
    const TModalResult answer = prompt->ShowModal();
    LastSearchText = prompt->EdSearch->Text();
    IsSubDir = prompt->CBSubDir->Checked();
    prompt.reset();
    if (answer != mrOk || LastSearchText.isEmpty())
        return;

    const QString pattern = LastSearchText;
    FrmResult->SearchPatern = pattern;
    // The rows of the search before may be many: they go at once and are
    // freed between messages afterwards.
    FrmResult->TreeListViewResult->Items()->ClearFreeingLater();
    FrmResult->SearchRoot.clear();
    BeginPropertiesDialog();
    if (FocusedView == 1) {
        const QString folder = GetLocalRootDir();
        FrmResult->SearchRoot = folder;
        TTreeListItems* rows = FileViewLocalNew->Items();
        const int32_t count = rows->Count();
        // A listing started meanwhile (messages are let through after each
        // row) replaces the rows: the walk ends with what it found.
        const uint32_t generation = FListingGeneration;
        for (int32_t i = 0; i < count && generation == FListingGeneration; ++i) {
            if (StopOperation)
                return;
            const TTreeListItem* row = rows->Get(i);
            const QString name = row->RecordItemsText(0);
            const QString kind = row->RecordItemsText(10);
            if (kind == QStringLiteral("0") || kind == QStringLiteral("1")) {
                const bool isFolder = kind == QStringLiteral("1");
                if (MatchFileMask(name, pattern))
                    FrmResult->TreeListViewResultAddItem(name, folder, isFolder ? 1 : 0);
                if (isFolder && IsSubDir)
                    SearchLocalDirectory(folder + name, pattern);
            }
            Application->ProcessMessages();
        }
    }
    PanelProperties->Hide();
    // The main window was closed during the last row: nothing to show in.
    if (!FrmResult)
        return;
    FrmResult->TYPESEARCH = 1;
    FrmResult->ShowModal();
}

bool MatchFileMask(const QString& Name, const QString& Pattern)
{
    const QString name = Name.toLower();
    const QString mask = Pattern.toLower();
    const qsizetype star = mask.indexOf(u'*');
    if (star < 0)
        return name == mask;
    if (star > 0)
        return name.startsWith(mask.left(star));

    // A leading "*": the text up to the next "*" anywhere in the name, or
    // the rest of the pattern anywhere but at the name's very start. A
    // remainder holding a "*" never matches, whatever names hold.
    const qsizetype next = mask.indexOf(u'*', 1);
    if (next > 1 && name.contains(mask.mid(1, next - 1)))
        return true;
    const QString rest = mask.mid(1);
    return next < 0 && !rest.isEmpty() && name.indexOf(rest, 1) >= 0;
}

void SearchLocalDirectory(const QString& Path, const QString& Pattern)
{
    const QString folder = Path + PathDelim;
    WalkLocalFolder(Path, [&](const TSearchRec& Entry, const QString& EntryPath) {
        const bool isFolder = (Entry.KindAttr() & faDirectory) != 0;
        if (MatchFileMask(Entry.Name, Pattern))
            FrmResult->TreeListViewResultAddItem(Entry.Name, folder, isFolder ? 1 : 0);
        // A link to a folder is listed but not entered: it may lead back
        // up the tree and the walk would never end.
        if (isFolder && (Entry.KindAttr() & faSymLink) == 0)
            SearchLocalDirectory(EntryPath, Pattern);
    });
}
