/*
 * Drives the view's keyboard handling through simulated key presses on a form. It covers
 * navigation keys, expanding and collapsing with Left and Right, Shift ranges from the base row,
 * Ctrl focus moves and Ctrl+Space toggling, the keys passed on to OnKeyDown and OnKeyUp, the
 * popup-menu key and the find bar. The Keys fixture builds a small tree with one collapsed branch
 * in a view three rows tall. start() fixes the focused row, the base row and an empty event log
 * before each check. The recorded OnKeyDown keys show which keys the view did not consume.
 */
#include "TreeListInputTest.h"

#include "platform/wcl/TPopupMenu.h"

#include <QCursor>
#include <QKeySequence>

namespace {

// The tree of the key tests; b is collapsed, three rows fit:
//   a        (rows: a a1 a2 a21 b c c1)
//     a1
//     a2
//       a21
//   b  (collapsed)
//     b1
//   c
//     c1
class Keys : public ViewOnForm {
protected:
    void SetUp() override
    {
        ViewOnForm::SetUp();
        view->SetOptions(view->Options() + tlvoMultiSelect);
        view->BeginUpdate();
        TTreeListItem* a = add("a");
        add("a1", a);
        add("a21", add("a2", a));
        TTreeListItem* b = add("b");
        add("b1", b);
        b->Collapse();
        add("c1", add("c"));
        view->EndUpdate();
        // Header, the 2 px top gap, three rows and 5 spare pixels: a fourth row does not fit, so a
        // page step is three rows.
        view->SetClientHeight(view->F_Header->Height() + 2 + 3 * rowHeight + 5);
        view->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
            // Modifier presses are left out so they do not count as keys the view let through.
            if (Key != VK_SHIFT && Key != VK_CONTROL)
                keysSeen.push_back(Key);
        };
        view->SetFocus();
        settle();
        ASSERT_EQ(view->VisibleRowCount(), 3);
        // Drains the DoSelect log filled while building and focusing, so each test sees only its
        // own reports.
        selects();
    }

    // Starts from a focused, selected row, or from none.
    void start(const char* focus)
    {
        if (focus)
            view->SetSelected(item(focus));
        // Shift ranges start from F_BaseSelect, so setting it to the focused row makes every
        // extension start where the test starts.
        view->F_BaseSelect = view->focused();
        selects();
        keysSeen.clear();
    }

    std::vector<WORD> keysSeen;
};

struct KeyCase {
    const char* from; // nil: nothing focused
    Qt::Key key;
    const char* focus;     // "-": none
    const char* selection; // captions in tree order
};

TEST_F(Keys, TheNavigationKeysMoveTheFocusAndSelectTheTarget)
{
    // With nothing focused, the vertical keys pick the first or last reachable row and the other
    // keys do nothing. With a focus, a page step moves three visible rows: from a it reaches a21,
    // and from a21 it passes b and c to c1, skipping the hidden b1.
    const KeyCase cases[] = {
        {nullptr, Qt::Key_Down, "a", "a"},
        {nullptr, Qt::Key_Up, "a", "a"},
        {nullptr, Qt::Key_Home, "a", "a"},
        {nullptr, Qt::Key_PageUp, "a", "a"},
        {nullptr, Qt::Key_PageDown, "c", "c"},
        {nullptr, Qt::Key_End, "c1", "c1"},
        {nullptr, Qt::Key_Left, "-", ""},
        {nullptr, Qt::Key_Right, "-", ""},
        {nullptr, Qt::Key_Backspace, "-", ""},
        {nullptr, Qt::Key_Space, "-", ""},
        {"a", Qt::Key_Up, "a", "a"},
        {"a", Qt::Key_Down, "a1", "a1"},
        {"a", Qt::Key_PageDown, "a21", "a21"},
        {"a21", Qt::Key_PageDown, "c1", "c1"},
        {"c1", Qt::Key_PageUp, "a21", "a21"},
        {"c1", Qt::Key_Down, "c1", "c1"},
        {"c1", Qt::Key_PageDown, "c1", "c1"},
        {"a1", Qt::Key_PageUp, "a", "a"},
        {"a21", Qt::Key_Down, "b", "b"},
        {"b", Qt::Key_Down, "c", "c"},
        {"c", Qt::Key_Up, "b", "b"},
        {"a21", Qt::Key_End, "c1", "c1"},
        {"c1", Qt::Key_Home, "a", "a"},
        {"a21", Qt::Key_Backspace, "a2", "a2"},
        {"a", Qt::Key_Backspace, "a", "a"},
        {"b", Qt::Key_Left, "b", "b"},
        {"a21", Qt::Key_Left, "a2", "a2"},
        {"a21", Qt::Key_Right, "a21", "a21"},
        // In a collapsed subtree the walks leave it for visible rows.
        {"b1", Qt::Key_Down, "c", "c"},
        {"b1", Qt::Key_Up, "b", "b"},
        {"b1", Qt::Key_Backspace, "b", "b"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.from ? c.from : "-") + " " + QKeySequence(c.key).toString().toStdString());
        // Clears the selection and re-collapses b, so every case starts from the same tree
        // whatever the case before did.
        view->SetSelected(nullptr);
        item("b")->Collapse();
        start(c.from);
        KeyClick(view, c.key);
        EXPECT_EQ(focusedText(), c.focus);
        EXPECT_EQ(selected(), c.selection);
        EXPECT_TRUE(keysSeen.empty()) << "OnKeyDown saw " << keysSeen.front();
    }
}

