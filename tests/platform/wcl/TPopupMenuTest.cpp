/*
 * Tests a popup menu wrapper. The fixture builds a menu of six items on the test form: a
 * separator, a hidden item, a checked item and a disabled item among them, and each item's click
 * handler appends its sender to Clicked. Each test passes OnNextMenu a callback that inspects or
 * drives the Qt menu once it is shown, then calls Popup, which is expected to have returned by the
 * time the next line runs. A chosen item's click is expected to run only when queued events are
 * processed, so tests compare Clicked before and after ProcessEvents.
 */
#include "NextWindow.h"
#include "support/WclTest.h"

#include "platform/wcl/TApplication.h"
#include "platform/wcl/TPopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

// Separators come out as "---" so an expected list shows where each one falls among the texts.
QStringList TextsOf(QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("---") : a->text());
    return texts;
}

// Matches the whole action text, which includes a tab and the shortcut text, so callers pass for
// example "Delete\tDel". Returns nullptr when no action matches.
QAction* ActionNamed(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

class PopupMenu : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Menu = new TPopupMenu(Form);
        // Key and modifier bits are OR-ed into one value; the first test expects it to show as
        // "Ctrl+C".
        Copy = add(QStringLiteral("&Copy"), TShortCut('C' | scCtrl));
        // A caption of "-" is expected to become a separator action.
        add(QStringLiteral("-"));
        Delete = add(QStringLiteral("Delete"), TShortCut(0x102E));
        Hidden = add(QStringLiteral("Hidden"));
        // Hidden stays in Items, but the shown menu is expected to leave it out.
        Hidden->SetVisible(false);
        Log = add(QStringLiteral("Show Log"));
        Log->SetChecked(true);
        Off = add(QStringLiteral("Off"));
        Off->SetEnabled(false);
    }
    // Creates an item with Form as its owner, sets its caption and shortcut, and appends it to the
    // menu. Every item shares one OnClick that records its sender, so tests can check which item
    // ran and in what order.
    TMenuItem* add(const QString& caption, TShortCut shortCut = scNone)
    {
        auto* item = new TMenuItem(Form);
        item->SetCaption(caption);
        item->SetShortCut(shortCut);
        item->OnClick = [this](TObject* Sender) { Clicked.push_back(Sender); };
        Menu->Items()->Add(item);
        return item;
    }

    TPopupMenu* Menu = nullptr;
    TMenuItem *Copy = nullptr, *Delete = nullptr, *Hidden = nullptr, *Log = nullptr, *Off = nullptr;
    std::vector<TObject*> Clicked;
};

} // namespace

TEST_F(PopupMenu, ShowsAtTheScreenPointAfterOnPopupWithItsVisibleItems)
{
    TPoint at = Form->ClientToScreen(TPoint(40, 30));
    bool popupFired = false;
    Menu->OnPopup = [&](TObject* Sender) {
        EXPECT_EQ(Sender, Menu);
        // No popup is active yet, which shows that OnPopup runs before the Qt menu appears.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        popupFired = true;
        // What OnPopup changes is what shows.
        Copy->SetCaption(QStringLiteral("&Copy files"));
    };
    QStringList shown;
    QPoint pos;
    bool logChecked = false, offEnabled = true;
    OnNextMenu([&](QMenu* menu) {
        shown = TextsOf(menu);
        pos = menu->pos();
        logChecked = ActionNamed(menu, QStringLiteral("Show Log"))->isChecked();
        offEnabled = ActionNamed(menu, QStringLiteral("Off"))->isEnabled();
        menu->close();
    });
    // By the time Popup returns, both OnPopup and the OnNextMenu callback must have run.
    Menu->Popup(at.X, at.Y);
    EXPECT_TRUE(popupFired);
    EXPECT_EQ(Menu->PopupPoint(), at);
    EXPECT_EQ(pos, QPoint(at.X, at.Y));
    // Shortcuts show as text after a tab; the command-key bit shows nothing.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("&Copy files\tCtrl+C"), QStringLiteral("---"),
                                  QStringLiteral("Delete\tDel"), QStringLiteral("Show Log"), QStringLiteral("Off")}));
    EXPECT_TRUE(logChecked);
    EXPECT_FALSE(offEnabled);
    // Closing the menu chooses nothing, so even after queued events run there is no click.
    ProcessEvents();
    EXPECT_TRUE(Clicked.empty());
}

