/*
 * Tests the setters and helpers of a tree list view through the ViewTest fixture's `view`, `add`
 * and `layouts` log. OptionsTest wraps each SetOptions call in `change`, which resets a per-change
 * record, marks pending repaints, and reads back how many sorts the view reported and whether it
 * repainted. The other tests set a property and then check what it stores, copies or lays out.
 * They also check what the column serialisers write and read back, and how the custom-draw helpers
 * pass defaultDraw to their handlers.
 */
#include "TestView.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/TFont.h"
#include "platform/wcl/TForm.h"
#include "platform/wcl/TImageList.h"

namespace {

using PropertiesTest = ViewTest;

// Odd positive heights go up to the next even number: 17 becomes 18 and 1 becomes 2. Even heights
// and zero are kept, and -3 becomes -2.
TEST_F(PropertiesTest, RowHeightRoundsOddValuesUp)
{
    struct Case {
        int32_t value, stored;
    };
    for (const Case& k : {Case{17, 18}, Case{18, 18}, Case{0, 0}, Case{1, 2}, Case{-3, -2}}) {
        view->SetRowHeight(k.value);
        EXPECT_EQ(view->RowHeight(), k.stored) << k.value;
    }
    // Changing only the row height must record no layout pass in the fixture's layouts log.
    EXPECT_TRUE(view->layouts.empty()) << "no layout";
}

// What one change of Options set off.
struct OptionsEffect {
    // Counted by the OnItemsSortedEvent handler that the constructor binds.
    int sorts = 0;
    // Taken from repaintedSinceMark once SetOptions returns.
    bool repainted = false;
};

class OptionsTest : public ViewTest {
protected:
    OptionsTest()
    {
        // The handler captures `this`, so every sort the view reports during a change increments
        // `effect.sorts` on this fixture.
        view->OnItemsSortedEvent = [this](TObject*) { ++effect.sorts; };
    }
    // The record is reset and pending is marked before SetOptions, so the returned effect covers
    // this one call only. The options are also checked to read back exactly as set.
    OptionsEffect change(TTreeListViewOptions options)
    {
        effect = {};
        view->markPending();
        view->SetOptions(options);
        EXPECT_EQ(view->Options(), options);
        effect.repainted = view->repaintedSinceMark();
        return effect;
    }

    OptionsEffect effect;
};

TEST_F(OptionsTest, EachOptionSetsOffItsOwnEffect)
{
    struct Case {
        const char* name;
        TTreeListViewOptions from, to;
        int sorts;
        bool repainted;
    };
    const TTreeListViewOptions none{};
    const std::vector<Case> cases = {
        {"same set", {tlvoStriped, tlvoSorted}, {tlvoStriped, tlvoSorted}, 0, false},
        {"add sorted", none, {tlvoSorted}, 1, false},
        {"remove sorted", {tlvoSorted}, none, 0, false},
        {"add striped", none, {tlvoStriped}, 0, true},
        {"remove striped", {tlvoStriped}, none, 0, true},
        {"add strip invisible", none, {tlvoStripInvisibleItems}, 0, true},
        {"remove strip invisible", {tlvoStripInvisibleItems}, none, 0, true},
        {"tooltips", none, {tlvoToolTips}, 0, false},
        {"right mouse selects", {tlvoRightMouseSelects}, none, 0, false},
        {"columns dragable", none, {tlvoColumnsDragable}, 0, false},
        {"always full repaint", none, {tlvoAlwaysFullRepaint}, 0, false},
        {"drag scrolling", none, {tlvoDragScrolling}, 0, false},
        {"add multi-select", none, {tlvoMultiSelect}, 0, false},
        {"add hot tracking", none, {tlvoHotTrackRecordTextItems}, 0, false},
        {"remove hot tracking, nothing hot", {tlvoHotTrackRecordTextItems}, none, 0, false},
    };
    // Each case's first change moves the view to the `from` set, and its effect is thrown away.
    // The second change then measures only the transition. For example, none to {tlvoSorted}
    // expects one sort and no repaint, while a striped change repaints without sorting.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        change(k.from);
        OptionsEffect e = change(k.to);
        EXPECT_EQ(e.sorts, k.sorts);
        EXPECT_EQ(e.repainted, k.repainted);
    }
    // Resets the view's scheduled-repaint field once all cases have run.
    view->F_SheduledRepaint = 0;
}

