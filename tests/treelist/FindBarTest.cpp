/*
 * Tests the search bar on a shown form. A subclass exposes the bar's protected sub-controls, and
 * the fixture records each OnSearch call with its flags and counts OnClose and OnShow. Each test
 * drives the bar with input handled at once or queued, then checks the layout, the events raised
 * or the colours shown. The layout checks expect the controls laid out left to right from x = 3
 * with 3-pixel gaps, each one widened only when its text needs it.
 */
#include "support/WclTest.h"

#include "platform/rtl/TStrings.h"
#include "platform/wcl/TBitmap.h"
#include "platform/wcl/TComboBox.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TSpeedButton.h"
#include "treelist/findControl.h"

#include <QColor>

#include <vector>

namespace {

// The bar with its sub-controls in reach.
class TProbeBar : public TSearchBar {
public:
    using TSearchBar::TSearchBar;
    using TSearchBar::captionLbl;
    using TSearchBar::closeBtn;
    using TSearchBar::highlightBtn;
    using TSearchBar::locationsCmb;
    using TSearchBar::searchBackwardBtn;
    using TSearchBar::searchEdt;
    using TSearchBar::searchForwardBtn;
    using TSearchBar::statusLabel;
};

// One OnSearch call as recorded; the defaulted equality lets a whole vector of calls be compared
// in one EXPECT_EQ.
struct SearchCall {
    TObject* Sender;
    bool Incremental;
    bool Backwards;
    bool operator==(const SearchCall&) const = default;
};

class FindBar : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        // Wide enough for all seven sub-controls.
        Form->SetClientWidth(800);
        // The bar is owned by Form and parented to it, so the fixture frees it along with the
        // form.
        Bar = new TProbeBar(Form);
        Bar->SetParent(Form);
        Bar->OnSearch = [this](TObject* Sender, bool incremental, bool backwards) {
            Searches.push_back({Sender, incremental, backwards});
        };
        Bar->OnClose = [this](TObject* Sender) {
            EXPECT_EQ(Sender, Bar);
            ++Closes;
        };
        Bar->OnShow = [this](TObject* Sender) {
            EXPECT_EQ(Sender, Bar);
            ++Shows;
        };
        // The setup's waiting events are handled here, so a test's own queued input is delivered
        // behind none of them.
        ProcessEvents();
    }

    // Text widths as a bar measures them: on a bitmap carrying its font.
    static int32_t TextWidth(const QString& Text, TControl* On)
    {
        TBitmap scratch;
        scratch.SetSize(8, 8);
        scratch.Canvas()->SetFont(On->Font());
        return scratch.Canvas()->TextWidth(Text);
    }
    int32_t TextWidth(const QString& Text) const { return TextWidth(Text, Bar); }
    // A control is as wide as its base width unless its text needs more.
    int32_t FittedWidth(const QString& Text, int32_t BaseWidth) const
    {
        const int32_t w = TextWidth(Text);
        // Widening starts only above 5 pixels of overflow: with base 75, a text 90 wide gives 95,
        // while a text 80 wide keeps 75.
        return w > BaseWidth + 5 ? w + 5 : BaseWidth;
    }

    struct Slot {
        TControl* Control;
        int32_t Width;
    };
    // The controls sit from x = 3 with 3 pixels between them.
    static void ExpectRow(TSearchBar* Of, const std::vector<Slot>& Row)
    {
        int32_t x = 3;
        for (size_t i = 0; i < Row.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "place " << i + 1);
            ASSERT_NE(Row[i].Control, nullptr);
            EXPECT_EQ(Row[i].Control->Left(), x);
            EXPECT_EQ(Row[i].Control->Width(), Row[i].Width);
            EXPECT_TRUE(Row[i].Control->Visible());
            // The next position follows from the actual width, so one wrong width fails only at
            // its own place. With the close button 20 wide, the caption is expected at x = 26.
            x += Row[i].Control->Width() + 3;
        }
        // The count must match the row, so an extra child left out of the expected row fails the
        // check.
        EXPECT_EQ(Of->ControlCount(), int32_t(Row.size()));
    }

    TProbeBar* Bar = nullptr;
    std::vector<SearchCall> Searches;
    int Closes = 0;
    int Shows = 0;
};

