// Properties: counting the selection of the file list, then a properties
// dialog with the summary and, for one item, its icon, times and attributes.

#include "app/USFTP.h"

#include "app/LocalFolderWalk.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/TFileStream.h"

void TFrmSFTP::AcPropertiesExecute(TObject*) {}

int64_t GetLocalFileSize(const QString& FileName)
{
    try {
        TFileStream stream(FileName, fmOpenRead | fmShareExclusive);
        return stream.Size();
    } catch (const Exception&) {
        return 0;
    }
}

void CountLocalDirectory(const QString& Path, int64_t& DirCount, int64_t& FileCount, int64_t& Size)
{
    WalkLocalFolder(Path, [&](const TSearchRec& Entry, const QString& EntryPath) {
        if (Entry.Attr & faDirectory) {
            // A link to a folder counts as a folder but is not entered: what
            // it leads to lies elsewhere, possibly above this very folder.
            if (!(Entry.Attr & faSymLink))
                CountLocalDirectory(EntryPath, DirCount, FileCount, Size);
            ++DirCount;
        } else {
            ++FileCount;
            Size += Entry.Size;
        }
    });
}
