/*
 * Exercises the edit control on a test form through simulated typing, key presses and clicks. The
 * areas covered are its defaults and automatic height, change notification, key and character
 * filtering handlers, arrow keys, colours and read-only mode, focus by click, and the maximum
 * length. The fixture creates one focused edit and records the text each time OnChange fires, so
 * tests compare the whole recorded sequence at once. The input helpers TypeText, KeyClick and
 * MouseClick send the events.
 */
#include "support/WclTest.h"

#include "platform/wcl/QtColor.h"
#include "platform/wcl/TCanvas.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TFont.h"

#include <QLineEdit>

#include <vector>

namespace {

class Edit : public TWclTest {
protected:
    // The base SetUp runs first because the edit is created on Form. The edit is focused so that
    // typed keys reach it without a click.
    void SetUp() override
    {
        TWclTest::SetUp();
        E = new TEdit(Form);
        E->SetBounds(10, 10, 150, 21);
        E->SetParent(Form);
        // The text is read when the handler fires, so each entry holds the text after that change,
        // in order.
        E->OnChange = [this](TObject* Sender) {
            EXPECT_EQ(Sender, E);
            Changes.push_back(E->Text());
        };
        E->SetFocus();
    }
    // The pixel height of "0" in a canvas that carries the edit's font. With AutoSize on, the edit
    // is expected to be this plus 8.
    int32_t textHeight()
    {
        TCanvas canvas;
        canvas.Font()->Assign(E->Font());
        return canvas.TextHeight(QStringLiteral("0"));
    }
    TEdit* E = nullptr;
    std::vector<QString> Changes;
};

} // namespace

TEST_F(Edit, StartsWhiteAndAsHighAsItsFontNeeds)
{
    // A fresh edit with no owner checks the defaults. The height checks use the fixture's edit,
    // which has a parent.
    TEdit e(nullptr);
    EXPECT_EQ(e.Width(), 121);
    EXPECT_EQ(e.Color(), clWindow);
    EXPECT_TRUE(e.TabStop());
    EXPECT_TRUE(e.AutoSize());
    EXPECT_EQ(E->Height(), textHeight() + 8);
    // With AutoSize on, a larger font makes the edit grow to the new text height plus 8.
    E->Font()->SetHeight(-24);
    EXPECT_EQ(E->Height(), textHeight() + 8);
    // Once AutoSize is off, the explicit height of 40 survives a font change.
    E->SetAutoSize(false);
    E->SetHeight(40);
    E->Font()->SetHeight(-10);
    EXPECT_EQ(E->Height(), 40);
}

TEST_F(Edit, ReportsEveryChangeOfItsText)
{
    TypeText(E, QStringLiteral("ab"));
    E->SetText(QStringLiteral("code"));
    // Setting the same text again fires no OnChange. Changes therefore holds only "a" and "ab"
    // from typing and "code" from the first SetText.
    E->SetText(QStringLiteral("code")); // no change
    EXPECT_EQ(E->Text(), QStringLiteral("code"));
    EXPECT_EQ(Changes, (std::vector<QString>{"a", "ab", "code"}));
}

TEST_F(Edit, OnKeyDownCanSwallowAKey)
{
    TypeText(E, QStringLiteral("abc"));
    std::vector<WORD> keys;
    E->OnKeyDown = [&](TObject* Sender, WORD& Key, TShiftState) {
        EXPECT_EQ(Sender, E);
        keys.push_back(Key);
        // Zeroing Key swallows it: Backspace deletes nothing and Left does not move the cursor.
        // Home still reaches the start, so X lands there and gives "Xabc". The handler still sees
        // all four key codes.
        if (Key == VK_BACK || Key == VK_LEFT)
            Key = 0;
    };
    KeyClick(E, Qt::Key_Backspace);
    KeyClick(E, Qt::Key_Left);
    KeyClick(E, Qt::Key_Home);
    TypeText(E, QStringLiteral("X"));
    EXPECT_EQ(E->Text(), QStringLiteral("Xabc"));
    EXPECT_EQ(keys, (std::vector<WORD>{VK_BACK, VK_LEFT, VK_HOME, WORD('X')}));
    // Enter reaches OnKeyDown too (there is no default button).
    KeyClick(E, Qt::Key_Return);
    EXPECT_EQ(keys.back(), VK_RETURN);
}

