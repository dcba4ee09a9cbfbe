/*
 * Checks the view's pixel geometry: where rows start below the header, which row or cell a y or x
 * coordinate hits, the bounds of rows and cells, the text insets for tree level, indentation,
 * images and alignment, and the widest text of a subtree. Each test starts from the three-row tree
 * built by GeometryTest and, where columns matter, the scrolled two-column layout. Expected
 * positions are written as sums of row heights, column widths and insets.
 */
#include "TestView.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/TBitmap.h"
#include "platform/wcl/TCanvas.h"
#include "platform/wcl/TImageList.h"

namespace {

// Rows of 18 px below a laid-out header; a (b), c.
class GeometryTest : public ViewTest {
protected:
    GeometryTest()
    {
        view->SetBounds(0, 0, 300, 200);
        view->SetRowHeight(18);
        // Laying out before any item exists places the vertical bar right under the header, so
        // rowTop (bar top plus 2) equals TopPos and row n starts at rowTop + 18 * n.
        view->UpdateControlPositions();
        a = add("a");
        b = add(a, "b");
        c = add("c");
        rowTop = view->F_VScroll->Top() + 2;
    }

    // Two columns of 120 and 80 px, scrolled 100 px to the right.
    void twoColumnsScrolled()
    {
        view->Columns()->Items(0)->SetWidth(120);
        view->Columns()->Add()->SetWidth(80);
        // A large Max lets the bar take position 100; column 0 then spans -100..20 and column 1
        // spans 20..100 in client coordinates.
        view->F_HScroll->SetMax(1000);
        view->F_HScroll->SetPosition(100);
        ASSERT_EQ(view->F_HScroll->Position(), 100);
    }

