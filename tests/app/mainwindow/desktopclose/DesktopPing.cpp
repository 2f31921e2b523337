// Asks whether a window on the X display still answers, as a window manager
// asks before it offers to end a frozen program: a _NET_WM_PING message, which
// the program's event loop sends back to the root window when it next reads
// its events. Exits 0 when the answer came within the time given (in
// milliseconds, 1000 by default), 1 when it did not, 2 on a usage error.
#include "DesktopProtocol.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <window id> [milliseconds]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const long wait = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 1000;
    const Window root = DefaultRootWindow(display);
    // The answer is sent to the root window for its window manager to see.
    XSelectInput(display, root, SubstructureNotifyMask);
    // The stamp tells this ping's answer from an earlier one's.
    const long stamp = static_cast<long>(getpid() & 0x7fffffff);
    if (!tw::desktopdriver::SendProtocol(display, window, XInternAtom(display, "_NET_WM_PING", False), stamp)) {
        XCloseDisplay(display);
        return 1;
    }
    XFlush(display);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait);
    while (std::chrono::steady_clock::now() < end) {
        while (XPending(display) > 0) {
            XEvent answer;
            XNextEvent(display, &answer);
            if (tw::desktopdriver::IsPingAnswer(display, answer, stamp)) {
                XCloseDisplay(display);
                return 0;
            }
        }
        usleep(5000);
    }
    XCloseDisplay(display);
    return 1;
}
