#include "platform/display/X11ClipboardText.h"

#include <SDL_syswm.h>
#include "platform/display/SdlLibrary.h"
#include "platform/display/X11ConnectionThread.h"
#include "platform/display/X11SelectionReply.h"
#include <dlfcn.h>
#include <poll.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace tw::display {

namespace {

// How long the clipboard's owner may take over each answer.
constexpr auto kAnswerWait = std::chrono::seconds(3);

// An error as the X server sends it.
struct ServerError {
    uint8_t type;
    uint8_t code;
    uint16_t serial;
    uint32_t resource;
    uint16_t minorCode;
    uint8_t majorCode;
    uint8_t unused[21];
};
static_assert(sizeof(ServerError) == 32);

// What the X library calls with each error of one connection before the
// process's error handler: true when it has dealt with the error.
using ConnectionErrorCall = int (*)(::Display*, ServerError*, XExtCodes*, int*);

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
    decltype(&XSetSelectionOwner) setSelectionOwner = nullptr;
    decltype(&XChangeProperty) changeProperty = nullptr;
    decltype(&XSendEvent) sendEvent = nullptr;
    decltype(&XPending) pending = nullptr;
    decltype(&XNextEvent) nextEvent = nullptr;
    decltype(&XDestroyWindow) destroyWindow = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XAddExtension) addExtension = nullptr;
    ConnectionErrorCall (*setConnectionErrorCall)(::Display*, int, ConnectionErrorCall) = nullptr;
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
                           Find(library, maxRequestSize, "XMaxRequestSize") &&
                           Find(library, setSelectionOwner, "XSetSelectionOwner") &&
                           Find(library, changeProperty, "XChangeProperty") && Find(library, sendEvent, "XSendEvent") &&
                           Find(library, pending, "XPending") && Find(library, nextEvent, "XNextEvent") &&
                           Find(library, destroyWindow, "XDestroyWindow") && Find(library, sync, "XSync") &&
                           Find(library, addExtension, "XAddExtension") &&
                           Find(library, setConnectionErrorCall, "XESetError");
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

// The bytes of the largest request the server takes, less its header.
size_t LargestRequest(const Xlib& x, ::Display* display)
{
    long units = x.extendedMaxRequestSize(display);
    if (units == 0)
        units = x.maxRequestSize(display);
    constexpr size_t kHeader = 64;
    return static_cast<size_t>(units) * 4 - kHeader;
}

class Offer final : public X11ClipboardOffer {
public:
    // The text is kept by the X server, on the offer's own window, as it is
    // handed over: this program need not hold a second copy of it.
    Offer(const Xlib& x, ::Display* display, const std::string& text) : x_(x), display_(display), size_(text.size())
    {
        window_ = x_.createSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = x_.internAtom(display_, "CLIPBOARD", False);
        targets_ = x_.internAtom(display_, "TARGETS", False);
        utf8_ = x_.internAtom(display_, "UTF8_STRING", False);
        plain_ = x_.internAtom(display_, "TEXT", False);
        incr_ = x_.internAtom(display_, "INCR", False);
        // Pieces of a sixteenth of the largest request, about a megabyte, in
        // whole words, each kept in a property of its own: the server makes a
        // property's value anew on each append, so a text of hundreds of
        // megabytes appended to one property took it minutes, with this
        // program waiting on it. The pieces are handed over as they are kept.
        piece_ = std::max<size_t>(LargestRequest(x_, display_) / 16 / 4 * 4, 4096);
        for (size_t at = 0; at < size_; at += piece_) {
            const Atom kept = x_.internAtom(display_, ("TARNWICK_COPIED_TEXT_" + std::to_string(kept_.size())).c_str(),
                                            False);
            x_.changeProperty(display_, window_, kept, utf8_, 8, PropModeReplace,
                              reinterpret_cast<const unsigned char*>(text.data() + at),
                              static_cast<int>(std::min(piece_, size_ - at)));
            kept_.push_back(kept);
        }
        // A requestor may close while it is answered: the server's errors on
        // its window come here first, not to the process's handler.
        if (const XExtCodes* codes = x_.addExtension(display_)) {
            x_.setConnectionErrorCall(display_, codes->extension, &Offer::OnError);
            std::lock_guard<std::mutex> hold(ServingLock());
            Serving().push_back(this);
        }
    }

    ~Offer() override
    {
        serving_.Stop();
        {
            std::lock_guard<std::mutex> hold(ServingLock());
            auto& serving = Serving();
            serving.erase(std::remove(serving.begin(), serving.end(), this), serving.end());
        }
        x_.destroyWindow(display_, window_);
        x_.closeDisplay(display_);
    }

    // False when the server did not give the clipboard.
    bool Start()
    {
        x_.setSelectionOwner(display_, clipboard_, window_, CurrentTime);
        if (x_.getSelectionOwner(display_, clipboard_) != window_)
            return false;
        x_.sync(display_, False);
        return serving_.Start([this] { Serve(); });
    }

    unsigned long Window() const override { return window_; }

private:
    // A text going in pieces: the next one is written once the requestor
    // deleted the last.
    struct Transfer {
        ::Window requestor;
        Atom property;
        Atom type;
        size_t sent;
    };

