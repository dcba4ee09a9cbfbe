// A view placed on a form: the header and the two scroll bars on real
// widgets under the offscreen platform.

#include "TestView.h"

#include "platform/wcl/TForm.h"
#include "support/WclTest.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>

namespace {

// Fixture: a 400 by 300 form holding a TestView at (10, 10) sized 320 by 240, with one column
// "Name" 150 px wide, Loaded already called and the form shown, so each test starts from widgets
// that Qt has laid out.
class LayoutTest : public ::testing::Test {
protected:
    LayoutTest()
    {
        form = std::make_unique<TForm>(nullptr);
        form->SetClientWidth(400);
        form->SetClientHeight(300);
        // The fixture keeps only a raw pointer to the view and never deletes it; the form is the
        // one object held by the unique_ptr.
        view = new TestView(form.get());
        view->SetParent(form.get());
        view->Columns()->Items(0)->SetText(QStringLiteral("Name"));
        view->Columns()->Items(0)->SetWidth(150);
        view->SetBounds(10, 10, 320, 240);
        view->Loaded();
        form->Show();
        // Events are processed once so that the show and the first layout reach the Qt widgets
        // before any test reads their geometry or visibility.
        QApplication::processEvents();
    }

    // The widget's place in the view's client area, as Qt has it: the
    // view's widget includes its border.
    TRect placeOf(TControl* control) const
    {
        // Qt's geometry counts from the view widget's outer edge, border included, so the
        // non-client insets are subtracted; with a 2 px left inset, a Qt x of 302 becomes client x
        // 300.
        QRect g = control->Widget()->geometry();
        TRect insets = view->NonClientInsets();
        return TRect(g.x() - insets.Left, g.y() - insets.Top, g.x() - insets.Left + g.width(),
                     g.y() - insets.Top + g.height());
    }

    void relayout()
    {
        // UpdateControlPositions sets the controls' bounds and processEvents lets Qt apply them,
        // so checks on either side agree afterwards.
        view->UpdateControlPositions();
        QApplication::processEvents();
    }

    std::unique_ptr<TForm> form;
    TestView* view = nullptr;
};

TEST_F(LayoutTest, TheHeaderShowsAcrossTheTop)
{
    THeaderControl* header = view->F_Header;
    EXPECT_TRUE(header->Showing());
    EXPECT_TRUE(header->Widget()->isVisible());
    // The header is 17 px tall and 9999 px wide, far wider than this 320 px view.
    EXPECT_EQ(header->BoundsRect(), TRect(0, 0, 9999, 17));

    // Grabs the 150 px of the Name section and counts pixels whose grey value is below 100; more
    // than 10 of them means the caption's glyphs were drawn, not only a flat fill.
    QImage shot = header->Widget()->grab(QRect(0, 0, 150, 17)).toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10) << "the section's caption is drawn";
}

TEST_F(LayoutTest, DisabledBarsAreHiddenOutsideTheItemArea)
{
    const int32_t w = view->ClientWidth(), h = view->ClientHeight();
    TScrollBar* v = view->F_VScroll;
    TScrollBar* hs = view->F_HScroll;
    EXPECT_FALSE(v->Visible());
    EXPECT_FALSE(hs->Visible());
    EXPECT_FALSE(v->Widget()->isVisible());
    EXPECT_FALSE(hs->Widget()->isVisible());
    // The hidden vertical bar starts at x == client width and the hidden horizontal bar at y ==
    // client height, so the item area runs to both edges below the 17 px header.
    EXPECT_EQ(v->Left(), w) << "the item area reaches the right edge";
    EXPECT_EQ(v->Top(), 17);
    EXPECT_EQ(v->Height(), h - 17);
    EXPECT_EQ(hs->Top(), h);
    EXPECT_EQ(hs->Left(), 0);
    EXPECT_EQ(hs->Width(), w);
}

