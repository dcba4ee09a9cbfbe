/*
 * Tests a scroll bar wrapper through its properties and through real mouse, key and wheel input.
 * The fixture is a vertical bar with Max 100 and a page and large change of 20, whose OnChange
 * records each new Position. Position may run to Max, but the Qt bar's range stops a page short of
 * it. Out-of-range settings raise EInvalidOperation and leave the bar unchanged. centreOf asks the
 * bar's own style where a part lies, so clicks land on the arrows, thumb or page areas whatever
 * style is in use.
 */
#include "support/WclTest.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TScrollBar.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <vector>

namespace {

// A vertical bar 17 x 200 on the form: Max 100, a page of 20 rows.
class ScrollBar : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Bar = new TScrollBar(Form);
        Bar->SetKind(sbVertical);
        Bar->SetBounds(10, 10, 17, 200);
        Bar->SetParent(Form);
        Bar->SetPageSize(20);
        Bar->SetLargeChange(20);
        Bar->OnChange = [this](TObject* Sender) {
            EXPECT_EQ(Sender, Bar);
            Changes.push_back(Bar->Position());
        };
    }

    // The centre of a part of the bar, in the bar's client coordinates.
    TPoint centreOf(QStyle::SubControl part)
    {
        // Widget() returns the wrapped QScrollBar, which the cast relies on.
        auto* bar = static_cast<QScrollBar*>(Bar->Widget());
        // The option is filled from the bar's current state. Stale values would give the rectangle
        // of a thumb at some other position.
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.subControls = QStyle::SC_All;
        opt.orientation = bar->orientation();
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = bar->sliderPosition();
        opt.sliderValue = bar->value();
        opt.singleStep = bar->singleStep();
        opt.pageStep = bar->pageStep();
        QRect r = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
        // An empty rectangle means the style does not draw that part, and a click at its centre
        // would miss.
        EXPECT_FALSE(r.isEmpty());
        return TPoint(r.center().x(), r.center().y());
    }

    TScrollBar* Bar = nullptr;
    std::vector<int32_t> Changes;
};

// Fails the test if f returns normally. Only EInvalidOperation is caught, so any other exception
// escapes to the test.
void expectRangeError(const std::function<void()>& f)
{
    try {
        f();
        ADD_FAILURE() << "no EInvalidOperation";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Scrollbar property out of range"));
    }
}

} // namespace

TEST_F(ScrollBar, StartsAsAHorizontalBarOverAHundredUnits)
{
    // A parentless bar on the stack, used to check the defaults.
    TScrollBar bar(nullptr);
    EXPECT_EQ(bar.Kind(), sbHorizontal);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.PageSize(), 0);
    EXPECT_EQ(bar.SmallChange(), 1);
    EXPECT_EQ(bar.LargeChange(), 1);
    EXPECT_TRUE(bar.TabStop());
    // The default size is 121 x 17; changing the kind swaps the width and height.
    EXPECT_EQ(bar.Width(), 121);
    EXPECT_EQ(bar.Height(), 17);
    // A new kind turns the bar.
    bar.SetKind(sbVertical);
    EXPECT_EQ(bar.Width(), 17);
    EXPECT_EQ(bar.Height(), 121);
    EXPECT_EQ(static_cast<QScrollBar*>(bar.Widget())->orientation(), Qt::Vertical);
}

