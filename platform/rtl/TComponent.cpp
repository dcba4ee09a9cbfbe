/*
 * Implements the ownership tree and two-way free-notification links of components. Insert and
 * Remove keep the owner's FComponents and the child's FOwner in step, and every public change goes
 * through them. Destruction runs in a fixed order: mark the subtree csDestroying, tell and unlink
 * every free-notification partner, free owned components last first, then leave the owner. The
 * base Notification passes each event to all owned components, so news reaches the whole subtree.
 */
#include "platform/rtl/TComponent.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace {

bool isValidIdent(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (int i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        // Only ASCII letters, '_' and, after the first character, digits are accepted: "a1" is
        // valid, "1a" and "a-b" are not.
        bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

void eraseOne(std::vector<TComponent*>& list, TComponent* c)
{
    // Removes only the first occurrence; a pointer not in the list is ignored.
    auto it = std::find(list.begin(), list.end(), c);
    if (it != list.end())
        list.erase(it);
}

} // namespace

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Partners are unlinked and children freed before the owner is left, so once this finishes
    // neither list of any other component still holds this pointer.
    Destroying();
    RemoveFreeNotifications();
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::SetName(const QString& NewName)
{
    if (NewName == FName)
        return;
    // An empty name is allowed and skips both the identifier check and the duplicate check.
    if (!NewName.isEmpty() && !isValidIdent(NewName))
        throw EComponentError(Format(QStringLiteral("'%s' is not a valid component name"), {NewName}));
    if (FOwner && !NewName.isEmpty()) {
        // FindComponent uses SameText, so "Button1" clashes with "BUTTON1"; finding this component
        // itself means a case-only rename, which is allowed.
        TComponent* other = FOwner->FindComponent(NewName);
        if (other && other != this)
            throw EComponentError(Format(QStringLiteral("A component named %s already exists"), {NewName}));
    }
    FName = NewName;
}

TComponent* TComponent::Components(int32_t Index) const
{
    // Raises EListError for a negative Index and for Index equal to ComponentCount().
    if (Index < 0 || Index >= ComponentCount())
        throw EListError(Format(QStringLiteral("List index out of bounds (%d)"), {Index}));
    return FComponents[size_t(Index)];
}

int32_t TComponent::ComponentIndex() const
{
    if (!FOwner)
        return -1;
    const auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int32_t(it - list.begin());
}

TComponent* TComponent::FindComponent(const QString& AName) const
{
    if (AName.isEmpty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, AName))
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    // Inserting into the current owner again does nothing; the name check runs before the old
    // owner lets go, so a clash leaves AComponent where it was.
    if (!AComponent || AComponent->FOwner == this)
        return;
    if (!AComponent->FName.isEmpty()) {
        TComponent* other = FindComponent(AComponent->FName);
        if (other)
            throw EComponentError(Format(QStringLiteral("A component named %s already exists"), {AComponent->FName}));
    }
    if (AComponent->FOwner)
        AComponent->FOwner->RemoveComponent(AComponent);
    Insert(AComponent);
    // opInsert goes out after linking, so the walk over FComponents reaches the new component too.
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    if (!AComponent || AComponent->FOwner != this)
        return;
    // opRemove is sent while AComponent is still listed, so it is told of its own removal as well.
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent)
{
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent)
{
    eraseOne(FComponents, AComponent);
    AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        // Remove clears the child's FOwner before delete, so its destructor does not call back
        // into RemoveComponent and send a second opRemove.
        Remove(last);
        delete last;
    }
}

void TComponent::Destroying()
{
    // The flag stops a subtree from being walked twice; each child's destructor calls this again
    // after its owner already has.
    if (FComponentState.Contains(csDestroying))
        return;
    FComponentState.Include(csDestroying);
    for (TComponent* c : FComponents)
        c->Destroying();
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    // The link is kept on both sides without duplicates, so either side can drop the other when it
    // goes.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
    if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) == AComponent->FFreeNotifies.end())
        AComponent->FFreeNotifies.push_back(this);
    FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (!AComponent)
        return;
    RemoveNotification(AComponent);
    AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent)
{
    eraseOne(FFreeNotifies, AComponent);
    // csFreeNotification is cleared as soon as the list becomes empty.
    if (FFreeNotifies.empty())
        FComponentState.Exclude(csFreeNotification);
}

// Every component that asked is told, the last one first; each forgets this
// component through the base Notification, which shortens the list.
void TComponent::RemoveFreeNotifications()
{
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        // Unlinking before notifying shrinks the list even when an override of Notification skips
        // the base, so the loop always ends.
        RemoveFreeNotification(other);
        other->Notification(this, opRemove);
    }
}

void TComponent::Loaded()
{
    // Only csLoading is cleared; other state bits stay as they are.
    FComponentState.Exclude(csLoading);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent)
        RemoveFreeNotification(AComponent);
    // Owned components may go away while they are told; walk down by index.
    for (int32_t i = ComponentCount() - 1; i >= 0; --i) {
        // A notified component may free siblings, so the index is clamped to the current count
        // before each call.
        if (i >= ComponentCount())
            i = ComponentCount() - 1;
        if (i < 0)
            break;
        FComponents[size_t(i)]->Notification(AComponent, Operation);
    }
}
