/*
 * Tests a speed button wrapper. The fixture puts five 23 x 22 buttons in a row 30 px apart: three
 * in group 1, one with no group and one alone in group 2, each recording its clicks in Clicks.
 * down() gives the captions of the down buttons in creation order, so a state reads like "BE". The
 * tests cover defaults and focus, radio behaviour within a group, shared AllowAllUp, the order of
 * mouse-up, toggle and click, releases outside the button, disabled buttons and the painted frame.
 */
#include "support/WclTest.h"

#include "platform/wcl/QtColor.h"
#include "platform/wcl/TSpeedButton.h"

#include <QImage>

#include <vector>

namespace {

// A, B and C form group 1, D has no group, E is alone in group 2.
class SpeedButton : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        A = add(QStringLiteral("A"), 1);
        B = add(QStringLiteral("B"), 1);
        C = add(QStringLiteral("C"), 1);
        D = add(QStringLiteral("D"), 0);
        E = add(QStringLiteral("E"), 2);
    }
    TSpeedButton* add(const QString& caption, int32_t group)
    {
        auto* b = new TSpeedButton(Form);
        // Left edges are 10, 40, 70, 100 and 130.
        b->SetBounds(10 + 30 * int32_t(Buttons.size()), 10, 23, 22);
        b->SetCaption(caption);
        b->SetGroupIndex(group);
        b->SetParent(Form);
        b->OnClick = [this](TObject* Sender) { Clicks.push_back(Sender); };
        Buttons.push_back(b);
        return b;
    }
    // (10, 10) lies inside every 23 x 22 button.
    void click(TSpeedButton* b) { MouseClick(b, TPoint(10, 10)); }
    // Which buttons are down, as their captions.
    QString down() const
    {
        QString out;
        for (TSpeedButton* b : Buttons)
            if (b->Down())
                out += b->Caption();
        return out;
    }

    std::vector<TSpeedButton*> Buttons;
    TSpeedButton *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr, *E = nullptr;
    std::vector<TObject*> Clicks;
};

} // namespace

TEST_F(SpeedButton, StartsUpAndNeverTakesTheFocus)
{
    // A parentless button, used to check the defaults.
    TSpeedButton b(nullptr);
    EXPECT_EQ(b.Width(), 23);
    EXPECT_EQ(b.Height(), 22);
    EXPECT_EQ(b.GroupIndex(), 0);
    EXPECT_FALSE(b.Down());
    EXPECT_FALSE(b.AllowAllUp());
    EXPECT_FALSE(b.Flat());
    EXPECT_FALSE(b.TabStop());
    click(D);
    // Clicking D leaves the form with no active control.
    EXPECT_EQ(Form->ActiveControl(), nullptr);
}

TEST_F(SpeedButton, WithoutAGroupAButtonClicksButNeverStaysDown)
{
    // A button with group 0 cannot be down, so SetDown(true) is ignored.
    D->SetDown(true);
    EXPECT_FALSE(D->Down());
    click(D);
    EXPECT_FALSE(D->Down());
    EXPECT_EQ(Clicks, (std::vector<TObject*>{D}));
}

TEST_F(SpeedButton, AGroupActsAsRadioButtons)
{
    // E is in group 2, so clicks in group 1 never put it up.
    E->SetDown(true);
    click(A);
    EXPECT_EQ(down(), QStringLiteral("AE"));
    click(B);
    EXPECT_EQ(down(), QStringLiteral("BE"));
    // A down button stays down without AllowAllUp, and still clicks.
    click(B);
    EXPECT_EQ(down(), QStringLiteral("BE"));
    // Code puts a button down too, without a click.
    C->SetDown(true);
    EXPECT_EQ(down(), QStringLiteral("CE"));
    EXPECT_EQ(Clicks, (std::vector<TObject*>{A, B, B}));
    // Nor can code put the down button up.
    C->SetDown(false);
    EXPECT_EQ(down(), QStringLiteral("CE"));
}

TEST_F(SpeedButton, AllowAllUpIsSharedByTheGroupAndLetsTheDownButtonUp)
{
    click(A);
    // Setting AllowAllUp on A sets it for B and C in the same group, but not for E.
    A->SetAllowAllUp(true);
    EXPECT_TRUE(B->AllowAllUp());
    EXPECT_TRUE(C->AllowAllUp());
    EXPECT_FALSE(E->AllowAllUp());
    click(A);
    // With AllowAllUp, clicking the down A puts it up, which leaves no button down.
    EXPECT_EQ(down(), QString());
    click(C);
    EXPECT_EQ(down(), QStringLiteral("C"));
    C->SetDown(false);
    EXPECT_EQ(down(), QString());
}

TEST_F(SpeedButton, MouseUpComesBeforeTheToggleAndTheClickAfterIt)
{
    // The toggle of a lone button with AllowAllUp, as a find bar's
    // highlight button is.
    E->SetAllowAllUp(true);
    std::vector<QString> seen;
    E->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
        seen.push_back(QStringLiteral("up:%1").arg(E->Down()));
    };
    E->OnClick = [&](TObject*) { seen.push_back(QStringLiteral("click:%1").arg(E->Down())); };
    click(E);
    click(E);
    // Mouse-up sees the old state and the click sees the new one: first up with 0 and a click with
    // 1, then the reverse.
    EXPECT_EQ(seen, (std::vector<QString>{"up:0", "click:1", "up:1", "click:0"}));
}

TEST_F(SpeedButton, AReleaseOutsideTheButtonDoesNothing)
{
    // Released at x 60, outside A's 23-pixel width: A neither toggles nor clicks.
    MousePress(A, TPoint(10, 10));
    MouseMove(A, TPoint(60, 10), Qt::LeftButton);
    MouseRelease(A, TPoint(60, 10));
    // The bottom edge still counts as inside.
    MousePress(B, TPoint(10, 10));
    // y 22 equals the height, yet it still counts as inside.
    MouseRelease(B, TPoint(10, 22));
    EXPECT_EQ(down(), QStringLiteral("B"));
    EXPECT_EQ(Clicks, (std::vector<TObject*>{B}));
}

TEST_F(SpeedButton, ADisabledButtonIgnoresClicks)
{
    A->SetEnabled(false);
    click(A);
    EXPECT_EQ(down(), QString());
    EXPECT_TRUE(Clicks.empty());
}

TEST_F(SpeedButton, PaintsRaisedWhenUpAndSunkenWhenDown)
{
    // The system colours are converted with ToQColor so that pixels can be compared exactly.
    QRgb light = ToQColor(clBtnHighlight).rgb();
    QRgb dark = ToQColor(cl3DDkShadow).rgb();
    QImage up = GrabWindow(A);
    // When up, the top-left pixel is light and the bottom-right pixel (22, 21) is dark; when down,
    // they are the other way round.
    EXPECT_EQ(up.pixel(0, 0), light);
    EXPECT_EQ(up.pixel(22, 21), dark);
    A->SetDown(true);
    QImage downImage = GrabWindow(A);
    EXPECT_EQ(downImage.pixel(0, 0), dark);
    EXPECT_EQ(downImage.pixel(22, 21), light);
    // A flat button shows no frame while the mouse is elsewhere.
    D->SetFlat(true);
    QImage flat = GrabWindow(D);
    // The mouse is not over D, so the corner shows plain button face.
    EXPECT_EQ(flat.pixel(0, 0), ToQColor(clBtnFace).rgb());
}