TEST_F(Keys, AnEmptyViewTakesTheKeysAndDoesNothing)
{
    view->Items()->Clear();
    // None of these keys reaches OnKeyDown, and with no rows there is nothing to focus or report.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown,
                        Qt::Key_Left, Qt::Key_Right, Qt::Key_Backspace, Qt::Key_Space})
        KeyClick(view, key);
    EXPECT_EQ(view->focused(), nullptr);
    EXPECT_EQ(view->selCount(), 0);
    EXPECT_TRUE(keysSeen.empty());
    EXPECT_EQ(selects(), "");
}

TEST_F(Keys, LeftCollapsesFirstAndRightExpandsIntoTheFirstChild)
{
    start("a2");
    // a2 has a child and is expanded: the first Left only collapses it and keeps the focus; the
    // second, on a collapsed row, moves the focus to the parent and leaves a expanded.
    KeyClick(view, Qt::Key_Left);
    EXPECT_FALSE(item("a2")->Expanded());
    EXPECT_EQ(focusedText(), "a2");
    KeyClick(view, Qt::Key_Left);
    EXPECT_EQ(focusedText(), "a");
    EXPECT_TRUE(item("a")->Expanded());

    start("b");
    KeyClick(view, Qt::Key_Right);
    EXPECT_TRUE(item("b")->Expanded());
    EXPECT_EQ(focusedText(), "b1");
    // A row without children is marked expanded and keeps the focus.
    TTreeListItem* b1 = item("b1");
    b1->Collapse();
    KeyClick(view, Qt::Key_Right);
    EXPECT_TRUE(b1->Expanded());
    EXPECT_EQ(focusedText(), "b1");
    EXPECT_TRUE(keysSeen.empty());
}

TEST_F(Keys, ShiftExtendsFromTheBaseAndShrinksBack)
{
    start("a");
    KeyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "a a1");
    EXPECT_EQ(focusedText(), "a1");
    EXPECT_EQ(painted(), "a a1");
    KeyClick(view, Qt::Key_End, Qt::ShiftModifier);
    // From base a, End reaches c1; the range runs in tree order, so the collapsed child b1 is
    // included, making eight rows.
    EXPECT_EQ(selected(), "a a1 a2 a21 b b1 c c1") << "the hidden b1 is in the range";
    EXPECT_EQ(view->selCount(), 8);
    // Home shrinks the range back to the base alone, and the drawn selection follows.
    KeyClick(view, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "a");
    EXPECT_EQ(focusedText(), "a");
    EXPECT_EQ(painted(), "a");
    EXPECT_EQ(view->F_BaseSelect, item("a"));
}

