/*
 * Tests the header control: its defaults, how sections sit within their collection, index errors,
 * width limits, copying a collection, dragging section edges, clicks, a handler freeing sections
 * during a drag, and painting. The fixture builds a 400-pixel-wide header with three sections. It
 * records every track, resize and click event as a Report in arrival order, so each test compares
 * the whole sequence with one expected vector. The drag helper presses, moves with the left button
 * held, and releases, always at y 8 and mid-height of the 17-pixel header.
 */
#include "support/WclTest.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/QtColor.h"
#include "platform/wcl/THeaderControl.h"

#include <QImage>

#include <vector>

namespace {

// What the header reported, in order.
struct Report {
    // Width and State matter only for track reports. Resize and Click fill them with 0 and
    // tsTrackBegin so that the defaulted equality still compares them.
    QString Kind; // "track", "resize", "click"
    int32_t Section;
    int32_t Width;
    TSectionTrackState State;
    bool operator==(const Report&) const = default;
};

Report Track(int32_t section, int32_t width, TSectionTrackState state) { return {QStringLiteral("track"), section, width, state}; }
Report Resize(int32_t section) { return {QStringLiteral("resize"), section, 0, tsTrackBegin}; }
Report Click(int32_t section) { return {QStringLiteral("click"), section, 0, tsTrackBegin}; }

// Lets googletest print a Report readably when a vector comparison fails.
void PrintTo(const Report& r, std::ostream* os)
{
    *os << r.Kind.toStdString() << "(" << r.Section << ", " << r.Width << ", " << int(r.State) << ")";
}

// A header 400 wide with the sections Name (100), Type (80), Size (120).
class HeaderControl : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Header = new THeaderControl(Form);
        // alNone keeps the bounds set on the next line; a new header defaults to alTop.
        Header->SetAlign(alNone);
        Header->SetBounds(0, 0, 400, 17);
        Header->SetParent(Form);
        // These widths put the section edges at 100, 180 and 300, leaving 100 pixels of empty
        // space after the last section.
        const std::pair<const char*, int32_t> columns[] = {{"Name", 100}, {"Type", 80}, {"Size", 120}};
        for (auto [text, width] : columns) {
            THeaderSection* s = Header->Sections()->Add();
            s->SetText(QString::fromUtf8(text));
            s->SetWidth(width);
        }
        // Checks that the event comes from the fixture's header before recording it.
        Header->OnSectionTrack = [this](THeaderControl* H, THeaderSection* S, int32_t Width, TSectionTrackState State) {
            EXPECT_EQ(H, Header);
            // The section is at the reported width already.
            EXPECT_EQ(S->Width(), Width);
            Reports.push_back(Track(S->Index(), Width, State));
        };
        Header->OnSectionResize = [this](THeaderControl* H, THeaderSection* S) {
            EXPECT_EQ(H, Header);
            Reports.push_back(Resize(S->Index()));
        };
        Header->OnSectionClick = [this](THeaderControl* H, THeaderSection* S) {
            EXPECT_EQ(H, Header);
            Reports.push_back(Click(S->Index()));
        };
    }
    THeaderSection* section(int32_t i) { return Header->Sections()->Items(i); }
    // The release happens at the last move target, or at the press point if there are no moves.
    void drag(int32_t fromX, std::initializer_list<int32_t> moves)
    {
        MousePress(Header, TPoint(fromX, 8));
        int32_t x = fromX;
        for (int32_t to : moves) {
            MouseMove(Header, TPoint(to, 8), Qt::LeftButton);
            x = to;
        }
        MouseRelease(Header, TPoint(x, 8));
    }

    THeaderControl* Header = nullptr;
    std::vector<Report> Reports;
};

} // namespace

