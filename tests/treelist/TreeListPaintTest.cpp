// Painting checked on pixels: the back buffer's size, stripes, selection,
// the first column's offsets, tree lines and expand buttons, dotted lines,
// cell texts, the custom-draw events and the rubber band; and the
// invalidation set and the repaint scheduler on the driven clock.

#include "TestView.h"
#include "support/WclTest.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/TBitmap.h"
#include "platform/wcl/TCanvas.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/THeaderControl.h"
#include "platform/wcl/THeaderSection.h"
#include "platform/wcl/THeaderSections.h"
#include "platform/wcl/TImageList.h"
#include "platform/wcl/TScrollBar.h"
#include "platform/wcl/TickCount.h"

#include <QImage>

#include <vector>

namespace {

// Each colour differs from the others, so one pixel tells which painting step set it; kRowHeight
// feeds every row position computed below.
constexpr TColor kBack = RGB(255, 255, 255);
constexpr TColor kEven = RGB(255, 255, 190);
constexpr TColor kOdd = RGB(190, 255, 255);
constexpr TColor kSelected = RGB(0, 0, 140);
constexpr TColor kButton = RGB(220, 220, 220);
constexpr TColor kLine = RGB(200, 0, 0);
constexpr int32_t kRowHeight = 18;

// Exposes protected TTreeListView members, such as the back buffer, the invalidation state and the
// paint steps, so that tests can drive them and read them, and counts repaint messages.
class PaintView : public TestView {
public:
    using TestView::TestView;
    using TTreeListView::DrawCellText;
    using TTreeListView::doubleBuffer;
    using TTreeListView::f_bufferComplete;
    using TTreeListView::f_invalidatedItems;
    using TTreeListView::F_Focused;
    using TTreeListView::F_HighlightAll;
    using TTreeListView::f_searchMarkCol;
    using TTreeListView::f_searchMarkItem;
    using TTreeListView::f_searchMarkVisible;
    using TTreeListView::F_MouseSelectingFocusRect;
    using TTreeListView::F_MouseSelectingFocusRectDraw;
    using TTreeListView::Paint;
    using TTreeListView::F_RealClickPos;
    using TTreeListView::F_RealMousePos;

    void layout() { UpdateControlPositions(); }

    // Messages 2149 that reached the window procedure, by wParam 1.
    int repaintMessages = 0;

protected:
    void WndProc(TMessage& Message) override
    {
        // The count is taken before the message is passed on unchanged, so counting does not
        // change how the view handles it.
        if (Message.Msg == 2149 && Message.WParam == 1)
            ++repaintMessages;
        TestView::WndProc(Message);
    }
};

class PaintTest : public TWclTest {
protected:
    // A 200 by 200 view with 18 px rows, fixed colours, every line mode off and column 0 150 px
    // wide; each test turns on only what it checks.
    void SetUp() override
    {
        TWclTest::SetUp();
        view = new PaintView(Form);
        view->SetParent(Form);
        view->SetBounds(0, 0, 200, 200);
        view->SetRowHeight(kRowHeight);
        view->SetBackGroundColor(kBack);
        view->SetStripedEvenColor(kEven);
        view->SetStripedOddColor(kOdd);
        view->SetSelectBackColor(kSelected);
        view->SetButtonColor(kButton);
        view->SetRootLineMode(lmNone);
        view->SetVerticalLineMode(lmNone);
        view->SetHorizontalLineMode(lmNone);
        view->SetRootLineColor(kLine);
        view->SetVerticalLineColor(kLine);
        view->SetHorizontalLineColor(kLine);
        view->Columns()->Items(0)->SetWidth(150);
        ProcessEvents();
    }

    TTreeListItem* add(const char* caption) { return view->Items()->Add(QString::fromUtf8(caption)); }
    TTreeListItem* add(TTreeListItem* parent, const char* caption)
    {
        return view->Items()->Add(parent, QString::fromUtf8(caption));
    }
    // Draws everything now, into the buffer and onto the window surface.
    void repaint()
    {
        ProcessEvents();
        view->layout();
        view->internRepaint();
    }
    int32_t areaTop() const { return view->F_VScroll->Top(); }
    // Rows start 2 px below the item area's top: with an areaTop of 17, row 2 starts at 17 + 2 + 2
    // * 18 = 55.
    int32_t rowTop(int32_t row) const { return areaTop() + 2 + row * kRowHeight; }
    TColor surface(int32_t x, int32_t y) const { return view->Canvas()->Pixels(x, y); }
    TColor buffer(int32_t x, int32_t y) const { return view->doubleBuffer->Canvas()->Pixels(x, y); }
    // The colour a row shows where neither text nor lines are.
    TColor rowColor(int32_t row) const { return surface(140, rowTop(row) + kRowHeight / 2); }