const TSearchBarSubControls AllSubControls{fscCloseButton, fscCaption, fscSelectLocation, fscSearchForward,
                                           fscSearchBackwards, fscHighlight, fscStatus};

} // namespace

TEST_F(FindBar, ANewBarLinesUpItsDefaultControlsAlongTheBottom)
{
    // Measured with the font the bar has on its own, before it has a parent.
    TProbeBar fresh(nullptr);
    TBitmap scratch;
    scratch.SetSize(8, 8);
    scratch.Canvas()->SetFont(fresh.Font());
    // The height is two text lines plus 3: a text height of 15 gives 33.
    EXPECT_EQ(fresh.Height(), 2 * scratch.Canvas()->TextHeight(QStringLiteral("^MH,")) + 3);
    EXPECT_EQ(fresh.Align(), alBottom);
    EXPECT_TRUE(fresh.Visible());

    EXPECT_EQ(fresh.closeBtn->Caption(), QStringLiteral("X"));
    EXPECT_EQ(fresh.captionLbl->Caption(), QStringLiteral("Find:"));
    EXPECT_EQ(fresh.searchForwardBtn->Caption(), QStringLiteral("&Next"));
    EXPECT_EQ(fresh.searchBackwardBtn->Caption(), QStringLiteral("&Previous"));
    EXPECT_EQ(fresh.statusLabel->Caption(), QString());
    // The location box and the highlight toggle are not created by default.
    EXPECT_EQ(fresh.locationsCmb, nullptr);
    EXPECT_EQ(fresh.highlightBtn, nullptr);
    ExpectRow(&fresh, {{fresh.closeBtn, 20},
                       {fresh.captionLbl, TextWidth(QStringLiteral("Find:"), &fresh) + 5},
                       {fresh.searchEdt, 150},
                       {fresh.searchForwardBtn, 75},
                       {fresh.searchBackwardBtn, 75},
                       {fresh.statusLabel, fresh.statusLabel->Width()}});

    EXPECT_EQ(fresh.SubComponents(),
              (TSearchBarSubControls{fscCloseButton, fscCaption, fscSearchForward, fscSearchBackwards, fscStatus}));
    EXPECT_EQ(fresh.FoundColor(), TColor(0x77DD77));
    EXPECT_EQ(fresh.NotFoundColor(), TColor(0x7777DD));
    EXPECT_EQ(fresh.NotFoundState(), QStringLiteral("Not found!"));
    EXPECT_EQ(fresh.LoopAroundState(), QStringLiteral("Loop around"));
    EXPECT_EQ(fresh.HighlightText(), QStringLiteral("&Highlight all"));
    EXPECT_EQ(fresh.Caption(), QStringLiteral("Find:"));
    EXPECT_FALSE(fresh.Highlighting());
    EXPECT_EQ(fresh.SearchText(), QString());
    EXPECT_EQ(fresh.SearchLocation(), -1);
    EXPECT_EQ(fresh.SearchLocations(), nullptr);
    // With no location list the index stays -1 whatever is written.
    fresh.SetSearchLocation(0);
    EXPECT_EQ(fresh.SearchLocation(), -1);

    // On its parent the bar lies along the bottom edge, as wide as the client.
    EXPECT_EQ(Bar->Top() + Bar->Height(), Form->ClientHeight());
    EXPECT_EQ(Bar->Left(), 0);
    EXPECT_EQ(Bar->Width(), Form->ClientWidth());
}