TEST_F(LayoutTest, EnabledBarsFrameTheItemArea)
{
    TScrollBar* v = view->F_VScroll;
    TScrollBar* hs = view->F_HScroll;
    // More rows and wider columns than fit.
    for (int i = 0; i < 30; ++i)
        view->Items()->Add(QStringLiteral("row"));
    // Thirty rows are taller than the view and a 1000 px column is wider than it, so
    // UpdateScrollSize turns both bars on.
    view->Columns()->Items(0)->SetWidth(1000);
    view->UpdateScrollSize();
    relayout();
    const int32_t w = view->ClientWidth(), h = view->ClientHeight();
    ASSERT_TRUE(v->Widget()->isVisible());
    ASSERT_TRUE(hs->Widget()->isVisible());
    // The vertical bar runs from the header's bottom to the horizontal bar's top, and the
    // horizontal bar stops at the vertical bar's left, so the corner square belongs to neither.
    EXPECT_EQ(v->BoundsRect(), TRect(w - v->Width(), 17, w, h - hs->Height()));
    EXPECT_EQ(hs->BoundsRect(), TRect(0, h - hs->Height(), w - v->Width(), h));
    EXPECT_EQ(placeOf(v), v->BoundsRect());
    EXPECT_EQ(placeOf(hs), hs->BoundsRect());
    EXPECT_GT(v->Width(), 0);
    EXPECT_GT(hs->Height(), 0);

    struct Case {
        TScrollStyle style;
        bool vertical, horizontal;
    };
    // Each style shows only the bars it names. A hidden bar sits on the client edge, and the two
    // bars keep meeting: the vertical bar's bottom is the horizontal bar's top, and the horizontal
    // width equals the vertical bar's left.
    for (const Case& k : {Case{ssVertical, true, false}, Case{ssHorizontal, false, true}, Case{ssNone, false, false},
                          Case{ssBoth, true, true}}) {
        SCOPED_TRACE(k.style);
        view->SetScrollbars(k.style);
        QApplication::processEvents();
        EXPECT_EQ(v->Widget()->isVisible(), k.vertical);
        EXPECT_EQ(hs->Widget()->isVisible(), k.horizontal);
        EXPECT_EQ(v->Left(), k.vertical ? w - v->Width() : w);
        EXPECT_EQ(hs->Top(), k.horizontal ? h - hs->Height() : h);
        EXPECT_EQ(v->Top() + v->Height(), hs->Top());
        EXPECT_EQ(hs->Width(), v->Left());
    }
}

TEST_F(LayoutTest, WithoutTheHeaderTheBarStartsAtTheTop)
{
    // The bar is turned on by hand here, so hiding the header is what must move it up to y 0 and
    // give it the full client height.
    view->F_VScroll->SetEnabled(true);
    view->SetHeaderVisible(false);
    QApplication::processEvents();
    EXPECT_FALSE(view->F_Header->Widget()->isVisible());
    EXPECT_EQ(view->F_VScroll->Top(), 0);
    EXPECT_EQ(view->F_VScroll->Height(), view->ClientHeight());
}

TEST_F(LayoutTest, TheHeaderFollowsTheHorizontalScroll)
{
    // Position 50 of 500 scrolls the content 50 px; the header moves with it to x -50, in its
    // bounds and in its Qt widget alike, and keeps its width.
    view->F_HScroll->SetMax(500);
    view->F_HScroll->SetPosition(50);
    relayout();
    EXPECT_EQ(view->F_Header->Left(), -50);
    EXPECT_EQ(view->F_Header->Width(), 9999);
    EXPECT_EQ(placeOf(view->F_Header).Left, -50);
}

TEST_F(LayoutTest, DraggingAColumnEdgeReportsTheHeaderControl)
{
    THeaderControl* header = view->F_Header;
    THeaderSection* section = view->Columns()->Items(0);
    std::vector<TSectionTrackState> tracks;
    std::vector<int32_t> trackedWidths;
    std::vector<int32_t> resizedTo;
    view->OnHeaderSectionTrack = [&](THeaderControl* h, THeaderSection* s, int32_t width, TSectionTrackState state) {
        EXPECT_EQ(h, header);
        EXPECT_EQ(s, section);
        tracks.push_back(state);
        trackedWidths.push_back(width);
    };
    view->OnHeaderSectionResize = [&](THeaderControl* h, THeaderSection* s) {
        EXPECT_EQ(h, header);
        EXPECT_EQ(s, section);
        resizedTo.push_back(s->Width());
    };
    // The press at x 149 lies one pixel inside the right edge of the 150 px section and grabs that
    // edge. The move to 189 gives a width of 150 + (189 - 149) = 190, and the release ends the
    // track with a single resize.
    MousePress(header, TPoint(149, 8));
    MouseMove(header, TPoint(170, 8), Qt::LeftButton);
    MouseMove(header, TPoint(189, 8), Qt::LeftButton);
    MouseRelease(header, TPoint(189, 8));
    ASSERT_GE(tracks.size(), 3u);
    EXPECT_EQ(tracks.front(), tsTrackBegin);
    EXPECT_EQ(tracks.back(), tsTrackEnd);
    EXPECT_EQ(trackedWidths.front(), 150);
    EXPECT_EQ(trackedWidths.back(), 190);
    EXPECT_EQ(resizedTo, std::vector<int32_t>{section->Width()});
    EXPECT_EQ(section->Width(), 190);
}

TEST_F(LayoutTest, TheBarsKeepAtLeastOnePixel)
{
    view->F_VScroll->SetEnabled(true);
    // A view 12 px tall leaves less room than the 17 px header needs, yet the vertical bar keeps 1
    // px of height; in the same way a view 4 px wide keeps the horizontal bar 1 px wide.
    view->SetBounds(10, 10, 30, 12);
    relayout();
    EXPECT_EQ(view->F_VScroll->Height(), 1);
    view->F_HScroll->SetEnabled(true);
    view->SetBounds(10, 10, 4, 120);
    relayout();
    EXPECT_EQ(view->F_HScroll->Width(), 1);
}

} // namespace
