#pragma once
// A component: a named object with an owner. The owner frees the components
// it owns, the last created first, when it is destroyed. Components that
// asked to be told (FreeNotification), and the owner with everything it
// owns, get Notification(component, opRemove) when a component goes away.
//
// A component joins its owner from TComponent's constructor and leaves it
// from TComponent's destructor, so a Notification about it arrives while it
// is still being constructed or already being destroyed: receivers use its
// address only (compare it, drop references to it).
//
// This is the root of the non-visual class tree as well (data modules,
// database components), so it lives in the run-time library rather than in
// the window layer.

#include "platform/rtl/TPersistent.h"
#include "platform/rtl/TSet.h"

#include <cstdint>
#include <vector>

enum TOperation { opInsert, opRemove };

enum TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance };
using TComponentState = TSet<TComponentStateItem>;

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    QString ClassName() const override { return QStringLiteral("TComponent"); }

    TComponent* Owner() const { return FOwner; }
    const QString& Name() const { return FName; }
    // Raises EComponentError for a name that is not an identifier or that
    // another component of the same owner already has (case-insensitively).
    void SetName(const QString& NewName);
    intptr_t Tag() const { return FTag; }
    void SetTag(intptr_t Value) { FTag = Value; }
    TComponentState ComponentState() const { return FComponentState; }

    int32_t ComponentCount() const { return int32_t(FComponents.size()); }
    TComponent* Components(int32_t Index) const;
    // This component's index in its owner's Components, -1 without owner.
    int32_t ComponentIndex() const;
    TComponent* FindComponent(const QString& AName) const;

    // Takes AComponent over from its current owner.
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Frees every owned component, the last created first.
    void DestroyComponents();
    // Marks this component and what it owns as being destroyed.
    void Destroying();

    // AComponent will get Notification(this, opRemove) when this goes away,
    // and this gets Notification(AComponent, opRemove) when AComponent goes.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Called once the stored properties have been set after construction.
    virtual void Loaded();

protected:
    // opInsert when AComponent joined this owner, opRemove when it leaves it
    // or, after FreeNotification, when it is destroyed. The base forgets
    // AComponent's free notification and passes the news on to every owned
    // component.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    void SetComponentState(TComponentState State) { FComponentState = State; }
    void IncludeState(TComponentStateItem Item) { FComponentState.Include(Item); }
    void ExcludeState(TComponentStateItem Item) { FComponentState.Exclude(Item); }

private:
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void RemoveNotification(TComponent* AComponent);
    void RemoveFreeNotifications();

    TComponent* FOwner = nullptr;
    QString FName;
    intptr_t FTag = 0;
    TComponentState FComponentState;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
};