TEST_F(HeaderControl, StartsAlignedToTheTopSeventeenPixelsHigh)
{
    THeaderControl h(nullptr);
    EXPECT_EQ(h.Align(), alTop);
    EXPECT_EQ(h.Height(), 17);
    EXPECT_EQ(h.Sections()->Count(), 0);
    THeaderSection* s = h.Sections()->Add();
    // A new section is 50 wide, may be clicked, and is limited to widths 0 to 10000.
    EXPECT_EQ(s->Width(), 50);
    EXPECT_EQ(s->Alignment(), taLeftJustify);
    EXPECT_TRUE(s->AllowClick());
    EXPECT_EQ(s->MinWidth(), 0);
    EXPECT_EQ(s->MaxWidth(), 10000);
}

TEST_F(HeaderControl, SectionsKnowTheirPlace)
{
    struct Expect {
        int32_t Left, Right, Index;
    };
    // Left is the sum of the widths before a section, and Right is Left plus its width: 0+100,
    // 100+80, 180+120.
    const Expect expected[] = {{0, 100, 0}, {100, 180, 1}, {180, 300, 2}};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(section(i)->Left(), expected[i].Left);
        EXPECT_EQ(section(i)->Right(), expected[i].Right);
        EXPECT_EQ(section(i)->Index(), expected[i].Index);
        EXPECT_EQ((*Header->Sections())[i], section(i));
    }
    // Inserting a 10-wide section at 1 shifts "Type" to index 2 and to Left 110. Deleting it moves
    // "Type" back to 100.
    THeaderSection* inserted = Header->Sections()->Insert(1);
    inserted->SetWidth(10);
    EXPECT_EQ(section(2)->Left(), 110);
    EXPECT_EQ(section(2)->Text(), QStringLiteral("Type"));
    Header->Sections()->Delete(1);
    EXPECT_EQ(section(1)->Left(), 100);
    // Freeing a section takes it out of its collection.
    delete section(0);
    EXPECT_EQ(Header->Sections()->Count(), 2);
    EXPECT_EQ(section(0)->Text(), QStringLiteral("Type"));
    EXPECT_EQ(section(0)->Left(), 0);

    // After the delete, two sections remain, so -1 and 2 are out of range. The message carries the
    // bad index.
    for (int32_t bad : {-1, 2}) {
        try {
            Header->Sections()->Items(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (%1)").arg(bad));
        }
    }
    // With two sections, Delete(2) and Insert(3) both throw.
    EXPECT_THROW(Header->Sections()->Delete(2), EListError);
    EXPECT_THROW(Header->Sections()->Insert(3), EListError);
    Header->Sections()->Clear();
    EXPECT_EQ(Header->Sections()->Count(), 0);
}

TEST_F(HeaderControl, WidthsStayWithinTheLimits)
{
    THeaderSection* s = section(0);
    // A negative width clamps to 0. Raising the minimum to 30 widens the section to 30.
    s->SetWidth(-20);
    EXPECT_EQ(s->Width(), 0);
    s->SetMinWidth(30);
    EXPECT_EQ(s->Width(), 30);
    s->SetMaxWidth(20); // never below the minimum
    EXPECT_EQ(s->MaxWidth(), 30);
    s->SetMinWidth(0);
    s->SetMaxWidth(60);
    // The width is clamped to the maximum of 60. The maximum itself is capped at 10000, and the
    // minimum floors at 0.
    s->SetWidth(100);
    EXPECT_EQ(s->Width(), 60);
    s->SetMaxWidth(20000);
    EXPECT_EQ(s->MaxWidth(), 10000);
    s->SetMinWidth(-5);
    EXPECT_EQ(s->MinWidth(), 0);
}