TEST_F(PopupMenu, AChosenItemRunsItsClickAfterTheMenuHasClosed)
{
    OnNextMenu([&](QMenu* menu) {
        // The lookup text includes the shortcut text after the tab.
        QAction* action = ActionNamed(menu, QStringLiteral("Delete\tDel"));
        ASSERT_TRUE(action);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    });
    Menu->Popup(200, 200);
    // Popup has returned with no popup left open and no click yet. The click is queued until
    // events are processed.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(Clicked.empty());
    ProcessEvents();
    EXPECT_EQ(Clicked, (std::vector<TObject*>{Delete}));
}

TEST_F(PopupMenu, AnItemFreedBeforeItsClickArrivesRunsNothing)
{
    OnNextMenu([&](QMenu* menu) {
        // Down then Return choose the first item, Copy.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    Menu->Popup(200, 200);
    // Copy is freed after the menu closes but before its queued click is delivered. The click must
    // then find nothing to run.
    delete Copy;
    ProcessEvents();
    EXPECT_TRUE(Clicked.empty());
    // Six items were added and one was freed, so five remain.
    EXPECT_EQ(Menu->Items()->Count(), 5);
}

TEST_F(PopupMenu, EscapeClosesWithoutAClickAndAnEmptyMenuDoesNotShow)
{
    // Escape closes the menu without choosing an item.
    OnNextMenu([](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
    Menu->Popup(200, 200);
    ProcessEvents();
    EXPECT_TRUE(Clicked.empty());

    // Only hidden items: OnPopup runs, nothing shows, Popup returns at once.
    TPopupMenu empty(nullptr);
    // This item has no owner and is hidden, so the menu has nothing visible.
    auto* item = new TMenuItem(nullptr);
    item->SetVisible(false);
    empty.Items()->Add(item);
    int popups = 0;
    empty.OnPopup = [&](TObject*) { ++popups; };
    // Popup must return without showing anything; no OnNextMenu callback is set up to close a menu
    // here.
    empty.Popup(10, 10);
    EXPECT_EQ(popups, 1);
}

TEST_F(PopupMenu, AnErrorInAClickGoesToTheApplication)
{
    std::vector<QString> reported;
    // The handler checks that the failing item is reported as Sender and records the exception
    // text.
    Application->OnException = [&](TObject* Sender, const std::exception& E) {
        EXPECT_EQ(Sender, Log);
        reported.push_back(QString::fromUtf8(E.what()));
    };
    Log->OnClick = [](TObject*) { throw EMenuError(QStringLiteral("no log")); };
    OnNextMenu([&](QMenu* menu) {
        QAction* action = ActionNamed(menu, QStringLiteral("Show Log"));
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    });
    Menu->Popup(200, 200);
    ProcessEvents();
    // Cleared before the checks so the application keeps no handler that captures this test's
    // locals.
    Application->OnException = nullptr;
    EXPECT_EQ(reported, (std::vector<QString>{QStringLiteral("no log")}));
}

TEST_F(PopupMenu, SubmenusShowTheirItems)
{
    // "More" is appended last, after Off.
    auto* more = add(QStringLiteral("More"));
    auto* inner = new TMenuItem(Form);
    inner->SetCaption(QStringLiteral("Inner"));
    // Adding a child item to "More" is expected to give its action a submenu.
    more->Add(inner);
    QStringList subTexts;
    OnNextMenu([&](QMenu* menu) {
        QAction* action = ActionNamed(menu, QStringLiteral("More"));
        ASSERT_TRUE(action && action->menu());
        subTexts = TextsOf(action->menu());
        menu->close();
    });
    Menu->Popup(200, 200);
    EXPECT_EQ(subTexts, QStringList{QStringLiteral("Inner")});
}
