/*
 * Copies each top-level row of a tree list into plain structs and converts kind codes to and from
 * their cell text. The row copies keep the kind both parsed and as the raw cell text.
 */
#include "app/FileListRows.h"

#include "platform/rtl/StrUtils.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TTreeListItems.h"
#include "treelist/TreeListView.h"

int32_t KindCodeOf(const QString& Cell, int32_t Default)
{
    // Only a single ASCII digit takes the fast path: "1" gives 1, while "12" or "x" go to
    // StrToIntDef.
    if (Cell.size() == 1 && Cell.at(0) >= u'0' && Cell.at(0) <= u'9')
        return Cell.at(0).unicode() - u'0';
    return StrToIntDef(Cell, Default);
}

QString KindCodeText(int32_t Kind)
{
    switch (Kind) {
    case 0:
        return QStringLiteral("0");
    case 1:
        return QStringLiteral("1");
    case 2:
        return QStringLiteral("2");
    default:
        return IntToStr(Kind);
    }
}

std::vector<TFileListRow> TakeFileListRows(TTreeListView* ListView)
{
    TTreeListItems* items = ListView->Items();
    std::vector<TFileListRow> rows;
    rows.reserve(size_t(items->Count()));
    for (int32_t i = 0; i < items->Count(); ++i) {
        const TTreeListItem* item = items->Get(i);
        // Cell 10 is read once and stored both as text and parsed, with -1 when it is no number.
        const QString kind = item->CellText(10);
        rows.push_back({item->RecordItemsText(0), item->RecordItemsText(1), KindCodeOf(kind, -1), kind,
                        item->Selected()});
    }
    return rows;
}
