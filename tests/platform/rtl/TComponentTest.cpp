/*
 * Tests TComponent ownership and notifications. Probe subclasses log each destruction and each
 * notification into a shared Log, and name other components through a static address-to-tag map
 * that SetUp clears before each fixture test. The tests cover the order in which an owner frees
 * what it owns, insert and remove notices passed on to owned components, free notifications
 * between components of different owners, moving a component between owners, name checks and
 * lookup, and the csDestroying state seen during teardown.
 */
#include "support/PrintQString.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/TComponent.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Names of the probes by address. A notification may come while its subject
// is still being constructed or already being destroyed, so only its address
// can be used then.
std::map<const TComponent*, std::string>& names()
{
    // A function-local static, so every probe in a test shares one map; SetUp empties it so
    // addresses reused from an earlier test cannot carry stale tags.
    static std::map<const TComponent*, std::string> m;
    return m;
}

// Records its destruction and every notification it receives.
class Probe : public TComponent {
public:
    // The tag is registered only after the TComponent base has been constructed, so any
    // notification sent during base construction finds no entry and logs "new".
    Probe(TComponent* owner, Log* log, const char* tag) : TComponent(owner), FLog(log), FTag(tag) { names()[this] = tag; }
    // Logs before the base destructor runs, which is why "free X" always comes before the notices
    // that TComponent's own teardown sends.
    ~Probe() override { FLog->push_back("free " + FTag); }
    // A pointer to another component that Notification clears on removal; it shows whether a free
    // notification keeps a reference from dangling.
    TComponent* last = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        auto it = names().find(AComponent);
        FLog->push_back(FTag + (Operation == opInsert ? " insert " : " remove ") + (it != names().end() ? it->second : "new"));
        if (Operation == opRemove && AComponent == last)
            last = nullptr;
        // Forwarding keeps whatever TComponent itself does with the notification.
        TComponent::Notification(AComponent, Operation);
    }

private:
    Log* FLog;
    std::string FTag;
};

class TComponentProbes : public ::testing::Test {
protected:
    void SetUp() override { names().clear(); }
};

} // namespace

TEST_F(TComponentProbes, OwnerFreesOwnedComponentsLastCreatedFirst)
{
    Log log;
    auto* owner = new Probe(nullptr, &log, "owner");
    auto* a = new Probe(owner, &log, "a");
    auto* b = new Probe(owner, &log, "b");
    new Probe(owner, &log, "c");
    new Probe(a, &log, "a1");
    // "a1" is owned by "a", not by "owner", so only a, b and c count.
    EXPECT_EQ(owner->ComponentCount(), 3);
    // Index 1 is the second component inserted, so the index follows creation order.
    EXPECT_EQ(owner->Components(1), b);
    EXPECT_EQ(b->Owner(), owner);
    EXPECT_EQ(b->ComponentIndex(), 1);
    log.clear();
    delete owner;
    // Each probe logs before its component part frees what it owns.
    EXPECT_EQ(log, (Log{"free owner", "free c", "free b", "free a", "free a1"}));
}