    void Serve()
    {
        bool owner = true;
        while (!serving_.Stopping() && (owner || !transfers_.empty())) {
            while (x_.pending(display_) > 0) {
                XEvent event;
                x_.nextEvent(display_, &event);
                if (event.type == SelectionClear)
                    owner = false;  // what goes in pieces already still goes
                else if (event.type == SelectionRequest && owner)
                    Answer(event.xselectionrequest);
                else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete)
                    Continue(event.xproperty.window, event.xproperty.atom);
                else if (event.type == DestroyNotify)
                    Forget(event.xdestroywindow.window);  // closed between two pieces
            }
            serving_.Wait(ConnectionNumber(display_));
        }
    }

    void Answer(const XSelectionRequestEvent& request)
    {
        answering_ = request.requestor;
        XSelectionEvent reply = SelectionReplyTo(request);
        if (request.target == targets_) {
            const Atom offered[] = {targets_, utf8_, XA_STRING, plain_};
            x_.changeProperty(display_, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                              reinterpret_cast<const unsigned char*>(offered), 4);
        } else if (request.target == utf8_ || request.target == XA_STRING || request.target == plain_) {
            const Atom type = request.target == utf8_ ? utf8_ : XA_STRING;
            if (size_ > piece_) {
                // The size first; the pieces follow as the requestor takes each.
                x_.selectInput(display_, request.requestor, PropertyChangeMask | StructureNotifyMask);
                const long size = static_cast<long>(size_);
                x_.changeProperty(display_, request.requestor, reply.property, incr_, 32, PropModeReplace,
                                  reinterpret_cast<const unsigned char*>(&size), 1);
                transfers_.push_back(Transfer{request.requestor, reply.property, type, 0});
            } else {
                Give(request.requestor, reply.property, type, 0, size_);
            }
        } else {
            reply.property = None;  // no text in that form
        }
        x_.sendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        Answered();
    }

    void Continue(::Window requestor, Atom property)
    {
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [&](const Transfer& t) { return t.requestor == requestor && t.property == property; });
        if (it == transfers_.end())
            return;
        answering_ = requestor;
        // The last piece is an empty one.
        const size_t count = std::min(piece_, size_ - it->sent);
        Give(requestor, property, it->type, it->sent, count);
        it->sent += count;
        if (count == 0) {
            x_.selectInput(display_, requestor, NoEventMask);
            transfers_.erase(it);
        }
        Answered();
    }

    // Waits for the server to carry out what was sent to the requestor: one
    // that closed meanwhile is sent nothing more.
    void Answered()
    {
        x_.sync(display_, False);
        if (requestorFailed_)
            Forget(answering_);
        requestorFailed_ = false;
        answering_ = None;
    }

    void Forget(::Window requestor)
    {
        transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(),
                                        [&](const Transfer& t) { return t.requestor == requestor; }),
                         transfers_.end());
    }

    // The list and its lock are never destroyed: an offer may be held by a
    // display that itself lives until the process's exit handlers run, and
    // it takes itself off the list when it goes, whatever went before it.
    static std::mutex& ServingLock()
    {
        static std::mutex* lock = new std::mutex;
        return *lock;
    }

    // The offers whose connections show their errors to OnError.
    static std::vector<Offer*>& Serving()
    {
        static std::vector<Offer*>* offers = new std::vector<Offer*>;
        return *offers;
    }

    // An error of the X server on an offer's connection: one on the window of
    // the requestor answered now ends that requestor's transfer; any other
    // goes on to the process's handler.
    static int OnError(::Display* display, ServerError* error, XExtCodes*, int* result)
    {
        std::lock_guard<std::mutex> hold(ServingLock());
        for (Offer* offer : Serving())
            if (offer->display_ == display && offer->answering_ != None && error->resource == offer->answering_) {
                offer->requestorFailed_ = true;
                *result = 0;
                return True;
            }
        return False;
    }

    // Bytes of the kept text from `at` (where a piece starts, all of it or
    // less) into the requestor's property.
    void Give(::Window requestor, Atom property, Atom type, size_t at, size_t count)
    {
        Atom keptType = None;
        int format = 0;
        unsigned long got = 0, after = 0;
        unsigned char* data = nullptr;
        const size_t piece = at / piece_;
        if (count > 0 && (piece >= kept_.size() ||
                          x_.getWindowProperty(display_, window_, kept_[piece], 0, static_cast<long>((count + 3) / 4),
                                               False, utf8_, &keptType, &format, &got, &after, &data) != Success ||
                          data == nullptr))
            got = 0;  // the server lost it: what was given ends here
        x_.changeProperty(display_, requestor, property, type, 8, PropModeReplace, data,
                          static_cast<int>(std::min<unsigned long>(got, count)));
        if (data)
            x_.free(data);
    }

    const Xlib& x_;
    ::Display* display_;
    const size_t size_;
    ::Window window_ = 0;
    Atom clipboard_ = None, targets_ = None, utf8_ = None, plain_ = None, incr_ = None;
    std::vector<Atom> kept_;  // the properties keeping the text, a piece each
    size_t piece_ = 0;
    std::vector<Transfer> transfers_;
    // The requestor sent to since the last wait for the server, and whether
    // the server refused a request on its window.
    ::Window answering_ = None;
    bool requestorFailed_ = false;
    X11ConnectionThread serving_;
};

}  // namespace

std::unique_ptr<X11ClipboardOffer> X11OfferClipboardText(SDL_Window* window, const std::string& text)
{
    SDL_SysWMinfo info;
    const Xlib* x = LoadedXlib(window, info);
    if (x == nullptr)
        return nullptr;
    ::Display* display = x->openDisplay(x->displayString(info.info.x11.display));
    if (display == nullptr)
        return nullptr;
    auto offer = std::make_unique<Offer>(*x, display, text);
    if (!offer->Start())
        return nullptr;
    return offer;
}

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
    return LargestRequest(*x, info.info.x11.display);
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