TEST_F(HeaderControl, AssignTakesOverAnotherCollection)
{
    THeaderSections other(nullptr);
    THeaderSection* a = other.Add();
    a->SetText(QStringLiteral("A"));
    a->SetMinWidth(20);
    a->SetWidth(33);
    a->SetAlignment(taRightJustify);
    a->SetAllowClick(false);
    // SetSections copies the sections: the new section is a different object, belongs to the
    // header's collection, and carries the copied text, widths, alignment and click flag. The copy
    // fires no events.
    Header->SetSections(&other);
    ASSERT_EQ(Header->Sections()->Count(), 1);
    THeaderSection* s = section(0);
    EXPECT_NE(s, a);
    EXPECT_EQ(s->Text(), QStringLiteral("A"));
    EXPECT_EQ(s->Width(), 33);
    EXPECT_EQ(s->MinWidth(), 20);
    EXPECT_EQ(s->Alignment(), taRightJustify);
    EXPECT_FALSE(s->AllowClick());
    EXPECT_EQ(s->Collection(), Header->Sections());
    THeaderSection* lone = other.Add();
    // A section cannot take its values from a header control.
    EXPECT_THROW(lone->Assign(Header), EConvertError);
    EXPECT_TRUE(Reports.empty());
}

TEST_F(HeaderControl, DraggingAnEdgeTracksAndThenResizesOnce)
{
    // The press at 101 grabs the edge at 100. Width follows the mouse offset from the press point:
    // 100 + (110 − 101) = 109, then 130. The end report repeats the last width, and one resize
    // follows. Section 1 then starts at 130.
    drag(101, {110, 131});
    EXPECT_EQ(Reports, (std::vector<Report>{Track(0, 100, tsTrackBegin), Track(0, 109, tsTrackMove),
                                            Track(0, 130, tsTrackMove), Track(0, 130, tsTrackEnd), Resize(0)}));
    EXPECT_EQ(section(0)->Width(), 130);
    EXPECT_EQ(section(1)->Left(), 130);

    // The header keeps the mouse while the edge is dragged past its end.
    Reports.clear();
    // Section 2's edge is now at 130 + 80 + 120 = 330. Pressing at 329 and moving to 480, past the
    // 400-pixel end, gives 120 + 151 = 271.
    drag(329, {480});
    EXPECT_EQ(section(2)->Width(), 271);
    EXPECT_EQ(Reports.back(), Resize(2));
}

TEST_F(HeaderControl, ADragKeepsTheWidthLimitsAndADragBackResizesNothing)
{
    // With a minimum of 50, moving from 178 to 150 gives 80 − 28 = 52. Moving to 100 would give 2,
    // which is clamped to 50, and the clamped width is what the track reports carry.
    section(1)->SetMinWidth(50);
    // The edge of section 1 lies at 180.
    drag(178, {150, 100});
    EXPECT_EQ(Reports, (std::vector<Report>{Track(1, 80, tsTrackBegin), Track(1, 52, tsTrackMove),
                                            Track(1, 50, tsTrackMove), Track(1, 50, tsTrackEnd), Resize(1)}));
    Reports.clear();
    // The edge is now at 150; out and back again.
    drag(150, {170, 150});
    // The drag ends at the width it started with, so no resize follows the end report.
    EXPECT_EQ(Reports, (std::vector<Report>{Track(1, 50, tsTrackBegin), Track(1, 70, tsTrackMove),
                                            Track(1, 50, tsTrackMove), Track(1, 50, tsTrackEnd)}));
}

TEST_F(HeaderControl, ClicksReportTheSectionUnderTheMouse)
{
    // x 140 lies in section 1 (100–180), and x 10 lies in section 0.
    MouseClick(Header, TPoint(140, 8));
    MouseClick(Header, TPoint(10, 8));
    EXPECT_EQ(Reports, (std::vector<Report>{Click(1), Click(0)}));
    Reports.clear();
    // Released over another section: no click.
    MousePress(Header, TPoint(140, 8));
    MouseMove(Header, TPoint(250, 8), Qt::LeftButton);
    MouseRelease(Header, TPoint(250, 8));
    // A section that does not allow clicks, and the space after the last.
    section(2)->SetAllowClick(false);
    MouseClick(Header, TPoint(250, 8));
    MouseClick(Header, TPoint(350, 8));
    // At an edge a click is a drag that changes nothing.
    MouseClick(Header, TPoint(99, 8));
    // Only the edge press at 99 produced reports: a begin and an end at an unchanged width 100,
    // with no resize.
    EXPECT_EQ(Reports, (std::vector<Report>{Track(0, 100, tsTrackBegin), Track(0, 100, tsTrackEnd)}));
}