TEST_F(TComponentProbes, InsertAndRemoveNotifyTheOwnerAndWhatItOwns)
{
    Log log;
    Probe owner(nullptr, &log, "owner");
    Probe sibling(&owner, &log, "s");
    log.clear();
    auto* child = new Probe(&owner, &log, "c");
    // The owner is told while the newcomer is still being constructed, and
    // passes it on to each component it owns.
    EXPECT_EQ(log, (Log{"owner insert new", "s insert new"}));
    log.clear();
    delete child;
    // "free c" comes first because the probe logs before its base destructor tells the owner, and
    // the owner then passes the removal on to "s".
    EXPECT_EQ(log, (Log{"free c", "owner remove c", "s remove c"}));
    EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST_F(TComponentProbes, FreeNotificationTellsAComponentOfAnotherOwner)
{
    Log log;
    auto* ownerA = new Probe(nullptr, &log, "A");
    auto* ownerB = new Probe(nullptr, &log, "B");
    auto* user = new Probe(ownerA, &log, "user");
    auto* used = new Probe(ownerB, &log, "used");
    user->last = used;
    // "user" belongs to another owner, so only this registration makes it hear of "used" going
    // away.
    used->FreeNotification(user);
    log.clear();
    delete used;
    EXPECT_EQ(user->last, nullptr);
    // The free-notification target is told before the owner "B".
    EXPECT_EQ(log, (Log{"free used", "user remove used", "B remove used"}));

    // A removed free notification is not sent.
    auto* other = new Probe(ownerB, &log, "other");
    other->FreeNotification(user);
    other->RemoveFreeNotification(user);
    log.clear();
    delete other;
    // "user" no longer appears because the registration was withdrawn before the delete.
    EXPECT_EQ(log, (Log{"free other", "B remove other"}));
    delete ownerB;
    delete ownerA;
}

TEST_F(TComponentProbes, FreeNotificationWorksBothWays)
{
    Log log;
    auto* x = new Probe(nullptr, &log, "x");
    auto* y = new Probe(nullptr, &log, "y");
    // This registers "y" to hear of "x" being freed; deleting "y" first must still inform "x".
    x->FreeNotification(y);
    log.clear();
    delete y; // x must not be left with a dangling entry
    EXPECT_EQ(log, (Log{"free y", "x remove y"}));
    log.clear();
    delete x;
    // "y" is already gone, so freeing "x" sends no notice to anyone.
    EXPECT_EQ(log, (Log{"free x"}));
}

TEST_F(TComponentProbes, InsertComponentMovesItFromItsOwner)
{
    Log log;
    Probe a(nullptr, &log, "a");
    Probe b(nullptr, &log, "b");
    auto* c = new Probe(&a, &log, "c");
    log.clear();
    // The move is logged as removal from "a" and then insertion into "b", and "c" is itself told
    // of each step.
    b.InsertComponent(c);
    EXPECT_EQ(c->Owner(), &b);
    EXPECT_EQ(a.ComponentCount(), 0);
    EXPECT_EQ(b.ComponentCount(), 1);
    EXPECT_EQ(log, (Log{"a remove c", "c remove c", "b insert c", "c insert c"}));
    // After RemoveComponent, "c" has no owner, so it must be deleted by hand.
    b.RemoveComponent(c);
    EXPECT_EQ(c->Owner(), nullptr);
    delete c;
}

TEST(TComponent, NamesAreCheckedAndFound)
{
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName(QStringLiteral("Button1"));
    // Lookup ignores case: "BUTTON1" finds "Button1".
    EXPECT_EQ(owner.FindComponent(QStringLiteral("BUTTON1")), a);
    EXPECT_EQ(owner.FindComponent(QStringLiteral("Button2")), nullptr);
    try {
        // The duplicate check also ignores case, so "button1" clashes with "Button1".
        b->SetName(QStringLiteral("button1"));
        ADD_FAILURE() << "duplicate name accepted";
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A component named button1 already exists"));
    }
    // Names must be identifiers: a leading digit or a space is refused, and a refused name leaves
    // the old, empty name in place.
    EXPECT_THROW(b->SetName(QStringLiteral("1abc")), EComponentError);
    EXPECT_THROW(b->SetName(QStringLiteral("a b")), EComponentError);
    EXPECT_TRUE(b->Name().isEmpty());
    b->SetName(QStringLiteral("_x2"));
    EXPECT_EQ(b->Name(), QStringLiteral("_x2"));
    b->SetTag(42);
    EXPECT_EQ(b->Tag(), 42);
    // Only indexes 0 and 1 exist with two owned components.
    EXPECT_THROW(owner.Components(2), EListError);
}

TEST(TComponent, OwnedComponentsAreMarkedWhileTheirOwnerIsDestroyed)
{
    struct Watch : TComponent {
        bool* sawDestroying;
        Watch(TComponent* o, bool* s) : TComponent(o), sawDestroying(s) {}
        // Reading the state inside the destructor shows that the owner marks owned components with
        // csDestroying before it frees them.
        ~Watch() override { *sawDestroying = ComponentState().Contains(csDestroying); }
    };
    bool saw = false;
    auto* owner = new TComponent(nullptr);
    new Watch(owner, &saw);
    delete owner;
    EXPECT_TRUE(saw);
}
