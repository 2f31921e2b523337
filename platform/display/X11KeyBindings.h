// The X server's key bindings, followed as they change from a connection and
// a thread of their own (KeyBindingHistory tells why): the thread notes each
// change the moment the server tells of it, however long the program takes to
// read its key events.
#pragma once

#include <memory>
#include <string>

#include "platform/display/KeyBindingHistory.h"

struct SDL_Window;

namespace tw::display {

class X11KeyBindings {
public:
    virtual ~X11KeyBindings() = default;
    const KeyBindingHistory& History() const { return history_; }

protected:
    KeyBindingHistory history_;
};

// Null when not on X, or when the X server cannot tell of binding changes
// (no keyboard extension).
std::unique_ptr<X11KeyBindings> X11FollowKeyBindings(SDL_Window* window);

}  // namespace tw::display