TEST_F(FindBar, AllSevenSubControlsAddTheLocationBoxAndTheHighlightToggle)
{
    Bar->SetSubComponents(AllSubControls);
    ASSERT_NE(Bar->locationsCmb, nullptr);
    ASSERT_NE(Bar->highlightBtn, nullptr);
    EXPECT_EQ(Bar->locationsCmb->Style(), csDropDownList);
    EXPECT_EQ(Bar->highlightBtn->Caption(), QStringLiteral("&Highlight all"));
    // Group index 1 with AllowAllUp lets the single button stay down and come up again, as a
    // toggle.
    EXPECT_EQ(Bar->highlightBtn->GroupIndex(), 1);
    EXPECT_TRUE(Bar->highlightBtn->AllowAllUp());
    ExpectRow(Bar, {{Bar->closeBtn, 20},
               {Bar->captionLbl, TextWidth(QStringLiteral("Find:")) + 5},
               {Bar->searchEdt, 150},
               {Bar->locationsCmb, 100},
               {Bar->searchForwardBtn, 75},
               {Bar->searchBackwardBtn, 75},
               {Bar->highlightBtn, FittedWidth(QStringLiteral("&Highlight all"), 75)},
               {Bar->statusLabel, Bar->statusLabel->Width()}});

    // The buttons take the tallest child's height; every child is centred.
    int32_t tallest = 0;
    for (int32_t i = 0; i < Bar->ControlCount(); ++i)
        tallest = std::max(tallest, Bar->Controls(i)->Height());
    // Only the speed buttons are stretched to the tallest child's height; the other controls keep
    // their own.
    for (TSpeedButton* b : {Bar->closeBtn, Bar->searchForwardBtn, Bar->searchBackwardBtn, Bar->highlightBtn})
        EXPECT_EQ(b->Height(), tallest);
    for (int32_t i = 0; i < Bar->ControlCount(); ++i)
        EXPECT_EQ(Bar->Controls(i)->Top(), (Bar->Height() - Bar->Controls(i)->Height()) / 2) << i;
}

TEST_F(FindBar, TakingOutTheCaptionMovesTheFollowingControlsLeft)
{
    Bar->SetSubComponents(AllSubControls);
    // The caption's width plus the gap after it is how far each following control should move.
    const int32_t gap = Bar->captionLbl->Width() + 3;
    std::vector<TControl*> following{Bar->searchEdt, Bar->locationsCmb, Bar->searchForwardBtn,
                                     Bar->searchBackwardBtn, Bar->highlightBtn, Bar->statusLabel};
    std::vector<int32_t> before;
    for (TControl* c : following)
        before.push_back(c->Left());

    Bar->SetSubComponents(AllSubControls - TSearchBarSubControls{fscCaption});
    EXPECT_EQ(Bar->captionLbl, nullptr);
    // Seven controls remain of the eight placed with all sub-controls, the caption being gone.
    EXPECT_EQ(Bar->ControlCount(), 7);
    EXPECT_EQ(Bar->closeBtn->Left(), 3);
    for (size_t i = 0; i < following.size(); ++i)
        EXPECT_EQ(following[i]->Left(), before[i] - gap) << i;
}

TEST_F(FindBar, ALongButtonTextWidensItsButton)
{
    const QString longText = QStringLiteral("Search forward through every column of the list");
    Bar->SetSearchForwardText(longText);
    EXPECT_EQ(Bar->searchForwardBtn->Caption(), longText);
    EXPECT_GT(TextWidth(longText), 80);
    // A long caption widens its button to the text width plus 5, and the next button moves by the
    // same amount.
    EXPECT_EQ(Bar->searchForwardBtn->Width(), TextWidth(longText) + 5);
    EXPECT_EQ(Bar->searchBackwardBtn->Left(), Bar->searchForwardBtn->Left() + TextWidth(longText) + 5 + 3);
}

