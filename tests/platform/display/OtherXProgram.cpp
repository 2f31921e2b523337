/*
 * A second client of the X server, used by the tests. The constructor opens its own connection and
 * a 1x1 window; the clipboard methods work through the test-support owner and reader on that
 * window, and TypeOnSpareKey rebinds an unused key code and fakes presses through XTest. When
 * CopyText answers, it starts a thread that owns the connection from then on; the other methods
 * refuse to work while that thread runs, and Leave stops and joins it before closing. Every method
 * first checks for a connection, so a failed open makes them return false or do nothing.
 */
#include "tests/platform/display/OtherXProgram.h"

#include <X11/extensions/XTest.h>
#include <poll.h>

#include <chrono>

#include "tests/support/XTextOwner.h"
#include "tests/support/XTextReader.h"

namespace tw::display::test {

// XOpenDisplay(nullptr) uses DISPLAY. If it fails, display_ stays null, no window is made and
// Connected() is false.
OtherXProgram::OtherXProgram()
{
    ::Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    display_ = display;
    // The window is never mapped; it only owns or requests the clipboard.
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
}

OtherXProgram::~OtherXProgram() { Leave(); }

bool OtherXProgram::TypeOnSpareKey(const std::vector<unsigned long>& keysyms, int holdMs)
{
    auto* display = static_cast<::Display*>(display_);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Refused while the serving thread owns the connection, or when the server has no XTest.
    if (!display || serving_.joinable() || !XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        return false;
    int first = 0, last = 0, perKey = 0;
    XDisplayKeycodes(display, &first, &last);
    KeySym* map = XGetKeyboardMapping(display, KeyCode(first), last - first + 1, &perKey);
    if (!map)
        return false;
    int spare = 0;
    // Scans key codes from the highest down for one with NoSymbol at every level, reading the
    // mapping at (key - first) * perKey + level. The first such key ends the loop, and 0 means
    // none was found.
    for (int key = last; key >= first && spare == 0; --key) {
        bool bound = false;
        for (int level = 0; level < perKey; ++level)
            bound = bound || map[(key - first) * perKey + level] != NoSymbol;
        if (!bound)
            spare = key;
    }
    XFree(map);
    if (spare == 0)
        return false;
    for (const unsigned long keysym : keysyms) {
        KeySym both[2] = {keysym, keysym};
        // Binds the symbol at both of the two levels of the spare key; XSync makes the server hold
        // the binding before the fake press.
        XChangeKeyboardMapping(display, spare, 2, both, 1);
        XSync(display, False);
        XTestFakeKeyEvent(display, unsigned(spare), True, CurrentTime);
        XTestFakeKeyEvent(display, unsigned(spare), False, CurrentTime);
        XSync(display, False);
        // Both the press and the release are sent before the wait; the binding is taken back
        // holdMs later, so a reader has only that long to see it.
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        KeySym none[2] = {NoSymbol, NoSymbol};
        // Restoring NoSymbol leaves the key spare for the next symbol and the next call.
        XChangeKeyboardMapping(display, spare, 2, none, 1);
        XSync(display, False);
    }
    return true;
}

bool OtherXProgram::TakeClipboard()
{
    auto* display = static_cast<::Display*>(display_);
    // A temporary owner with an empty text takes the clipboard; no thread answers requests
    // afterwards.
    return display && twtest::XTextOwner(display, window_, {}).Take();
}

bool OtherXProgram::CopyText(const std::string& text, bool answers)
{
    auto* display = static_cast<::Display*>(display_);
    if (!display || serving_.joinable())
        return false;
    // Ownership is taken on the calling thread first. With `answers` false the call returns here,
    // and requests to this window are never served.
    if (!twtest::XTextOwner(display, window_, text).Take())
        return false;
    if (!answers)
        return true;
    // From here the connection is the serving thread's alone.
    serving_ = std::thread([this, display, text] {
        // The thread answers with its own owner holding the same text. It handles every pending
        // event, then polls the socket for up to 20 ms, so a stop request is seen within about
        // that time. It captures `this`, which Leave's join makes safe to use until the thread
        // ends.
        twtest::XTextOwner owner(display, window_, text);
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        while (!stop_) {
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                owner.Handle(event);
            }
            poll(&fd, 1, 20);
        }
    });
    return true;
}

bool OtherXProgram::PasteText(std::string& text)
{
    auto* display = static_cast<::Display*>(display_);
    return display && !serving_.joinable() && twtest::XTextReader(display, window_).Read(text);
}

void OtherXProgram::PasteAndLeave(int answers)
{
    if (auto* display = static_cast<::Display*>(display_); display && !serving_.joinable()) {
        std::string text;
        // Reads until the owner has answered `answers` times, then closes the connection in the
        // middle of the transfer.
        twtest::XTextReader(display, window_).ReadUntil(text, answers);
    }
    Leave();
}

void OtherXProgram::Leave()
{
    // stop_ is never reset, but the connection is closed below, so the object cannot serve again.
    if (serving_.joinable()) {
        stop_ = true;
        serving_.join();
    }
    if (display_)
        XCloseDisplay(static_cast<::Display*>(display_));
    display_ = nullptr;
}

}  // namespace tw::display::test
