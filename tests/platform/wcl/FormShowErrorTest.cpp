/*
 * Checks that an exception from OnShow is reported in the error box with the application title and
 * a full stop added, while the form is still shown, and that the next showing runs the handler to
 * its end.
 */
#include "support/WclTest.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TForm.h"

#include <QWidget>

#include <memory>

namespace {

TEST(FormShowError, IsReportedInTheErrorBoxAndTheFormIsShownAllTheSame)
{
    auto form = std::make_unique<TForm>(nullptr);
    int shows = 0;
    bool rest = false;
    form->OnShow = [&](TObject*) {
        ++shows;
        if (shows == 1)
            throw EInOutError(QStringLiteral("The disk is gone"));
        rest = true;
    };
    auto answer = AnswerNextDialog(QStringLiteral("OK"));
    form->Show();
    ProcessEvents();
    EXPECT_TRUE(answer->Answered);
    EXPECT_EQ(answer->Title, Application->Title());
    EXPECT_EQ(answer->Text, QStringLiteral("The disk is gone."));
    // The throw skipped the rest of the handler on the first showing.
    EXPECT_FALSE(rest);
    EXPECT_TRUE(form->Showing());
    EXPECT_TRUE(form->Widget()->isVisible());

    // The next showing runs the handler to its end.
    form->Hide();
    form->Show();
    EXPECT_EQ(shows, 2);
    EXPECT_TRUE(rest);
    EXPECT_TRUE(form->Showing());
}

} // namespace
