/*
 * Tests that a form's TActionList runs the action whose shortcut matches a key before the focused
 * TMemo gets that key. The fixture logs each executed action's caption and each non-modifier key
 * the memo sees into Log. Press clears Log, sends one key click to the memo and returns what was
 * logged, so each result shows who took the key.
 */
#include "support/WclTest.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/ShortCut.h"
#include "platform/wcl/TAction.h"
#include "platform/wcl/TActionList.h"
#include "platform/wcl/TMemo.h"

#include <string>
#include <vector>

class TActionListTest : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        List = new TActionList(Form);
        AcRename = Add("Rename", TextToShortCut(QStringLiteral("F2")));
        AcCopy = Add("Copy", TextToShortCut(QStringLiteral("Ctrl+C")));
        AcDelete = Add("Delete", 0x102E);
        AcExit = Add("Exit", TextToShortCut(QStringLiteral("F12")));
        Memo = new TMemo(Form);
        Memo->SetParent(Form);
        Memo->SetBounds(0, 0, 200, 100);
        Memo->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
            // Modifier keys are left out, so a press with modifiers logs only its main key.
            if (Key != VK_SHIFT && Key != VK_CONTROL && Key != VK_MENU)
                Log.push_back("key " + std::to_string(Key));
        };
        Memo->SetFocus();
    }
    TAction* Add(const char* Caption, TShortCut ShortCut, TActionList* To = nullptr)
    {
        auto* action = new TAction(Form);
        action->SetActionList(To ? To : List);
        action->SetCaption(QString::fromUtf8(Caption));
        action->SetShortCut(ShortCut);
        action->OnExecute = [this, action](TObject* Sender) {
            EXPECT_EQ(Sender, action);
            Log.push_back(action->Caption().toStdString());
        };
        return action;
    }
    std::vector<std::string> Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        Log.clear();
        KeyClick(Memo, Key, Modifiers);
        return Log;
    }

    TActionList* List = nullptr;
    TAction *AcRename, *AcCopy, *AcDelete, *AcExit;
    TMemo* Memo = nullptr;
    std::vector<std::string> Log;
};

TEST_F(TActionListTest, AShortcutRunsItsActionBeforeTheFocusedControlSeesTheKey)
{
    struct Case {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {Qt::Key_F2, Qt::NoModifier, {"Rename"}},
        {Qt::Key_C, Qt::ControlModifier, {"Copy"}},
        {Qt::Key_F12, Qt::NoModifier, {"Exit"}},
        // Only the exact value: other modifiers make another shortcut.
        {Qt::Key_F2, Qt::ShiftModifier, {"key 113"}},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, {"key 67"}},
        {Qt::Key_C, Qt::NoModifier, {"key 67"}},
        {Qt::Key_F12, Qt::AltModifier, {"key 123"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Press(c.Key, c.Modifiers), c.Expected) << c.Key << " " << c.Modifiers.toInt();
}

TEST_F(TActionListTest, NoKeyProducesTheCommandBitSoDeleteNeverRunsFromTheKeyboard)
{
    // Delete's shortcut reads Del, yet the Delete key with each of these modifier sets reaches the
    // memo as key 46. The loop then checks that ShortCut never sets scCommand for any key from 1
    // to 255, with no modifiers or with all three.
    EXPECT_EQ(ShortCutToText(AcDelete->ShortCut()), QStringLiteral("Del"));
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier),
          Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier})
        EXPECT_EQ(Press(Qt::Key_Delete, modifiers), std::vector<std::string>{"key 46"}) << modifiers.toInt();
    for (WORD key = 1; key < 0x100; ++key)
        for (TShiftState shift : {TShiftState{}, TShiftState{ssShift, ssCtrl, ssAlt}})
            EXPECT_EQ(ShortCut(key, shift) & scCommand, 0) << key;
}

