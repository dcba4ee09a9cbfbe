/*
 * Enumerates one folder with FindFirst and FindNext, skipping the dot entries.
 */
#include "app/LocalFolderWalk.h"

#include "app/USFTP.h"
#include "platform/rtl/FilePath.h"
#include "platform/wcl/TApplication.h"

void WalkLocalFolder(const QString& DirPath, const std::function<void(const TSearchRec& Entry, const QString& Path)>& Visit)
{
    const QString dir = DirPath + PathDelim;
    TSearchRec entry;
    if (FindFirst(dir + QStringLiteral("*.*"), faAnyFile, entry) != 0)
        return;
    do {
        // Checked before each entry, so a Stop heard in the previous message pass ends the walk,
        // and FindClose still runs after the break.
        if (StopOperation)
            break;
        if (entry.Name != u"." && entry.Name != u"..")
            Visit(entry, dir + entry.Name);
        Application->ProcessMessages();
    } while (FindNext(entry) == 0);
    FindClose(entry);
}
