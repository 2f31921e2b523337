// Another program that drops files, for the desktop runs: it drags the files
// named to a point of the X screen as a file manager does (the pointer moved
// there, then the drag-and-drop protocol's Enter, Position and Drop with the
// files as a text/uri-list), hands the list over when the window asks for it
// and returns once the window has finished the drop.
// Exit codes: 0 the drop was taken, 3 the window under the point refused it,
// 4 no window there takes drops, 1 anything else.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/display/X11SelectionReply.h"

namespace {

constexpr long kVersion = 5;

struct Atoms {
    Atom aware, enter, position, status, drop, finished, leave, selection, uriList, actionCopy;
    explicit Atoms(Display* display)
        : aware(XInternAtom(display, "XdndAware", False)),
          enter(XInternAtom(display, "XdndEnter", False)),
          position(XInternAtom(display, "XdndPosition", False)),
          status(XInternAtom(display, "XdndStatus", False)),
          drop(XInternAtom(display, "XdndDrop", False)),
          finished(XInternAtom(display, "XdndFinished", False)),
          leave(XInternAtom(display, "XdndLeave", False)),
          selection(XInternAtom(display, "XdndSelection", False)),
          uriList(XInternAtom(display, "text/uri-list", False)),
          actionCopy(XInternAtom(display, "XdndActionCopy", False))
    {
    }
};

bool IsAware(Display* display, const Atoms& atoms, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool aware = XGetWindowProperty(display, window, atoms.aware, 0, 1, False, XA_ATOM, &type, &format, &count,
                                          &after, &data) == Success &&
                       type == XA_ATOM && count == 1;
    if (data)
        XFree(data);
    return aware;
}

// The window a drag at the point enters: the outermost one there that
// announces it takes drops.
Window DropTarget(Display* display, const Atoms& atoms, int x, int y)
{
    const Window root = DefaultRootWindow(display);
    Window from = root;
    for (;;) {
        int childX = 0, childY = 0;
        Window child = None;
        if (!XTranslateCoordinates(display, root, from, x, y, &childX, &childY, &child) || child == None)
            return None;
        if (IsAware(display, atoms, child))
            return child;
        from = child;
    }
}

void Send(Display* display, Window target, Atom type, const long (&data)[5])
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// A path as a file URI: what is not a plain character of a name is escaped.
std::string FileUri(const std::string& path)
{
    std::string uri = "file://";
    for (unsigned char ch : path) {
        if (std::isalnum(ch) || std::strchr("/-_.~", ch) != nullptr) {
            uri += char(ch);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", ch);
            uri += escaped;
        }
    }
    return uri;
}

void AnswerRequest(Display* display, const Atoms& atoms, const XSelectionRequestEvent& request,
                   const std::string& list)
{
    XSelectionEvent reply = SelectionReplyTo(request);
    if (request.selection == atoms.selection && request.target == atoms.uriList)
        XChangeProperty(display, request.requestor, reply.property, atoms.uriList, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
    else
        reply.property = None;
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(display);
}

// The next event for the drag, or false when none came within the minute.
bool NextEvent(Display* display, XEvent& event, std::time_t end)
{
    while (XPending(display) == 0) {
        if (std::time(nullptr) >= end)
            return false;
        usleep(5000);
    }
    XNextEvent(display, &event);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <x> <y> <path>...\n", argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    std::string list;
    for (int i = 3; i < argc; ++i)
        list += FileUri(argv[i]) + "\r\n";
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const Atoms atoms(display);
    const Window root = DefaultRootWindow(display);
    const Window source = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, atoms.selection, source, CurrentTime);
    if (XGetSelectionOwner(display, atoms.selection) != source) {
        std::fprintf(stderr, "the drag's selection could not be taken\n");
        return 1;
    }
    // The pointer goes where the files are dropped, as the drag moves it.
    XWarpPointer(display, None, root, 0, 0, 0, 0, x, y);
    XSync(display, False);
    const Window target = DropTarget(display, atoms, x, y);
    if (target == None) {
        std::fprintf(stderr, "no window at %d,%d takes drops\n", x, y);
        return 4;
    }
    const long self = long(source);
    Send(display, target, atoms.enter, {self, kVersion << 24, long(atoms.uriList), 0, 0});
    Send(display, target, atoms.position, {self, 0, long(x) << 16 | long(y), CurrentTime, long(atoms.actionCopy)});
    const std::time_t end = std::time(nullptr) + 60;
    bool dropped = false;
    XEvent event;
    while (NextEvent(display, event, end)) {
        if (event.type == SelectionRequest) {
            AnswerRequest(display, atoms, event.xselectionrequest, list);
        } else if (event.type == ClientMessage && event.xclient.message_type == atoms.status && !dropped) {
            if ((event.xclient.data.l[1] & 1) == 0) {
                Send(display, target, atoms.leave, {self, 0, 0, 0, 0});
                std::fprintf(stderr, "the window refused the drop\n");
                return 3;
            }
            dropped = true;
            Send(display, target, atoms.drop, {self, 0, CurrentTime, 0, 0});
        } else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished) {
            if ((event.xclient.data.l[1] & 1) == 0) {
                std::fprintf(stderr, "the window did not take the files\n");
                return 3;
            }
            return 0;
        }
    }
    std::fprintf(stderr, "the window did not answer the drag\n");
    return 1;
}