TEST_F(HeaderControl, AHandlerMayFreeTheSectionBeingDragged)
{
    // This handler replaces the recording one and clears every section on the first move. The drag
    // must then end without further events, leaving no sections and no reports.
    Header->OnSectionTrack = [this](THeaderControl*, THeaderSection*, int32_t, TSectionTrackState State) {
        if (State == tsTrackMove)
            Header->Sections()->Clear();
    };
    drag(101, {120, 140});
    EXPECT_EQ(Header->Sections()->Count(), 0);
    EXPECT_TRUE(Reports.empty());
}

TEST_F(HeaderControl, PaintsRaisedSectionsAndAPressedOne)
{
    // Expected colours come from the system colours converted to Qt.
    QRgb face = ToQColor(clBtnFace).rgb();
    QRgb light = ToQColor(clBtnHighlight).rgb();
    QRgb dark = ToQColor(cl3DDkShadow).rgb();
    QRgb shadow = ToQColor(clBtnShadow).rgb();
    QImage shown = GrabWindow(Header);
    // Each section: lit on its top and left, dark on its right edge.
    EXPECT_EQ(shown.pixel(100, 8), light);
    // A section's right edge is two pixels wide: the outer column is dark and the inner one is
    // shadow. The next section's lit left edge starts at 100.
    EXPECT_EQ(shown.pixel(99, 8), dark);
    EXPECT_EQ(shown.pixel(98, 8), shadow);
    EXPECT_EQ(shown.pixel(150, 0), light);
    EXPECT_EQ(shown.pixel(150, 16), dark);
    EXPECT_EQ(shown.pixel(90, 3), face);
    // The space after the last section is an empty section.
    EXPECT_EQ(shown.pixel(300, 8), light);
    EXPECT_EQ(shown.pixel(399, 8), dark);

    // While the mouse is held in section 1, that section is drawn sunken: its left and top edges
    // turn to shadow while section 0 stays lit. It is drawn raised again after the release.
    MousePress(Header, TPoint(140, 8));
    QImage pressed = GrabWindow(Header);
    EXPECT_EQ(pressed.pixel(100, 8), shadow);
    EXPECT_EQ(pressed.pixel(150, 0), shadow);
    EXPECT_EQ(pressed.pixel(0, 8), light);
    MouseRelease(Header, TPoint(140, 8));
    EXPECT_EQ(GrabWindow(Header).pixel(100, 8), light);
}

TEST_F(HeaderControl, SectionTextFollowsItsAlignment)
{
    // Finds the leftmost and rightmost columns in [from, to) that hold dark ink (grey below 100,
    // not the face colour) between rows 2 and 14, which is where the section text is drawn. Both
    // values stay at their start values if there is no ink.
    auto inkIn = [&](const QImage& image, int from, int to) {
        int left = INT32_MAX, right = -1;
        for (int x = from; x < to; ++x)
            for (int y = 2; y < 15; ++y)
                if (image.pixel(x, y) != ToQColor(clBtnFace).rgb() && qGray(image.pixel(x, y)) < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::make_pair(left, right);
    };
    // Section 2 spans 180–300, so left-aligned text starts before 200.
    auto [l0, r0] = inkIn(GrabWindow(Header), 180, 300);
    ASSERT_GE(r0, 0);
    EXPECT_LT(l0, 200);
    section(2)->SetAlignment(taRightJustify);
    auto [l1, r1] = inkIn(GrabWindow(Header), 180, 300);
    // Right-justified text keeps the same ink width, starts past 240, and ends by 294, leaving a
    // margin before the edge at 300.
    EXPECT_GT(l1, 240);
    EXPECT_EQ(r1 - l1, r0 - l0);
    EXPECT_LE(r1, 294);
}
