/*
 * Tests menu items bound to actions: an item mirrors its action's caption, shortcut, image, hint,
 * enabled and visible state, and choosing it runs the action. SetUp builds an image list from a
 * red and blue strip, three actions in an action list (Delete without a picture), and a popup menu
 * with one item per action; each action's OnExecute appends its caption to Log. Shown() pops the
 * menu up and, from inside the OnNextMenu callback, reads each entry's text, state and icon before
 * closing it.
 */
#include "ColourStrip.h"
#include "NextWindow.h"
#include "support/WclTest.h"

#include "platform/wcl/TAction.h"
#include "platform/wcl/TActionList.h"
#include "platform/wcl/TImageList.h"
#include "platform/wcl/TPopupMenu.h"

#include <QAction>
#include <QTest>

#include <string>
#include <vector>

class TMenuItemActionLinkTest : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        auto strip = ColourStrip({clRed, clBlue});
        Images = new TImageList(Form);
        // Paste uses image index 1 and shows a picture below, so the strip gives the list at least
        // two images.
        Images->Add(strip.get(), nullptr);
        List = new TActionList(Form);
        List->SetImages(Images);
        AcCopy = Add("Copy", TextToShortCut(QStringLiteral("Ctrl+C")), 0);
        AcPaste = Add("Paste", TextToShortCut(QStringLiteral("Ctrl+V")), 1);
        // Image index -1 leaves Delete without a picture, which Shown() reports by leaving out
        // "(picture)".
        AcDelete = Add("Delete", 0x102E, -1);
        Menu = new TPopupMenu(Form);
        Menu->SetImages(Images);
        for (TAction* action : {AcCopy, AcPaste, AcDelete}) {
            auto* item = new TMenuItem(Form);
            item->SetAction(action);
            Menu->Items()->Add(item);
        }
    }
    TAction* Add(const char* Caption, TShortCut ShortCut, int32_t Image)
    {
        auto* action = new TAction(Form);
        action->SetActionList(List);
        action->SetCaption(QString::fromUtf8(Caption));
        action->SetShortCut(ShortCut);
        action->SetImageIndex(Image);
        // The action is captured so that Log records its caption as it stands when it runs.
        action->OnExecute = [this, action](TObject*) { Log.push_back(action->Caption().toStdString()); };
        return action;
    }
    // The entries of the menu as it shows, each with its state.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> shown;
        // The callback is registered before Popup, and shown is returned after Popup returns, so
        // the callback must have run by then.
        OnNextMenu([&](QMenu* menu) {
            for (QAction* a : menu->actions())
                shown.push_back(a->text().replace(u'\t', u' ').toStdString() + (a->isEnabled() ? "" : " (disabled)") +
                                (a->icon().isNull() ? "" : " (picture)"));
            menu->close();
        });
        Menu->Popup(100, 100);
        return shown;
    }

    TImageList* Images = nullptr;
    TActionList* List = nullptr;
    TAction *AcCopy, *AcPaste, *AcDelete;
    TPopupMenu* Menu = nullptr;
    std::vector<std::string> Log;
};

TEST_F(TMenuItemActionLinkTest, ItemsShowTheirActions)
{
    TMenuItem* paste = Menu->Items()->Items(1);
    EXPECT_EQ(paste->Action(), AcPaste);
    EXPECT_EQ(paste->Caption(), QStringLiteral("Paste"));
    // The item reports its action's shortcut, the value TextToShortCut gave for "Ctrl+V".
    EXPECT_EQ(paste->ShortCut(), 0x4056);
    EXPECT_EQ(paste->ImageIndex(), 1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Copy Ctrl+C (picture)", "Paste Ctrl+V (picture)", "Delete Del"}));
}

TEST_F(TMenuItemActionLinkTest, ItemsFollowEveryChangeOfTheirAction)
{
    TMenuItem* copy = Menu->Items()->Items(0);
    AcCopy->SetEnabled(false);
    EXPECT_FALSE(copy->Enabled());
    AcCopy->SetVisible(false);
    EXPECT_FALSE(copy->Visible());
    AcCopy->SetCaption(QStringLiteral("Copy files"));
    AcCopy->SetHint(QStringLiteral("Copies"));
    AcCopy->SetImageIndex(1);
    EXPECT_EQ(copy->Caption(), QStringLiteral("Copy files"));
    EXPECT_EQ(copy->Hint(), QStringLiteral("Copies"));
    EXPECT_EQ(copy->ImageIndex(), 1);
    AcPaste->SetEnabled(false);
    // Copy, now hidden, drops out of the shown menu, while Paste stays but is marked disabled.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Paste Ctrl+V (disabled) (picture)", "Delete Del"}));
}

TEST_F(TMenuItemActionLinkTest, OnPopupComesFirstAndWhatItChangesShows)
{
    std::vector<std::string> order;
    Menu->OnPopup = [&](TObject* Sender) {
        EXPECT_EQ(Sender, Menu);
        // OnPopup runs before any popup widget is active, so the menu is not yet on screen.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        order.push_back("popup");
        AcPaste->SetVisible(false);
        AcPaste->SetEnabled(false);
        AcCopy->SetEnabled(false);
    };
    // The changes made in OnPopup already show in this same popup.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Copy Ctrl+C (disabled) (picture)", "Delete Del"}));
    EXPECT_EQ(order, std::vector<std::string>{"popup"});
}

TEST_F(TMenuItemActionLinkTest, ChoosingAnEntryRunsItsAction)
{
    OnNextMenu([](QMenu* menu) {
        QAction* paste = menu->actions().at(1);
        // Clicks the centre of the second entry, Paste, while the menu is open.
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(paste).center());
    });
    Menu->Popup(100, 100);
    // Processing events lets the click's action run before Log is checked.
    ProcessEvents();
    EXPECT_EQ(Log, std::vector<std::string>{"Paste"});

    // A disabled action's item does nothing, nor does its OnClick run.
    bool clicked = false;
    Menu->Items()->Items(1)->OnClick = [&](TObject*) { clicked = true; };
    AcPaste->SetEnabled(false);
    // Clicking a disabled item neither runs the action nor calls OnClick.
    Menu->Items()->Items(1)->Click();
    EXPECT_EQ(Log, std::vector<std::string>{"Paste"});
    EXPECT_FALSE(clicked);
}

TEST_F(TMenuItemActionLinkTest, AnItemOutlivesItsActionAndCanBeUnbound)
{
    TMenuItem* copy = Menu->Items()->Items(0);
    TMenuItem* paste = Menu->Items()->Items(1);
    delete AcCopy;
    // Deleting the action unbinds the item, which keeps the caption it last showed.
    EXPECT_EQ(copy->Action(), nullptr);
    EXPECT_EQ(copy->Caption(), QStringLiteral("Copy"));
    bool clicked = false;
    copy->OnClick = [&](TObject*) { clicked = true; };
    // With no action, Click goes to the item's own OnClick.
    copy->Click();
    EXPECT_TRUE(clicked);

    // Once unbound, later changes to the action no longer reach the item.
    paste->SetAction(nullptr);
    AcPaste->SetCaption(QStringLiteral("Paste here"));
    EXPECT_EQ(paste->Caption(), QStringLiteral("Paste"));
    EXPECT_EQ(paste->Action(), nullptr);
    delete paste;
    // The action must not touch the item deleted just before.
    AcPaste->SetCaption(QStringLiteral("Paste again"));
}