TEST_F(TActionListTest, ADisabledActionLetsTheKeyThrough)
{
    AcCopy->SetEnabled(false);
    // A disabled action does not take its shortcut, so the memo gets C.
    EXPECT_EQ(Press(Qt::Key_C, Qt::ControlModifier), std::vector<std::string>{"key 67"});
    AcCopy->SetEnabled(true);
    EXPECT_EQ(Press(Qt::Key_C, Qt::ControlModifier), std::vector<std::string>{"Copy"});
    // Hidden actions keep their shortcuts; one without a handler has none.
    AcCopy->SetVisible(false);
    EXPECT_EQ(Press(Qt::Key_C, Qt::ControlModifier), std::vector<std::string>{"Copy"});
    AcCopy->OnExecute = nullptr;
    EXPECT_EQ(Press(Qt::Key_C, Qt::ControlModifier), std::vector<std::string>{"key 67"});
}

TEST_F(TActionListTest, TheFirstActionOfAListWithTheShortcutDecidesForThatList)
{
    Add("Same list rename", TextToShortCut(QStringLiteral("F2")));
    auto* second = new TActionList(Form);
    Add("Other rename", TextToShortCut(QStringLiteral("F2")), second);
    Add("Find", TextToShortCut(QStringLiteral("Ctrl+F")), second);
    // Rename, first in List, takes F2, so the later F2 actions in List and in second do not run.
    // Second's Ctrl+F, matched nowhere else, runs Find.
    EXPECT_EQ(Press(Qt::Key_F2), std::vector<std::string>{"Rename"});
    EXPECT_EQ(Press(Qt::Key_F, Qt::ControlModifier), std::vector<std::string>{"Find"});
    // The first match of the first list is disabled: that list lets the key
    // go, the next list takes it.
    AcRename->SetEnabled(false);
    EXPECT_EQ(Press(Qt::Key_F2), std::vector<std::string>{"Other rename"});
    delete second;
    // With Rename still disabled and second gone, Same list rename does not take over, so F2
    // reaches the memo.
    EXPECT_EQ(Press(Qt::Key_F2), std::vector<std::string>{"key 113"});
}

TEST_F(TActionListTest, OnlyTheFormsOwnListsHearItsKeys)
{
    auto* otherForm = new TForm(nullptr);
    auto* otherList = new TActionList(otherForm);
    TAction* view = Add("View", TextToShortCut(QStringLiteral("F10")), otherList);
    // F10 belongs to a list owned by another form, so the memo gets it as key 121.
    EXPECT_EQ(Press(Qt::Key_F10), std::vector<std::string>{"key 121"});
    // An action that leaves its list leaves its shortcut there.
    AcRename->SetActionList(nullptr);
    EXPECT_EQ(Press(Qt::Key_F2), std::vector<std::string>{"key 113"});
    view->SetActionList(List);
    EXPECT_EQ(Press(Qt::Key_F10), std::vector<std::string>{"View"});
    delete otherForm;
}

TEST_F(TActionListTest, TheListKnowsItsActionsInOrder)
{
    ASSERT_EQ(List->ActionCount(), 4);
    EXPECT_EQ(List->Actions(2), AcDelete);
    EXPECT_EQ(AcDelete->Index(), 2);
    // With four actions the valid indices are 0 to 3, so 4 throws.
    EXPECT_THROW(List->Actions(4), EListError);
    delete AcCopy;
    EXPECT_EQ(List->ActionCount(), 3);
    // Deleting Copy takes it out of the list and moves Delete from index 2 to index 1.
    EXPECT_EQ(AcDelete->Index(), 1);
    delete List;
    EXPECT_EQ(AcDelete->ActionList(), nullptr);
    // Deleting the list detaches its actions: no list, index -1, and F2 no longer runs Rename.
    EXPECT_EQ(AcDelete->Index(), -1);
    EXPECT_EQ(Press(Qt::Key_F2), std::vector<std::string>{"key 113"});
}

TEST_F(TActionListTest, ExecuteRunsOnlyAnEnabledActionWithAHandler)
{
    Log.clear();
    // Execute reports whether the handler ran: true while enabled, false once disabled, and Log
    // shows the single run.
    EXPECT_TRUE(AcExit->Execute());
    AcExit->SetEnabled(false);
    EXPECT_FALSE(AcExit->Execute());
    EXPECT_EQ(Log, std::vector<std::string>{"Exit"});
}
