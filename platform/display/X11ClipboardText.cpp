#include "platform/display/X11ClipboardText.h"

#include <SDL_syswm.h>
#include "platform/display/SdlLibrary.h"
#include <dlfcn.h>
#include <poll.h>

#include <chrono>
#include <climits>

namespace tw::display {

namespace {

// How long the clipboard's owner may take over each answer.
constexpr auto kAnswerWait = std::chrono::seconds(3);

// The X library is the one SDL loaded; its calls are looked up there.
struct Xlib {
    decltype(&XOpenDisplay) openDisplay = nullptr;
    decltype(&XCloseDisplay) closeDisplay = nullptr;
    decltype(&XDisplayString) displayString = nullptr;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetSelectionOwner) getSelectionOwner = nullptr;
    decltype(&XCreateSimpleWindow) createSimpleWindow = nullptr;
    decltype(&XSelectInput) selectInput = nullptr;
    decltype(&XConvertSelection) convertSelection = nullptr;
    decltype(&XCheckTypedWindowEvent) checkTypedWindowEvent = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XDeleteProperty) deleteProperty = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XExtendedMaxRequestSize) extendedMaxRequestSize = nullptr;
    decltype(&XMaxRequestSize) maxRequestSize = nullptr;
    bool loaded = false;

    bool Load()
    {
        void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (library == nullptr)
            return false;
        const bool found = Find(library, openDisplay, "XOpenDisplay") && Find(library, closeDisplay, "XCloseDisplay") &&
                           Find(library, displayString, "XDisplayString") && Find(library, internAtom, "XInternAtom") &&
                           Find(library, getSelectionOwner, "XGetSelectionOwner") &&
                           Find(library, createSimpleWindow, "XCreateSimpleWindow") &&
                           Find(library, selectInput, "XSelectInput") &&
                           Find(library, convertSelection, "XConvertSelection") &&
                           Find(library, checkTypedWindowEvent, "XCheckTypedWindowEvent") &&
                           Find(library, getWindowProperty, "XGetWindowProperty") &&
                           Find(library, deleteProperty, "XDeleteProperty") && Find(library, flush, "XFlush") &&
                           Find(library, free, "XFree") &&
                           Find(library, extendedMaxRequestSize, "XExtendedMaxRequestSize") &&
                           Find(library, maxRequestSize, "XMaxRequestSize");
        dlclose(library);  // SDL keeps it loaded
        return found;
    }

    template <typename Call>
    static bool Find(void* library, Call& call, const char* name)
    {
        call = reinterpret_cast<Call>(dlsym(library, name));
        return call != nullptr;
    }
};

// One read: a connection and a hidden window of its own, so that the owner's
// answers never mix with SDL's events.
class Reader {
public:
    Reader(const Xlib& x, ::Display* display) : x_(x), display_(display)
    {
        window_ = x_.createSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        x_.selectInput(display_, window_, PropertyChangeMask);
        property_ = x_.internAtom(display_, "TARNWICK_CLIPBOARD", False);
        utf8_ = x_.internAtom(display_, "UTF8_STRING", False);
        incr_ = x_.internAtom(display_, "INCR", False);
    }

    ClipboardRead Read(::Window owner, std::string& text)
    {
        if (owner == None)
            return ClipboardRead::NoText;
        x_.convertSelection(display_, x_.internAtom(display_, "CLIPBOARD", False), utf8_, property_, window_,
                            CurrentTime);
        XEvent event;
        if (!WaitFor(SelectionNotify, event))
            return ClipboardRead::Failed;
        if (event.xselection.property == None)
            return ClipboardRead::NoText;  // it holds no text
        Atom type = None;
        std::string whole;
        if (!Take(type, whole))
            return ClipboardRead::Failed;
        if (type != incr_) {
            text = std::move(whole);
            return type == None ? ClipboardRead::NoText : ClipboardRead::Text;
        }
        // In pieces: each new value of the property is the next one, an empty
        // one the end; taking a piece (deleting it) asks for the next.
        for (;;) {
            if (!WaitFor(PropertyNotify, event))
                return ClipboardRead::Failed;
            if (event.xproperty.atom != property_ || event.xproperty.state != PropertyNewValue)
                continue;
            std::string piece;
            if (!Take(type, piece))
                return ClipboardRead::Failed;
            if (type == None)
                continue;  // a notice of a value taken already
            if (piece.empty())
                break;
            text += piece;
        }
        return ClipboardRead::Text;
    }

private:
    bool WaitFor(int type, XEvent& event)
    {
        const auto end = std::chrono::steady_clock::now() + kAnswerWait;
        for (;;) {
            if (x_.checkTypedWindowEvent(display_, window_, type, &event))
                return true;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            if (left <= 0)
                return false;
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left));
        }
    }

    // The property's whole value, deleted as it is read.
    bool Take(Atom& type, std::string& value)
    {
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (x_.getWindowProperty(display_, window_, property_, 0, INT_MAX / 4, True, AnyPropertyType, &type, &format,
                                 &count, &after, &data) != Success)
            return false;
        if (data && type != None && type != incr_)
            value.assign(reinterpret_cast<const char*>(data), count * static_cast<unsigned long>(format / 8));
        if (data)
            x_.free(data);
        x_.flush(display_);
        return true;
    }

    const Xlib& x_;
    ::Display* display_;
    ::Window window_ = 0;
    Atom property_ = None;
    Atom utf8_ = None;
    Atom incr_ = None;
};

const Xlib* LoadedXlib(SDL_Window* window, SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    static const Xlib x = [] {
        Xlib found;
        found.loaded = found.Load();
        return found;
    }();
    return x.loaded ? &x : nullptr;
}

}  // namespace

unsigned long X11ClipboardOwner(SDL_Window* window)
{
    SDL_SysWMinfo info;
    const Xlib* x = LoadedXlib(window, info);
    if (x == nullptr)
        return 0;
    ::Display* display = info.info.x11.display;
    return x->getSelectionOwner(display, x->internAtom(display, "CLIPBOARD", False));
}

size_t X11LargestClipboardText(SDL_Window* window)
{
    SDL_SysWMinfo info;
    const Xlib* x = LoadedXlib(window, info);
    if (x == nullptr)
        return 0;
    long units = x->extendedMaxRequestSize(info.info.x11.display);
    if (units == 0)
        units = x->maxRequestSize(info.info.x11.display);
    // A request's words of four bytes, less its own header.
    constexpr size_t kHeader = 64;
    return static_cast<size_t>(units) * 4 - kHeader;
}

bool X11ReadClipboardText(SDL_Window* window, unsigned long ours, std::string& text, ClipboardRead& result)
{
    SDL_SysWMinfo info;
    const Xlib* x = LoadedXlib(window, info);
    if (x == nullptr)
        return false;
    ::Display* sdlDisplay = info.info.x11.display;
    const ::Window owner = x->getSelectionOwner(sdlDisplay, x->internAtom(sdlDisplay, "CLIPBOARD", False));
    if (owner != None && owner == ours)
        return false;
    ::Display* display = x->openDisplay(x->displayString(sdlDisplay));
    if (display == nullptr) {
        result = ClipboardRead::Failed;
        return true;
    }
    text.clear();
    result = Reader(*x, display).Read(owner, text);
    x->closeDisplay(display);
    if (result != ClipboardRead::Text)
        text.clear();
    return true;
}

}  // namespace tw::display
