/*
 * Tests how TForm turns its BorderStyle and BorderIcons into Qt window flags and size limits. A
 * table of cases checks which flags are present or absent and whether the size is fixed. Further
 * tests check that a fixed frame follows client sizes set by code and that a sizeable frame keeps
 * its Constraints. Others check that changing the style keeps a shown form shown, and that
 * OnDestroy runs while owned components and a derived form's fields still exist.
 */
#include "support/WclTest.h"

#include "platform/wcl/TForm.h"

#include <QWidget>

#include <vector>

namespace {

// One table row: every flag in Present must be set, none in Absent may be set, and Fixed says
// whether the minimum and maximum sizes are equal.
struct BorderCase {
    TBorderStyle Style;
    TBorderIcons Icons;
    Qt::WindowFlags Present;
    Qt::WindowFlags Absent;
    bool Fixed;
};

} // namespace

TEST(FormBorder, TheStyleAndIconsMakeTheWindowsFrame)
{
    const Qt::WindowFlags buttons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    const TBorderIcons all{biSystemMenu, biMinimize, biMaximize};
    const BorderCase cases[] = {
        {bsSizeable, all, Qt::WindowTitleHint | Qt::WindowCloseButtonHint | buttons, Qt::FramelessWindowHint, false},
        {bsSingle, all, Qt::WindowTitleHint | Qt::WindowCloseButtonHint | buttons, Qt::FramelessWindowHint, true},
        {bsDialog, all, Qt::WindowTitleHint | Qt::WindowCloseButtonHint, buttons, true},
        {bsNone, all, Qt::FramelessWindowHint, Qt::WindowTitleHint, true},
        // No system menu: no buttons at all, as the About box has.
        {bsSingle, {}, Qt::WindowTitleHint, Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | buttons, true},
        {bsSizeable, {biSystemMenu, biMinimize}, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, false},
    };
    for (const BorderCase& c : cases) {
        TForm form(nullptr);
        form.SetBounds(50, 50, 300, 200);
        form.SetBorderIcons(c.Icons);
        form.SetBorderStyle(c.Style);
        QWidget* w = form.Widget();
        EXPECT_TRUE(w->isWindow());
        EXPECT_EQ(w->windowFlags() & c.Present, c.Present) << c.Style;
        EXPECT_FALSE(w->windowFlags() & c.Absent) << c.Style;
        EXPECT_EQ(w->minimumSize() == w->maximumSize(), c.Fixed) << c.Style;
        if (c.Fixed) {
            // A fixed frame pins both limits to the 300 x 200 given to SetBounds.
            EXPECT_EQ(w->maximumSize(), QSize(300, 200));
        }
    }
}

TEST(FormBorder, AFixedFrameFollowsSizesSetByCode)
{
    TForm form(nullptr);
    form.SetBorderStyle(bsDialog);
    form.SetClientWidth(359);
    form.SetClientHeight(301);
    EXPECT_EQ(form.Widget()->minimumSize(), QSize(359, 301));
    EXPECT_EQ(form.Widget()->maximumSize(), QSize(359, 301));
    ShowAndActivate(&form);
    EXPECT_EQ(form.ClientWidth(), 359);
    EXPECT_EQ(form.Widget()->size(), QSize(359, 301));
}

TEST(FormBorder, ASizeableFrameKeepsTheConstraints)
{
    TForm form(nullptr);
    form.SetBorderStyle(bsSingle);
    form.Constraints()->SetMinWidth(200);
    form.Constraints()->SetMinHeight(100);
    // bsSingle fixes the size even with a minimum set, so both limits are equal.
    EXPECT_EQ(form.Widget()->maximumSize(), form.Widget()->minimumSize());
    form.SetBorderStyle(bsSizeable);
    EXPECT_EQ(form.Widget()->minimumSize(), QSize(200, 100));
    EXPECT_EQ(form.Widget()->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    form.SetBounds(0, 0, 150, 80);
    EXPECT_EQ(form.Width(), 200);
    // 150 x 80 is below the 200 x 100 minimum, so the bounds are raised to 200 x 100.
    EXPECT_EQ(form.Height(), 100);
}

TEST(FormBorder, ChangingTheFrameOfAShownFormKeepsItShown)
{
    TForm form(nullptr);
    ShowAndActivate(&form);
    form.SetBorderStyle(bsDialog);
    EXPECT_TRUE(form.Widget()->isVisible());
    EXPECT_TRUE(form.Showing());
}

TEST(FormBorder, OnDestroyRunsWhileTheComponentsStillExist)
{
    auto* form = new TForm(nullptr);
    auto* child = new TWinControl(form);
    child->SetName(QStringLiteral("Child"));
    std::vector<QString> seen;
    form->OnDestroy = [&](TObject* Sender) {
        EXPECT_EQ(Sender, form);
        // Child is still found here, so the handler ran before the owned components were freed.
        seen.push_back(form->FindComponent(QStringLiteral("Child")) ? QStringLiteral("child there") : QString());
    };
    delete form;
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("child there")});
}

namespace {

// A form whose OnDestroy handler is its own method, reading its own field.
class TFormWithDestroyHandler : public TForm {
public:
    TFormWithDestroyHandler(std::vector<QString>& Seen) : TForm(nullptr), FSeen(Seen), FNote(QStringLiteral("whole"))
    {
        OnDestroy = [this](TObject*) { FSeen.push_back(FNote); };
    }
    // BeforeDestruction runs here while FSeen and FNote still exist. The test expects exactly one
    // entry, so the base destructor must not fire OnDestroy a second time.
    ~TFormWithDestroyHandler() override { BeforeDestruction(); }

private:
    std::vector<QString>& FSeen;
    QString FNote;
};

} // namespace

TEST(FormBorder, ADerivedFormRunsOnDestroyOnceWhileItIsWhole)
{
    std::vector<QString> seen;
    delete new TFormWithDestroyHandler(seen);
    // A single "whole" shows that OnDestroy ran once and read FNote intact.
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("whole")});
}
