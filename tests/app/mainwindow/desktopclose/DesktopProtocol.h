// What a window manager sends a window of the program: a WM_PROTOCOLS
// message naming the protocol (WM_DELETE_WINDOW when its user closes the
// window, _NET_WM_PING to ask whether it still answers), with a stamp that
// tells its answer from an earlier one's.
#pragma once

#include <X11/Xlib.h>

namespace tw::desktopdriver {

inline bool SendProtocol(Display* display, Window window, Atom protocol, long stamp)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(protocol);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    return XSendEvent(display, window, False, NoEventMask, &event) != 0;
}

// Whether the event is the window's answer to the ping with that stamp,
// sent back to the root window for its window manager to see.
inline bool IsPingAnswer(Display* display, const XEvent& event, long stamp)
{
    return event.type == ClientMessage &&
           event.xclient.message_type == XInternAtom(display, "WM_PROTOCOLS", True) &&
           static_cast<Atom>(event.xclient.data.l[0]) == XInternAtom(display, "_NET_WM_PING", True) &&
           event.xclient.data.l[1] == stamp;
}

}  // namespace tw::desktopdriver
