#include "tests/platform/display/OtherXProgram.h"

#include <X11/Xlib.h>

namespace tw::display::test {

OtherXProgram::OtherXProgram()
{
    ::Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    display_ = display;
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
}

OtherXProgram::~OtherXProgram() { Leave(); }

bool OtherXProgram::TakeClipboard()
{
    auto* display = static_cast<::Display*>(display_);
    if (!display)
        return false;
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XSetSelectionOwner(display, clipboard, window_, CurrentTime);
    const bool taken = XGetSelectionOwner(display, clipboard) == window_;
    XSync(display, False);
    return taken;
}

void OtherXProgram::Leave()
{
    if (display_)
        XCloseDisplay(static_cast<::Display*>(display_));
    display_ = nullptr;
}

}  // namespace tw::display::test
