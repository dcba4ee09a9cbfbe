#pragma once
// The base of fonts, pens and brushes: an object that reports its changes.

#include "platform/rtl/TNotifyEvent.h"
#include "platform/rtl/TPersistent.h"

class TGraphicsObject : public TPersistent {
public:
    TNotifyEvent OnChange;

protected:
    void Changed()
    {
        if (OnChange)
            OnChange(this);
    }
};