    TTreeListItem *a, *b, *c;
    int32_t rowTop = 0;
};

TEST_F(GeometryTest, TopPosIsTwoPixelsBelowTheHeader)
{
    EXPECT_EQ(view->F_VScroll->Top(), view->F_Header->Height());
    EXPECT_EQ(view->TopPos(), view->F_Header->Height() + 2);
    view->SetHeaderVisible(false);
    EXPECT_EQ(view->TopPos(), 2);
}

TEST_F(GeometryTest, ARowsTopEdgeHitsNoRow)
{
    struct Case {
        int32_t y;
        TTreeListItem* expected;
    };
    // a starts at rowTop, b at rowTop + 18 and c at rowTop + 36; a row hits only strictly below
    // its top edge, so rowTop + 18 (a's bottom, b's top) hits nothing, and rowTop + 54 lies past
    // c.
    const std::vector<Case> cases = {
        {rowTop - 1, nullptr}, {rowTop, nullptr}, {rowTop + 1, a},      {rowTop + 17, a},
        {rowTop + 18, nullptr}, {rowTop + 19, b}, {rowTop + 37, c},      {rowTop + 54, nullptr},
        {rowTop + 60, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.y - rowTop);
        EXPECT_EQ(view->GetItemAtPos(k.y), k.expected);
    }
    a->Collapse();
    EXPECT_EQ(view->GetItemAtPos(rowTop + 19), c) << "hidden rows take no room";
}

TEST_F(GeometryTest, RowsAboveTheShownAreaCountToo)
{
    view->F_VScroll->SetMax(10);
    view->F_VScroll->SetPosition(1);
    ASSERT_EQ(view->F_VScroll->Position(), 1);
    // With one row scrolled off, the first row starts 18 px above rowTop and is still hit at
    // rowTop - 17.
    EXPECT_EQ(view->TopPos(), rowTop - 18);
    EXPECT_EQ(view->GetItemAtPos(rowTop - 17), a);
    EXPECT_EQ(view->GetItemAtPos(rowTop + 1), b);
}

TEST_F(GeometryTest, CellsUnderAHorizontalScroll)
{
    twoColumnsScrolled();
    TTreeListItem* d = items()->Add(QStringList{"d0", "d1"});
    struct Case {
        int32_t x;
        TTreeListRecordItem* expected;
    };
    // Column 0 covers -100..19 and column 1 covers 20..99, so x = 19 is cell 0, x = 20 is cell 1,
    // -99 is still cell 0, and -101 and 110 lie outside both columns.
    const std::vector<Case> cases = {
        {30, d->RecordItems()->Items(1)}, {10, d->RecordItems()->Items(0)}, {110, nullptr},
        {19, d->RecordItems()->Items(0)}, {20, d->RecordItems()->Items(1)}, {-99, d->RecordItems()->Items(0)},
        {-101, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.x);
        EXPECT_EQ(d->GetRecordItemAtPos(view.get(), k.x), k.expected);
    }
    EXPECT_EQ(c->GetRecordItemAtPos(view.get(), 30), nullptr) << "c has no cell under column 1";
    EXPECT_EQ(items()->Add(QStringList())->GetRecordItemAtPos(view.get(), 0), nullptr);
    // d is the fourth shown row (a, b, c, d), so its top is rowTop + 54 and one pixel lower hits
    // it.
    int32_t dRow = rowTop + 3 * 18 + 1;
    EXPECT_EQ(view->GetRecordItemAtPos(30, dRow), d->RecordItems()->Items(1));
    EXPECT_EQ(view->GetRecordItemAtPos(30, rowTop + 10 * 18), nullptr);
}

TEST_F(GeometryTest, BoundsOfRowsAndColumns)
{
    twoColumnsScrolled();
    struct Case {
        const char* name;
        TTreeListItem* item;
        int32_t column;
        TRect expected;
    };
    int32_t top = view->TopPos();
    // Column -1 gives the whole row, 9999 wide; an index outside the columns gives a zero-width
    // rect at x = 0 that keeps the row's vertical span.
    const std::vector<Case> cases = {
        {"whole row", b, -1, TRect(0, top + 18, 9999, top + 36)},
        {"column 0", c, 0, TRect(-100, top + 36, 20, top + 54)},
        {"column 1", a, 1, TRect(20, top, 100, top + 18)},
        {"no such column", a, 2, TRect(0, top, 0, top + 18)},
        {"negative column", a, -2, TRect(0, top, 0, top + 18)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.item->getBounds(k.column), k.expected);
    }
    a->Collapse();
    EXPECT_EQ(b->getBounds(-1).Top, top - 18) << "a hidden item sits one row above the first";
}

TEST_F(GeometryTest, TextBoundsInsetByAlignmentAndTreeOffset)
{
    twoColumnsScrolled();
    view->TreeColumnIndentation = 13;
    b->SetImageIndex(-1);
    // b is on level 1: 15 px for the level, 13 of indentation and a 3 px gap, counted from column
    // 0's left edge at -100; ImageIndex -1 adds no image width.
    EXPECT_EQ(b->getMaxTextBounds(0).Left, 0 - 100 + 15 + 13 + 3);
    EXPECT_EQ(b->getMaxTextBounds(0).Right, 20);
    EXPECT_EQ(a->getMaxTextBounds(0).Left, -100 + 13 + 3) << "no image list: ImageIndex 0 draws nothing";

    struct Case {
        TAlignment alignment;
        int32_t left, right;
    };
    // Column 1 spans 20..100: left alignment insets the left edge by 3, right alignment insets the
    // right edge by 3, and centred text gets no inset.
    for (const Case& k : {Case{taLeftJustify, 23, 100}, Case{taRightJustify, 20, 97}, Case{taCenter, 20, 100}}) {
        view->Columns()->Items(1)->SetAlignment(k.alignment);
        TRect r = a->getMaxTextBounds(1);
        EXPECT_EQ(r.Left, k.left) << k.alignment;
        EXPECT_EQ(r.Right, k.right) << k.alignment;
    }

    // Widening column 0 to 130 puts its right edge at 30, while the offset -100 + 15 + 200 + 3
    // would end up past that edge.
    view->Columns()->Items(0)->SetWidth(130);
    view->TreeColumnIndentation = 200;
    TRect r = b->getMaxTextBounds(0);
    EXPECT_EQ(r.Right, 30);
    EXPECT_EQ(r.Left, r.Right) << "an offset past the right edge is cut back";
}

TEST_F(GeometryTest, TheTextOffsetMakesRoomForTheImage)
{
    view->TreeColumnIndentation = 13;
    TImageList images(nullptr);
    images.SetWidth(16);
    TBitmap bitmap;
    bitmap.SetSize(20, 10);
    TTreeListItem* deep = add(b, "deep");
    EXPECT_EQ(deep->getMaxTextBounds(0).Left, 15 * 2 + 13 + 3) << "no image list";
    view->SetImages(&images);
    // deep is on level 2, so its base offset is 15 * 2 + 13 + 3 = 46; an image list 16 wide adds
    // its width plus another 3 px gap.
    EXPECT_EQ(deep->getMaxTextBounds(0).Left, 46 + 16 + 3);
    deep->SetImageIndex(-1);
    EXPECT_EQ(deep->getMaxTextBounds(0).Left, 46);
    deep->SetImageBitmap(&bitmap);
    EXPECT_EQ(deep->getMaxTextBounds(0).Left, 46 + 20 + 3) << "the bitmap takes the image's place";
    deep->SetImageIndex(3);
    EXPECT_EQ(deep->getMaxTextBounds(0).Left, 46 + 20 + 3);
    EXPECT_EQ(deep->getMaxTextBounds(1), deep->getBounds(1)) << "no column 1: no insets";
    // Detaches the list before the local images is destroyed, since the view outlives it.
    view->SetImages(nullptr);
}

TEST_F(GeometryTest, MaxColumnWidthCoversEveryDescendant)
{
    TCanvas canvas;
    canvas.Font()->Assign(view->Font());
    b->SetText(QStringLiteral("a much longer child text"));
    a->Collapse();
    // a's own text gets 16 px on top of its width, and b, one level deeper, gets another 15; a is
    // collapsed, so hidden descendants are measured too.
    int32_t expected = std::max(canvas.TextWidth(QStringLiteral("a")) + 16,
                                canvas.TextWidth(b->Text()) + 15 + 16);
    EXPECT_EQ(a->GetMaxColumnWidth(0), expected);

    b->SetRecordItemsText(2, QStringLiteral("third"));
    EXPECT_EQ(a->GetMaxColumnWidth(2), canvas.TextWidth(QStringLiteral("third")));
    // b's column 1 holds no text here, so the width is 0; an item without any cells throws for
    // column 0 instead of returning a width.
    EXPECT_EQ(a->GetMaxColumnWidth(1), 0);
    EXPECT_THROW(items()->Add(QStringList())->GetMaxColumnWidth(0), EListError);
}

} // namespace
