/*
 * Runs OnCreate at most once through AfterConstruction, and OnDestroy from the destructor after
 * Destroying.
 */
#include "platform/wcl/TDataModule.h"

TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) {}

TDataModule::~TDataModule()
{
    Destroying();
    if (OnDestroy)
        OnDestroy(this);
}

void TDataModule::AfterConstruction()
{
    if (FCreated)
        return;
    FCreated = true;
    if (OnCreate)
        OnCreate(this);
}