TEST_F(FindBar, TheCaptionWaitsForTheNextBuildWhileAButtonTextRebuildsAtOnce)
{
    // Text typed first makes a rebuild visible, since a rebuild leaves the edit empty.
    TypeText(Bar->searchEdt, QStringLiteral("abc"));
    Bar->SetCaption(QStringLiteral("Look for:"));
    EXPECT_EQ(Bar->Caption(), QStringLiteral("Look for:"));
    // SetCaption only stores the text; the label keeps its old caption until the bar is built
    // again.
    EXPECT_EQ(Bar->captionLbl->Caption(), QStringLiteral("Find:"));
    EXPECT_EQ(Bar->SearchText(), QStringLiteral("abc"));

    // Writing the same text is no rebuild: the edit keeps its text.
    Bar->SetSearchForwardText(QStringLiteral("&Next"));
    // The same button text as before leaves the bar as it is.
    EXPECT_EQ(Bar->SearchText(), QStringLiteral("abc"));

    // A new button text rebuilds the bar, which applies the stored caption and empties the edit.
    Bar->SetSearchForwardText(QStringLiteral("Fo&rward"));
    EXPECT_EQ(Bar->searchForwardBtn->Caption(), QStringLiteral("Fo&rward"));
    EXPECT_EQ(Bar->captionLbl->Caption(), QStringLiteral("Look for:"));
    EXPECT_EQ(Bar->captionLbl->Width(), TextWidth(QStringLiteral("Look for:")) + 5);
    // Close button 20 wide, then the caption, each followed by a 3-pixel gap.
    EXPECT_EQ(Bar->searchEdt->Left(), 3 + 20 + 3 + Bar->captionLbl->Width() + 3);
    EXPECT_EQ(Bar->SearchText(), QString());
}

