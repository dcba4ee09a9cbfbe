/*
 * Tests for tree-list items in the ViewTest fixture: what a new item holds, how captions become
 * cells, depth and tree walks, selection and focus, expanding, which view references an item's
 * teardown clears, exceptions raised while an item is built or torn down, and the font and width a
 * cell uses. ListEventLog puts its own handler in front of a list's onListEvent, so a test can
 * check the order of list changes while the list keeps reacting as before. The log must be created
 * after any handler it should chain to, and destroyed before the list.
 */
#include "TestView.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TCanvas.h"
#include "platform/wcl/TFont.h"

#include <string>

namespace {

using Events = std::vector<std::string>;

// Logs a list's changes in front of its own handler, while it lives.
class ListEventLog {
public:
    // FInner keeps the list's current handler before it is replaced, so the new handler can chain
    // to it and the destructor can put it back. The handler captures this, so the log must stay at
    // its address while it is installed.
    ListEventLog(TObjectList* list, const char* name) : FList(list), FInner(list->onListEvent)
    {
        list->onListEvent = [this, name](TObjectList* l, TListEventTyp typ) {
            // The table is indexed by the event's numeric value, so its order must match the order
            // of TListEventTyp, starting with BeginEdit at zero.
            static const char* names[] = {"BeginEdit", "EndEdit", "Add",  "Insert", "Clear",
                                          "Delete",    "Exchange", "Move", "Sort",   "Assign"};
            // With the name "items", an Add event is logged as "items.Add".
            events.push_back(std::string(name) + "." + names[typ]);
            // The event is logged first and then passed on, so the list's own reaction still runs.
            if (FInner)
                FInner(l, typ);
        };
    }
    // Restores the saved handler; the list must outlive the log.
    ~ListEventLog() { FList->onListEvent = FInner; }

