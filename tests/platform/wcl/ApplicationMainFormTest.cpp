/*
 * Checks that TApplication's first created form becomes MainForm, that deleting it clears
 * MainForm, and that the next CreateForm then takes the empty place.
 */
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TForm.h"

#include <gtest/gtest.h>

TEST(ApplicationMainForm, AFreedMainFormIsForgottenAndTheNextFormTakesItsPlace)
{
    auto* app = new TApplication(nullptr);
    TForm* first = nullptr;
    app->CreateForm(first);
    ASSERT_EQ(app->MainForm(), first);
    delete first;
    EXPECT_EQ(app->MainForm(), nullptr);
    TForm* second = nullptr;
    app->CreateForm(second);
    EXPECT_EQ(app->MainForm(), second);
    delete app;
}
