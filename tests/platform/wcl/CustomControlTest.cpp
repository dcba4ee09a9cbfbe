/*
 * Checks TCustomControl's drawing model: the control paints into a surface image the size of its
 * client area, and the window shows that surface. Painted draws a red 10 by 10 square in Paint and
 * counts the calls. With keepBackground set it answers WM_ERASEBKGND itself, so the erase is
 * skipped. The fixture places a white Painted at (10, 10), 60 by 40, and the tests compare the
 * grabbed window with the surface from SurfaceOf. They cover when Paint reruns, erasing, resizing,
 * borders, retargeting the canvas, inherited font and colour, and how many surfaces are made.
 */
#include "support/WclTest.h"

#include "platform/wcl/QtColor.h"
#include "platform/wcl/TCanvas.h"
#include "platform/wcl/TCustomControl.h"
#include "platform/wcl/TFont.h"

#include <QImage>

#include <memory>
#include <vector>

namespace {

// Paints a 10 x 10 red square at its top left and counts its paints.
class Painted : public TCustomControl {
public:
    explicit Painted(TComponent* owner) : TCustomControl(owner) {}
    int paints = 0;
    bool keepBackground = false;

protected:
    void Paint() override
    {
        ++paints;
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(Rect(0, 0, 10, 10));
    }
    void WndProc(TMessage& Message) override
    {
        // Result 1 marks the erase as done, and returning before the base WndProc leaves the
        // background as it was.
        if (Message.Msg == WM_ERASEBKGND && keepBackground) {
            Message.Result = 1;
            return;
        }
        TCustomControl::WndProc(Message);
    }
};

class CustomControl : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Control = new Painted(Form);
        Control->SetColor(clWhite);
        Control->SetParent(Form);
        Control->SetBounds(10, 10, 60, 40);
    }
    QColor at(const QImage& image, int x, int y) const { return QColor(image.pixel(x, y)); }
    Painted* Control = nullptr;
};

} // namespace

TEST_F(CustomControl, SurfaceIsTheClientAreaAndPaintDrawsOnIt)
{
    QImage shown = GrabWindow(Control);
    EXPECT_GE(Control->paints, 1);
    QImage surface = SurfaceOf(Control);
    // The surface is the client area only, 60 by 40 as set by SetBounds.
    EXPECT_EQ(surface.size(), QSize(60, 40));
    EXPECT_EQ(at(surface, 0, 0), QColor(Qt::red));
    EXPECT_EQ(at(surface, 9, 9), QColor(Qt::red));
    // (10, 10) is just past the square, so it keeps the white control colour.
    EXPECT_EQ(at(surface, 10, 10), QColor(Qt::white));
    EXPECT_EQ(at(shown, 5, 5), QColor(Qt::red));
    EXPECT_EQ(at(shown, 30, 30), QColor(Qt::white));
}

TEST_F(CustomControl, DrawingOutsideAPaintShowsAtTheNextPaintWithoutRepainting)
{
    GrabWindow(Control);
    int paints = Control->paints;
    Control->Canvas()->Brush()->SetColor(clBlue);
    Control->Canvas()->FillRect(Rect(20, 20, 30, 30));
    // On the surface at once...
    EXPECT_EQ(at(SurfaceOf(Control), 25, 25), QColor(Qt::blue));
    // ...and on screen with the next paint, which copies it without
    // running Paint again.
    QImage shown = GrabWindow(Control);
    EXPECT_EQ(at(shown, 25, 25), QColor(Qt::blue));
    // The unchanged count shows that the screen was refreshed from the surface alone.
    EXPECT_EQ(Control->paints, paints);
}

TEST_F(CustomControl, InvalidateErasesUnlessOpaqueOrKeptFromTheHandling)
{
    GrabWindow(Control);
    Control->Canvas()->Brush()->SetColor(clBlue);
    Control->Canvas()->FillRect(Rect(20, 20, 30, 30));
    Control->Invalidate();
    QImage shown = GrabWindow(Control);
    // Invalidate erases the surface to the control colour before Paint, so the blue square is gone
    // while Paint brings back the red one.
    EXPECT_EQ(at(shown, 25, 25), QColor(Qt::white));
    EXPECT_EQ(at(shown, 5, 5), QColor(Qt::red));

    Control->Canvas()->Brush()->SetColor(clBlue);
    Control->Canvas()->FillRect(Rect(20, 20, 30, 30));
    Control->keepBackground = true;
    Control->Invalidate();
    // With the erase answered in WndProc, only Paint runs, and the blue outside the red square
    // survives.
    EXPECT_EQ(at(GrabWindow(Control), 25, 25), QColor(Qt::blue));

    Control->keepBackground = false;
    // csOpaque also skips the erase.
    Control->SetControlStyle(Control->ControlStyle() + csOpaque);
    Control->Invalidate();
    EXPECT_EQ(at(GrabWindow(Control), 25, 25), QColor(Qt::blue));
}

