// The keyboard focus of the program's window on an X server that runs no
// window manager. There nobody moves the focus: the window shown last holds
// it, and when that window goes (another program's, or another copy of this
// one) the focus falls to nothing and no window gets keys, a click included.
// The window then takes the focus itself when it is shown and when it is
// clicked, and lets it follow the pointer once it goes. Under a window
// manager the manager decides, and nothing here acts.
#pragma once

#include <memory>

struct SDL_Window;

namespace tw::display {

class X11Focus {
public:
    // Acts only on a window of SDL's X11 driver; inert on any other.
    explicit X11Focus(SDL_Window* window);
    ~X11Focus();
    X11Focus(const X11Focus&) = delete;
    X11Focus& operator=(const X11Focus&) = delete;

    // The window takes the keyboard when it is on screen and no window
    // manager runs; true when it did.
    bool Take();

private:
    struct Calls;
    std::unique_ptr<Calls> calls_;
};

}  // namespace tw::display