TEST_F(ScrollBar, CodeKeepsPositionInsideMinToMaxAndReportsEachChange)
{
    struct Step {
        int32_t Set;
        int32_t Expected;
    };
    // The page does not limit what code sets: Position may reach Max.
    const Step steps[] = {{30, 30}, {30, 30}, {-5, 0}, {95, 95}, {150, 100}, {100, 100}, {0, 0}};
    std::vector<int32_t> expectedChanges;
    int32_t last = 0;
    for (const Step& s : steps) {
        Bar->SetPosition(s.Set);
        EXPECT_EQ(Bar->Position(), s.Expected) << "after setting " << s.Set;
        // A change is expected only when the clamped Position differs from the one before.
        if (s.Expected != last)
            expectedChanges.push_back(s.Expected);
        last = s.Expected;
    }
    EXPECT_EQ(Changes, expectedChanges);

    // A range that no longer holds the position moves it, and reports it.
    Bar->SetPosition(90);
    Changes.clear();
    // Max 50 pulls Position from 90 to 50 and reports it. SetMin(50) then leaves Position at 50
    // and reports nothing.
    Bar->SetMax(50);
    EXPECT_EQ(Bar->Position(), 50);
    Bar->SetMin(50);
    // The arguments are Position, Min, Max: Position 10 lies below Min 20, so it is clamped up to
    // 20.
    Bar->SetParams(10, 20, 40);
    EXPECT_EQ(Bar->Position(), 20);
    EXPECT_EQ(Changes, (std::vector<int32_t>{50, 20}));
    // The thumb shows the position as far as the page lets it go.
    auto* bar = static_cast<QScrollBar*>(Bar->Widget());
    // The Qt range is Min to Max minus the page plus one: 40 - 20 + 1 = 21.
    EXPECT_EQ(bar->minimum(), 20);
    EXPECT_EQ(bar->maximum(), 21);
    EXPECT_EQ(bar->value(), 20);
}

TEST_F(ScrollBar, RangeErrorsLeaveTheBarAsItWas)
{
    Bar->SetParams(40, 0, 100);
    Changes.clear();
    // Min 50 above Max 40 is rejected.
    expectRangeError([&] { Bar->SetParams(10, 50, 40); });
    // Max may not fall below the page.
    expectRangeError([&] { Bar->SetMax(19); });
    // Min 101 above Max 100 is rejected.
    expectRangeError([&] { Bar->SetMin(101); });
    EXPECT_EQ(Bar->Min(), 0);
    EXPECT_EQ(Bar->Max(), 100);
    EXPECT_EQ(Bar->Position(), 40);
    EXPECT_TRUE(Changes.empty());
    // Setting Max to 20 also pulls Position from 40 down to 20.
    Bar->SetMax(20); // the page itself is fine
    EXPECT_EQ(Bar->Max(), 20);
    EXPECT_EQ(Bar->Position(), 20);
}

TEST_F(ScrollBar, APageLargerThanMaxFreezesThePageUntilMaxGrows)
{
    // A page of 200 over Max 100 is accepted, but later pages are ignored while the page still
    // exceeds Max, and a Max of 150 below it raises.
    Bar->SetPageSize(200);
    EXPECT_EQ(Bar->PageSize(), 200);
    Bar->SetPageSize(10);
    EXPECT_EQ(Bar->PageSize(), 200);
    expectRangeError([&] { Bar->SetMax(150); });
    // Once Max reaches the page, the page can change again.
    Bar->SetMax(300);
    Bar->SetPageSize(10);
    EXPECT_EQ(Bar->PageSize(), 10);
    // A page of no rows or fewer leaves the thumb the whole range.
    Bar->SetPageSize(-3);
    // With no page subtracted, the Qt maximum equals Max.
    EXPECT_EQ(static_cast<QScrollBar*>(Bar->Widget())->maximum(), 300);
}

TEST_F(ScrollBar, ArrowsAndPageClicksMoveBySmallAndLargeChange)
{
    // SmallChange starts at 1.
    MouseClick(Bar, centreOf(QStyle::SC_ScrollBarAddLine));
    EXPECT_EQ(Bar->Position(), 1);
    Bar->SetSmallChange(5);
    MouseClick(Bar, centreOf(QStyle::SC_ScrollBarAddLine));
    EXPECT_EQ(Bar->Position(), 6);
    MouseClick(Bar, centreOf(QStyle::SC_ScrollBarSubLine));
    EXPECT_EQ(Bar->Position(), 1);
    MouseClick(Bar, centreOf(QStyle::SC_ScrollBarSubLine));
    EXPECT_EQ(Bar->Position(), 0);
    // A click in the page area moves by LargeChange, 20.
    MouseClick(Bar, centreOf(QStyle::SC_ScrollBarAddPage));
    EXPECT_EQ(Bar->Position(), 20);
    MouseClick(Bar, centreOf(QStyle::SC_ScrollBarSubPage));
    EXPECT_EQ(Bar->Position(), 0);
    EXPECT_EQ(Changes, (std::vector<int32_t>{1, 6, 1, 0, 20, 0}));
}

