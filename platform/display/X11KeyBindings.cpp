/*
 * Follows the X server's key bindings over a second connection to the display SDL uses. The
 * factory checks that the window belongs to SDL's X11 driver and finds the X calls in the library
 * SDL loaded. It then opens the connection and asks the keyboard extension for its event number.
 * The Follower asks for keymap notices and starts its thread, which drains each notice, reads the
 * changed keys' symbols at once and records them in the history. The destructor stops the thread
 * before it closes the connection.
 */
#include "platform/display/X11KeyBindings.h"

#include <SDL_syswm.h>
#include "platform/display/SdlLibrary.h"
#include "platform/display/X11ConnectionThread.h"
#include <X11/XKBlib.h>
#include <dlfcn.h>

#include <atomic>
#include <vector>

namespace tw::display {

namespace {

// The X library is the one SDL loaded; its calls are looked up there.
struct KeyXlib {
    decltype(&XOpenDisplay) openDisplay = nullptr;
    decltype(&XCloseDisplay) closeDisplay = nullptr;
    decltype(&XDisplayString) displayString = nullptr;
    decltype(&XkbQueryExtension) queryExtension = nullptr;
    decltype(&XkbSelectEvents) selectEvents = nullptr;
    decltype(&XGetKeyboardMapping) getKeyboardMapping = nullptr;
    decltype(&XPending) pending = nullptr;
    decltype(&XNextEvent) nextEvent = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XFree) free = nullptr;

    bool Load()
    {
        // RTLD_NOLOAD only finds a library already in the process, so this fails when SDL loaded
        // no X library.
        void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (library == nullptr)
            return false;
        const bool found = Find(library, openDisplay, "XOpenDisplay") && Find(library, closeDisplay, "XCloseDisplay") &&
                           Find(library, displayString, "XDisplayString") &&
                           Find(library, queryExtension, "XkbQueryExtension") &&
                           Find(library, selectEvents, "XkbSelectEvents") &&
                           Find(library, getKeyboardMapping, "XGetKeyboardMapping") &&
                           Find(library, pending, "XPending") && Find(library, nextEvent, "XNextEvent") &&
                           Find(library, flush, "XFlush") && Find(library, free, "XFree");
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

class Follower final : public X11KeyBindings {
public:
    Follower(const KeyXlib& x, ::Display* display, int eventBase) : x_(x), display_(display), eventBase_(eventBase) {}

    ~Follower() override
    {
        // The thread reads the connection, so it is stopped and joined before the connection is
        // closed. After a hang-up the connection is left as it is.
        following_.Stop();
        if (!lost_)
            x_.closeDisplay(display_);
    }

    bool Start()
    {
        // Asks for map notices on the core keyboard only. The flush sends the request before the
        // thread first waits, as nothing else would send it.
        x_.selectEvents(display_, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
        x_.flush(display_);
        return following_.Start([this] { Follow(); });
    }

private:
    void Follow()
    {
        while (!following_.Stopping()) {
            // Events Xlib has already read into its queue do not show on the socket, so the queue
            // is drained before the thread blocks in Wait.
            while (x_.pending(display_) > 0) {
                XEvent event;
                x_.nextEvent(display_, &event);
                // Every keyboard-extension event arrives with the extension's event number as its
                // type; the kind of notice is in xkb_type.
                if (event.type != eventBase_)
                    continue;
                const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
                if (xkb.any.xkb_type == XkbMapNotify && (xkb.map.changed & XkbKeySymsMask) && xkb.map.num_key_syms > 0)
                    Note(xkb.map.time, xkb.map.first_key_sym, xkb.map.num_key_syms);
            }
            if (!following_.Wait(ConnectionNumber(display_))) {
                // The server has gone: the program's own connection tells
                // the program so; this one is left alone from here.
                lost_ = true;
                return;
            }
        }
    }

    // Read at once: the keys' symbols now are those the change made, unless
    // another change came since (its own notice follows).
    void Note(Time time, int first, int count)
    {
        int perKey = 0;
        KeySym* keysyms = x_.getKeyboardMapping(display_, KeyCode(first), count, &perKey);
        if (keysyms == nullptr)
            return;
        for (int key = 0; key < count; ++key) {
            std::vector<uint32_t> bound;
            // The symbols come perKey to a key, key after key: with perKey 4, key 2's symbols are
            // at indexes 8 to 11.
            for (int level = 0; level < perKey; ++level)
                bound.push_back(uint32_t(keysyms[key * perKey + level]));
            // Trailing empty levels are dropped: a, A, NoSymbol, NoSymbol is recorded as a, A.
            while (!bound.empty() && bound.back() == NoSymbol)
                bound.pop_back();
            history_.Record(time, unsigned(first + key), std::move(bound));
        }
        x_.free(keysyms);
    }

    const KeyXlib& x_;
    ::Display* display_;
    int eventBase_;
    std::atomic<bool> lost_{false};
    X11ConnectionThread following_;
};

}  // namespace

std::unique_ptr<X11KeyBindings> X11FollowKeyBindings(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    // Looked up once for the process. If any call is missing, every pointer stays null, which the
    // test below catches.
    static const KeyXlib x = [] {
        KeyXlib found;
        return found.Load() ? found : KeyXlib{};
    }();
    if (x.openDisplay == nullptr)
        return nullptr;
    ::Display* display = x.openDisplay(x.displayString(info.info.x11.display));
    if (display == nullptr)
        return nullptr;
    // major and minor go in as the version this code was built against. eventBase comes back as
    // the number Follow compares event types with.
    int opcode = 0, eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!x.queryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor)) {
        x.closeDisplay(display);
        return nullptr;
    }
    auto follower = std::make_unique<Follower>(x, display, eventBase);
    // On failure the follower is destroyed here. No thread had started, so Stop does nothing and
    // the connection is closed.
    if (!follower->Start())
        return nullptr;
    return follower;
}

}  // namespace tw::display