    PaintView* view = nullptr;
};

// The same text drawn by the canvas itself at the place the view must use,
// on the row's background: the cell must show exactly these pixels.
QImage referenceText(PaintView* view, const QString& text, const TRect& rect, uint32_t flags, TColor background)
{
    TBitmap bitmap;
    bitmap.SetSize(view->doubleBuffer->Width(), view->doubleBuffer->Height());
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush()->SetColor(background);
    canvas->FillRect(TRect(0, 0, bitmap.Width(), bitmap.Height()));
    canvas->Font()->Assign(view->Font());
    TRect r = rect;
    SetBkMode(canvas, TRANSPARENT);
    DrawText(canvas, text, r, flags);
    return bitmap.Image();
}

// Compares the half-open area [Left, Right) by [Top, Bottom) and returns false at the first pixel
// that differs.
bool sameArea(const QImage& a, const QImage& b, const TRect& area)
{
    for (int32_t y = area.Top; y < area.Bottom; ++y)
        for (int32_t x = area.Left; x < area.Right; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

constexpr uint32_t kCellFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

} // namespace

// The first paint of the 200 px view makes a 256 by 256 buffer.
TEST_F(PaintTest, BackBufferGrowsInSteps)
{
    TTreeListItem* a = add("a");
    repaint();
    EXPECT_EQ(view->doubleBuffer->Width(), 256);
    EXPECT_EQ(view->doubleBuffer->Height(), 256);
    EXPECT_TRUE(view->f_bufferComplete);

    struct Step {
        int32_t width;
        int32_t bufferWidth;
        bool full;
    };
    // A width of 255 fits into 256. A width of 256 grows the buffer to 384, and only that new
    // buffer forces a full repaint; 300 then fits into 384.
    for (const Step& s : {Step{255, 256, false}, Step{256, 384, true}, Step{300, 384, false}}) {
        // An item is invalidated before each resize so that internPaint has a row to draw besides
        // whatever the resize forces.
        view->invalidateItem(a);
        view->SetWidth(s.width);
        view->internPaint(false);
        EXPECT_EQ(view->doubleBuffer->Width(), s.bufferWidth) << s.width;
        EXPECT_EQ(view->doubleBuffer->Height(), 256) << s.width;
        EXPECT_EQ(view->f_bufferComplete, s.full) << s.width << ": a full repaint only for a new buffer";
    }
    // Once a background handler is set, a resize to 310, which fits the buffer, still forces a
    // full repaint.
    view->OnCustomBgDraw = [](TObject*, TCustomDrawEventTyp, bool&) {};
    view->invalidateItem(a);
    view->SetWidth(310);
    view->internPaint(false);
    EXPECT_TRUE(view->f_bufferComplete) << "a background handler gets a full repaint on every resize";
}

TEST_F(PaintTest, StripesFollowRowParity)
{
    view->SetOptions(view->Options() + tlvoStriped);
    for (const char* s : {"a", "b", "c", "d"})
        add(s);
    repaint();
    EXPECT_EQ(rowColor(0), kEven);
    EXPECT_EQ(rowColor(1), kOdd);
    EXPECT_EQ(rowColor(2), kEven);
    EXPECT_EQ(rowColor(3), kOdd);

    view->F_VScroll->SetParams(1, 0, 3);
    repaint();
    EXPECT_EQ(rowColor(0), kOdd) << "scrolling by one row swaps the colours on screen";
    EXPECT_EQ(rowColor(1), kEven);
}

// a is collapsed over a1, a11 and a2. Without tlvoStripInvisibleItems, b is the second row and
// odd. With it, the hidden items count too, so b is item 4 (a 0, a1 1, a11 2, a2 3) and even.
TEST_F(PaintTest, StripingOfHiddenItems)
{
    struct Case {
        bool stripInvisible;
        TColor afterCollapsed;
    };
    for (const Case& c : {Case{false, kOdd}, Case{true, kEven}}) {
        // The list is cleared on each pass so that both cases start from the same four-item tree.
        view->Items()->Clear();
        TTreeListItem* a = add("a");
        TTreeListItem* child = add(a, "a1");
        add(child, "a11");
        add(a, "a2");
        a->Collapse();
        add("b");
        TTreeListViewOptions options = view->Options() + tlvoStriped;
        if (c.stripInvisible)
            options.Include(tlvoStripInvisibleItems);
        else
            options.Exclude(tlvoStripInvisibleItems);
        view->SetOptions(options);
        repaint();
        EXPECT_EQ(rowColor(0), kEven);
        EXPECT_EQ(rowColor(1), c.afterCollapsed) << "tlvoStripInvisibleItems " << c.stripInvisible;
    }
}

TEST_F(PaintTest, SelectedRowsTakeTheSelectionColour)
{
    TTreeListItem* a = add("a");
    TTreeListItem* b = add("b");
    add("c");
    view->SetOptions(view->Options() + tlvoStriped + tlvoMultiSelect);
    a->SetSelected(true);
    b->SetSelected(true);
    repaint();
    // The selection colour wins over the stripes, while unselected c on row 2 keeps its even
    // stripe.
    EXPECT_EQ(rowColor(0), kSelected);
    EXPECT_EQ(rowColor(1), kSelected);
    EXPECT_EQ(rowColor(2), kEven);
    view->SetOptions(view->Options() - tlvoStriped);
    repaint();
    EXPECT_EQ(rowColor(2), kBack) << "neither selected nor striped: the background";
}

TEST_F(PaintTest, FirstColumnOffsetsWithAndWithoutImages)
{
    view->SetOptions(view->Options() - tlvoStriped);
    TTreeListItem* a = add("a");
    TTreeListItem* b = add(a, "b");
    TTreeListItem* c = add(b, "Hello");
    c->SetImageIndex(0);
    // The image index is set but no image list is attached yet, so no room is kept for an image.
    repaint();
    const TRect row(0, rowTop(2), 150, rowTop(2) + kRowHeight);
    // Indent 2 puts the text at 13 + 2 * 15 + 3 = 46, and the buffer must match the reference from
    // x 20 to 148.
    QImage expected = referenceText(view, QStringLiteral("Hello"), TRect(46, row.Top, 150, row.Bottom), kCellFlags, kBack);
    EXPECT_TRUE(sameArea(view->doubleBuffer->Image(), expected, TRect(20, row.Top, 149, row.Bottom)))
        << "Indent 2 without images: the text starts 46 px right of the cell";

    // The image list lives on the stack, so SetImages(nullptr) at the end stops the view from
    // keeping its address once it is destroyed.
    TImageList images(nullptr);
    TBitmap picture;
    picture.SetSize(16, 16);
    picture.Canvas()->Brush()->SetColor(RGB(0, 160, 0));
    picture.Canvas()->FillRect(TRect(0, 0, 16, 16));
    images.Add(&picture, nullptr);
    view->SetImages(&images);
    repaint();
    // The green 16 by 16 picture covers x 46 to 61 from the row's top; x 45 and 62 keep the
    // background.
    EXPECT_EQ(buffer(46, row.Top), RGB(0, 160, 0));
    EXPECT_EQ(buffer(61, row.Top + 15), RGB(0, 160, 0));
    EXPECT_EQ(buffer(45, row.Top), kBack);
    EXPECT_EQ(buffer(62, row.Top), kBack) << "the image sits at 46 px, at the row's top";
    expected = referenceText(view, QStringLiteral("Hello"), TRect(65, row.Top, 150, row.Bottom), kCellFlags, kBack);
    EXPECT_TRUE(sameArea(view->doubleBuffer->Image(), expected, TRect(62, row.Top, 149, row.Bottom)))
        << "the text follows at 46 + 16 + 3";
    view->SetImages(nullptr);
}

TEST_F(PaintTest, TreeLinesAndExpandButtons)
{
    view->SetOptions(view->Options() - tlvoStriped);
    // Root lines are solid in kLine; the level lines lie at x 8 for level 0 and x 23 for level 1,
    // 15 px apart.
    view->SetRootLineMode(lmSolid);
    TTreeListItem* p = add("p");
    add(p, "c1");
    add(p, "c2");
    TTreeListItem* q = add("q");
    add(q, "q1");
    q->Collapse();
    repaint();
    auto line = [&](int32_t x, int32_t y) { return buffer(x, y) == kLine; };
    const int32_t mid1 = rowTop(1) + kRowHeight / 2;
    const int32_t mid2 = rowTop(2) + kRowHeight / 2;
    // c1 has a later sibling: its level line (x 23) runs through the row.
    EXPECT_TRUE(line(23, rowTop(1)));
    EXPECT_TRUE(line(23, rowTop(1) + kRowHeight - 1));
    EXPECT_TRUE(line(8, rowTop(1))) << "p has a later sibling: level 0 continues";
    for (int32_t x = 23; x < 28; ++x)
        EXPECT_TRUE(line(x, mid1)) << x;
    EXPECT_FALSE(line(28, mid1)) << "the connector is 5 px long";
    // c2 is the last child: upper half and connector only.
    EXPECT_TRUE(line(23, rowTop(2)));
    EXPECT_TRUE(line(23, mid2 - 1));
    // The level line stops at the middle of c2's row, and the connector starts one pixel right of
    // it at x 24.
    EXPECT_FALSE(line(23, mid2 + 2));
    EXPECT_TRUE(line(24, mid2));

    // Buttons: p expanded (minus), q collapsed (plus), 5 px from the column.
    const int32_t midP = rowTop(0) + kRowHeight / 2;
    const int32_t midQ = rowTop(3) + kRowHeight / 2;
    // The button frame is black from (5, mid - 5) to (13, mid + 3), so x 4 and x 14 lie outside
    // it; inside, it is filled with kButton.
    EXPECT_EQ(buffer(5, midP - 5), clBlack);
    EXPECT_EQ(buffer(13, midP + 3), clBlack);
    EXPECT_NE(buffer(14, midP), clBlack);
    EXPECT_NE(buffer(4, midP), clBlack);
    EXPECT_EQ(buffer(6, midP - 4), kButton);
    // The minus sign is a bar from x 7 to 11 on the line mid - 1; a plus adds a bar at x 9 from
    // mid - 3 to mid + 1.
    for (int32_t x = 7; x <= 11; ++x)
        EXPECT_EQ(buffer(x, midP - 1), clBlack) << x;
    EXPECT_EQ(buffer(9, midP - 3), kButton) << "no plus bar on an expanded item";
    for (int32_t y = midQ - 3; y <= midQ + 1; ++y)
        EXPECT_EQ(buffer(9, y), clBlack) << y;
    EXPECT_EQ(buffer(9, midQ + 2), kButton);
    // No button for items without sub items.
    EXPECT_NE(buffer(5 + 15, mid1 - 5), clBlack);
}

TEST_F(PaintTest, DottedLinesSetEverySecondPixel)
{
    view->SetOptions(view->Options() - tlvoStriped);
    // Dotted lines set the first pixel and then every second one: on the vertical line at x 150
    // going down, and on the row's last line going right.
    view->SetVerticalLineMode(lmDot);
    view->SetHorizontalLineMode(lmDot);
    add("a");
    repaint();
    const int32_t x = 150; // the right edge of column 0
    EXPECT_EQ(buffer(x, areaTop()), kLine);
    EXPECT_EQ(buffer(x, areaTop() + 1), kBack);
    EXPECT_EQ(buffer(x, areaTop() + 2), kLine);
    EXPECT_EQ(buffer(x - 1, areaTop() + 2), kBack);
    const int32_t y = rowTop(0) + kRowHeight - 1;
    EXPECT_EQ(buffer(0, y), kLine);
    EXPECT_EQ(buffer(1, y), kBack);
    EXPECT_EQ(buffer(100, y), kLine);
    EXPECT_EQ(buffer(101, y), kBack);
}

TEST_F(PaintTest, TooWideTextIsLeftAlignedWithEllipsis)
{
    view->SetOptions(view->Options() - tlvoStriped);
    THeaderSection* right = view->Columns()->Add();
    right->SetWidth(60);
    right->SetAlignment(taRightJustify);
    const QString wide = QStringLiteral("A text far too wide for this column");
    add("a")->SetRecordItemsText(1, wide);
    add("b")->SetRecordItemsText(1, QStringLiteral("7"));
    repaint();
    // Column 1 is 60 px wide and right-justified, from x 150 to 210.
    const TRect row0(150, rowTop(0), 210, rowTop(0) + kRowHeight);
    // The text that does not fit starts 3 px in at x 153, left-aligned and cut with an ellipsis.
    QImage expected = referenceText(view, wide, TRect(153, row0.Top, 210, row0.Bottom), kCellFlags, kBack);
    EXPECT_TRUE(sameArea(view->doubleBuffer->Image(), expected, row0)) << "left-aligned and cut with an ellipsis";
    const TRect row1(150, rowTop(1), 210, rowTop(1) + kRowHeight);
    // "7" fits and stays right-aligned, ending 3 px before the column's edge at 210.
    expected = referenceText(view, QStringLiteral("7"), TRect(150, row1.Top, 207, row1.Bottom), kCellFlags | DT_RIGHT,
                             kBack);
    EXPECT_TRUE(sameArea(view->doubleBuffer->Image(), expected, row1)) << "a fitting text keeps its alignment";
}

TEST_F(PaintTest, SearchMarkPiecesAreUnderlaid)
{
    constexpr TColor kMark = RGB(0, 250, 250);
    constexpr TColor kField = RGB(120, 120, 255);
    view->SetColorSearchMark(kMark);
    view->SetColorSearchMarkField(kField);
    TCanvas* canvas = view->Canvas();
    canvas->Font()->Assign(view->Font());
    auto clear = [&] {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(kBack);
        canvas->FillRect(TRect(0, 0, 200, 200));
    };
    const int32_t wa = canvas->TextWidth(QStringLiteral("a"));
    const int32_t wbc = canvas->TextWidth(QStringLiteral("bc"));
    const int32_t wabc = canvas->TextWidth(QStringLiteral("abc"));
    // The samples are taken on the cell's top line, where no glyph reaches, so only the fill
    // colours under the text show.
    const TRect cell(10, 60, 190, 78);
    const int32_t y = cell.Top; // above the glyphs
    struct Span {
        int32_t from, to;
        TColor color;
    };
    auto expectSpans = [&](std::initializer_list<Span> spans, const char* what) {
        for (const Span& s : spans) {
            EXPECT_EQ(surface(s.from, y), s.color) << what << " at " << s.from;
            EXPECT_EQ(surface(s.to - 1, y), s.color) << what << " at " << s.to - 1;
        }
    };

    // The marked cell: the whole run on the field colour, the first match
    // on the mark colour, cut into "a", "bc", "abc".
    clear();
    // "BC" matches "bc" whatever the case. In this cell the text is drawn as "a", "bc" and "abc",
    // each piece on its own colour; the inset before it and 5 px after it stay kBack.
    view->DrawCellText(QStringLiteral("abcabc"), 0, taLeftJustify, cell, true, QStringLiteral("BC"));
    const int32_t x0 = cell.Left + 3;
    expectSpans({{x0 - 3, x0, kBack},
                 {x0, x0 + wa, kField},
                 {x0 + wa, x0 + wa + wbc, kMark},
                 {x0 + wa + wbc, x0 + wa + wbc + wabc, kField},
                 {x0 + wa + wbc + wabc, x0 + wa + wbc + wabc + 5, kBack}},
                "marked cell");

    // Another cell with every occurrence highlighted: both matches, no field.
    clear();
    const int32_t wx = canvas->TextWidth(QStringLiteral("x"));
    // Without the marked-cell flag only the matches get a fill: both "bc" in "xbcbc", side by side
    // as one 2 * wbc run.
    view->DrawCellText(QStringLiteral("xbcbc"), 0, taLeftJustify, cell, false, QStringLiteral("BC"));
    expectSpans({{x0, x0 + wx, kBack}, {x0 + wx, x0 + wx + 2 * wbc, kMark}, {x0 + wx + 2 * wbc, x0 + wx + 2 * wbc + 5, kBack}},
                "highlight all");

    // Without a find bar nothing is marked, not even the marked cell.
    clear();
    view->F_HighlightAll = true;
    // Here no search text is passed, so with F_HighlightAll set the marked cell still keeps every
    // pixel of its top line on kBack.
    view->DrawCellText(QStringLiteral("abcabc"), 0, taLeftJustify, cell, true);
    for (int32_t x = cell.Left; x < cell.Right; ++x)
        ASSERT_EQ(surface(x, y), kBack) << x;
    view->F_HighlightAll = false;
}

TEST_F(PaintTest, FindBarTextIsMarkedInTheMarkedCell)
{
    constexpr TColor kMark = RGB(0, 250, 250);
    constexpr TColor kField = RGB(120, 120, 255);
    view->SetOptions(view->Options() - tlvoStriped);
    view->SetColorSearchMark(kMark);
    view->SetColorSearchMarkField(kField);
    TTreeListItem* a = add("abcabc");
    view->CreateSearchBar();
    TSearchBar* bar = view->SearchBar();
    ASSERT_NE(bar, nullptr);
    // The bar's edit is found by its class name and given "BC", and the assert checks that the bar
    // reads it back as its search text.
    for (int32_t i = 0; i < bar->ControlCount(); ++i)
        if (bar->Controls(i)->ClassName() == QStringLiteral("TEdit"))
            static_cast<TEdit*>(bar->Controls(i))->SetText(QStringLiteral("BC"));
    ASSERT_EQ(bar->SearchText(), QStringLiteral("BC"));
    // These three fields mark column 0 of item a and show the mark, so painting a's cell underlays
    // it with the bar's text.
    view->f_searchMarkItem = a;
    view->f_searchMarkCol = 0;
    view->f_searchMarkVisible = true;
    repaint();
    TCanvas* canvas = view->doubleBuffer->Canvas();
    canvas->Font()->Assign(view->Font());
    const int32_t x0 = 13 + 3; // TreeColumnIndentation and the inset
    const int32_t wa = canvas->TextWidth(QStringLiteral("a"));
    const int32_t wbc = canvas->TextWidth(QStringLiteral("bc"));
    const int32_t y = rowTop(0);
    EXPECT_EQ(buffer(x0, y), kField);
    EXPECT_EQ(buffer(x0 + wa, y), kMark);
    EXPECT_EQ(buffer(x0 + wa + wbc - 1, y), kMark);
    EXPECT_EQ(buffer(x0 + wa + wbc, y), kField);
    view->f_searchMarkVisible = false;
    repaint();
    // Once the mark is hidden, the first "bc" goes back to the background.
    EXPECT_EQ(buffer(x0 + wa, y), kBack) << "no mark once it is hidden";
}

TEST_F(PaintTest, ViewWithoutColumnsPaintsRowsWithoutCells)
{
    view->SetOptions(view->Options() + tlvoStriped);
    view->SetVerticalLineMode(lmSolid);
    add("a")->SetRecordItemsText(1, QStringLiteral("b"));
    add("c");
    // With every column gone, painting must not throw, the rows still get their stripes, and
    // column 0's old span holds no text and no lines.
    view->Columns()->Clear();
    ASSERT_NO_THROW(repaint());
    EXPECT_EQ(rowColor(0), kEven);
    EXPECT_EQ(rowColor(1), kOdd);
    for (int32_t x = 0; x < 150; ++x)
        ASSERT_EQ(buffer(x, rowTop(0) + kRowHeight / 2), kEven) << "no text, no lines at " << x;
}

TEST_F(PaintTest, FocusedRowGetsAFocusRectangle)
{
    view->SetOptions(view->Options() - tlvoStriped);
    add("a");
    TTreeListItem* b = add("b");
    view->F_Focused = b;
    repaint();
    // Black font on the white background: every second pixel inverted.
    const int32_t y = rowTop(1);
    // Along the focused row's top line, and down its left edge, each pixel differs from the next
    // in whether it is background; row a keeps a plain corner.
    for (int32_t x = 0; x < 6; ++x)
        EXPECT_NE(buffer(x, y) == kBack, buffer(x + 1, y) == kBack) << x;
    EXPECT_NE(buffer(0, y + 1) == kBack, buffer(0, y + 2) == kBack);
    EXPECT_EQ(buffer(0, rowTop(0)), kBack);
}

TEST_F(PaintTest, TheWindowShowsTheItemAreaUpToTheScrollBarAndItsLastLine)
{
    view->SetOptions(view->Options() - tlvoStriped + tlvoMultiSelect);
    TTreeListItem* first = add("a");
    first->SetSelected(true);
    repaint();
    ASSERT_FALSE(view->F_VScroll->Visible());
    // The rows grow past the page: the vertical bar comes in, and the
    // selection moves down to the row on the item area's last line.
    view->BeginUpdate();
    std::vector<TTreeListItem*> rows{first};
    for (int i = 0; i < 30; ++i)
        rows.push_back(add("row"));
    view->EndUpdate();
    ProcessEvents();
    ASSERT_TRUE(view->F_VScroll->Visible());
    const int32_t right = view->F_VScroll->Left() - 1; // the column next to the bar
    const int32_t bottom = view->F_HScroll->Top() - 1; // the item area's last line
    // GetItemAtPos finds the row under the item area's last line, and the selection is moved from
    // the first row to that row.
    TTreeListItem* last = view->GetItemAtPos(bottom);
    ASSERT_NE(last, nullptr);
    first->SetSelected(false);
    last->SetSelected(true);
    view->internPaint(false);
    // internPaint redraws the row that lost the selection and the row that gained it; the copy
    // must reach x right, next to the bar, and the last line.
    EXPECT_EQ(surface(right, rowTop(0) + kRowHeight / 2), kBack) << "no sliver of the old selection";
    EXPECT_EQ(surface(right, bottom), kSelected) << "a redrawn row reaches the bar";
    EXPECT_EQ(surface(100, bottom), kSelected);
    // A full repaint copies the whole area, its last line included.
    constexpr TColor kStale = RGB(1, 2, 3);
    view->Canvas()->Brush()->SetStyle(bsSolid);
    view->Canvas()->Brush()->SetColor(kStale);
    view->Canvas()->FillRect(TRect(0, 0, view->ClientWidth(), view->ClientHeight()));
    view->internRepaint();
    ASSERT_TRUE(view->f_bufferComplete);
    // Each corner of the item area shows the buffer's pixel and none of the stale colour.
    for (const TPoint corner : {TPoint(0, areaTop()), TPoint(right, areaTop()), TPoint(0, bottom), TPoint(right, bottom)}) {
        EXPECT_NE(surface(corner.X, corner.Y), kStale) << corner.X << "," << corner.Y;
        EXPECT_EQ(surface(corner.X, corner.Y), buffer(corner.X, corner.Y)) << corner.X << "," << corner.Y;
    }
}

TEST_F(PaintTest, CustomDrawHandlersTakeOverSteps)
{
    view->SetOptions(view->Options() + tlvoStriped);
    THeaderSections* sections = view->Columns();
    // Three columns of 60 px fill x 0 to 180, so x 190 lies right of every cell.
    sections->Items(0)->SetWidth(60);
    sections->Add()->SetWidth(60);
    sections->Add()->SetWidth(60);
    TTreeListItem* a = add("a");
    a->SetRecordItemsText(1, QStringLiteral("one"));
    a->SetRecordItemsText(2, QStringLiteral("two"));
    TTreeListItem* b = add("b");
    repaint();
    std::vector<QString> log;
    // The background handler cancels the background fill, the item handler cancels b's default
    // drawing, and the cell handler cancels the default after column 1's post-paint.
    view->OnCustomBgDraw = [&](TObject* sender, TCustomDrawEventTyp typ, bool& defaultDraw) {
        EXPECT_EQ(sender, view);
        log.push_back(typ == cdetPrePaint ? "bg pre" : "bg post");
        defaultDraw = false;
    };
    view->OnCustomItemDraw = [&](TObject*, TCustomDrawEventTyp typ, TTreeListItem* item, bool& defaultDraw) {
        log.push_back((typ == cdetPrePaint ? "item pre " : "item post ") + item->Text());
        if (item == b)
            defaultDraw = false;
    };
    view->OnCustomRecordItemDraw = [&](TObject*, TCustomDrawEventTyp typ, TTreeListRecordItem* cell, bool& defaultDraw) {
        log.push_back((typ == cdetPrePaint ? "cell pre " : "cell post ") + cell->Text());
        if (typ == cdetPostPaint && cell->Index() == 1)
            defaultDraw = false;
    };
    TRect moved;
    // Column 0's rectangle is moved 7 px right, and the moved rectangle is kept to compare with
    // what the draw events see.
    view->OnCustomRecordItemPositioning = [&](TObject*, int32_t column, TTreeListRecordItem*, TRect& rect) {
        if (column == 0) {
            rect.Left += 7;
            moved = rect;
        }
    };
    std::vector<TRect> drawingRects;
    // The cell handler is copied and wrapped, so each cell event first records
    // DrawingRecordItemRect and then runs the earlier logging.
    auto recordDraw = view->OnCustomRecordItemDraw;
    view->OnCustomRecordItemDraw = [&](TObject* s, TCustomDrawEventTyp typ, TTreeListRecordItem* cell, bool& d) {
        drawingRects.push_back(view->DrawingRecordItemRect());
        recordDraw(s, typ, cell, d);
    };
    // Something to overdraw: the buffer's previous picture stays where
    // the background is not filled.
    view->doubleBuffer->SetSize(256, 256);
    view->doubleBuffer->Canvas()->Brush()->SetColor(RGB(1, 2, 3));
    view->doubleBuffer->Canvas()->FillRect(TRect(0, 0, 256, 256));
    view->internRepaint();
    // b gets no cell events since its item default was cancelled, and a shows no events for "two"
    // once column 1's post-paint cancelled the default.
    const std::vector<QString> expected = {"bg pre",    "item pre a", "cell pre a", "cell post a", "cell pre one",
                                           "cell post one", "item post a", "item pre b", "item post b", "bg post"};
    EXPECT_EQ(log, expected);
    // Above the rows the prefill stays; row a got its even stripe, but row b, whose default was
    // cancelled, did not.
    EXPECT_EQ(buffer(190, areaTop() + 1), RGB(1, 2, 3)) << "no background fill";
    EXPECT_EQ(buffer(190, rowTop(0) + 3), kEven) << "row a was filled";
    EXPECT_EQ(buffer(190, rowTop(1) + 3), RGB(1, 2, 3)) << "row b was not";
    ASSERT_FALSE(drawingRects.empty());
    // The first cell event sees the moved rectangle: the column 0 cell of row a, 7 px in.
    EXPECT_EQ(drawingRects.front(), moved);
    EXPECT_EQ(moved, TRect(7, rowTop(0), 60, rowTop(0) + kRowHeight));
}

TEST_F(PaintTest, RaisingHandlerLeavesTheViewAbleToPaint)
{
    add("a");
    TTreeListItem* b = add("b");
    repaint();
    QImage* windowSurface = view->Canvas()->Target();
    bool raise = true;
    // While raise is set, every item event throws; afterwards the post-paint paints a 10 by 4
    // block at x 100 on the row being drawn.
    view->OnCustomItemDraw = [&](TObject*, TCustomDrawEventTyp typ, TTreeListItem*, bool&) {
        if (raise)
            throw EInvalidOperation(QStringLiteral("handler failed"));
        if (typ == cdetPostPaint) {
            view->Canvas()->Brush()->SetStyle(bsSolid);
            view->Canvas()->Brush()->SetColor(RGB(9, 9, 9));
            view->Canvas()->FillRect(TRect(100, view->DrawingYPos(), 110, view->DrawingYPos() + 4));
        }
    };
    view->invalidateItem(b);
    // The exception leaves internPaint, yet the redraw block is back to 0, the canvas draws on the
    // window again, and the invalidation state is cleared; the buffer does not count as complete.
    EXPECT_THROW(view->internPaint(false), EInvalidOperation);
    EXPECT_EQ(view->f_RedrawBlock, 0);
    EXPECT_EQ(view->Canvas()->Target(), windowSurface) << "the canvas draws on the window again";
    EXPECT_EQ(view->f_invalidatedItems->Count(), 0);
    EXPECT_FALSE(view->f_invalidateAll);
    EXPECT_FALSE(view->f_bufferComplete);
    raise = false;
    view->invalidateItem(b);
    view->internPaint(false);
    // The next paint redraws and shows only b, the invalidated row, and a stays without the block.
    EXPECT_EQ(surface(105, rowTop(1) + 1), RGB(9, 9, 9)) << "the next paint draws and shows the row";
    EXPECT_NE(surface(105, rowTop(0) + 1), RGB(9, 9, 9)) << "only the invalidated row";
}

TEST_F(PaintTest, RubberBandIsDrawnAndRemoved)
{
    view->SetOptions(view->Options() - tlvoStriped);
    add("a");
    repaint();
    // A left-button drag from (100, 30) to (20, 90) gives the normalised band (20, 30, 100, 90).
    view->F_MouseSelecting = msLeft;
    view->F_RealClickPos = TPoint(100, 30);
    view->F_RealMousePos = TPoint(20, 90);
    view->internPaint(false);
    EXPECT_TRUE(view->F_MouseSelectingFocusRectDraw);
    EXPECT_EQ(view->F_MouseSelectingFocusRect, TRect(20, 30, 100, 90));
    // The band is inverted on the window only: the corner pixel differs from the buffer and its
    // right neighbour does not.
    EXPECT_NE(surface(20, 30), buffer(20, 30)) << "the band's corner is inverted on the window";
    EXPECT_EQ(surface(21, 30), buffer(21, 30));
    view->F_MouseSelecting = msNone;
    // With msNone, the next paint leaves the window equal to the buffer again.
    view->internPaint(false);
    EXPECT_FALSE(view->F_MouseSelectingFocusRectDraw);
    EXPECT_EQ(surface(20, 30), buffer(20, 30)) << "the next paint removes it";
}

TEST_F(PaintTest, InvalidationListIsBoundedByTheRowsThatFit)
{
    // At this height the invalidation list holds 10 entries: 10 distinct items fill it, and
    // invalidating item 0 again adds nothing.
    view->SetHeight(180);
    std::vector<TTreeListItem*> items;
    for (int i = 0; i < 12; ++i)
        items.push_back(add("x"));
    repaint();
    for (int i = 0; i < 10; ++i)
        view->invalidateItem(items[size_t(i)]);
    view->invalidateItem(items[0]);
    EXPECT_EQ(view->f_invalidatedItems->Count(), 10) << "no item twice";
    EXPECT_FALSE(view->f_invalidateAll);
    // An eleventh item turns on the whole-view flag and empties the list.
    view->invalidateItem(items[10]);
    EXPECT_TRUE(view->f_invalidateAll);
    EXPECT_EQ(view->f_invalidatedItems->Count(), 0);

    view->internPaint(false);
    // With tlvoAlwaysFullRepaint set, one invalidated item already sets the whole-view flag.
    view->SetOptions(view->Options() + tlvoAlwaysFullRepaint);
    view->invalidateItem(items[0]);
    EXPECT_TRUE(view->f_invalidateAll);
    EXPECT_EQ(view->f_invalidatedItems->Count(), 0);
}

// Twenty rows, painted once; the background handler records whether each later paint was a full
// one, and the message count starts at 0.
class ScheduleTest : public PaintTest {
protected:
    void SetUp() override
    {
        PaintTest::SetUp();
        for (int i = 0; i < 20; ++i)
            rows.push_back(add("row"));
        repaint();
        view->OnCustomBgDraw = [this](TObject*, TCustomDrawEventTyp typ, bool&) {
            if (typ == cdetPrePaint)
                draws.push_back(view->f_invalidateAll);
        };
        view->repaintMessages = 0;
    }

    // The tick count starts at 5000 and moves only when the test changes it.
    TTestClock clock{5000};
    std::vector<TTreeListItem*> rows;
    std::vector<bool> draws; // one entry per draw: whether it was a full one
};

TEST_F(ScheduleTest, TwentyChangesWithin20msCostOneMessageAndOneFullRepaint)
{
    // Ten advances of 2 ms spread the 20 changes over 20 ms, which is not more than the limit, so
    // they share one scheduled repaint.
    for (int i = 0; i < 20; ++i) {
        rows[size_t(i)]->SetRecordItemsText(0, QStringLiteral("changed"));
        if (i % 2)
            clock.Advance(2);
    }
    EXPECT_TRUE(draws.empty()) << "nothing is painted while the repaint is pending";
    view->Paint();
    EXPECT_TRUE(draws.empty()) << "not even for a platform paint request";
    ProcessEvents();
    // Processing events delivers the single message, which draws once, in full, and clears the
    // scheduled tick.
    EXPECT_EQ(view->repaintMessages, 1);
    EXPECT_EQ(draws, std::vector<bool>({true}));
    EXPECT_EQ(view->F_SheduledRepaint, 0u);
}

TEST_F(ScheduleTest, LateRequestRepaintsAtOnceAndTheMessageFindsNothing)
{
    rows[0]->SetRecordItemsText(0, QStringLiteral("first"));
    // The scheduled tick is the tick of the first change, 5000.
    EXPECT_EQ(view->F_SheduledRepaint, 5000u);
    clock.Advance(20);
    rows[1]->SetRecordItemsText(0, QStringLiteral("at 20 ms"));
    EXPECT_TRUE(draws.empty()) << "20 ms is not more than 20 ms";
    clock.Advance(5);
    rows[2]->SetRecordItemsText(0, QStringLiteral("at 25 ms"));
    // At 25 ms the time since the first change exceeds 20 ms, so the change repaints at once and
    // clears the schedule.
    EXPECT_EQ(draws, std::vector<bool>({true})) << "more than 20 ms: repainted at once";
    EXPECT_EQ(view->F_SheduledRepaint, 0u);
    ProcessEvents();
    EXPECT_EQ(view->repaintMessages, 1);
    EXPECT_EQ(draws.size(), 1u) << "the late message does nothing";
}

TEST_F(ScheduleTest, AHiddenViewChangedWithMessagesBetweenPostsNoneAndIsPaintedWholeOnceShown)
{
    view->SetVisible(false);
    // Changes and additions made while the view is hidden post no message and draw nothing, even
    // with events processed between them.
    for (int i = 0; i < 20; ++i) {
        rows[size_t(i)]->SetRecordItemsText(0, QStringLiteral("hidden %1").arg(i));
        view->Items()->Add(QStringLiteral("added %1").arg(i));
        ProcessEvents();
    }
    EXPECT_EQ(view->repaintMessages, 0);
    EXPECT_TRUE(draws.empty());
    view->SetVisible(true);
    // The platform's request to paint what it shows.
    view->Paint();
    EXPECT_EQ(draws, std::vector<bool>({true})) << "once shown, painted whole";
    EXPECT_EQ(view->F_SheduledRepaint, 0u);
}

TEST_F(ScheduleTest, TickCountWrapsAsUnsigned)
{
    // Unsigned subtraction from 0xFFFFFFF0 gives 18 at 0x02 and 21 at 0x05, so only the third
    // change passes the 20 ms limit and repaints.
    clock.Set(0xFFFFFFF0u);
    rows[0]->SetRecordItemsText(0, QStringLiteral("a"));
    clock.Set(0x02); // 18 ms later, past the wrap
    rows[1]->SetRecordItemsText(0, QStringLiteral("b"));
    EXPECT_TRUE(draws.empty());
    clock.Set(0x05); // 21 ms later
    rows[2]->SetRecordItemsText(0, QStringLiteral("c"));
    EXPECT_EQ(draws, std::vector<bool>({true}));
    ProcessEvents();
    EXPECT_EQ(draws.size(), 1u);
}

// The view is deleted while a repaint message is still pending and it holds a selection, a focused
// item and a three-level chain; processing events afterwards must not fail.
TEST(PaintTeardownTest, DestroyingAFilledViewWithPendingWorkIsClean)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 300);
    form.Show();
    auto* view = new PaintView(&form);
    view->SetParent(&form);
    view->SetBounds(0, 0, 250, 250);
    view->SetOptions(view->Options() + tlvoMultiSelect);
    TTreeListItem* a = view->Items()->Add(QStringLiteral("a"));
    TTreeListItem* b = view->Items()->Add(a, QStringLiteral("b"));
    view->Items()->Add(b, QStringLiteral("c"));
    b->SetSelected(true);
    view->Setfocused(b);
    a->SetRecordItemsText(3, QStringLiteral("pending")); // posts message 2149
    delete view;
    ProcessEvents(); // the message to the freed view is dropped
    SUCCEED();
}

TEST_F(PaintTest, AViewInAHiddenWindowDrawsNothingUntilTheWindowIsShown)
{
    view->SetOptions(view->Options() + tlvoStriped);
    repaint();
    // With the form hidden, internRepaint draws no rows into the buffer and does not mark it
    // complete.
    Form->Hide();
    ProcessEvents();
    view->BeginUpdate();
    for (const char* s : {"a", "b", "c"})
        add(s);
    view->EndUpdate();
    view->internRepaint();
    EXPECT_FALSE(view->f_bufferComplete);
    EXPECT_EQ(buffer(140, rowTop(1) + kRowHeight / 2), kBack) << "the rows were not drawn while hidden";

    // Showing the form makes the processed events paint each row; row 3, which has no item, stays
    // on the background.
    ShowAndActivate(Form);
    ProcessEvents();
    EXPECT_EQ(rowColor(0), kEven) << "shown, every row is drawn";
    EXPECT_EQ(rowColor(1), kOdd);
    EXPECT_EQ(rowColor(2), kEven);
    EXPECT_EQ(surface(140, rowTop(3) + kRowHeight / 2), kBack);
}
