#include "tests/platform/display/OtherXProgram.h"

#include <poll.h>

#include "tests/support/XTextOwner.h"
#include "tests/support/XTextReader.h"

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
    return display && twtest::XTextOwner(display, window_, {}).Take();
}

bool OtherXProgram::CopyText(const std::string& text, bool answers)
{
    auto* display = static_cast<::Display*>(display_);
    if (!display || serving_.joinable())
        return false;
    if (!twtest::XTextOwner(display, window_, text).Take())
        return false;
    if (!answers)
        return true;
    // From here the connection is the serving thread's alone.
    serving_ = std::thread([this, display, text] {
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
        twtest::XTextReader(display, window_).ReadUntil(text, answers);
    }
    Leave();
}

void OtherXProgram::Leave()
{
    if (serving_.joinable()) {
        stop_ = true;
        serving_.join();
    }
    if (display_)
        XCloseDisplay(static_cast<::Display*>(display_));
    display_ = nullptr;
}

}  // namespace tw::display::test
