#pragma once
// The names (cell 0) of the selected top-level rows of a list, in display
// order.

#include "treelist/TTreeListItem.h"
#include "treelist/TTreeListItems.h"
#include "treelist/TreeListView.h"

#include <QStringList>

inline QStringList SelectedRowNames(TTreeListView* List)
{
    QStringList names;
    TTreeListItems* rows = List->Items();
    for (int32_t i = 0; i < rows->Count(); ++i)
        if (rows->Items(i)->Selected())
            names << rows->Items(i)->RecordItemsText(0);
    return names;
}
