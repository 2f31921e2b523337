/*
 * Counts desktop clipboard changes and can pass raw X key presses through SDL's queue, using one
 * SDL event filter and process-wide atomics. SdlStartCountingClipboardChanges installs the filter.
 * SdlWatchClipboardOwner then loads XFIXES, records its event base and subscribes the window to
 * CLIPBOARD owner changes. SdlKeepKeyPresses lets X KeyPress messages stay queued so SdlXKeyPress
 * can read them. SdlStopCountingClipboardChanges resets the shared state and removes the filter
 * only if it is still this one.
 */
#include "platform/display/SdlClipboardWatch.h"

#include <SDL_syswm.h>
#include "platform/display/SdlLibrary.h"
#include <dlfcn.h>

#include <atomic>

namespace tw::display {

namespace {

// Only ever incremented, so comparing two readings tells whether any change came between them.
std::atomic<uint64_t> g_clipboardChanges{0};
// The XFIXES extension's first event code on SDL's connection, -1 until known.
std::atomic<int> g_fixesEventBase{-1};
// While false, the filter drops X KeyPress messages.
std::atomic<bool> g_keepKeyPresses{false};

// The XFIXES event telling of a new selection owner (XFixesSelectionNotify).
constexpr int kFixesSelectionNotify = 0;
// Owner set, owner's window destroyed, owner's connection closed.
constexpr unsigned long kFixesAllOwnerChanges = (1ul << 0) | (1ul << 1) | (1ul << 2);

// SDL may call a filter on whichever thread pushes the event, hence the atomics; returning 1 keeps
// the event and 0 drops it.
int SDLCALL CountClipboardChange(void*, SDL_Event* event)
{
    if (event->type == SDL_CLIPBOARDUPDATE) {
        ++g_clipboardChanges;
        return 0;
    }
    if (event->type != SDL_SYSWMEVENT)
        return 1;
    const SDL_SysWMmsg* message = event->syswm.msg;
    if (message && message->subsystem == SDL_SYSWM_X11 && message->msg.x11.event.type == KeyPress)
        return g_keepKeyPresses ? 1 : 0;
    // Read once, so a concurrent reset to -1 cannot slip between the check and the comparison.
    const int base = g_fixesEventBase;
    if (message && message->subsystem == SDL_SYSWM_X11 && base >= 0 &&
        message->msg.x11.event.type == base + kFixesSelectionNotify)
        ++g_clipboardChanges;
    // Every native message reaching here is dropped, matched or not, so enabling SDL_SYSWMEVENT
    // adds no other events to the queue.
    return 0;
}

}  // namespace

void SdlStartCountingClipboardChanges()
{
    // Setting a filter drops what is queued: here, before the window, nothing is.
    SDL_SetEventFilter(CountClipboardChange, nullptr);
}

bool SdlWatchClipboardOwner(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    // SDL loads the X libraries itself; ours come through the same copies.
    // The extension library stays loaded: it hooks itself into the connection.
    void* fixes = dlopen("libXfixes.so.3", RTLD_NOW);
    // RTLD_NOLOAD gives a handle only if SDL already loaded libX11, so XInternAtom comes from
    // SDL's copy; the dlclose below drops only this extra reference.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!fixes || !x11)
        return false;
    using QueryExtension = int (*)(::Display*, int*, int*);
    using QueryVersion = int (*)(::Display*, int*, int*);
    using SelectSelectionInput = void (*)(::Display*, ::Window, ::Atom, unsigned long);
    using InternAtom = ::Atom (*)(::Display*, const char*, int);
    auto queryExtension = reinterpret_cast<QueryExtension>(dlsym(fixes, "XFixesQueryExtension"));
    auto queryVersion = reinterpret_cast<QueryVersion>(dlsym(fixes, "XFixesQueryVersion"));
    auto selectInput = reinterpret_cast<SelectSelectionInput>(dlsym(fixes, "XFixesSelectSelectionInput"));
    auto internAtom = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
    dlclose(x11);
    ::Display* display = info.info.x11.display;
    // The major and minor values go to the server as the highest version asked for; it writes back
    // its own, and a major below 1 is refused.
    int eventBase = 0, errorBase = 0, major = 5, minor = 0;
    if (!queryExtension || !queryVersion || !selectInput || !internAtom ||
        !queryExtension(display, &eventBase, &errorBase) || !queryVersion(display, &major, &minor) || major < 1)
        return false;
    g_fixesEventBase = eventBase;
    // SDL discards native events before any filter unless this type is enabled.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    selectInput(display, info.info.x11.window, internAtom(display, "CLIPBOARD", 0), kFixesAllOwnerChanges);
    return true;
}

void SdlKeepKeyPresses()
{
    g_keepKeyPresses = true;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool SdlXKeyPress(const SDL_Event& event, unsigned& keycode, unsigned& state, unsigned long& time)
{
    const SDL_SysWMmsg* message = event.type == SDL_SYSWMEVENT ? event.syswm.msg : nullptr;
    if (!message || message->subsystem != SDL_SYSWM_X11 || message->msg.x11.event.type != KeyPress)
        return false;
    const XKeyEvent& key = message->msg.x11.event.xkey;
    keycode = key.keycode;
    state = key.state;
    time = key.time;
    return true;
}

void SdlStopCountingClipboardChanges()
{
    // Native messages stop reaching the filter before the state it reads is reset.
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    g_fixesEventBase = -1;
    g_keepKeyPresses = false;
    SDL_EventFilter filter = nullptr;
    void* data = nullptr;
    if (SDL_GetEventFilter(&filter, &data) && filter == CountClipboardChange)
        SDL_SetEventFilter(nullptr, nullptr);
}

uint64_t SdlClipboardChanges() { return g_clipboardChanges; }

}  // namespace tw::display
