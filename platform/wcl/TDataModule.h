#pragma once
// A data module: a component that holds the non-visual components of a
// program part (databases, queries) in one place, with a create and a
// destroy event. Application->CreateForm runs OnCreate after the
// constructor; code that creates one with new calls AfterConstruction.
//
// OnDestroy runs at the start of TDataModule's destructor, while the
// owned components still exist but after the destructors of the classes
// derived from it: a handler must not use their own members.

#include "platform/rtl/TComponent.h"
#include "platform/rtl/TNotifyEvent.h"

class TDataModule : public TComponent {
public:
    explicit TDataModule(TComponent* AOwner);
    ~TDataModule() override;

    QString ClassName() const override { return QStringLiteral("TDataModule"); }

    // Runs OnCreate once.
    void AfterConstruction();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

private:
    bool FCreated = false;
};
