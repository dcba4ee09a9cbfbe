/*
 * Holds one cell's text and draws it in the right font. SetText stores the text and, when the cell
 * has an owning item, reports changed cells only if the text differs, but invalidates the row
 * every time. Index looks the cell up in its owner's cell list. GetNecessaryWidth selects the
 * cell's font on the canvas before measuring, so the width follows its hot-track and selection
 * state.
 */
#include "treelist/TTreeListRecordItem.h"

#include "treelist/TreeListView.h"

#include "platform/wcl/TCanvas.h"

TTreeListRecordItem::TTreeListRecordItem(TTreeListItem* aparent) : F_Parent(aparent) {}

TTreeListRecordItem::TTreeListRecordItem(TTreeListItem* aparent, const QString& caption) : F_Parent(aparent)
{
    SetText(caption);
}

TTreeListRecordItem::~TTreeListRecordItem() = default;

void TTreeListRecordItem::SetText(const QString& value)
{
    const bool changed = F_Text != value;
    F_Text = value;
    if (!F_Parent)
        return;
    if (changed)
        F_Parent->cellsChanged();
    F_Parent->invalidateRow();
}

int32_t TTreeListRecordItem::Index() const
{
    if (!F_Parent)
        return -1;
    return F_Parent->F_RecordItems->IndexOf(const_cast<TTreeListRecordItem*>(this));
}

void TTreeListRecordItem::selectFont(TCanvas* can)
{
    TTreeListView* view = F_Parent->F_TreeListView;
    bool hot = view->hotTrackedRecordItem == this;
    bool selected = F_Parent->SeemsSelected();
    TFont* font;
    // Picks one of four fonts from two flags, hot-tracked and selected; plain cells use the view's
    // own font.
    if (hot)
        font = selected ? view->F_SelectedHotTrackFont : view->F_HotTrackFont;
    else
        font = selected ? view->F_SelectedFont : view->Font();
    can->Font()->Assign(font);
}

int32_t TTreeListRecordItem::GetNecessaryWidth(TTreeListView* listView)
{
    if (!listView)
        listView = F_Parent->F_TreeListView;
    selectFont(listView->Canvas());
    return listView->Canvas()->TextWidth(F_Text);
}