TEST_F(OptionsTest, DroppingHotTrackingForgetsTheHotCell)
{
    change({tlvoHotTrackRecordTextItems});
    // Sets the hot cell directly to the first record item of a new row. Dropping the option must
    // then clear it and repaint, unlike the earlier "nothing hot" case, which does not repaint.
    view->hotTrackedRecordItem = add("a")->RecordItems()->Items(0);
    OptionsEffect e = change({});
    EXPECT_EQ(view->hotTrackedRecordItem, nullptr);
    EXPECT_TRUE(e.repainted);
}

TEST_F(OptionsTest, DroppingMultiSelectKeepsOnlyTheFocusedItemSelected)
{
    change({tlvoMultiSelect});
    TTreeListItem* a = add("a");
    TTreeListItem* b = add(a, "b");
    TTreeListItem* c = add("c");
    a->SetSelected(true);
    b->SetSelected(true);
    c->SetSelected(true);
    // b is a child of a and is the focused row, so turning multi-select off leaves b as the one
    // selected item.
    view->Setfocused(b);
    change({});
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(b->Selected());
    EXPECT_FALSE(c->Selected());
    EXPECT_EQ(view->focused(), b);
    EXPECT_EQ(view->selCount(), 1);

    change({tlvoMultiSelect});
    a->SetSelected(true);
    c->SetSelected(true);
    // With nothing focused, dropping multi-select clears every selection.
    view->Setfocused(nullptr);
    change({});
    EXPECT_EQ(view->selCount(), 0);
    // b was still selected from the first half and is deselected as well.
    EXPECT_FALSE(b->Selected());
}

TEST_F(PropertiesTest, SettersStoreTheirValues)
{
    view->SetHorizontalLineMode(lmSolid);
    view->SetVerticalLineMode(lmNone);
    view->SetRootLineMode(lmSolid);
    view->SetHorizontalLineColor(clRed);
    view->SetVerticalLineColor(clGreen);
    view->SetRootLineColor(clNavy);
    view->SetColorSearchMark(clYellow);
    view->SetColorSearchMarkField(clGray);
    view->SetExpandMode(emExpandNot);
    view->SetStripedOddColor(clSilver);
    view->SetStripedEvenColor(clTeal);
    view->SetSelectBackColor(clMaroon);
    view->SetButtonColor(clOlive);
    view->SetBackGroundColor(clPurple);
    EXPECT_EQ(view->HorizontalLineMode(), lmSolid);
    EXPECT_EQ(view->VerticalLineMode(), lmNone);
    EXPECT_EQ(view->RootLineMode(), lmSolid);
    EXPECT_EQ(view->HorizontalLineColor(), clRed);
    EXPECT_EQ(view->VerticalLineColor(), clGreen);
    EXPECT_EQ(view->RootLineColor(), clNavy);
    EXPECT_EQ(view->ColorSearchMark(), clYellow);
    EXPECT_EQ(view->ColorSearchMarkField(), clGray);
    EXPECT_EQ(view->ExpandMode(), emExpandNot);
    EXPECT_EQ(view->StripedOddColor(), clSilver);
    EXPECT_EQ(view->StripedEvenColor(), clTeal);
    EXPECT_EQ(view->SelectBackColor(), clMaroon);
    EXPECT_EQ(view->ButtonColor(), clOlive);
    EXPECT_EQ(view->BackGroundColor(), clPurple);
}

TEST_F(PropertiesTest, FontsAreCopiedNotShared)
{
    TFont font;
    font.SetName(QStringLiteral("Tahoma"));
    font.SetHeight(-11);
    font.SetColor(clRed);
    // Pairs of member-function pointers let one loop run the same check on all three font
    // properties.
    for (auto [set, get] : std::vector<std::pair<void (TTreeListView::*)(TFont*), TFont* (TTreeListView::*)() const>>{
             {&TTreeListView::SetHotTrackFont, &TTreeListView::HotTrackFont},
             {&TTreeListView::SetSelectedFont, &TTreeListView::SelectedFont},
             {&TTreeListView::SetSelectedHotTrackFont, &TTreeListView::SelectedHotTrackFont}}) {
        TFont* own = (view.get()->*get)();
        (view.get()->*set)(&font);
        // The getter still returns the view's own font after the set, and its name, height and
        // color now match the source. So the setter copies values rather than keeping the passed
        // pointer.
        EXPECT_EQ((view.get()->*get)(), own);
        EXPECT_EQ(own->Name(), QStringLiteral("Tahoma"));
        EXPECT_EQ(own->Height(), -11);
        EXPECT_EQ(own->Color(), clRed);
    }
}

