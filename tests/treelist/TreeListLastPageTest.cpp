// The first shown row goes no further down than where the vertical bar's
// thumb stops (Max - PageSize + 1), whichever way the rows, the page or the
// position change; checked on the pixels the window shows.

#include "TreeListInputTest.h"

#include <QScrollBar>

#include <functional>
#include <string>

namespace {

constexpr TColor kEven = RGB(255, 255, 190);
constexpr TColor kOdd = RGB(190, 255, 255);
constexpr TColor kBack = RGB(255, 255, 255);
constexpr int32_t kPage = 20;

class LastPage : public ViewOnForm {
protected:
    void SetUp() override
    {
        ViewOnForm::SetUp();
        view->SetOptions(view->Options() + tlvoStriped + tlvoMultiSelect);
        view->SetStripedEvenColor(kEven);
        view->SetStripedOddColor(kOdd);
        view->SetBackGroundColor(kBack);
        setPage(kPage);
        view->SetFocus();
        settle();
    }

    // A client height that holds rows whole rows and a part of one more.
    void setPage(int32_t rows)
    {
        view->SetClientHeight(view->F_Header->Height() + 2 + rows * rowHeight + rowHeight / 2);
        settle();
        ASSERT_EQ(view->VisibleRowCount(), rows);
    }

    // n rows in place of the present ones, in one update bracket, the last
    // one selected.
    void fill(int n)
    {
        view->BeginUpdate();
        view->Items()->Clear();
        for (int i = 0; i < n; ++i)
            view->Items()->Add(QStringLiteral("r%1").arg(i));
        view->Items()->Get(n - 1)->SetSelected(true);
        view->EndUpdate();
        settle();
    }

    // What each whole row place of the window shows, top down: "E" and "O"
    // a striped row, "S" the selected row, "." no row.
    std::string shown() const
    {
        settle();
        std::string out;
        const int32_t top = view->F_VScroll->Top() + 2;
        for (int32_t slot = 0; slot < view->VisibleRowCount(); ++slot) {
            const TColor c = view->Canvas()->Pixels(250, top + slot * rowHeight + rowHeight / 2);
            out += c == kEven ? 'E' : c == kOdd ? 'O' : c == selectedColour ? 'S' : c == kBack ? '.' : '?';
        }
        return out;
    }

    // What the window must show with the first shown row at first, n rows
    // and row selected (the last one unless said).
    static std::string expected(int32_t first, int32_t n, int32_t page, int32_t selected = -1)
    {
        if (selected < 0)
            selected = n - 1;
        std::string out;
        for (int32_t row = first; row < first + page; ++row)
            out += row >= n ? '.' : row == selected ? 'S' : row % 2 == 0 ? 'E' : 'O';
        return out;
    }

    // The first row of the last page that the thumb reaches.
    static int32_t lastTop(int32_t n, int32_t page) { return n - page + 1; }

    QScrollBar* bar() const { return static_cast<QScrollBar*>(view->F_VScroll->Widget()); }
};

TEST_F(LastPage, ShrinkingRowsKeepTheLastPageFull)
{
    fill(100);
    KeyClick(view, Qt::Key_End);
    settle();
    ASSERT_EQ(position(), 100 - kPage);
    // A smaller list in place of the big one, as opening another folder does.
    fill(30);
    EXPECT_EQ(view->F_VScroll->Max(), 30);
    EXPECT_EQ(position(), lastTop(30, kPage));
    EXPECT_EQ(shown(), expected(lastTop(30, kPage), 30, kPage));
    // The keys then move within the full page.
    KeyClick(view, Qt::Key_End);
    EXPECT_EQ(position(), lastTop(30, kPage));
    EXPECT_EQ(shown(), expected(lastTop(30, kPage), 30, kPage));
    KeyClick(view, Qt::Key_Up);
    EXPECT_EQ(position(), lastTop(30, kPage));
    EXPECT_EQ(shown(), expected(lastTop(30, kPage), 30, kPage, 28));
    KeyClick(view, Qt::Key_Home);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(shown().substr(0, 2), "SO") << "the first row, now selected, at the top";
}

TEST_F(LastPage, EveryWayOfScrollingStopsAtTheLastPage)
{
    struct Case {
        const char* what;
        std::function<void()> scroll;
    };
    const Case cases[] = {
        {"the wheel", [&] { MouseWheel(view, TPoint(100, 100), -120 * 50); }},
        {"notch by notch", [&] { for (int i = 0; i < 15; ++i) MouseWheel(view, TPoint(100, 100), -120); }},
        {"code", [&] { view->F_VScroll->SetPosition(view->F_VScroll->Max()); }},
        {"the bar's end", [&] { bar()->triggerAction(QAbstractSlider::SliderToMaximum); }},
        {"the bar's page step", [&] { for (int i = 0; i < 3; ++i) bar()->triggerAction(QAbstractSlider::SliderPageStepAdd); }},
        {"the bar's arrow", [&] { for (int i = 0; i < 15; ++i) bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
        {"drag scrolling", [&] {
             // Without multiple selection: the drag would pull a rubber band.
             view->SetOptions(view->Options() - tlvoMultiSelect + tlvoDragScrolling);
             // From row place 13 (inside the form) up to the first: 13 rows on.
             const TPoint press(100, view->F_VScroll->Top() + 2 + 13 * rowHeight + rowHeight / 2);
             const TPoint release(100, view->F_VScroll->Top() + 4);
             MousePress(view, press);
             MouseMove(view, release, Qt::LeftButton);
             MouseRelease(view, release);
             view->SetOptions(view->Options() + tlvoMultiSelect - tlvoDragScrolling);
             view->Items()->Get(29)->SetSelected(true); // taking the option away deselected it
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill(30);
        view->F_VScroll->SetPosition(0);
        settle();
        c.scroll();
        settle();
        EXPECT_EQ(position(), lastTop(30, kPage));
        EXPECT_EQ(shown(), expected(lastTop(30, kPage), 30, kPage));
        EXPECT_EQ(bar()->value(), position()) << "the thumb where the rows are";
    }
}

TEST_F(LastPage, AGrowingPageMovesTheLastPageUp)
{
    fill(100);
    view->F_VScroll->SetPosition(view->F_VScroll->Max());
    settle();
    ASSERT_EQ(position(), lastTop(100, kPage));
    setPage(25);
    EXPECT_EQ(view->F_VScroll->PageSize(), 25);
    EXPECT_EQ(position(), lastTop(100, 25));
    EXPECT_EQ(shown(), expected(lastTop(100, 25), 100, 25));
    setPage(10);
    EXPECT_EQ(position(), lastTop(100, 25)) << "a smaller page leaves the rows where they are";
    EXPECT_EQ(shown(), expected(lastTop(100, 25), 100, 10));
}

} // namespace
