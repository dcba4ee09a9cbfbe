#include "app/FileListRows.h"

#include "platform/rtl/StrUtils.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TTreeListItems.h"
#include "treelist/TreeListView.h"

std::vector<TFileListRow> TakeFileListRows(TTreeListView* ListView)
{
    TTreeListItems* items = ListView->Items();
    std::vector<TFileListRow> rows;
    rows.reserve(size_t(items->Count()));
    for (int32_t i = 0; i < items->Count(); ++i) {
        const TTreeListItem* item = items->Get(i);
        rows.push_back({item->RecordItemsText(0), item->RecordItemsText(1),
                        StrToIntDef(item->RecordItemsText(10), -1), item->Selected()});
    }
    return rows;
}