TEST(ImagesTest, TheViewForgetsItsImageListWhenItGoes)
{
    TForm form(nullptr);
    auto* images = new TImageList(&form);
    auto* other = new TImageList(&form);
    auto* view = new TestView(&form);
    view->SetImages(images);
    EXPECT_EQ(view->Images(), images);
    // Deleting an image list the view does not use leaves Images untouched. Deleting the assigned
    // list makes Images return nullptr.
    delete other;
    EXPECT_EQ(view->Images(), images);
    delete images;
    EXPECT_EQ(view->Images(), nullptr);
}

TEST_F(PropertiesTest, ItemsAreSharedIntoTheOwnList)
{
    TTreeListItems other(nullptr, view.get());
    TTreeListItem* x = other.Add(QStringLiteral("x"));
    TTreeListItems* own = view->Items();
    // SetItems keeps the view's own list object and moves the other list's item into it. That is
    // why `x` then appears in both lists.
    view->SetItems(&other);
    EXPECT_EQ(view->Items(), own);
    ASSERT_EQ(own->Count(), 1);
    EXPECT_EQ(own->Items(0), x);
    // Only one list may keep the shared item.
    other.Delete(0);
}

TEST_F(PropertiesTest, ScrollbarsAndHeaderVisibleLayOut)
{
    // 200 by 200 pixels with 30 rows is too small both ways, so both bars get enabled.
    view->SetBounds(0, 0, 200, 200);
    // Content that fits neither way enables both bars.
    for (int i = 0; i < 30; ++i)
        add("row");
    view->UpdateScrollSize();
    ASSERT_TRUE(view->F_VScroll->Enabled());
    ASSERT_TRUE(view->F_HScroll->Enabled());
    view->layouts.clear();
    view->SetScrollbars(ssVertical);
    // The hidden but enabled horizontal bar asks for a layout of its own.
    const size_t laidOut = view->layouts.size();
    EXPECT_GE(laidOut, 1u);
    EXPECT_TRUE(view->F_VScroll->Visible());
    EXPECT_FALSE(view->F_HScroll->Visible());
    // Setting the same scrollbar style a second time records no further layout.
    view->SetScrollbars(ssVertical);
    EXPECT_EQ(view->layouts.size(), laidOut) << "unchanged: nothing";

    view->SetHeaderVisible(false);
    EXPECT_GT(view->layouts.size(), laidOut);
    EXPECT_FALSE(view->F_Header->Visible());
    // Without the header the vertical bar starts at the top. With the header it starts at the
    // header's height.
    EXPECT_EQ(view->F_VScroll->Top(), 0);
    view->SetHeaderVisible(true);
    EXPECT_TRUE(view->F_Header->Visible());
    EXPECT_EQ(view->F_VScroll->Top(), view->F_Header->Height());
}

TEST_F(PropertiesTest, ColumnsTakeOverAnotherCollection)
{
    THeaderSections sections(nullptr);
    sections.Add()->SetWidth(120);
    sections.Add()->SetText(QStringLiteral("Type"));
    view->SetColumns(&sections);
    ASSERT_EQ(view->Columns()->Count(), 2);
    EXPECT_EQ(view->Columns()->Items(0)->Width(), 120);
    EXPECT_EQ(view->Columns()->Items(1)->Text(), QStringLiteral("Type"));
    // SetColumns copies widths and texts into new sections; the view's section objects differ from
    // the source's.
    EXPECT_NE(view->Columns()->Items(0), sections.Items(0));
}

TEST_F(PropertiesTest, SerialisersWriteWidthsAndPlusSigns)
{
    view->Columns()->Items(0)->SetWidth(120);
    view->Columns()->Add()->SetWidth(80);
    view->Columns()->Add()->SetWidth(1000);
    // The default first column plus two added ones give three widths, each followed by a comma.
    // Visibility writes one plus per column, and order writes nothing here.
    EXPECT_EQ(view->serializeColumnWidths(), QStringLiteral("120,80,1000,"));
    EXPECT_EQ(view->serializeColumnVisibility(), QStringLiteral("+++"));
    EXPECT_EQ(view->serializeColumnOrder(), QString());
    view->Columns()->Clear();
    // With no columns, both serialisers return an empty string.
    EXPECT_EQ(view->serializeColumnWidths(), QString());
    EXPECT_EQ(view->serializeColumnVisibility(), QString());
}

