/*
 * Tests TMenuItem as the owner of an ordered list of child items, and the path a Click takes. The
 * counting item subclass bumps a shared counter in its destructor, so the tests see exactly when a
 * parent frees its children. Index errors are checked for the exact message naming the bad index.
 * A stub action link counts Execute calls, returns a fixed answer that decides whether OnClick
 * still runs, and rewrites the caption on Update.
 */
#include "platform/rtl/Exception.h"
#include "platform/wcl/TMenuItem.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <vector>

namespace {

// Counts the items that were freed.
class CountedItem : public TMenuItem {
public:
    // There is no owner, so only the parent menu can free the item.
    CountedItem(const QString& caption, int* freed) : TMenuItem(nullptr), FFreed(freed) { SetCaption(caption); }
    ~CountedItem() override { ++*FFreed; }

private:
    int* FFreed;
};

QStringList CaptionsOf(const TMenuItem& item)
{
    QStringList out;
    for (int32_t i = 0; i < item.Count(); ++i)
        out << item.Items(i)->Caption();
    return out;
}

void expectIndexError(const std::function<void()>& f, int index)
{
    try {
        // If f throws some other exception, it is not caught here and reaches the test framework.
        f();
        ADD_FAILURE() << "no EListError";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (%1)").arg(index));
    }
}

class Link : public TMenuActionLink {
public:
    explicit Link(bool handles) : FHandles(handles) {}
    bool Execute(TMenuItem*) override
    {
        ++Executed;
        // Returning true tells Click the link handled it, so OnClick is skipped; false lets
        // OnClick run.
        return FHandles;
    }
    void Update(TMenuItem* Item) override { Item->SetCaption(QStringLiteral("updated")); }
    int Executed = 0;

private:
    bool FHandles;
};

} // namespace

TEST(MenuItem, HoldsItsSubmenuInOrder)
{
    int freed = 0;
    TMenuItem root(nullptr);
    auto* a = new CountedItem(QStringLiteral("a"), &freed);
    auto* b = new CountedItem(QStringLiteral("b"), &freed);
    auto* c = new CountedItem(QStringLiteral("c"), &freed);
    root.Add(a);
    root.Add(c);
    // Inserting at 1 puts b between a and c.
    root.Insert(1, b);
    EXPECT_EQ(CaptionsOf(root), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(b->Parent(), &root);
    EXPECT_EQ(c->MenuIndex(), 2);
    // Three items, so index 3 is one past the end.
    expectIndexError([&] { root.Items(3); }, 3);
    TMenuItem rejected(nullptr);
    expectIndexError([&] { root.Insert(-1, &rejected); }, -1);
    // A failed insert leaves the item without a parent.
    EXPECT_EQ(rejected.Parent(), nullptr);

    // An item belongs to one menu at a time.
    TMenuItem other(nullptr);
    // a still belongs to root, so adding it to another menu throws EMenuError.
    EXPECT_THROW(other.Add(a), EMenuError);

    // Delete takes an item out without freeing it; freeing takes it out too.
    root.Delete(0);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(freed, 0);
    other.Add(a);
    // Freeing b takes it out of root, leaving only c.
    delete b;
    EXPECT_EQ(CaptionsOf(root), (QStringList{"c"}));
    EXPECT_EQ(freed, 1);
    root.Clear();
    EXPECT_EQ(root.Count(), 0);
    // Clear frees c, so freed reaches 2 (b and c); a now belongs to other.
    EXPECT_EQ(freed, 2);
}

TEST(MenuItem, FreesItsSubmenu)
{
    int freed = 0;
    {
        TMenuItem root(nullptr);
        auto* sub = new CountedItem(QStringLiteral("sub"), &freed);
        sub->Add(new CountedItem(QStringLiteral("leaf"), &freed));
        root.Add(sub);
    }
    // Freeing root frees sub, and sub frees leaf: two frees.
    EXPECT_EQ(freed, 2);
}

TEST(MenuItem, AnOwnedItemFreedByItsOwnerLeavesItsMenu)
{
    TMenuItem root(nullptr);
    {
        TComponent owner(nullptr);
        root.Add(new TMenuItem(&owner));
        EXPECT_EQ(root.Count(), 1);
    }
    // The owner frees the item when the owner goes out of scope, and that also removes it from
    // root.
    EXPECT_EQ(root.Count(), 0);
}

TEST(MenuItem, ClickRunsOnClickOnlyWhenEnabledAndLetsALinkTakeIt)
{
    TMenuItem item(nullptr);
    int clicks = 0;
    item.OnClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &item);
        ++clicks;
    };
    item.Click();
    item.SetEnabled(false);
    item.Click();
    EXPECT_EQ(clicks, 1);

    item.SetEnabled(true);
    auto link = std::make_unique<Link>(true);
    Link* l = link.get();
    item.SetActionLink(std::move(link));
    item.Click();
    EXPECT_EQ(l->Executed, 1);
    // The link handled the click, so OnClick did not run.
    EXPECT_EQ(clicks, 1);
    item.SetActionLink(std::make_unique<Link>(false));
    item.Click();
    EXPECT_EQ(clicks, 2);

    TMenuItem root(nullptr);
    auto* child = new TMenuItem(nullptr);
    child->SetActionLink(std::make_unique<Link>(true));
    root.Add(child);
    // InitiateActions calls Update on the child's link, which rewrites its caption.
    root.InitiateActions();
    EXPECT_EQ(child->Caption(), QStringLiteral("updated"));
}
