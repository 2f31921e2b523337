#include "platform/display/X11Focus.h"

#include <SDL_syswm.h>
#include "platform/display/SdlLibrary.h"
#include <dlfcn.h>

namespace tw::display {

// The X library is the one SDL loaded; its calls are looked up there, so the
// program needs no X library of its own.
struct X11Focus::Calls {
    void* library = nullptr;
    ::Display* display = nullptr;
    ::Window window = 0;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
    decltype(&XSetInputFocus) setInputFocus = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XFree) free = nullptr;

    template <typename Call>
    bool Find(Call& call, const char* name)
    {
        call = reinterpret_cast<Call>(dlsym(library, name));
        return call != nullptr;
    }

    // A window manager says it runs by naming a window of its own on the
    // root window (the check desktops agree on); one that ended took the
    // name along.
    bool WindowManagerRuns() const
    {
        const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        if (check == None)
            return false;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const int read = getWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                           AnyPropertyType, &type, &format, &count, &after, &data);
        if (data)
            free(data);
        return read == Success && type != None && count == 1;
    }
};

X11Focus::X11Focus(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    auto calls = std::make_unique<Calls>();
    calls->library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (calls->library == nullptr)
        return;
    calls->display = info.info.x11.display;
    calls->window = info.info.x11.window;
    if (calls->Find(calls->internAtom, "XInternAtom") && calls->Find(calls->getWindowProperty, "XGetWindowProperty") &&
        calls->Find(calls->getWindowAttributes, "XGetWindowAttributes") &&
        calls->Find(calls->setInputFocus, "XSetInputFocus") && calls->Find(calls->flush, "XFlush") &&
        calls->Find(calls->free, "XFree")) {
        calls_ = std::move(calls);
        return;
    }
    dlclose(calls->library);
}

X11Focus::~X11Focus()
{
    if (calls_)
        dlclose(calls_->library);
}

bool X11Focus::Take()
{
    if (!calls_ || calls_->WindowManagerRuns())
        return false;
    // Focus on a window not on screen is an X error, which ends the program.
    XWindowAttributes attributes{};
    if (!calls_->getWindowAttributes(calls_->display, calls_->window, &attributes) ||
        attributes.map_state != IsViewable)
        return false;
    // SDL gives a window it shows the focus to fall to nothing after it;
    // here the focus follows the pointer once the window goes.
    calls_->setInputFocus(calls_->display, calls_->window, RevertToPointerRoot, CurrentTime);
    calls_->flush(calls_->display);
    return true;
}

}  // namespace tw::display
