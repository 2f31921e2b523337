// Another program that copies text, for the desktop runs: takes the X
// clipboard with the text given (or, after --file, the text of that file:
// one longer than a command's argument may be) and returns once it owns it;
// a child stays
// behind to hand the text to whoever asks, until another owner takes the
// clipboard or a minute has passed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "SelectionReply.h"

namespace {

void Answer(Display* display, const XSelectionRequestEvent& request, const char* text)
{
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    const Atom plain = XInternAtom(display, "TEXT", False);
    XSelectionEvent reply = SelectionReplyTo(request);
    if (request.target == targets) {
        const Atom offered[] = {targets, utf8, XA_STRING, plain};
        XChangeProperty(display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 4);
    } else if (request.target == utf8 || request.target == XA_STRING || request.target == plain) {
        XChangeProperty(display, request.requestor, reply.property, request.target == utf8 ? utf8 : XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(text),
                        static_cast<int>(std::strlen(text)));
    } else {
        reply.property = None;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(display);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool fromFile = argc == 3 && std::strcmp(argv[1], "--file") == 0;
    if (argc != 2 && !fromFile) {
        std::fprintf(stderr, "usage: %s <text> | --file <path>\n", argv[0]);
        return 2;
    }
    std::string text = argv[1];
    if (fromFile) {
        std::ifstream in(argv[2], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 2;
        }
        std::stringstream whole;
        whole << in.rdbuf();
        text = whole.str();
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    if (XGetSelectionOwner(display, clipboard) != window) {
        std::fprintf(stderr, "the clipboard could not be taken\n");
        return 1;
    }
    XSync(display, False);
    // The caller goes on once the text is there; the child keeps it there.
    if (fork() != 0)
        return 0;
    const std::time_t end = std::time(nullptr) + 60;
    while (std::time(nullptr) < end) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionClear)
                return 0;
            if (event.type == SelectionRequest)
                Answer(display, event.xselectionrequest, text.c_str());
        }
        usleep(10000);
    }
    return 0;
}
