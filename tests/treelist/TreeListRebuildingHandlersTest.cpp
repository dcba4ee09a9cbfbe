// Event handlers that free the rows the view is working on, as a handler
// that lists another folder does: the view does not touch the freed rows
// afterwards, and the next key or click acts on the new rows.

#include "TreeListInputTest.h"

#include <QKeySequence>

namespace {

// a (expanded: a1, a2), b (collapsed: b1), c; three rows fit.
class Rebuild : public ViewOnForm {
protected:
    void SetUp() override
    {
        ViewOnForm::SetUp();
        view->SetOptions(view->Options() + tlvoMultiSelect);
        view->SetFocus();
        fill();
    }

    // The tree afresh, nothing selected, no handler of the test bound.
    void fill()
    {
        view->OnItemExpanded = nullptr;
        view->OnItemCollapsed = nullptr;
        view->OnSelect = nullptr;
        view->BeginUpdate();
        view->Items()->Clear();
        TTreeListItem* a = add("a");
        add("a1", a);
        add("a2", a);
        TTreeListItem* b = add("b");
        add("b1", b);
        b->Collapse();
        add("c");
        view->EndUpdate();
        settle();
        rebuilds = 0;
        selectLog.clear();
    }

    // Replaces every row by n0 .. n3, as a new listing does.
    void rebuild()
    {
        ++rebuilds;
        view->Items()->Clear();
        for (int i = 0; i < 4; ++i)
            view->Items()->Add(QStringLiteral("n%1").arg(i));
    }

    // An expand or collapse handler that rebuilds when row changes; every
    // new row is expanded as it is made, which the handler ignores.
    TItemEvent rebuildOn(const char* row)
    {
        const QString caption = QString::fromUtf8(row);
        return [this, caption](TObject*, TTreeListItem* item) {
            if (item->Text() == caption)
                rebuild();
        };
    }

    QString rows() const
    {
        QStringList out;
        for (int32_t i = 0; i < view->Items()->Count(); ++i)
            out << view->Items()->Get(i)->Text();
        return out.join(u' ');
    }

    // The rows are the new ones, nothing is selected or focused, and Down
    // then selects the first new row.
    void expectNewRowsThatTheKeysReach()
    {
        EXPECT_EQ(rebuilds, 1);
        EXPECT_EQ(rows(), "n0 n1 n2 n3");
        EXPECT_EQ(focusedText(), "-");
        EXPECT_EQ(selected(), "");
        EXPECT_EQ(view->selCount(), 0);
        EXPECT_EQ(view->F_ClickedItem, nullptr);
        view->OnItemExpanded = nullptr;
        view->OnItemCollapsed = nullptr;
        view->OnSelect = nullptr;
        KeyClick(view, Qt::Key_Down);
        EXPECT_EQ(focusedText(), "n0");
        EXPECT_EQ(selected(), "n0");
        EXPECT_EQ(view->selCount(), 1);
        EXPECT_EQ(painted(), "n0");
    }

    int rebuilds = 0;
};

TEST_F(Rebuild, LeftAndRightWhoseHandlerRebuildsTheRowsActOnNoFreedRow)
{
    struct Case {
        const char* from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"a", Qt::Key_Left, Qt::NoModifier},
        {"b", Qt::Key_Right, Qt::NoModifier},
        {"a", Qt::Key_Left, Qt::ShiftModifier},
        {"b", Qt::Key_Right, Qt::ControlModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + QKeySequence(c.key).toString().toStdString());
        fill();
        view->SetSelected(item(c.from));
        view->OnItemCollapsed = rebuildOn(c.from);
        view->OnItemExpanded = rebuildOn(c.from);
        KeyClick(view, c.key, c.modifiers);
        expectNewRowsThatTheKeysReach();
    }
}

TEST_F(Rebuild, ACtrlClickOnTheExpandButtonWhoseHandlerRebuildsTheRowsKeepsNoClickedRow)
{
    view->OnItemCollapsed = rebuildOn("a");
    const TPoint button = rowPoint(item("a"), view->F_TreeSectionPos.Left + 5 + 4);
    MousePress(view, button, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(view->F_ClickedItem, nullptr);
    // A drag from there starts no rubber band over the new rows.
    MouseMove(view, TPoint(button.X, button.Y + 2 * rowHeight), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(view->F_MouseSelecting, msNone);
    MouseRelease(view, TPoint(button.X, button.Y + 2 * rowHeight), Qt::LeftButton, Qt::ControlModifier);
    expectNewRowsThatTheKeysReach();
}

TEST_F(Rebuild, ScrollingARowIntoViewStopsWhenExpandingAnAncestorRebuildsTheRows)
{
    TTreeListItem* b1 = item("b1");
    view->OnItemExpanded = rebuildOn("b");
    view->ensureVisibility(b1, -1);
    EXPECT_EQ(position(), 0);
    expectNewRowsThatTheKeysReach();
}

TEST_F(Rebuild, SelectingARowWhoseOnSelectRebuildsTheRowsFocusesNothing)
{
    for (bool multiSelect : {true, false}) {
        SCOPED_TRACE(multiSelect);
        fill();
        if (!multiSelect)
            view->SetOptions(view->Options() - tlvoMultiSelect);
        view->OnSelect = [this](TObject*, TTreeListItem* item) {
            selectLog << item->Text();
            if (item->Text() == "c" && item->Selected())
                rebuild();
        };
        MouseClick(view, rowPoint("c"));
        EXPECT_EQ(selects(), "c") << "reported once, then freed";
        expectNewRowsThatTheKeysReach();
    }
}

TEST_F(Rebuild, DeselectingARowWhoseOnSelectRebuildsTheRowsLeavesTheNewRowsUnselected)
{
    view->SetSelected(item("a"));
    item("a2")->SetSelected(true);
    item("b1")->SetSelected(true);
    selects();
    view->OnSelect = [this](TObject*, TTreeListItem* item) {
        selectLog << item->Text();
        if (item->Text() == "a" && !item->Selected())
            rebuild();
    };
    MouseClick(view, rowPoint("c"));
    EXPECT_EQ(selects(), "a");
    expectNewRowsThatTheKeysReach();
}

TEST_F(Rebuild, AShiftRangeWhoseOnSelectRebuildsTheRowsStopsThere)
{
    view->SetSelected(item("a"));
    view->OnSelect = [this](TObject*, TTreeListItem* item) {
        selectLog << item->Text();
        if (item->Text() == "a2" && item->Selected())
            rebuild();
    };
    selects();
    MouseClick(view, rowPoint("c"), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(selects(), "a1 a2");
    expectNewRowsThatTheKeysReach();
}

TEST_F(Rebuild, CtrlSpaceWhoseOnSelectRebuildsTheRowsKeepsNoBase)
{
    view->SetSelected(item("b"));
    view->OnSelect = rebuildOn("b");
    KeyClick(view, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(view->F_BaseSelect, nullptr);
    expectNewRowsThatTheKeysReach();
}

} // namespace