TEST_F(Keys, CtrlMovesOnlyTheFocusAndCtrlSpaceTogglesTheRow)
{
    start("a");
    KeyClick(view, Qt::Key_Down, Qt::ControlModifier);
    KeyClick(view, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(focusedText(), "a2");
    EXPECT_EQ(selected(), "a");
    // Ctrl moves the focus without touching the selection, but DoSelect still reports each newly
    // focused row.
    EXPECT_EQ(selects(), "a1 a2") << "each focus change is reported";
    // Ctrl+Space toggles the focused row and makes it the base; a second toggle deselects it
    // again, and each toggle is reported once.
    KeyClick(view, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(selected(), "a a2");
    EXPECT_EQ(view->selCount(), 2);
    EXPECT_EQ(view->F_BaseSelect, item("a2"));
    KeyClick(view, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(selected(), "a");
    EXPECT_EQ(selects(), "a2 a2");
    // Shift now ranges from a2, the toggled row.
    KeyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "a2 a21");
    EXPECT_TRUE(keysSeen.empty());
}

TEST_F(Keys, SpaceAloneDoesNothingAndCtrlShiftSpaceOnlyMovesTheBase)
{
    start("a");
    KeyClick(view, Qt::Key_Down, Qt::ControlModifier);
    selects();
    KeyClick(view, Qt::Key_Space);
    EXPECT_EQ(selected(), "a");
    // Ctrl+Shift+Space changes no selection and reports no DoSelect, but moves the base to the
    // focused a1.
    KeyClick(view, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(selected(), "a");
    EXPECT_EQ(focusedText(), "a1");
    EXPECT_EQ(view->F_BaseSelect, item("a1"));
    EXPECT_EQ(selects(), "");
    EXPECT_TRUE(keysSeen.empty());
}

TEST_F(Keys, EnterAndDeleteReachOnKeyDown)
{
    start("a");
    KeyClick(view, Qt::Key_Return);
    KeyClick(view, Qt::Key_Delete);
    KeyClick(view, Qt::Key_Delete, Qt::ShiftModifier);
    // These keys are not consumed, Shift+Delete included, and they leave the selection unchanged.
    EXPECT_EQ(keysSeen, (std::vector<WORD>{VK_RETURN, VK_DELETE, VK_DELETE}));
    EXPECT_EQ(selected(), "a");
}

TEST_F(Keys, TheViewWantsArrowsAndCharacters)
{
    EXPECT_EQ(view->Perform(WM_GETDLGCODE, 0, 0), 0x81);
    EXPECT_EQ(view->Perform(WM_ERASEBKGND, 0, 0), 1);
    start("a");
    // Down returns 1 and Home returns 0; after both, the focus is on a, the first row.
    EXPECT_EQ(view->Perform(WM_KEYDOWN, VK_DOWN, 0), 1);
    EXPECT_EQ(view->Perform(WM_KEYDOWN, VK_HOME, 0), 0);
    EXPECT_EQ(focusedText(), "a");
}

TEST_F(Keys, TheAppsKeyPopsThePopupMenuUpAtTheMouseCursor)
{
    auto* menu = new TPopupMenu(Form);
    int popups = 0;
    menu->OnPopup = [&](TObject*) { ++popups; };
    std::vector<WORD> keysUp;
    view->OnKeyUp = [&](TObject*, WORD& Key, TShiftState) { keysUp.push_back(Key); };
    start("a");
    // Far from the focused row.
    const TPoint cursor = view->ClientToScreen(TPoint(250, 150));
    QCursor::setPos(cursor.X, cursor.Y);
    ASSERT_EQ(QCursor::pos(), QPoint(cursor.X, cursor.Y));

    // Without a popup menu the Apps key is not consumed and reaches OnKeyUp; with a menu attached
    // it opens at the cursor rather than at the focused row, and the key-up is swallowed.
    KeyClick(view, Qt::Key_Menu);
    EXPECT_EQ(popups, 0);
    EXPECT_EQ(keysUp, (std::vector<WORD>{VK_APPS})) << "without a menu the key goes on";

    view->SetPopupMenu(menu);
    keysUp.clear();
    KeyClick(view, Qt::Key_Menu);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(menu->PopupPoint(), cursor);
    EXPECT_TRUE(keysUp.empty());
}

TEST_F(Keys, CtrlFShowsAndEscHidesTheFindBar)
{
    std::vector<WORD> keysUp;
    view->OnKeyUp = [&](TObject*, WORD& Key, TShiftState) {
        if (Key != VK_CONTROL)
            keysUp.push_back(Key);
    };
    KeyClick(view, Qt::Key_F, Qt::ControlModifier);
    KeyClick(view, Qt::Key_Escape);
    EXPECT_EQ(keysUp, (std::vector<WORD>{'F', VK_ESCAPE})) << "without a find bar both go on";

    view->F_SearchBar = new TSearchBar(view);
    view->F_SearchBar->SetParent(view);
    // The bar starts hidden so Ctrl+F has something to show; after that, a plain F still reaches
    // OnKeyUp while Ctrl+F and Esc are consumed.
    view->F_SearchBar->Hide();
    keysUp.clear();
    KeyClick(view, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(view->F_SearchBar->Visible());
    KeyClick(view, Qt::Key_F);
    KeyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(view->F_SearchBar->Visible());
    EXPECT_EQ(keysUp, (std::vector<WORD>{'F'}));
}

TEST_F(Keys, TheFindBarHandsThePagingKeysToTheView)
{
    start("a");
    struct {
        WORD key;
        WORD left;
        const char* focus;
    } cases[] = {{VK_DOWN, 0, "a1"}, {VK_NEXT, 0, "b"}, {VK_UP, 0, "a21"}, {VK_PRIOR, 0, "a"},
                 {VK_RETURN, VK_RETURN, "a"}, {VK_END, VK_END, "a"}};
    for (auto& c : cases) {
        WORD key = c.key;
        // The view moves the focus for Down, PageDown, Up and PageUp and sets the key to 0 to mark
        // it taken; Return and End stay in key and leave the focus alone. PageDown from a1 passes
        // a2 and a21 to reach b.
        view->searchBarKeyDown(nullptr, key, {});
        EXPECT_EQ(key, c.left) << c.key;
        EXPECT_EQ(focusedText(), c.focus) << c.key;
    }
    EXPECT_TRUE(keysSeen.empty());
}

} // namespace
