// The view's published properties with what their setters set off, the
// custom-draw event helpers and the column serialisers.

#include "treelist/TreeListView.h"

#include "platform/rtl/StrUtils.h"
#include "platform/wcl/TFont.h"

namespace {

// Stores value and asks for a repaint, unless nothing changes.
template <typename T>
void setAndRepaint(TTreeListView* view, T& field, T value, void (TTreeListView::*repaint)())
{
    if (field == value)
        return;
    // Each setter in this file passes sheduleInternRepaint as the member to call, and the
    // comparison above needs T to have operator==.
    field = value;
    (view->*repaint)();
}

} // namespace

void TTreeListView::SetOptions(TTreeListViewOptions value)
{
    if (value == F_Options)
        return;
    // Both differences are taken before F_Options is overwritten: old {tlvoMultiSelect,
    // tlvoStriped} and new {tlvoStriped, tlvoSorted} give removed {tlvoMultiSelect} and added
    // {tlvoSorted}.
    TTreeListViewOptions removed = F_Options - value;
    TTreeListViewOptions added = value - F_Options;
    F_Options = value;
    bool repaint = false;

    // Leaving multi-select clears every selection and then selects the focused item again, so only
    // that item can stay selected.
    if (removed.Contains(tlvoMultiSelect)) {
        deselectAll(F_Items);
        if (F_Focused)
            F_Focused->SetSelected(true);
    }
    if (removed.Contains(tlvoHotTrackRecordTextItems) && hotTrackedRecordItem) {
        hotTrackedRecordItem = nullptr;
        repaint = true;
    }
    if (removed.Contains(tlvoStripInvisibleItems)) {
        repaint = true;
    } else if (added.Contains(tlvoStripInvisibleItems)) {
        // F_TopItem is cleared before TopItem() is called, so the call does not start from the top
        // item kept under the old option.
        F_TopItem = nullptr;
        TopItem();
        repaint = true;
    }
    // Turning striping on or off also needs a repaint, but this is only checked when no earlier
    // step asked for one.
    if (!repaint)
        repaint = (added + removed).Contains(tlvoStriped);
    // Only adding tlvoSorted sorts; removing it leaves the current order as it is.
    if (added.Contains(tlvoSorted))
        sort();
    if (repaint)
        internRepaint();
}

// The columns are the header's sections; the view keeps no separate list.
THeaderSections* TTreeListView::Columns() const
{
    return F_Header->Sections();
}

void TTreeListView::SetColumns(THeaderSections* value)
{
    // The header keeps its own sections object and takes its content from value.
    F_Header->Sections()->Assign(value);
}

// Odd heights are rounded up to even: 15 becomes 15 + 1 = 16, while 20 stays 20.
void TTreeListView::SetRowHeight(int32_t value)
{
    // Wraps like the original's unchecked arithmetic at the top of the range.
    F_RowHeight = int32_t(uint32_t(value) + uint32_t(value & 1));
}

void TTreeListView::SetHorizontalLineMode(TLineMode value)
{
    setAndRepaint(this, F_HorizontalLines, value, &TTreeListView::sheduleInternRepaint);
}

void TTreeListView::SetHorizontalLineColor(TColor value)
{
    setAndRepaint(this, F_HorizontalLineColor, value, &TTreeListView::sheduleInternRepaint);
}

void TTreeListView::SetVerticalLineMode(TLineMode value)
{
    setAndRepaint(this, F_VerticalLines, value, &TTreeListView::sheduleInternRepaint);
}

void TTreeListView::SetVerticalLineColor(TColor value)
{
    setAndRepaint(this, F_VerticalLineColor, value, &TTreeListView::sheduleInternRepaint);
}

void TTreeListView::SetRootLineMode(TLineMode value)
{
    setAndRepaint(this, F_RootLines, value, &TTreeListView::sheduleInternRepaint);
}

void TTreeListView::SetRootLineColor(TColor value)
{
    setAndRepaint(this, F_RootLineColor, value, &TTreeListView::sheduleInternRepaint);
}

void TTreeListView::SetColorSearchMark(TColor value)
{
    setAndRepaint(this, f_colorSearchMark, value, &TTreeListView::sheduleInternRepaint);
}

void TTreeListView::SetColorSearchMarkField(TColor value)
{
    setAndRepaint(this, f_colorSearchMarkField, value, &TTreeListView::sheduleInternRepaint);
}

void TTreeListView::SetExpandMode(TExpandMode value)
{
    setAndRepaint(this, F_ExpandMode, value, &TTreeListView::sheduleInternRepaint);
}

void TTreeListView::SetStripedOddColor(TColor value)
{
    setAndRepaint(this, F_StripedOddColor, value, &TTreeListView::sheduleInternRepaint);
}

