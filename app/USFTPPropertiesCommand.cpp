// Properties: counting the selection of the file list, then a properties
// dialog with the summary and, for one item, its icon, times and attributes.

#include "app/USFTP.h"

#include "app/FileListRows.h"
#include "app/LocalFolderWalk.h"
#include "app/USFTPProperties.h"
#include "platform/rtl/DateTimeToStr.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/TDirectory.h"
#include "platform/rtl/TFile.h"
#include "platform/rtl/TFileStream.h"
#include "platform/rtl/TStrings.h"
#include "platform/shell/SHGetFileInfo.h"
#include "platform/wcl/TAction.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TCheckBox.h"
#include "platform/wcl/THeaderSection.h"
#include "platform/wcl/THeaderSections.h"
#include "platform/wcl/TImage.h"
#include "platform/wcl/TImageList.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TMemo.h"
#include "platform/wcl/TPanel.h"
#include "platform/wcl/TPicture.h"
#include "treelist/TreeListView.h"

#include <optional>
#include <utility>

namespace {

// The single selected item: bound before anything else is read of it, so
// that what its dialog later changes is the item it showed, and its
// attributes and times.
struct TItemDetails {
    TBoundEntry Item;
    TFileAttributes Attributes;
    // The three times stay 0 unless exactly one file or folder is selected, and they are copied to
    // the form's time fields either way.
    TDateTime Created = 0;
    TDateTime Accessed = 0;
    TDateTime Written = 0;
};

// Entry is TFile or TDirectory. The path is bound in a statement of its own, so the entry is fixed
// before any attribute or time is read through the same path.
template <class Entry>
TItemDetails readDetails(const QString& Path)
{
    TBoundEntry item = TBoundEntry::Of(Path);
    return {std::move(item), Entry::GetAttributes(Path), Entry::GetCreationTime(Path),
            Entry::GetLastAccessTime(Path), Entry::GetLastWriteTime(Path)};
}

} // namespace

