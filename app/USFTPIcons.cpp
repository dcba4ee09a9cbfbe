// Shell icons and type names of the visible rows of a file list: asking the
// shell costs time per file, so only the rows in view are served, again
// whenever other rows come into view.

#include "app/USFTP.h"

#include "platform/shell/SHGetFileInfo.h"
#include "platform/wcl/TIcon.h"
#include "platform/wcl/TImageList.h"
#include "treelist/TreeListView.h"

#include <algorithm>

void TFrmSFTP::LoadFileIcon(TTreeListView* FileListView, TImageList* ImageList, const QString& Path)
{
    // The file, folder and ".." pictures come first, at 0, 1 and 2.
    ImageList->Clear();
    for (int32_t i = 0; i < 3; ++i) {
        TIcon base;
        ImageList1->GetIcon(i, &base);
        ImageList->AddIcon(&base);
    }

    TTreeListItems* rows = FileListView->Items();
    const int32_t first = FileListView->TopItemVisualIndex();
    // One past the last whole row, so a partly shown row at the bottom is
    // served too.
    const int32_t last = std::min(first + FileListView->VisibleRowCount(), rows->Count() - 1);
    for (int32_t i = first; i <= last; ++i) {
        try {
            TTreeListItem* row = rows->Items(i);
            const QString kind = row->RecordItemsText(10);
            if (kind == QStringLiteral("0")) {
                const QString folder = Path.isEmpty() ? row->RecordItemsText(2) : Path;
                row->SetImageIndex(0);
                SHFILEINFOW info;
                if (SHGetFileInfoW(folder + row->RecordItemsText(0), info,
                                   SHGFI_ICON | SHGFI_TYPENAME | SHGFI_SMALLICON) != 0) {
                    // A type without an icon in any theme keeps the file
                    // picture but still shows its type name.
                    const int32_t index = ImageList->AddIcon(info.hIcon.get());
                    if (index >= 0)
                        row->SetImageIndex(index);
                    row->SetRecordItemsText(1, info.szTypeName.left(80));
                }
            } else if (kind == QStringLiteral("1")) {
                row->SetRecordItemsText(1, QStringLiteral("Folder"));
                row->SetImageIndex(1);
            } else if (kind == QStringLiteral("2")) {
                row->SetImageIndex(2);
            }
        } catch (...) {
            // A vanished file or a picture that cannot be added affects its
            // own row only.
        }
    }
}
