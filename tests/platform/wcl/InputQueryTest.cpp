/*
 * Tests the text-entry dialog behind InputQuery. Each test arranges a handler for the next dialog
 * before calling InputQuery, because InputQuery does not return until that dialog is answered. The
 * handler types, presses keys or clicks, and the test then checks the returned bool and whether
 * the passed value changed. OK and Enter store the typed text, while Cancel, Escape or closing the
 * window return false and leave the value as it was.
 */
#include "NextWindow.h"
#include "support/WclTest.h"

#include "platform/wcl/InputQuery.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Types Text over the selection of the dialog's edit, then clicks Button.
std::shared_ptr<bool> TypeAndClick(const QString& Text, const QString& Button, QString* Seen = nullptr)
{
    // The handler reads the dialog before typing, so Seen holds the dialog as first shown.
    return OnNextDialog([=](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_TRUE(edit);
        if (Seen) {
            QStringList parts{dialog->windowTitle()};
            for (QLabel* label : dialog->findChildren<QLabel*>())
                parts << label->text();
            parts << edit->text() << edit->selectedText();
            *Seen = parts.join(u'|');
        }
        // Typing goes over the selection, so when the old value is fully selected the typed text
        // replaces it rather than being added to it.
        QTest::keyClicks(edit, Text);
        // The '&' mnemonic markers are removed from each button's text before it is compared with
        // the plain Button name.
        for (QAbstractButton* b : ButtonsInRow(dialog))
            if (b->text().remove(u'&') == Button)
                b->click();
    });
}

} // namespace

class InputQueryTest : public TWclTest {};

TEST_F(InputQueryTest, OkStoresTheTextAsTyped)
{
    QString value = QStringLiteral("old.txt");
    QString seen;
    auto done = TypeAndClick(QStringLiteral("  new "), QStringLiteral("OK"), &seen);
    EXPECT_TRUE(InputQuery(QStringLiteral("Locate"), QStringLiteral("Name"), value));
    EXPECT_TRUE(*done);
    // The old value appears both as the edit's text and as its selected text, so the whole prior
    // value starts out selected.
    EXPECT_EQ(seen, QStringLiteral("Locate|Name|old.txt|old.txt"));
    // The leading and trailing spaces survive, so the stored text is not trimmed.
    EXPECT_EQ(value, QStringLiteral("  new "));
}

TEST_F(InputQueryTest, CancelLeavesTheValue)
{
    QString value = QStringLiteral("old.txt");
    auto done = TypeAndClick(QStringLiteral("new"), QStringLiteral("Cancel"));
    EXPECT_FALSE(InputQuery(QStringLiteral("Locate"), QStringLiteral("Name"), value));
    EXPECT_TRUE(*done);
    EXPECT_EQ(value, QStringLiteral("old.txt"));
}

TEST_F(InputQueryTest, EnterConfirmsAndEscapeCancels)
{
    QString value;
    OnNextDialog([](QWidget* dialog) {
        // Keys go to the widget that has the focus; the expected "abc" shows that this is the
        // edit.
        QTest::keyClicks(dialog->focusWidget(), QStringLiteral("abc"));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(InputQuery(QStringLiteral("C"), QStringLiteral("P"), value));
    EXPECT_EQ(value, QStringLiteral("abc"));

    OnNextDialog([](QWidget* dialog) {
        QTest::keyClicks(dialog->focusWidget(), QStringLiteral("xyz"));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
    });
    EXPECT_FALSE(InputQuery(QStringLiteral("C"), QStringLiteral("P"), value));
    EXPECT_EQ(value, QStringLiteral("abc"));

    // Closing the window presses no button, yet it still ends InputQuery with false.
    auto closed = OnNextDialog([](QWidget* dialog) { dialog->close(); });
    EXPECT_FALSE(InputQuery(QStringLiteral("C"), QStringLiteral("P"), value));
    EXPECT_TRUE(*closed);
    EXPECT_EQ(value, QStringLiteral("abc"));
}