// The walk works on a copy of the rows taken at its start and counts into
// its own totals, so that a command run while it handles messages (a new
// listing, another Properties) can neither free what it reads nor mix its
// counts into these.
void TFrmSFTP::AcPropertiesExecute(TObject*)
{
    // While the list is still being filled, the command ends before any total is reset.
    if (ListBeingFilled())
        return;
    // After the walk, DirCount and FileCount hold the counts of the last selected row only (zero
    // when that row is a file), while FileSize gets the sum over every selected row.
    FileSize = 0;
    DirCount = 0;
    FileCount = 0;
    int64_t totalFiles = 0;
    int64_t totalFolders = 0;
    int64_t bytes = 0;
    BeginPropertiesDialog();

    // GetSelNodeCount stops at two, so selCount is 0, 1 or 2, and 2 also stands for any larger
    // selection.
    int32_t selCount = 0;
    // The last selected row in display order: its name, kind and type text head the dialog even
    // when several rows are selected.
    std::optional<TFileListRow> last;
    // This stays empty when only the ".." row is selected, and the check below then ends the
    // command.
    QString location;
    TItemDetails details;
    if (FocusedView == 1) {
        selCount = GetSelNodeCount(FileViewLocalNew);
        const QString root = GetLocalRootDir();
        for (const TFileListRow& row : TakeFileListRows(FileViewLocalNew)) {
            if (StopOperation)
                return;
            if (row.Selected) {
                int64_t folders = 0;
                int64_t files = 0;
                int64_t subtotal = 0;
                last = row;
                if (row.Kind == 0) {
                    location = root;
                    // A file that cannot be opened adds 0 bytes.
                    bytes += GetLocalFileSize(location + row.Name);
                    ++totalFiles;
                    if (selCount == 1)
                        details = readDetails<TFile>(location + row.Name);
                } else if (row.Kind == 1) {
                    location = root;
                    // The three counters start at zero for each row because CountLocalDirectory
                    // only adds to them.
                    CountLocalDirectory(location + row.Name, folders, files, subtotal);
                    // A selected folder counts itself only in a multiple selection: one folder
                    // with three subfolders shows 3 Folders, while the same folder selected with a
                    // file beside it shows 4.
                    if (selCount == 2)
                        ++totalFolders;
                    if (selCount == 1)
                        details = readDetails<TDirectory>(location + row.Name);
                }
                totalFolders += folders;
                totalFiles += files;
                bytes += subtotal;
                DirCount = folders;
                FileCount = files;
            }
            Application->ProcessMessages();
        }
    }
    FileSize = bytes;
    CreationTime = details.Created;
    LastAccessTime = details.Accessed;
    LastWriteTime = details.Written;

    PanelProperties->Hide();
    if (StopOperation)
        return;
    // Nothing selected, or only the ".." row, gives no dialog.
    if (selCount == 0 || (selCount == 1 && last->Kind == 2))
        return;

    auto* dialog = new TFrmSFTPProperties(this);
    dialog->AfterConstruction();
    dialog->FocusedView = FocusedView;
    dialog->SelCount = selCount;
    // ApplyChanges writes through TFile for 0 and TDirectory for 1, and writes nothing for any
    // other kind.
    dialog->ImageIndex = last->Kind;
    dialog->SetCaption(last->Name + u' ' + AcProperties->Caption());
    // The lines are joined with carriage returns, and the byte count is grouped in threes, so
    // 1234567 bytes reads 1,234,567 with the locale's separator.
    QString summary = QStringLiteral("Location: ") + location + u'\r' + QStringLiteral("Contains: ") +
                      IntToStr(totalFiles) + QStringLiteral(" Files, ") + IntToStr(totalFolders) +
                      QStringLiteral(" Folders") + u'\r' + QStringLiteral("Size: ") + FormatFileSize(FileSize) +
                      QStringLiteral(" (") + FormatFloat(QStringLiteral("##,###,###,###,##0"), FileSize) +
                      QStringLiteral(" bytes)");
    THeaderSections* columns = FileViewLocalNew->Columns();
    if (selCount == 1) {
        // The list's own picture for the kind goes in first and is replaced by the shell's icon of
        // the item when the shell gives one.
        ImageList1->GetIcon(last->Kind, dialog->ImageIcon->Picture()->Icon());
        summary = columns->Items(1)->Text() + QStringLiteral(": ") + last->TypeText + u'\r' + summary;
        SHFILEINFOW info;
        if (SHGetFileInfoW(location + last->Name, info, SHGFI_ICON) != 0 && info.hIcon)
            dialog->ImageIcon->Picture()->Icon()->Assign(info.hIcon.get());
    }
    // Each line is put in front of the summary, so the final order is name, type (single item
    // only), location, contains, size, with the headers of columns 0 and 1 as the first two
    // labels.
    summary = columns->Items(0)->Text() + QStringLiteral(": ") + last->Name + u'\r' + summary;
    dialog->MemoSize->Lines()->SetText(summary);
    // Dates and attributes describe one item only, so a multiple selection hides both panels.
    if (selCount == 2) {
        dialog->PanelDates->Hide();
        dialog->PanelAttributes->Hide();
    }
    dialog->FileAndPathIme = location + last->Name;
    dialog->FileIme = last->Name;
    dialog->Item = details.Item;
    // The boxes are ticked before Show, so the dialog's show handler clears whatever dirty state
    // their ticking may set.
    if (selCount == 1) {
        dialog->faArchive->SetChecked(details.Attributes.Contains(TFileAttribute::faArchive));
        dialog->faReadOnly->SetChecked(details.Attributes.Contains(TFileAttribute::faReadOnly));
        dialog->faHidden->SetChecked(details.Attributes.Contains(TFileAttribute::faHidden));
        dialog->faSystem->SetChecked(details.Attributes.Contains(TFileAttribute::faSystem));
        dialog->LCreated->SetCaption(DateTimeToStr(CreationTime));
        dialog->LModified->SetCaption(DateTimeToStr(LastWriteTime));
        dialog->LAccessed->SetCaption(DateTimeToStr(LastAccessTime));
    }
    dialog->Show();
}

// Opens the file for exclusive reading to take its size; any Exception, such as for a missing or
// locked file, yields 0.
int64_t GetLocalFileSize(const QString& FileName)
{
    try {
        TFileStream stream(FileName, fmOpenRead | fmShareExclusive);
        return stream.Size();
    } catch (const Exception&) {
        return 0;
    }
}

// This function is recursive and additive: it never resets the counters, so callers zero them
// first, and each folder is counted after its own contents.
void CountLocalDirectory(const QString& Path, int64_t& DirCount, int64_t& FileCount, int64_t& Size)
{
    WalkLocalFolder(Path, [&](const TSearchRec& Entry, const QString& EntryPath) {
        if (Entry.Attr() & faDirectory) {
            // A link to a folder counts as a folder but is not entered: what
            // it leads to lies elsewhere, possibly above this very folder.
            if (!(Entry.Attr() & faSymLink))
                CountLocalDirectory(EntryPath, DirCount, FileCount, Size);
            ++DirCount;
        } else {
            ++FileCount;
            Size += Entry.Size();
        }
    });
}
