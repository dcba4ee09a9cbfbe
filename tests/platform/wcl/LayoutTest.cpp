/*
 * Tests how TWinControl lays out its children. Controls are made through add on the fixture's
 * Form, and each test reads BoundsRect after changing the parent's client size, a child's
 * visibility or height, a border, or constraints. Aligned children take strips of what is left of
 * the client area in the order they were created. Anchored children keep their distances to the
 * chosen sides of the parent. The underlying Qt widget's geometry follows the bounds.
 */
#include "support/WclTest.h"

#include "platform/wcl/TWinControl.h"

#include <QWidget>
#include <QWindow>

#include <vector>

namespace {

class Layout : public TWclTest {
protected:
    // The owner is always Form, but the parent may differ. Bounds are set before parent and align,
    // so an aligned control keeps the size it was given across its strip. For example, alTop keeps
    // a height of 20, while alignment sets the width.
    TWinControl* add(TWinControl* parent, TAlign align, TRect bounds)
    {
        auto* c = new TWinControl(Form);
        c->SetBoundsRect(bounds);
        c->SetParent(parent);
        c->SetAlign(align);
        return c;
    }
};

} // namespace

TEST_F(Layout, AlignedControlsShareTheClientAreaInCreationOrder)
{
    Form->SetClientWidth(400);
    Form->SetClientHeight(300);
    // Worked example at 400 x 300. top1 takes y 0..20 and top2 takes 20..50. bottom takes 300-40 =
    // 260..300. left and right share the band 50..260, with right starting at 400-60 = 340. client
    // gets the remainder, 50..340 by 50..260.
    auto* top1 = add(Form, alTop, Rect(0, 0, 10, 20));
    auto* top2 = add(Form, alTop, Rect(0, 0, 10, 30));
    auto* bottom = add(Form, alBottom, Rect(0, 0, 10, 40));
    auto* left = add(Form, alLeft, Rect(0, 0, 50, 10));
    auto* right = add(Form, alRight, Rect(0, 0, 60, 10));
    auto* client = add(Form, alClient, Rect(0, 0, 1, 1));
    EXPECT_EQ(top1->BoundsRect(), Rect(0, 0, 400, 20));
    EXPECT_EQ(top2->BoundsRect(), Rect(0, 20, 400, 50));
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 260, 400, 300));
    EXPECT_EQ(left->BoundsRect(), Rect(0, 50, 50, 260));
    EXPECT_EQ(right->BoundsRect(), Rect(340, 50, 400, 260));
    EXPECT_EQ(client->BoundsRect(), Rect(50, 50, 340, 260));

    // Resizing the parent lays everything out again.
    Form->SetClientWidth(500);
    // At 500 x 200: bottom moves to 160..200, right to 500-60 = 440, and the band shrinks to
    // 50..160.
    Form->SetClientHeight(200);
    EXPECT_EQ(top2->BoundsRect(), Rect(0, 20, 500, 50));
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 160, 500, 200));
    EXPECT_EQ(right->BoundsRect(), Rect(440, 50, 500, 160));
    EXPECT_EQ(client->BoundsRect(), Rect(50, 50, 440, 160));

    // Hidden controls take no room; a new height moves the others.
    top1->Hide();
    // Hiding top1 frees its 20 pixels, so top2 moves up to y 0.
    EXPECT_EQ(top2->BoundsRect(), Rect(0, 0, 500, 30));
    top2->SetHeight(10);
    // When top2 shrinks to 10, client's top follows it to 10. In the widget's QRect the width is
    // 440-50 = 390 and the height is 160-10 = 150.
    EXPECT_EQ(client->BoundsRect(), Rect(50, 10, 440, 160));
    // The widgets follow.
    EXPECT_EQ(client->Widget()->geometry(), QRect(50, 10, 390, 150));
}

TEST_F(Layout, AlignmentInsideTheBorderOfAParent)
{
    // The panel is 100 wide, and its client rect is 90 wide, which leaves 5 pixels per side. Of
    // these, 3 come from the border width and 2 from the two bevels.
    auto* panel = add(Form, alNone, Rect(10, 10, 110, 110));
    panel->SetBorderWidth(3);
    panel->SetBevelKind(bkTile);
    panel->SetBevelInner(bvLowered);
    panel->SetBevelOuter(bvLowered);
    EXPECT_EQ(panel->ClientRect(), Rect(0, 0, 90, 90));
    auto* client = add(panel, alClient, Rect(0, 0, 1, 1));
    // BoundsRect is measured from the parent's client origin, while the widget geometry is
    // measured from the panel widget itself. That is why the same child reads (0, 0) in one and
    // (5, 5) in the other.
    EXPECT_EQ(client->BoundsRect(), Rect(0, 0, 90, 90));
    EXPECT_EQ(client->Widget()->geometry(), QRect(5, 5, 90, 90));
    EXPECT_EQ(client->ClientToScreen(TPoint(0, 0)), panel->ClientToScreen(TPoint(0, 0)));
}

