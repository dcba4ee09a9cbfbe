#pragma once
// The action of form descriptions: a TCustomAction as it is.

#include "platform/wcl/TCustomAction.h"

class TAction : public TCustomAction {
public:
    explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}

    QString ClassName() const override { return QStringLiteral("TAction"); }
};
