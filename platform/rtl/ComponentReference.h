#pragma once
// A component's pointer to another component it does not own (an image
// list, a menu): set through ReferTo, it follows the other component's
// free notification, so Notification can drop it when the other goes.

#include "platform/rtl/TComponent.h"

// Points Field at Value; the free notification moves from the component
// Field pointed at to Value.
template <typename T>
void ReferTo(TComponent* Self, T*& Field, T* Value)
{
    if (Field == Value)
        return;
    if (Field)
        Field->RemoveFreeNotification(Self);
    Field = Value;
    if (Field)
        Field->FreeNotification(Self);
}

// Drops Field when AComponent, the one being removed, is what it points at.
template <typename T>
void DropReference(T*& Field, TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent && AComponent == static_cast<TComponent*>(Field))
        Field = nullptr;
}
