// A form's constraints limit its outer size, frame included, while its
// bounds are those of the area inside the frame. The frame counts once the
// window system has told its size.

#include "support/WclTest.h"

#include "platform/wcl/TForm.h"

#include <QApplication>
#include <QMoveEvent>
#include <QWidget>

namespace {

// A form whose window system tells the frame the test gives it.
class TFramedForm : public TForm {
public:
    using TForm::TForm;

    // The window system frames the window: it tells the margins and moves
    // the window, as it does when it puts its frame around it.
    void Frame(const TRect& Margins)
    {
        FMargins = Margins;
        QMoveEvent move(Widget()->pos(), Widget()->pos());
        QApplication::sendEvent(Widget(), &move);
    }

protected:
    TRect WindowFrameMargins() const override { return FMargins; }

private:
    TRect FMargins;
};

QSize ClientSize(const TForm& form)
{
    return QSize(form.ClientWidth(), form.ClientHeight());
}

struct FrameCase {
    const char* Name;
    TRect Margins;
    QSize Asked;
    QSize Client;
};

} // namespace

TEST(FormFrameConstraints, TheMinimumHoldsForTheOuterSize)
{
    // The smallest outer size is 1230 x 710; the form asks for a client
    // area of 1214 x 671 (or more).
    const FrameCase cases[] = {
        {"no frame known: the window is all client", TRect(0, 0, 0, 0), QSize(1214, 671), QSize(1230, 710)},
        {"a frame of 8, 31, 8, 8: the client area asked", TRect(8, 31, 8, 8), QSize(1214, 671), QSize(1214, 671)},
        {"a thin frame: the rest of the minimum", TRect(3, 3, 3, 3), QSize(1214, 671), QSize(1224, 704)},
        {"a larger client area stays", TRect(8, 31, 8, 8), QSize(1300, 800), QSize(1300, 800)},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFramedForm form(nullptr);
        form.Frame(c.Margins);
        form.SetClientWidth(c.Asked.width());
        form.SetClientHeight(c.Asked.height());
        form.Constraints()->SetMinWidth(1230);
        form.Constraints()->SetMinHeight(710);
        EXPECT_EQ(ClientSize(form), c.Client);
        // The window system keeps the user's resizing inside the frame to
        // the same limit.
        const int frameWidth = c.Margins.Left + c.Margins.Right;
        const int frameHeight = c.Margins.Top + c.Margins.Bottom;
        EXPECT_EQ(form.Widget()->minimumSize(), QSize(1230 - frameWidth, 710 - frameHeight));
        ShowAndActivate(&form);
        EXPECT_EQ(form.Widget()->size(), c.Client);
    }
}

TEST(FormFrameConstraints, AFrameToldLaterLetsTheWindowReturnToTheSizeAskedFor)
{
    TFramedForm form(nullptr);
    form.SetClientWidth(1214);
    form.SetClientHeight(671);
    form.Constraints()->SetMinWidth(1230);
    form.Constraints()->SetMinHeight(710);
    form.Constraints()->SetMaxWidth(1500);
    ShowAndActivate(&form);
    EXPECT_EQ(ClientSize(form), QSize(1230, 710));
    // Moving the window keeps the size asked for.
    form.SetLeft(form.Left() + 5);

    form.Frame(TRect(8, 31, 8, 8));
    EXPECT_EQ(ClientSize(form), QSize(1214, 671));
    EXPECT_EQ(form.Widget()->size(), QSize(1214, 671));
    EXPECT_EQ(form.Widget()->maximumWidth(), 1500 - 16);

    // The user's resizing (here from outside, as the window system's) stays
    // within the limits of the outer size.
    form.Widget()->resize(1000, 500);
    QApplication::processEvents();
    EXPECT_EQ(ClientSize(form), QSize(1214, 671));
    form.SetWidth(2000);
    EXPECT_EQ(form.Width(), 1500 - 16);
    form.Widget()->resize(1400, 700);
    QApplication::processEvents();
    EXPECT_EQ(ClientSize(form), QSize(1400, 700));

    // A frame that grows narrows the window within the maximum.
    form.Frame(TRect(60, 31, 60, 8));
    EXPECT_EQ(form.Width(), 1500 - 120);
}