TEST_F(FindBar, TypingInTheEditSearchesIncrementallyThroughTheEventQueue)
{
    Bar->searchEdt->SetFocus();
    // Queued keys do nothing until ProcessEvents delivers them.
    PostKeyClick(Bar->searchEdt, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    PostKeyClick(Bar->searchEdt, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    EXPECT_TRUE(Searches.empty());
    ProcessEvents();
    EXPECT_EQ(Bar->SearchText(), QStringLiteral("ab"));
    // Each letter raises one incremental forward search.
    EXPECT_EQ(Searches, (std::vector<SearchCall>{{Bar, true, false}, {Bar, true, false}}));
}

TEST_F(FindBar, KeysRaiseSearchesOnTheirPressOrTheirRelease)
{
    struct Case {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        std::vector<SearchCall> OnPress;
        std::vector<SearchCall> OnRelease;
    };
    // A letter searches on its release, Enter on its press with Shift turning it backwards, and a
    // modifier key alone raises no search.
    const std::vector<Case> cases{
        {"letter", Qt::Key_Q, Qt::NoModifier, {}, {{Bar, true, false}}},
        {"Enter", Qt::Key_Return, Qt::NoModifier, {{Bar, false, false}}, {}},
        {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, {{Bar, false, true}}, {}},
        {"Shift", Qt::Key_Shift, Qt::NoModifier, {}, {}},
        {"Ctrl", Qt::Key_Control, Qt::NoModifier, {}, {}},
    };
    Bar->searchEdt->SetFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The record is cleared before the press and before the release, so each is checked on its
        // own.
        Searches.clear();
        KeyPress(Bar->searchEdt, c.Key, c.Modifiers);
        EXPECT_EQ(Searches, c.OnPress);
        Searches.clear();
        KeyRelease(Bar->searchEdt, c.Key, c.Modifiers);
        EXPECT_EQ(Searches, c.OnRelease);
    }
}

TEST_F(FindBar, AKeySwallowedByTheKeyDownHandlerHasItsReleaseIgnored)
{
    std::vector<WORD> seen;
    Bar->OnKeyDown = [&](TObject* Sender, WORD& Key, TShiftState) {
        EXPECT_EQ(Sender, Bar);
        seen.push_back(Key);
        // The handler clears PageDown's key code on its press.
        if (Key == VK_NEXT)
            Key = 0;
    };
    Bar->searchEdt->SetFocus();
    PostKeyClick(Bar->searchEdt, Qt::Key_PageDown);
    ProcessEvents();
    // The handler sees PageDown once, on its press, and no search is raised.
    EXPECT_EQ(seen, std::vector<WORD>{VK_NEXT});
    EXPECT_TRUE(Searches.empty());

    // Only that one release is ignored: a letter goes to the handler on its
    // press and its release, and searches.
    seen.clear();
    PostKeyClick(Bar->searchEdt, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    ProcessEvents();
    // A letter that is not swallowed reaches the handler on its press and on its release.
    EXPECT_EQ(seen, (std::vector<WORD>{WORD('X'), WORD('X')}));
    EXPECT_EQ(Searches, (std::vector<SearchCall>{{Bar, true, false}}));
}

TEST_F(FindBar, TheFindStateColoursTheEditAndSetsTheStatus)
{
    struct Case {
        const char* Name;
        QString Text;
        TFindState State;
        TColor Color;
        QString Status;
    };
    // An empty edit keeps clWindow whatever the state; the status text follows the state alone.
    const std::vector<Case> cases{
        {"found after wrapping", "ab", TFindState{fsFound, fsLoopAround}, Bar->FoundColor(), "Loop around"},
        {"found", "ab", TFindState{fsFound}, Bar->FoundColor(), ""},
        {"not found", "ab", TFindState(), Bar->NotFoundColor(), "Not found!"},
        {"empty edit, found", "", TFindState{fsFound}, clWindow, ""},
        {"empty edit, not found", "", TFindState(), clWindow, "Not found!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Bar->searchEdt->SetText(c.Text);
        Bar->SetFindState(c.State);
        EXPECT_EQ(Bar->FindState(), c.State);
        EXPECT_EQ(Bar->searchEdt->Color(), c.Color);
        EXPECT_EQ(Bar->statusLabel->Caption(), c.Status);
        // The colour shows inside the edit's frame, beside the text.
        const QImage shot = GrabWindow(Bar->searchEdt);
        // Six pixels in from the right at half height lies inside the frame and clear of the text.
        const QColor shown = shot.pixelColor(shot.width() - 6, shot.height() / 2);
        // Both sides are compared as RGB without alpha, with clWindow turned into RGB through
        // ColorToRGB.
        EXPECT_EQ(shown.rgb() & 0xFFFFFF, QColor::fromRgb(GetRValue(ColorToRGB(c.Color)), GetGValue(ColorToRGB(c.Color)),
                                                          GetBValue(ColorToRGB(c.Color)))
                                                  .rgb() &
                                              0xFFFFFF);
    }

    // The colours and texts are those set when the state is written.
    Bar->SetFoundColor(TColor(0x00FFFF));
    Bar->SetLoopAroundState(QStringLiteral("Wrapped"));
    Bar->searchEdt->SetText(QStringLiteral("x"));
    Bar->SetFindState(TFindState{fsFound, fsLoopAround});
    EXPECT_EQ(Bar->searchEdt->Color(), TColor(0x00FFFF));
    EXPECT_EQ(Bar->statusLabel->Caption(), QStringLiteral("Wrapped"));
}

TEST_F(FindBar, TheCloseButtonHidesTheBarAndReportsTheCloseTwice)
{
    // The close reports once at once and once more when the queued visibility message is handled.
    MouseClick(Bar->closeBtn, TPoint(5, 5));
    EXPECT_FALSE(Bar->Visible());
    EXPECT_EQ(Closes, 1);
    ProcessEvents();
    EXPECT_EQ(Closes, 2);
    EXPECT_EQ(Shows, 0);

    // Showing the bar again reports OnShow only through the queue.
    Bar->SetVisible(true);
    EXPECT_EQ(Shows, 0);
    ProcessEvents();
    EXPECT_EQ(Shows, 1);
    EXPECT_EQ(Closes, 2);
}

TEST_F(FindBar, EscInTheEditClosesTheBarOnlyWithACloseButton)
{
    Bar->searchEdt->SetFocus();
    PostKeyClick(Bar->searchEdt, Qt::Key_Escape);
    ProcessEvents();
    // The first round delivers Esc; the second handles the visibility message the close posted.
    ProcessEvents(); // the visibility message posted by the close
    EXPECT_FALSE(Bar->Visible());
    EXPECT_EQ(Closes, 2);
    EXPECT_TRUE(Searches.empty());

    // With only the status label there is no close button, and Esc leaves the bar shown.
    Bar->SetSubComponents(TSearchBarSubControls{fscStatus});
    EXPECT_EQ(Bar->closeBtn, nullptr);
    Bar->SetVisible(true);
    ProcessEvents();
    Closes = 0;
    Bar->searchEdt->SetFocus();
    PostKeyClick(Bar->searchEdt, Qt::Key_Escape);
    ProcessEvents();
    EXPECT_TRUE(Bar->Visible());
    EXPECT_EQ(Closes, 0);
    EXPECT_TRUE(Searches.empty());
}

TEST_F(FindBar, TheVisibilityMessageWithoutHandlersDoesNothing)
{
    Bar->OnClose = nullptr;
    Bar->SetVisible(false);
    ProcessEvents();
    Bar->OnShow = nullptr;
    Bar->SetVisible(true);
    ProcessEvents();
    // With both handlers cleared, the queued visibility messages call nothing.
    EXPECT_EQ(Shows, 0);
    EXPECT_EQ(Closes, 0);
    // A bar freed with its message still on the way.
    Bar->SetVisible(false);
    // The bar is freed while its visibility message is still queued; the test expects the next
    // ProcessEvents to return.
    delete Bar;
    ProcessEvents();
}

TEST_F(FindBar, NextAndPreviousSearchOnwardAndBack)
{
    MouseClick(Bar->searchForwardBtn, TPoint(5, 5));
    MouseClick(Bar->searchBackwardBtn, TPoint(5, 5));
    // Next searches forward and Previous backwards, neither incrementally.
    EXPECT_EQ(Searches, (std::vector<SearchCall>{{Bar, false, false}, {Bar, false, true}}));
}

TEST_F(FindBar, TheHighlightToggleReportsEachChangeOnce)
{
    Bar->SetSubComponents(AllSubControls);
    int changes = 0;
    Bar->OnHighlightChanged = [&](TObject* Sender) {
        EXPECT_EQ(Sender, Bar);
        ++changes;
    };
    MouseClick(Bar->highlightBtn, TPoint(5, 5));
    EXPECT_TRUE(Bar->Highlighting());
    EXPECT_EQ(changes, 1);
    MouseClick(Bar->highlightBtn, TPoint(5, 5));
    EXPECT_FALSE(Bar->Highlighting());
    EXPECT_EQ(changes, 2);
    // Toggling highlight-all reports each change and raises no search.
    EXPECT_TRUE(Searches.empty());
}

TEST_F(FindBar, LocationsComeFromTheLocationBox)
{
    Bar->SetSubComponents(AllSubControls);
    ASSERT_NE(Bar->SearchLocations(), nullptr);
    // The locations are the location box's own item list.
    EXPECT_EQ(Bar->SearchLocations(), Bar->locationsCmb->Items());
    Bar->SearchLocations()->Add(QStringLiteral("all"));
    Bar->SearchLocations()->Add(QStringLiteral("Name"));
    EXPECT_EQ(Bar->SearchLocation(), -1);
    // Writing the location moves the box's selected item.
    Bar->SetSearchLocation(1);
    EXPECT_EQ(Bar->SearchLocation(), 1);
    EXPECT_EQ(Bar->locationsCmb->ItemIndex(), 1);
}

TEST_F(FindBar, FocusingTheBarFocusesItsEdit)
{
    Bar->SetFocus();
    // Focusing the bar passes the focus on to its edit.
    EXPECT_TRUE(Bar->searchEdt->Focused());
}
