#pragma once
// One cell of an item: the text shown in one column of the item's row.

#include "platform/rtl/TPersistent.h"
#include "treelist/TFixedBlockPool.h"

#include <QString>
#include <cstdint>

class TCanvas;
class TTreeListItem;
class TTreeListView;

class TTreeListRecordItem : public TPersistent, public TPooledAllocation<TTreeListRecordItem> {
public:
    // Neither constructor puts the cell into aparent's cells.
    explicit TTreeListRecordItem(TTreeListItem* aparent);
    TTreeListRecordItem(TTreeListItem* aparent, const QString& caption);
    ~TTreeListRecordItem() override;

    TTreeListItem* Parent() const { return F_Parent; }
    const QString& Text() const { return F_Text; }
    // Always invalidates the owner's row, also for the same text.
    void SetText(const QString& value);
    // Position in the item's cells; -1 when not there or without an item.
    int32_t Index() const;

    // Puts the font this cell is drawn with into can's font.
    void selectFont(TCanvas* can);
    // Width of the text in the cell's font on listView's canvas (nil: the
    // cell's own view).
    int32_t GetNecessaryWidth(TTreeListView* listView = nullptr);

    QString ClassName() const override { return QStringLiteral("TTreeListRecordItem"); }

protected:
    TTreeListItem* F_Parent;
    QString F_Text;

    friend class TTreeListItem;
    friend class TRecordItemList;
};