TEST_F(Layout, AnchorsKeepDistancesWhenTheParentResizes)
{
    Form->SetClientWidth(400);
    Form->SetClientHeight(300);
    // Worked example, growing by 100 across and 50 down. rightBottom, anchored right and bottom,
    // moves from 300, 250 to 400, 300. stretched keeps its left edge, and its right edge goes from
    // 390 to 490. all grows both ways, to 490 by 290. plain keeps its place.
    auto* rightBottom = add(Form, alNone, Rect(300, 250, 380, 280));
    rightBottom->SetAnchors(TAnchors{akRight, akBottom});
    auto* stretched = add(Form, alNone, Rect(10, 10, 390, 50));
    stretched->SetAnchors(TAnchors{akLeft, akTop, akRight});
    auto* all = add(Form, alNone, Rect(10, 60, 390, 240));
    all->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    auto* plain = add(Form, alNone, Rect(20, 70, 40, 90));
    auto* floating = add(Form, alNone, Rect(100, 100, 120, 120));
    // With no anchors, a control moves by half the growth and keeps its centre's offset from the
    // parent's centre. The parent's centre moves from 200 to 250 across, so the control's centre
    // moves from 110 to 160, which gives a left edge of 150.
    floating->SetAnchors(TAnchors{});

    Form->SetClientWidth(500);
    Form->SetClientHeight(350);
    EXPECT_EQ(rightBottom->BoundsRect(), Rect(400, 300, 480, 330));
    EXPECT_EQ(stretched->BoundsRect(), Rect(10, 10, 490, 50));
    EXPECT_EQ(all->BoundsRect(), Rect(10, 60, 490, 290));
    EXPECT_EQ(plain->BoundsRect(), Rect(20, 70, 40, 90));
    EXPECT_EQ(floating->BoundsRect(), Rect(150, 125, 170, 145));

    // Back to the first size: back to the first places, nothing drifts.
    Form->SetClientWidth(400);
    Form->SetClientHeight(300);
    EXPECT_EQ(rightBottom->BoundsRect(), Rect(300, 250, 380, 280));
    EXPECT_EQ(all->BoundsRect(), Rect(10, 60, 390, 240));

    // Moving the control by hand makes its new place the one kept.
    rightBottom->SetLeft(200);
    Form->SetClientWidth(450);
    EXPECT_EQ(rightBottom->Left(), 250);
}

TEST_F(Layout, OnResizeFiresForEveryNewSizeOnly)
{
    auto* c = add(Form, alNone, Rect(0, 0, 10, 10));
    std::vector<int32_t> widths;
    c->OnResize = [&](TObject* Sender) { widths.push_back(static_cast<TControl*>(Sender)->Width()); };
    // The size stays 10 x 10 here, so no OnResize fires. SetWidth(30) fires once. alLeft changes
    // only the height and fires with width 30. A wider form leaves an alLeft control's width
    // alone, so it fires nothing.
    c->SetBounds(5, 5, 10, 10);
    c->SetWidth(30);
    c->SetAlign(alLeft);
    Form->SetClientWidth(250);
    EXPECT_EQ(widths, (std::vector<int32_t>{30, 30}));
    EXPECT_EQ(c->Height(), Form->ClientHeight());
}

TEST_F(Layout, DisabledAlignmentWaitsUntilEnabled)
{
    // While alignment is disabled, an alTop child keeps its own width of 10. EnableAlign then
    // performs the pending layout.
    Form->DisableAlign();
    auto* c = add(Form, alTop, Rect(0, 0, 10, 25));
    EXPECT_EQ(c->Width(), 10);
    Form->EnableAlign();
    EXPECT_EQ(c->BoundsRect(), Rect(0, 0, Form->ClientWidth(), 25));
}

TEST_F(Layout, ConstraintsLimitTheSizeAlsoWhenAligned)
{
    auto* c = add(Form, alNone, Rect(0, 0, 100, 100));
    c->Constraints()->SetMinWidth(50);
    c->Constraints()->SetMaxHeight(60);
    // Setting MaxHeight shrinks the existing height of 100 to 60 at once. Later, SetWidth(10) is
    // raised to the minimum of 50.
    EXPECT_EQ(c->Height(), 60);
    c->SetWidth(10);
    EXPECT_EQ(c->Width(), 50);
    c->SetAlign(alClient);
    // Under alClient the width fills the client area, but the height is still capped at 60.
    EXPECT_EQ(c->Height(), 60);
    EXPECT_EQ(c->Width(), Form->ClientWidth());

    Form->Constraints()->SetMinWidth(300);
    Form->Constraints()->SetMinHeight(200);
    // The requested 100 x 100 is below the form's minimums, so the form is held at 300 x 200
    // including its frame. The ASSERT guards the windowHandle dereference.
    Form->SetBounds(Form->Left(), Form->Top(), 100, 100);
    // A form's constraints hold for its outer size, frame included.
    ASSERT_NE(Form->Widget()->windowHandle(), nullptr);
    const QMargins frame = Form->Widget()->windowHandle()->frameMargins();
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    EXPECT_EQ(QSize(Form->Width(), Form->Height()) + frameSize, QSize(300, 200));
    EXPECT_EQ(Form->Widget()->minimumSize() + frameSize, QSize(300, 200));
}