TEST_F(CustomControl, ResizingKeepsTheSurfaceAndFillsTheNewPartWithTheColour)
{
    Control->SetControlStyle(Control->ControlStyle() + csOpaque);
    GrabWindow(Control);
    Control->Canvas()->Brush()->SetColor(clBlue);
    Control->Canvas()->FillRect(Rect(50, 30, 60, 40));
    Control->SetColor(clYellow);
    Control->SetBounds(10, 10, 80, 50);
    QImage surface = SurfaceOf(Control);
    EXPECT_EQ(surface.size(), QSize(80, 50));
    EXPECT_EQ(at(surface, 55, 35), QColor(Qt::blue));
    // The blue square drawn at the old bottom-right corner, (50..60, 30..40), is still there after
    // growing to 80 by 50. The new strip takes the colour set just before the resize, yellow, not
    // the old white.
    EXPECT_EQ(at(surface, 70, 45), QColor(Qt::yellow));
}

TEST_F(CustomControl, TheBorderLiesAroundTheSurface)
{
    Control->SetBevelKind(bkTile);
    Control->SetBevelInner(bvLowered);
    Control->SetBevelOuter(bvLowered);
    // bkTile with both bevels lowered takes 2 pixels on each side: 60 - 4 = 56 and 40 - 4 = 36.
    EXPECT_EQ(Control->ClientWidth(), 56);
    EXPECT_EQ(Control->ClientHeight(), 36);
    QImage shown = GrabWindow(Control);
    EXPECT_EQ(SurfaceOf(Control).size(), QSize(56, 36));
    // The red square starts inside the 2-pixel border.
    EXPECT_EQ(at(shown, 2, 2), QColor(Qt::red));
    EXPECT_NE(at(shown, 1, 1), QColor(Qt::red));
    EXPECT_NE(at(shown, 0, 0), QColor(Qt::red));
    EXPECT_EQ(at(shown, 12, 12), QColor(Qt::white));
}

TEST_F(CustomControl, CanvasCanDrawIntoAnotherImageAndBack)
{
    QImage buffer(20, 20, QImage::Format_RGB32);
    buffer.fill(Qt::black);
    GrabWindow(Control);
    Control->Canvas()->SetTarget(&buffer);
    Control->Canvas()->Brush()->SetColor(clLime);
    Control->Canvas()->FillRect(Rect(0, 0, 5, 5));
    // SetTarget sent the lime fill to buffer only. After the canvas points back at Surface, the
    // surface still has Paint's red at (2, 2).
    Control->Canvas()->SetTarget(Control->Surface());
    EXPECT_EQ(QColor(buffer.pixel(2, 2)), QColor(Qt::green));
    EXPECT_EQ(at(SurfaceOf(Control), 2, 2), QColor(Qt::red));
}

TEST_F(CustomControl, FontAndColourComeFromTheParentUntilSet)
{
    Form->Font()->SetHeight(-20);
    Form->SetColor(clAqua);
    auto* child = new Painted(Form);
    child->SetParent(Form);
    EXPECT_TRUE(child->ParentFont());
    // The child has set neither font nor colour, so it follows the form, including the later
    // change of font name.
    EXPECT_EQ(child->Font()->Height(), -20);
    EXPECT_EQ(child->Color(), clAqua);
    Form->Font()->SetName(QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(child->Font()->Name(), QStringLiteral("DejaVu Sans"));
    // Setting the child's own font height turns ParentFont off, so later form changes no longer
    // reach it.
    child->Font()->SetHeight(-9);
    EXPECT_FALSE(child->ParentFont());
    Form->Font()->SetHeight(-30);
    EXPECT_EQ(child->Font()->Height(), -9);
    child->SetColor(clRed);
    EXPECT_FALSE(child->ParentColor());
    Form->SetColor(clLime);
    EXPECT_EQ(child->Color(), clRed);
    // Turning ParentColor back on takes the form's current colour at once.
    child->SetParentColor(true);
    EXPECT_EQ(child->Color(), clLime);
}

// Before its window shows, a control's size changes many times as the
// layout settles; the surface is made once, at the size it shows with.
TEST_F(CustomControl, ResizingBeforeTheWindowShowsMakesTheSurfaceOnce)
{
    // The form is never shown before ShowAndActivate, so the resizes below happen off screen.
    std::unique_ptr<TForm> hidden(new TForm(nullptr));
    auto* control = new Painted(hidden.get());
    control->SetColor(clWhite);
    control->SetParent(hidden.get());
    // SurfacesMade counts for the whole process, so the test compares against the count taken
    // here.
    const int before = TCustomControl::SurfacesMade();
    // The last pass, 20, gives 50 + 60 = 110 by 30 + 20 = 50, the size checked once the form is
    // shown.
    for (int pass = 1; pass <= 20; ++pass)
        control->SetBounds(0, 0, 50 + pass * 3, 30 + pass);
    // No surface is made while the form is hidden, however many resizes happen.
    EXPECT_EQ(TCustomControl::SurfacesMade(), before);

    ShowAndActivate(hidden.get());
    const QImage surface = SurfaceOf(control);
    EXPECT_EQ(TCustomControl::SurfacesMade(), before + 1);
    EXPECT_EQ(surface.size(), QSize(110, 50));
    EXPECT_EQ(at(surface, 2, 2), QColor(Qt::red)) << "painted once shown";
    EXPECT_EQ(at(surface, 100, 40), QColor(Qt::white));

    // On screen, each size change shows at once.
    control->SetBounds(0, 0, 70, 20);
    // Once the form is shown, each resize makes a new surface at once.
    EXPECT_EQ(TCustomControl::SurfacesMade(), before + 2);
    EXPECT_EQ(SurfaceOf(control).size(), QSize(70, 20));
}
