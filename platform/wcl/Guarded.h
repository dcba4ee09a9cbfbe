#pragma once
// Platform-internal: a control's reaction to a Qt signal, wrapped so that
// what it raises goes to the application's handler instead of back into Qt.

#include "platform/wcl/TApplication.h"

#include <utility>

template <typename F>
auto Guarded(TObject* Sender, F Reaction)
{
    return [Sender, Reaction = std::move(Reaction)](auto&&... Args) {
        try {
            Reaction(std::forward<decltype(Args)>(Args)...);
        } catch (...) {
            Application->HandleException(Sender);
        }
    };
}