TEST_F(PropertiesTest, DeserialisingWidthsStopsAtTheLastComma)
{
    for (int i = 0; i < 2; ++i)
        view->Columns()->Add();
    for (int i = 0; i < 3; ++i)
        view->Columns()->Items(i)->SetWidth(50);
    // Only entries ending in a comma are applied, and spaces around a number are accepted. So 100
    // and 200 are applied, 300 is dropped, and the third column keeps 50.
    view->deserializeColumnWidths(QStringLiteral("100, 200 ,300"));
    EXPECT_EQ(view->Columns()->Items(0)->Width(), 100);
    EXPECT_EQ(view->Columns()->Items(1)->Width(), 200);
    EXPECT_EQ(view->Columns()->Items(2)->Width(), 50);

    // With three columns, only 1, 2 and 3 are used; 4 and 5 are ignored.
    view->deserializeColumnWidths(QStringLiteral("1,2,3,4,5,"));
    EXPECT_EQ(view->Columns()->Items(2)->Width(), 3) << "entries past the columns are ignored";

    // Reading stops at the entry "x" with EConvertError. 70 has already been applied, and column 1
    // keeps 2 from the previous call.
    EXPECT_THROW(view->deserializeColumnWidths(QStringLiteral("70,x,90,")), EConvertError);
    EXPECT_EQ(view->Columns()->Items(0)->Width(), 70) << "the columns before the bad entry keep their widths";
    EXPECT_EQ(view->Columns()->Items(1)->Width(), 2);

    view->deserializeColumnOrder(QStringLiteral("2,1,0,"));
    view->deserializeColumnVisibility(QStringLiteral("-+-"));
    view->CreateUserColumnVisibilityPopupMenu();
    // After the order, visibility "-+-" and the popup menu are applied, the test expects all three
    // columns to serialise as visible.
    EXPECT_EQ(view->serializeColumnVisibility(), QStringLiteral("+++"));
}

TEST_F(PropertiesTest, CustomDrawHelpersStartWithDefaultDraw)
{
    TTreeListItem* a = add("a");
    TTreeListRecordItem* cell = a->RecordItems()->Items(0);
    TRect rect(1, 2, 3, 4);
    // With no handler set, each helper returns true, meaning default drawing.
    EXPECT_TRUE(view->doCustomBgDraw(cdetPrePaint));
    EXPECT_TRUE(view->doCustomItemDraw(cdetPrePaint, a));
    EXPECT_TRUE(view->doCustomRecordItemDraw(cdetPrePaint, cell, rect));
    EXPECT_EQ(view->DrawingRecordItemRect(), TRect()) << "stored only when a handler is set";

    std::vector<std::string> log;
    view->OnCustomBgDraw = [&](TObject* sender, TCustomDrawEventTyp typ, bool& defaultDraw) {
        EXPECT_EQ(sender, view.get());
        EXPECT_TRUE(defaultDraw);
        // The handler checks that defaultDraw arrives true and leaves it true only for post-paint.
        // So the pre-paint call returns false and the post-paint call returns true.
        defaultDraw = typ == cdetPostPaint;
        log.push_back("bg");
    };
    view->OnCustomItemDraw = [&](TObject*, TCustomDrawEventTyp, TTreeListItem* item, bool& defaultDraw) {
        EXPECT_EQ(item, a);
        defaultDraw = false;
        log.push_back("item");
    };
    view->OnCustomRecordItemDraw = [&](TObject*, TCustomDrawEventTyp, TTreeListRecordItem* recordItem,
                                       bool& defaultDraw) {
        EXPECT_EQ(recordItem, cell);
        // The rectangle is stored before the record-item handler runs, so the handler can read it
        // back.
        EXPECT_EQ(view->DrawingRecordItemRect(), rect);
        defaultDraw = false;
        log.push_back("cell");
    };
    EXPECT_FALSE(view->doCustomBgDraw(cdetPrePaint));
    EXPECT_TRUE(view->doCustomBgDraw(cdetPostPaint));
    EXPECT_FALSE(view->doCustomItemDraw(cdetPrePaint, a));
    EXPECT_FALSE(view->doCustomRecordItemDraw(cdetPostPaint, cell, rect));
    // The log shows exactly one handler call per helper call, in the order the helpers were
    // called.
    EXPECT_EQ(log, (std::vector<std::string>{"bg", "bg", "item", "cell"}));
}

} // namespace
