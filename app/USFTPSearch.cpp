// Search: name matching and the walk of the folders below the current one,
// into the result window.

#include "app/UResult.h"
#include "app/USFTP.h"
#include "platform/rtl/FindFile.h"
#include "platform/rtl/FilePath.h"
#include "platform/wcl/TApplication.h"

void TFrmSFTP::AcSearchExecute(TObject*) {}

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
    TSearchRec entry;
    if (FindFirst(folder + QStringLiteral("*.*"), faAnyFile, entry) != 0)
        return;
    do {
        if (StopOperation)
            break;
        if (entry.Name != QStringLiteral(".") && entry.Name != QStringLiteral("..")) {
            const bool isFolder = (entry.Attr & faDirectory) != 0;
            if (MatchFileMask(entry.Name, Pattern))
                FrmResult->TreeListViewResultAddItem(entry.Name, folder, isFolder ? 1 : 0);
            // A link to a folder is listed but not entered: it may lead
            // back up the tree and the walk would never end.
            if (isFolder && (entry.Attr & faSymLink) == 0)
                SearchLocalDirectory(folder + entry.Name, Pattern);
        }
        Application->ProcessMessages();
    } while (FindNext(entry) == 0);
    FindClose(entry);
}
