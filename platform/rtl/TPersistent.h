#pragma once
// An object that can copy another's state through Assign.

#include "platform/rtl/TObject.h"

class TPersistent : public TObject {
public:
    // Copies Source's state into this object. The base class cannot, and
    // raises EConvertError "Cannot assign a <class> to a <class>".
    virtual void Assign(TPersistent* Source);

protected:
    // Lets Source copy this object's state into Dest; the base raises.
    virtual void AssignTo(TPersistent* Dest);
};
