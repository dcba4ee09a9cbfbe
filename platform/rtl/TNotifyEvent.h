#pragma once
// The plain event: a callback that receives the object raising it.

#include <functional>

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;