    Events events;

private:
    TObjectList* FList;
    TListEvent FInner;
};

using ItemTest = ViewTest;

TEST_F(ItemTest, ANewTopLevelItemIsExpandedUnselectedWithOneCell)
{
    std::vector<TTreeListItem*> expanded;
    int32_t countWhenExpanded = -1;
    // Records the count when the expand event fires, to show when expansion happens relative to
    // the item joining the list.
    view->OnItemExpanded = [&](TObject* sender, TTreeListItem* item) {
        EXPECT_EQ(sender, view.get());
        expanded.push_back(item);
        countWhenExpanded = items()->Count();
    };
    // Installed before the add, so every list change the add makes is logged.
    ListEventLog log(items(), "items");

    TTreeListItem* item = add("s");

    EXPECT_EQ(item->Indent(), 0);
    EXPECT_TRUE(item->Expanded());
    EXPECT_FALSE(item->Selected());
    EXPECT_FALSE(item->MouseSelected());
    EXPECT_EQ(item->ImageIndex(), 0);
    EXPECT_EQ(item->ImageBitmap(), nullptr);
    EXPECT_EQ(item->Parent(), nullptr);
    EXPECT_EQ(item->TreeListView(), view.get());
    EXPECT_EQ(item->data.i64, 0);
    // One caption gives exactly one cell, owned by the item.
    ASSERT_EQ(item->RecordItems()->Count(), 1);
    EXPECT_EQ(item->RecordItems()->Items(0)->Text(), QStringLiteral("s"));
    EXPECT_EQ(item->RecordItems()->Items(0)->Parent(), item);
    EXPECT_EQ(item->RecordItems()->Owner, item);
    EXPECT_EQ(item->SubItems()->Count(), 0);
    EXPECT_EQ(expanded, std::vector<TTreeListItem*>{item});
    // Zero shows that the expand event fires while the item is still being built, before it is in
    // the top-level list.
    EXPECT_EQ(countWhenExpanded, 0) << "expanded before any list holds it";
    EXPECT_EQ(log.events, Events{"items.Add"});
    EXPECT_EQ(items()->Items(0), item);
}

TEST_F(ItemTest, CaptionsMakeTheCells)
{
    struct Case {
        const char* name;
        std::function<TTreeListItem*(TTreeListItems*)> add;
        QStringList cells;
    };
    // An empty caption still gives one empty cell, while an empty caption list gives no cells at
    // all.
    const std::vector<Case> cases = {
        {"empty caption", [](TTreeListItems* l) { return l->Add(QString()); }, {QString()}},
        {"empty array", [](TTreeListItems* l) { return l->Add(QStringList()); }, {}},
        {"three captions", [](TTreeListItems* l) { return l->Add(QStringList{"a", "b", "c"}); }, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTreeListItem* item = c.add(items());
        QStringList cells;
        for (int32_t i = 0; i < item->RecordItems()->Count(); ++i)
            cells << item->RecordItems()->Items(i)->Text();
        EXPECT_EQ(cells, c.cells);
        // value(0) on an empty list returns an empty QString, so an item without cells must read
        // an empty Text.
        EXPECT_EQ(item->Text(), c.cells.value(0));
    }
}

TEST_F(ItemTest, AddUnderAParentOfDepthTwoGivesDepthThreeAtTheEnd)
{
    TTreeListItem* a = add("a");
    TTreeListItem* b = add(a, "b");
    TTreeListItem* c = add(b, "c");
    TTreeListItem* first = add(c, "first");
    TTreeListItem* d = add(c, "d");
    // Indent is the depth counted from zero: a 0, b 1, c 2, d 3.
    EXPECT_EQ(c->Indent(), 2);
    EXPECT_EQ(d->Indent(), 3);
    EXPECT_EQ(d->Parent(), c);
    EXPECT_EQ(c->SubItems()->Count(), 2);
    EXPECT_EQ(c->SubItems()->Items(0), first);
    EXPECT_EQ(c->SubItems()->Items(1), d);
    EXPECT_EQ(items()->Add(nullptr, QStringLiteral("top"))->Indent(), 0);
    // Only a and top count here, because the top-level list holds only items without a parent.
    EXPECT_EQ(items()->Count(), 2);
}

TEST_F(ItemTest, AChildBuiltBeforeItsParentHasChildrenIsSortedAndWalkedThere)
{
    TTreeListItem* parent = add("parent");
    TTreeListItem* after = add("z after");
    view->sort();
    // Built with its parent but held by no list yet: its cells change, and
    // the view sorts, before it joins the parent's children.
    auto* late = new TTreeListItem(parent, view.get(), QStringLiteral("b"));
    late->SetRecordItemsText(1, QStringLiteral("cell"));
    view->sort();
    // Before it is added, the item already names its parent's child list as its own.
    EXPECT_EQ(late->ParentItems(), parent->SubItems());
    parent->SubItems()->AddObject(late);
    TTreeListItem* early = add(parent, "a");
    view->sort();

    ASSERT_EQ(parent->SubItems()->Count(), 2);
    EXPECT_EQ(parent->SubItems()->Items(0), early);
    EXPECT_EQ(parent->SubItems()->Items(1), late);
    // The walk is depth first: parent, then its sorted children early and late, then the next
    // top-level item after.
    EXPECT_EQ(parent->GetNextItem(), early);
    EXPECT_EQ(early->GetNextItem(), late);
    EXPECT_EQ(late->GetNextItem(), after);
    EXPECT_EQ(items()->GetRealItemCount({}), 5) << "the list's own row, two rows and two children";
    EXPECT_EQ(items()->GetItemWithRealIndex(3, {}), after);
    EXPECT_EQ(items()->FindItemWithText(QStringLiteral("b")), late);
}

TEST_F(ItemTest, ItemsWithoutChildrenWalkAndCountAsRowsOfTheirOwn)
{
    TTreeListItem* a = add("a");
    TTreeListItem* b = add("b");
    add(b, "b1");
    TTreeListItem* c = add("c");
    b->Collapse();
    EXPECT_EQ(a->GetNextItem(), b);
    // GetNextVisibleItem skips b1 because b is collapsed.
    EXPECT_EQ(b->GetNextVisibleItem(1), c);
    // The three shown rows a, b and c plus the list's own row give 4; counting b's collapsed child
    // as well gives 5.
    EXPECT_EQ(items()->GetRealItemCount({}), 4);
    EXPECT_EQ(items()->GetRealItemCount({ricCountCollapsedsubItems}), 5);
    // GetPrevItem, unlike the visible walk, steps into the collapsed child b1.
    EXPECT_EQ(c->GetPrevItem()->Text(), QStringLiteral("b1"));
    // An item without children is its own last descendant.
    EXPECT_EQ(c->GetLastSubSubItem(), c);
    EXPECT_EQ(a->SubItems()->Count(), 0) << "asking for the children gives an empty list";
    EXPECT_EQ(a->GetNextItem(), b) << "and changes no walk";
}

TEST_F(ItemTest, WritingACellPastTheEndCreatesTheCellsUpToIt)
{
    TTreeListItem* item = items()->Add(QStringList{"0", "1", "2", "3", "4"});
    ListEventLog log(item->RecordItems(), "cells");
    // Reading past the end returns an empty string and creates no cells.
    EXPECT_EQ(item->GetRecordItemsText(10), QString());
    EXPECT_EQ(item->RecordItems()->Count(), 5);

    // With cells 0 to 4 present, writing index 10 appends cells 5 to 10, which is six Add events.
    item->SetRecordItemsText(10, QStringLiteral("s"));

    ASSERT_EQ(item->RecordItems()->Count(), 11);
    for (int32_t i = 5; i < 10; ++i)
        EXPECT_EQ(item->RecordItemsText(i), QString()) << i;
    EXPECT_EQ(item->RecordItemsText(10), QStringLiteral("s"));
    EXPECT_EQ(item->RecordItemsText(4), QStringLiteral("4"));
    EXPECT_EQ(log.events, Events(6, "cells.Add"));
    for (int32_t i = 0; i < 11; ++i) {
        EXPECT_EQ(item->RecordItems()->Items(i)->Parent(), item);
        EXPECT_EQ(item->RecordItems()->Items(i)->Index(), i);
    }

    item->SetRecordItemsText(2, QStringLiteral("two"));
    EXPECT_EQ(item->RecordItemsText(2), QStringLiteral("two"));
    EXPECT_EQ(log.events.size(), 6u) << "an existing cell is written in place";
}

TEST_F(ItemTest, NegativeCellIndexesRaiseTheIndexError)
{
    TTreeListItem* item = add("a");
    // A negative index raises on both read and write, before the cell list is touched.
    EXPECT_THROW(item->GetRecordItemsText(-1), EListError);
    EXPECT_THROW(item->SetRecordItemsText(-1, QStringLiteral("x")), EListError);
    EXPECT_EQ(item->RecordItems()->Count(), 1);
}

TEST_F(ItemTest, TextOfAnItemWithoutCellsAppendsOne)
{
    TTreeListItem* item = items()->Add(QStringList());
    EXPECT_EQ(item->Text(), QString());
    // The first write appends the missing cell; the second write reuses it.
    item->SetText(QStringLiteral("t"));
    EXPECT_EQ(item->RecordItems()->Count(), 1);
    item->SetText(QStringLiteral("u"));
    EXPECT_EQ(item->RecordItems()->Count(), 1);
    EXPECT_EQ(item->Text(), QStringLiteral("u"));
}

TEST_F(ItemTest, AddingATextCellReportsTheAddWhileTheCellIsStillEmpty)
{
    TTreeListItem* item = add("a");
    TRecordItemList* cells = item->RecordItems();
    Events log;
    TListEvent inner = cells->onListEvent;
    cells->onListEvent = [&](TObjectList* l, TListEventTyp typ) {
        auto* list = static_cast<TRecordItemList*>(l);
        // Logs each event as "type:text of the last cell", so the log shows what the new cell held
        // when the Add was reported.
        log.push_back(std::to_string(typ) + ":" + list->Items(list->Count() - 1)->Text().toStdString());
        inner(l, typ);
    };
    TTreeListRecordItem* cell = cells->Add(QStringLiteral("s"));
    // The text is empty at the Add event, so the caption is written only after the cell has joined
    // the list.
    EXPECT_EQ(log, Events{std::to_string(levAdd) + ":"});
    cells->onListEvent = inner;
    EXPECT_EQ(cell->Text(), QStringLiteral("s"));
    EXPECT_EQ(cell->Parent(), item);
    // Index 1, because the item's caption cell is index 0.
    EXPECT_EQ(cell->Index(), 1);
}

TEST_F(ItemTest, ACellOutsideItsItemsListHasNoIndex)
{
    TTreeListItem* item = add("a");
    TTreeListRecordItem loose(item, QStringLiteral("loose"));
    // Naming an item as parent is not enough: a cell has an index only while it is in its item's
    // cell list.
    EXPECT_EQ(loose.Index(), -1);
    TTreeListRecordItem orphan(nullptr, QStringLiteral("orphan"));
    EXPECT_EQ(orphan.Index(), -1);
    EXPECT_EQ(orphan.Text(), QStringLiteral("orphan"));
}

TEST_F(ItemTest, AnItemNeedsAView)
{
    try {
        TTreeListItem item(nullptr, nullptr, QStringLiteral("x"));
        // Reached only if the constructor returns without raising the assertion.
        ADD_FAILURE() << "no assertion";
    } catch (const EAssertionFailed& e) {
        // The assertion message names the source file of the check.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("TTreeListItem.cpp, line "))) << e.what();
    }
}

TEST_F(ItemTest, SelectingWithMultiSelectKeepsTheFocus)
{
    view->SetOptions(view->Options() + tlvoMultiSelect);
    TTreeListItem* a = add("a");
    std::vector<TTreeListItem*> selects;
    view->OnSelect = [&](TObject* sender, TTreeListItem* item) {
        EXPECT_EQ(sender, view.get());
        selects.push_back(item);
    };
    a->SetSelected(true);
    // Selecting an item that is already selected fires no second OnSelect.
    a->SetSelected(true);
    EXPECT_EQ(selects, std::vector<TTreeListItem*>{a});
    // With multi-select, selecting leaves the focus where it was, here nowhere.
    EXPECT_EQ(view->focused(), nullptr);
    EXPECT_EQ(view->selCount(), 1);
}

TEST_F(ItemTest, SelectingWithoutMultiSelectFocusesAndKeepsOthersSelected)
{
    TTreeListItem* a = add("a");
    TTreeListItem* b = add("b");
    a->SetSelected(true);
    std::vector<TTreeListItem*> selects;
    view->OnSelect = [&](TObject*, TTreeListItem* item) { selects.push_back(item); };

    b->SetSelected(true);
    // Without multi-select, selecting b moves the focus to b and fires OnSelect twice, but a stays
    // selected.
    EXPECT_EQ(selects, (std::vector<TTreeListItem*>{b, b})) << "the focus change, then the selection";
    EXPECT_EQ(view->focused(), b);
    EXPECT_TRUE(a->Selected());
    EXPECT_EQ(view->selCount(), 2);

    selects.clear();
    b->SetSelected(false);
    // Deselecting fires once and leaves the focus on b.
    EXPECT_EQ(selects, std::vector<TTreeListItem*>{b});
    EXPECT_EQ(view->focused(), b);
    EXPECT_EQ(view->selCount(), 1);
}

TEST_F(ItemTest, ExpandingAnExpandedItemDoesNothing)
{
    TTreeListItem* a = add("a");
    int expandedEvents = 0, collapsedEvents = 0;
    view->OnItemExpanded = [&](TObject*, TTreeListItem*) { ++expandedEvents; };
    view->OnItemCollapsed = [&](TObject*, TTreeListItem* item) {
        EXPECT_EQ(item, a);
        ++collapsedEvents;
    };
    // markPending lets repaintedSinceMark show whether a repaint was asked for after this point.
    view->markPending();
    a->Expand();
    a->SetExpanded(true);
    EXPECT_EQ(expandedEvents, 0);
    // Expanding an item that is already expanded fires no event and asks for no repaint.
    EXPECT_FALSE(view->repaintedSinceMark());

    a->SetExpanded(false);
    a->Collapse();
    EXPECT_FALSE(a->Expanded());
    // Collapsing twice fires the collapse event only once.
    EXPECT_EQ(collapsedEvents, 1);
    EXPECT_TRUE(view->repaintedSinceMark());

    view->markPending();
    a->Expand();
    EXPECT_EQ(expandedEvents, 1);
    EXPECT_TRUE(view->repaintedSinceMark());
    // Leaves no repaint scheduled when the test ends.
    view->F_SheduledRepaint = 0;
}

TEST_F(ItemTest, MouseSelectionShowsAsSelectionXorMarkDuringARubberBand)
{
    TTreeListItem* a = add("a");
    a->SetSelected(true);
    a->SetMouseSelected(true);
    // With no rubber band under way, SeemsSelected follows Selected alone.
    EXPECT_TRUE(a->SeemsSelected()) << "no rubber band: the selection";
    view->F_MouseSelecting = msLeft;
    // During a rubber band the item seems selected when exactly one of Selected and MouseSelected
    // is true: both true gives false.
    EXPECT_FALSE(a->SeemsSelected());
    a->SetSelected(false);
    EXPECT_TRUE(a->SeemsSelected());
    EXPECT_EQ(view->selCount(), 0) << "the mark is not counted";
    // Restores the view's mouse state for the fixture's teardown.
    view->F_MouseSelecting = msNone;
}

// Which reference of the view to point at the item, and how to read it back.
struct ViewReference {
    const char* name;
    std::function<void(TestView&, TTreeListItem*)> set;
    std::function<bool(TestView&)> cleared;
    // A cache that a view no one sees drops at every change of its items.
    bool droppedByAnyChange = false;
};

TEST_F(ItemTest, TeardownClearsEveryReferenceTheViewKeeps)
{
    const std::vector<ViewReference> references = {
        {"focus", [](TestView& v, TTreeListItem* i) { v.Setfocused(i); },
         [](TestView& v) { return v.focused() == nullptr; }},
        {"top item", [](TestView& v, TTreeListItem* i) { v.F_TopItem = i; },
         [](TestView& v) { return v.F_TopItem == nullptr; }, true},
        {"base item", [](TestView& v, TTreeListItem* i) { v.F_BaseSelect = i; },
         [](TestView& v) { return v.F_BaseSelect == nullptr; }},
        {"clicked item", [](TestView& v, TTreeListItem* i) { v.F_ClickedItem = i; },
         [](TestView& v) { return v.F_ClickedItem == nullptr; }},
        {"search mark",
         [](TestView& v, TTreeListItem* i) {
             v.f_searchMarkItem = i;
             v.f_searchMarkVisible = true;
         },
         [](TestView& v) { return v.f_searchMarkItem == nullptr && !v.f_searchMarkVisible; }},
        {"hot-tracked cell",
         [](TestView& v, TTreeListItem* i) {
             // Writing cell 2 creates cells 1 and 2, so that Items(2) exists.
             i->SetRecordItemsText(2, QStringLiteral("c"));
             v.hotTrackedRecordItem = i->RecordItems()->Items(2);
         },
         [](TestView& v) { return v.hotTrackedRecordItem == nullptr; }},
    };
    for (const ViewReference& ref : references) {
        SCOPED_TRACE(ref.name);
        TTreeListItem* keep = add("keep");
        TTreeListItem* gone = add("gone");
        // Points the reference at keep, then removes a different item; the reference must survive
        // unless the case is marked droppedByAnyChange.
        ref.set(*view, keep);
        items()->RemoveObject(gone);
        EXPECT_EQ(ref.cleared(*view), ref.droppedByAnyChange) << "another item's reference stays";
        TTreeListItem* doomed = add("doomed");
        // Points the reference at the item that is about to be removed, which must clear it.
        ref.set(*view, doomed);
        items()->RemoveObject(doomed);
        EXPECT_TRUE(ref.cleared(*view));
        // Empties the list so each case starts from no items.
        items()->Clear();
    }
}

TEST_F(ItemTest, DestroyingASelectedItemLowersTheCount)
{
    TTreeListItem* a = add("a");
    add("b")->SetSelected(true);
    // Without multi-select this also moves the focus to a.
    a->SetSelected(true);
    EXPECT_EQ(view->selCount(), 2);
    items()->RemoveObject(a);
    EXPECT_EQ(view->selCount(), 1);
    EXPECT_EQ(view->focused(), nullptr) << "the destroyed item had the focus";
}

TEST_F(ItemTest, ClearingUnhooksEachItemBeforeItsChildrenAndLaysOutOnce)
{
    view->SetOptions(view->Options() + tlvoMultiSelect);
    TTreeListItem* parent = add("parent");
    TTreeListItem* child = add(parent, "child");
    add(child, "grandchild")->SetSelected(true);
    add("other")->SetSelected(true);
    parent->SetSelected(true);
    child->SetSelected(true);
    view->Setfocused(parent);
    view->f_searchMarkItem = child;
    view->f_searchMarkVisible = true;
    view->Columns()->Items(0)->SetWidth(50);
    view->UpdateScrollSize();
    // Cleared so that only the layouts done by the Clear below are counted.
    view->layouts.clear();

    // The parent drops the focus first thing in its teardown: its own
    // selection and its children's are still counted then, and the mark
    // still points at the child.
    int32_t selCountAtUnfocus = -1;
    TTreeListItem* markAtUnfocus = nullptr;
    int32_t blockAtUnfocus = -1;
    view->onDoSelect = [&](TTreeListItem* item) {
        // A call with a null item is the unfocus done during teardown; only that call records the
        // view's state.
        if (item)
            return;
        selCountAtUnfocus = view->selCount();
        markAtUnfocus = view->f_searchMarkItem;
        blockAtUnfocus = view->f_RedrawBlock;
    };
    items()->Clear();
    view->onDoSelect = nullptr;

    // Four selections: parent, child, grandchild and other, all still counted at the unfocus.
    EXPECT_EQ(selCountAtUnfocus, 4);
    EXPECT_EQ(markAtUnfocus, child);
    EXPECT_EQ(blockAtUnfocus, 2) << "the clear's block and the item's own";
    EXPECT_EQ(view->selCount(), 0);
    EXPECT_EQ(view->focused(), nullptr);
    EXPECT_EQ(view->f_searchMarkItem, nullptr);
    EXPECT_EQ(view->f_RedrawBlock, 0);
    EXPECT_EQ(view->layouts, std::vector<int32_t>{0}) << "one layout, after the last item was freed";
}

TEST_F(ItemTest, AHandlerRaisingWhileAnItemIsBuiltLeavesNothingBehind)
{
    add("a");
    // The expand event runs while the item is being built, so this raises from inside add.
    view->OnItemExpanded = [](TObject*, TTreeListItem*) { throw EAbort(QStringLiteral("no")); };
    EXPECT_THROW(add("b"), EAbort);
    // The failed item is not left in the list, and the redraw block it took is released.
    EXPECT_EQ(items()->Count(), 1);
    EXPECT_EQ(view->f_RedrawBlock, 0);
}

TEST_F(ItemTest, ARaiseDuringAnItemsTeardownGoesToTheApplication)
{
    TTreeListItem* a = add("a");
    std::vector<QString> reported;
    // Records what reaches the application's exception handler and which object reported it.
    Application->OnException = [&](TObject* sender, const std::exception& e) {
        EXPECT_EQ(sender, view.get());
        reported.push_back(QString::fromUtf8(e.what()));
    };
    view->onLayout = [] { throw EInvalidOperation(QStringLiteral("layout failed")); };
    // The layout raised during the removal is reported to the application rather than passed to
    // the caller, and the item is still removed.
    EXPECT_NO_THROW(items()->RemoveObject(a));
    // Both handlers are reset before the checks, so a failing check leaves no handler installed.
    view->onLayout = nullptr;
    Application->OnException = nullptr;
    EXPECT_EQ(reported, std::vector<QString>{QStringLiteral("layout failed")});
    EXPECT_EQ(items()->Count(), 0);
    EXPECT_EQ(view->f_RedrawBlock, 0);
}

TEST_F(ItemTest, SelectFontPicksOneOfTheFourFonts)
{
    TTreeListItem* a = add("a");
    TTreeListRecordItem* cell = a->RecordItems()->Items(0);
    struct Case {
        const char* name;
        bool hot, selected;
        TFont* font;
    };
    // Each case sets hot-tracking and selection and names the view font that selectFont should
    // copy onto the canvas.
    const std::vector<Case> cases = {
        {"hot and selected", true, true, view->SelectedHotTrackFont()},
        {"hot", true, false, view->HotTrackFont()},
        {"selected", false, true, view->SelectedFont()},
        {"plain", false, false, view->Font()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->hotTrackedRecordItem = c.hot ? cell : nullptr;
        a->SetSelected(c.selected);
        TCanvas canvas;
        // The canvas starts in lime, so a font that selectFont left unset would show as a wrong
        // colour.
        canvas.Font()->SetColor(clLime);
        cell->selectFont(&canvas);
        EXPECT_EQ(canvas.Font()->Color(), c.font->Color());
        EXPECT_EQ(canvas.Font()->Style(), c.font->Style());
    }
    view->hotTrackedRecordItem = nullptr;
}

TEST_F(ItemTest, NecessaryWidthIsTheTextWidthInTheCellsFont)
{
    TTreeListItem* a = add("Some wide text");
    TTreeListRecordItem* cell = a->RecordItems()->Items(0);
    view->hotTrackedRecordItem = cell;
    a->SetSelected(true);
    TCanvas canvas;
    canvas.Font()->Assign(view->SelectedHotTrackFont());
    // The expected width is the text measured in the hot-tracked selected font, which is the font
    // selectFont picks for this cell.
    int32_t expected = canvas.TextWidth(cell->Text());
    EXPECT_EQ(cell->GetNecessaryWidth(), expected);
    // Passing the view gives the same width as passing nothing.
    EXPECT_EQ(cell->GetNecessaryWidth(view.get()), expected);
    view->hotTrackedRecordItem = nullptr;
    canvas.Font()->Assign(view->SelectedFont());
    // Once hot-tracking is off, the width is measured in the selected font.
    EXPECT_EQ(cell->GetNecessaryWidth(), canvas.TextWidth(cell->Text()));
}

TEST_F(ItemTest, WritingTheListsSharesTheObjects)
{
    TTreeListItem* a = add("a");
    TTreeListItem* b = items()->Add(QStringList{"x", "y"});
    // Holds a's original cell, so it is freed when the test ends.
    std::unique_ptr<TTreeListRecordItem> dropped(a->RecordItems()->Items(0));
    // After this, a's cell list holds the same cell objects as b's list, not copies.
    a->SetRecordItems(b->RecordItems());
    EXPECT_EQ(a->RecordItems()->Count(), 2);
    EXPECT_EQ(a->RecordItems()->Items(1), b->RecordItems()->Items(1));
    // Only one list may hold the shared cells when either is freed.
    a->RecordItems()->onListEvent = nullptr;
    a->RecordItems()->Delete(1);
    a->RecordItems()->Delete(0);
}

} // namespace