void TTreeListView::SetStripedEvenColor(TColor value)
{
    setAndRepaint(this, F_StripedEvenColor, value, &TTreeListView::sheduleInternRepaint);
}

void TTreeListView::SetSelectBackColor(TColor value)
{
    setAndRepaint(this, F_SelectBackColor, value, &TTreeListView::sheduleInternRepaint);
}

void TTreeListView::SetButtonColor(TColor value)
{
    setAndRepaint(this, F_ButtonColor, value, &TTreeListView::sheduleInternRepaint);
}

void TTreeListView::SetBackGroundColor(TColor value)
{
    setAndRepaint(this, F_BgColor, value, &TTreeListView::sheduleInternRepaint);
}

// The view keeps its own font object, and value only supplies the settings through Assign; the two
// font setters below work the same way.
void TTreeListView::SetHotTrackFont(TFont* value)
{
    F_HotTrackFont->Assign(value);
}

void TTreeListView::SetSelectedFont(TFont* value)
{
    F_SelectedFont->Assign(value);
}

void TTreeListView::SetSelectedHotTrackFont(TFont* value)
{
    F_SelectedHotTrackFont->Assign(value);
}

void TTreeListView::SetItems(TTreeListItems* value)
{
    // As with the fonts, F_Items stays the same object and takes its content from value.
    F_Items->Assign(value);
}

void TTreeListView::SetScrollbars(TScrollStyle value)
{
    if (F_ScrollStyle == value)
        return;
    F_ScrollStyle = value;
    // Positions come first because UpdateScrollSizeH measures the horizontal bar's width, which
    // the new layout sets.
    UpdateControlPositions();
    UpdateScrollSize();
    sheduleInternRepaint();
}

void TTreeListView::SetHeaderVisible(bool value)
{
    if (F_HeaderVisible == value)
        return;
    F_HeaderVisible = value;
    // Showing or hiding the header changes the layout, so positions, scroll ranges and a repaint
    // follow in the same order as for the scroll bars.
    F_Header->SetVisible(value);
    UpdateControlPositions();
    UpdateScrollSize();
    sheduleInternRepaint();
}

bool TTreeListView::doCustomBgDraw(TCustomDrawEventTyp eventTyp)
{
    // Painting defaults to on; a handler may clear defaultDraw to take over, and with no handler
    // the result is always true.
    bool defaultDraw = true;
    if (OnCustomBgDraw)
        OnCustomBgDraw(this, eventTyp, defaultDraw);
    return defaultDraw;
}

bool TTreeListView::doCustomItemDraw(TCustomDrawEventTyp eventTyp, TTreeListItem* item)
{
    bool defaultDraw = true;
    if (OnCustomItemDraw)
        OnCustomItemDraw(this, eventTyp, item, defaultDraw);
    return defaultDraw;
}

bool TTreeListView::doCustomRecordItemDraw(TCustomDrawEventTyp eventTyp, TTreeListRecordItem* recordItem,
                                           const TRect& cellRect)
{
    bool defaultDraw = true;
    if (OnCustomRecordItemDraw) {
        // The cell rectangle is stored just before the handler is called and only when one is set,
        // so the handler can read it from the view.
        F_DrawingRecordItemRect = cellRect;
        OnCustomRecordItemDraw(this, eventTyp, recordItem, defaultDraw);
    }
    return defaultDraw;
}

QString TTreeListView::serializeColumnWidths()
{
    // Every width is followed by a comma, the last one too: widths 100 and 50 give "100,50,".
    QString result;
    for (int32_t i = 0, count = Columns()->Count(); i < count; ++i) {
        result += IntToStr(Columns()->Items(i)->Width());
        result += u',';
    }
    return result;
}

QString TTreeListView::serializeColumnOrder()
{
    return QString();
}

QString TTreeListView::serializeColumnVisibility()
{
    // One '+' per column: three columns give "+++".
    return QString(Columns()->Count(), u'+');
}

void TTreeListView::deserializeColumnWidths(QString s)
{
    // Reads one comma-ended field per column, in order, and stops at the first field without a
    // comma: "100, 50" sets only column 0 to 100 and leaves the rest. Any extra fields are
    // ignored.
    for (int32_t i = 0; i < Columns()->Count(); ++i) {
        qsizetype comma = s.indexOf(u',');
        if (comma < 0)
            return;
        Columns()->Items(i)->SetWidth(StrToInt(Trim(s.left(comma))));
        s.remove(0, comma + 1);
    }
}

void TTreeListView::deserializeColumnOrder(const QString&) {}

void TTreeListView::deserializeColumnVisibility(const QString&) {}

void TTreeListView::CreateUserColumnVisibilityPopupMenu() {}