TEST_F(Edit, OnKeyPressCanSwallowACharacter)
{
    E->OnKeyPress = [](TObject*, char16_t& Key) {
        // Zeroing the character drops it, so typing "axbx" leaves "ab".
        if (Key == u'x')
            Key = 0;
    };
    TypeText(E, QStringLiteral("axbx"));
    EXPECT_EQ(E->Text(), QStringLiteral("ab"));
}

TEST_F(Edit, ArrowKeysMoveTheCursorNotTheFocus)
{
    // A second edit below gives focus somewhere to go. Left puts the cursor between a and b, Down
    // does not move focus away, and X is inserted to give "aXb".
    auto* other = new TEdit(Form);
    other->SetBounds(10, 40, 150, 21);
    other->SetParent(Form);
    TypeText(E, QStringLiteral("ab"));
    KeyClick(E, Qt::Key_Left);
    KeyClick(E, Qt::Key_Down);
    TypeText(E, QStringLiteral("X"));
    EXPECT_EQ(E->Text(), QStringLiteral("aXb"));
    EXPECT_TRUE(E->Focused());
}

TEST_F(Edit, ColourAndReadOnly)
{
    E->SetColor(TColor(0x7777DD));
    // The control's colour maps to the QLineEdit's Base palette role, and the font colour maps to
    // its Text role.
    auto* edit = static_cast<QLineEdit*>(E->Widget());
    EXPECT_EQ(edit->palette().color(QPalette::Base), ToQColor(TColor(0x7777DD)));
    E->Font()->SetColor(clRed);
    EXPECT_EQ(edit->palette().color(QPalette::Text), ToQColor(clRed));
    E->SetReadOnly(true);
    // While read-only, typed characters are ignored and the text stays empty.
    TypeText(E, QStringLiteral("no"));
    EXPECT_EQ(E->Text(), QString());
    EXPECT_TRUE(E->ReadOnly());
}

TEST_F(Edit, AClickPutsTheFocusIntoTheEdit)
{
    auto* other = new TEdit(Form);
    other->SetBounds(10, 40, 150, 21);
    other->SetParent(Form);
    // The point (20, 10) lies inside the second edit, so the click moves focus there. Typed text
    // then goes to that edit and not to E.
    MouseClick(other, TPoint(20, 10));
    EXPECT_TRUE(other->Focused());
    TypeText(other, QStringLiteral("hi"));
    EXPECT_EQ(other->Text(), QStringLiteral("hi"));
    EXPECT_EQ(E->Text(), QString());
}

TEST_F(Edit, MaxLengthLimitsWhatIsTypedAndSet)
{
    // A MaxLength of 0 means no limit, and it is the default.
    EXPECT_EQ(E->MaxLength(), 0);
    E->SetMaxLength(3);
    EXPECT_EQ(E->MaxLength(), 3);
    TypeText(E, QStringLiteral("abcdef"));
    EXPECT_EQ(E->Text(), QStringLiteral("abc"));
    // The limit also truncates text set from code: "wxyz" becomes "wxy". Setting the limit back to
    // 0 lifts it again.
    E->SetText(QStringLiteral("wxyz"));
    EXPECT_EQ(E->Text(), QStringLiteral("wxy"));
    E->SetMaxLength(0);
    EXPECT_EQ(E->MaxLength(), 0);
    E->SetText(QStringLiteral("wxyz"));
    EXPECT_EQ(E->Text(), QStringLiteral("wxyz"));
}