TEST_F(ScrollBar, DraggingTheThumbStopsWhereThePageReachesMaxAndTheArrowGoesOn)
{
    TPoint thumb = centreOf(QStyle::SC_ScrollBarSlider);
    MousePress(Bar, thumb);
    MouseMove(Bar, TPoint(thumb.X, thumb.Y + 30), Qt::LeftButton);
    int32_t midway = Bar->Position();
    EXPECT_GT(midway, 0);
    MouseMove(Bar, TPoint(thumb.X, 400), Qt::LeftButton);
    MouseRelease(Bar, TPoint(thumb.X, 400));
    // 81 is the top of the Qt range, 100 - 20 + 1, so dragging cannot bring Position to 100.
    EXPECT_EQ(Bar->Position(), 81);
    ASSERT_GE(Changes.size(), 2u);
    EXPECT_EQ(Changes.front(), midway);
    EXPECT_EQ(Changes.back(), 81);

    // The arrow moves Position on to Max; the thumb stays at its end.
    Bar->SetSmallChange(10);
    // From 81 in steps of 10: 91, then 100 (clamped), then 100 again.
    for (int i = 0; i < 3; ++i)
        MouseClick(Bar, centreOf(QStyle::SC_ScrollBarAddLine));
    EXPECT_EQ(Bar->Position(), 100);
    // The Qt value stays at the end of its range while Position goes on to Max.
    EXPECT_EQ(static_cast<QScrollBar*>(Bar->Widget())->value(), 81);
    MouseClick(Bar, centreOf(QStyle::SC_ScrollBarSubLine));
    // The step back goes from Position 100, not from the thumb's 81.
    EXPECT_EQ(Bar->Position(), 90);
}

TEST_F(ScrollBar, KeysOfAFocusedBarScroll)
{
    Bar->SetFocus();
    // Down moves by SmallChange 1, PageDown by LargeChange 20 to 21, and End goes to Max 100
    // rather than the thumb's 81.
    KeyClick(Bar, Qt::Key_Down);
    EXPECT_EQ(Bar->Position(), 1);
    KeyClick(Bar, Qt::Key_PageDown);
    EXPECT_EQ(Bar->Position(), 21);
    KeyClick(Bar, Qt::Key_End);
    EXPECT_EQ(Bar->Position(), 100);
    KeyClick(Bar, Qt::Key_Home);
    EXPECT_EQ(Bar->Position(), 0);
    EXPECT_EQ(Changes, (std::vector<int32_t>{1, 21, 100, 0}));
}

TEST_F(ScrollBar, ADisabledBarIgnoresTheMouse)
{
    Bar->SetEnabled(false);
    MouseClick(Bar, centreOf(QStyle::SC_ScrollBarAddLine));
    MouseClick(Bar, centreOf(QStyle::SC_ScrollBarAddPage));
    EXPECT_EQ(Bar->Position(), 0);
    EXPECT_TRUE(Changes.empty());
}

TEST_F(ScrollBar, TheWheelGoesToTheControlBehindTheBar)
{
    int wheels = 0;
    Form->OnMouseWheel = [&](TObject*, TShiftState, int32_t Delta, TPoint, bool& Handled) {
        EXPECT_EQ(Delta, -120);
        ++wheels;
        // Marking the wheel handled is what the test relies on to keep the bar from scrolling
        // itself.
        Handled = true;
    };
    // The wheel over the bar reaches the form's handler, and Position stays 0.
    MouseWheel(Bar, TPoint(8, 100), -120);
    EXPECT_EQ(wheels, 1);
    EXPECT_EQ(Bar->Position(), 0);
}

TEST_F(ScrollBar, AnErrorInOnChangeGoesToTheApplication)
{
    std::vector<QString> reported;
    Application->OnException = [&](TObject*, const std::exception& E) { reported.push_back(QString::fromUtf8(E.what())); };
    Bar->OnChange = [](TObject*) { throw EInvalidOperation(QStringLiteral("from the handler")); };
    MouseClick(Bar, centreOf(QStyle::SC_ScrollBarAddLine));
    Application->OnException = nullptr;
    EXPECT_EQ(reported, (std::vector<QString>{QStringLiteral("from the handler")}));
    // The change still took effect even though its handler threw.
    EXPECT_EQ(Bar->Position(), 1);
    // Code that sets Position gets the error itself.
    EXPECT_THROW(Bar->SetPosition(5), EInvalidOperation);
}
