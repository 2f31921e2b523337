#include "platform/display/SdlBackend.h"

#include "platform/display/SdlClipboardWatch.h"
#include "platform/display/FrameGate.h"

#include "platform/display/SdlLibrary.h"
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/display/X11ClipboardText.h"
#include "platform/display/X11Focus.h"
#include "platform/display/X11KeyBindings.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/kernel/ThreadEnd.h"
#include "platform/win32/kernel/Utf8Text.h"

namespace tw::display {

struct SdlBackend::Native {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    // SDL's software renderer draws into the window's own surface, which
    // keeps what was drawn from one present to the next.
    bool framePersists = false;
    Uint32 wakeEvent = 0;
    std::atomic<bool> pendingNative{false};
    POINT lastMouse{0, 0};
    // Files and text of a drop in progress: SDL hands them over one event each.
    std::vector<std::string> droppedFiles;
    std::vector<std::string> droppedTexts;
    // A key pressed, held back until it is known what it typed: SDL sends
    // the text a key makes right after the key.
    bool keyHeld = false;
    InputEvent heldKey;
    SDL_Keycode heldKeycode = 0;
    // The X key press SDL is making a key and text of: its code, modifiers
    // and time, from the event as the X server sent it.
    struct PressedKey {
        unsigned keycode;
        unsigned state;
        unsigned long time;
    };
    bool keyPressed = false;
    PressedKey pressedKey{};
    // The keys' bindings as they changed, followed on X.
    std::unique_ptr<X11KeyBindings> keyBindings;
    // The desktop tells when its clipboard changes hands.
    bool clipboardWatched = false;
    // The X window SDL copies with (SDL keeps the text it holds).
    unsigned long clipboardWindow = 0;
    // What this program copied last on X, offered to the others.
    std::unique_ptr<X11ClipboardOffer> clipboardOffer;
    // Takes the keyboard for the window where no window manager hands it on.
    std::unique_ptr<X11Focus> focus;
    // When the screen was last handed to the desktop.
    std::chrono::steady_clock::time_point lastPresent{};
    // Since when a due frame waits for a window to draw itself; zero while none waits.
    std::chrono::steady_clock::time_point heldSince{};
    // When a due frame was last held back: the window layer is asked once a frame.
    std::chrono::steady_clock::time_point lastHeld{};
    // When the desktop was asked to iconify the window; zero once it did, or
    // once the program gave up waiting (a desktop without a window manager
    // never does, and the window must not stay blank with work behind it).
    std::chrono::steady_clock::time_point minimizeAskedAt{};
    SDL_TimerID minimizeCheck = 0;
};

namespace {

constexpr int kSdlWheelUnit = 120;
// How long a desktop may take to iconify the window it was asked to.
constexpr int kMinimizeMomentMs = 500;

// Set once the X server has gone (it ended, or the desktop session closed).
std::atomic<bool> g_displayLost{false};

// The X library ends the process when its connection breaks, running the exit
// handlers; the window's teardown in them would talk to the server that is
// gone and wait for its answer forever, spinning. The loss is noted first, so
// the teardown leaves the dead connection alone and the program ends.
int OnDisplayConnectionLost(void*)
{
    if (g_displayLost.exchange(true))
        _exit(1);  // lost again while ending: end at once
    std::fputs("tarnwick: the connection to the display was lost; the program ends\n", stderr);
    // The windows end first, freeing what they hold, while what their last
    // messages use is still there: exit() ends this thread's own objects
    // before anything else.
    tw::RunThreadEndHookBeforeExit();
    std::exit(1);
}

// SDL loads the X library itself; its handler is set through the copy SDL
// loaded, so this program needs no X library of its own.
void WatchDisplayConnection(const char* driver)
{
    if (driver == nullptr || SDL_strcmp(driver, "x11") != 0)
        return;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x11 == nullptr)
        return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetIOErrorHandler")))
        set(OnDisplayConnectionLost);
    dlclose(x11);
}

unsigned SdlModifiers(SDL_Keymod mod)
{
    unsigned result = 0;
    if (mod & KMOD_SHIFT)
        result |= ModShift;
    if (mod & KMOD_CTRL)
        result |= ModControl;
    if (mod & KMOD_ALT)
        result |= ModAlt;
    return result;
}

MouseButton SdlButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    case SDL_BUTTON_X1: return MouseButton::X1;
    case SDL_BUTTON_X2: return MouseButton::X2;
    default: return MouseButton::None;
    }
}

bool SdlEnsureTexture(SdlBackend::Native& native, int width, int height)
{
    if (native.texture && native.textureWidth == width && native.textureHeight == height)
        return true;
    if (native.texture)
        SDL_DestroyTexture(native.texture);
    native.texture =
        SDL_CreateTexture(native.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    native.textureWidth = width;
    native.textureHeight = height;
    return native.texture != nullptr;
}

}  // namespace

// Under the address sanitizer the leak check runs at exit, after SDL has
// unloaded the drivers it opened; what those drivers keep for the life of the
// process then shows with no library name and no suppression can match it.
// Keeping every loaded library in memory until exit lets the checked-in
// suppressions name them. Only sanitizer builds carry this.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int dlclose(void*) { return 0; }
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" int dlclose(void*) { return 0; }
#endif
#endif

SdlBackend::SdlBackend(std::unique_ptr<Native> native) : native_(std::move(native)) {}

std::unique_ptr<SdlBackend> SdlBackend::Open(int width, int height, std::string& error)
{
    if (!OpenSdlLibrary(error))
        return nullptr;
    // The screen is drawn in memory and only copied to the window: SDL's
    // software renderer over the window's own surface does that without
    // loading a GL driver, which took most of a second and some ninety
    // megabytes at start. Set at the lowest priority: SDL_RENDER_DRIVER and
    // SDL_FRAMEBUFFER_ACCELERATION in the environment still choose.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL falls back to drivers that show nothing; they are no display to a person.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !(requested && SDL_strcmp(requested, driver) == 0)) {
        error = std::string("SDL found no display, only its '") + driver + "' driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    WatchDisplayConnection(driver);
    SdlStartCountingClipboardChanges();
    auto native = std::make_unique<Native>();
    const bool fitDesktop = width <= 0 || height <= 0;
    SDL_Rect usable{0, 0, Screen::kDefaultWidth, Screen::kDefaultHeight};
    if (fitDesktop && SDL_GetDisplayUsableBounds(0, &usable) != 0)
        SDL_GetDisplayBounds(0, &usable);
    if (fitDesktop) {
        width = usable.w;
        height = usable.h;
    }
    native->window = SDL_CreateWindow("Tarnwick", fitDesktop ? usable.x : int(SDL_WINDOWPOS_CENTERED),
                                      fitDesktop ? usable.y : int(SDL_WINDOWPOS_CENTERED), width, height,
                                      SDL_WINDOW_RESIZABLE);
    if (!native->window) {
        error = SDL_GetError();
        SdlStopCountingClipboardChanges();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    native->clipboardWatched = SdlWatchClipboardOwner(native->window);
    // The title bar and borders must fit on the desktop too.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (fitDesktop && SDL_GetWindowBordersSize(native->window, &top, &left, &bottom, &right) == 0 &&
        (top || left || bottom || right)) {
        SDL_SetWindowSize(native->window, std::max(1, usable.w - left - right), std::max(1, usable.h - top - bottom));
        SDL_SetWindowPosition(native->window, usable.x + left, usable.y + top);
    }
    native->renderer = SDL_CreateRenderer(native->window, -1, 0);
    if (!native->renderer) {
        error = SDL_GetError();
        SdlStopCountingClipboardChanges();
        SDL_DestroyWindow(native->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_RendererInfo info{};
    native->framePersists = SDL_GetRendererInfo(native->renderer, &info) == 0 && info.name != nullptr &&
                            SDL_strcmp(info.name, "software") == 0;
    native->wakeEvent = SDL_RegisterEvents(1);
    native->focus = std::make_unique<X11Focus>(native->window);
    native->keyBindings = X11FollowKeyBindings(native->window);
    if (native->keyBindings)
        SdlKeepKeyPresses();
    SDL_StartTextInput();
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(native)));
}

SdlBackend::~SdlBackend()
{
    if (native_->minimizeCheck != 0)
        SDL_RemoveTimer(native_->minimizeCheck);
    if (g_displayLost) {
        // Their threads may be the one ending the program: they are left to the end.
        (void)native_->clipboardOffer.release();
        (void)native_->keyBindings.release();
        return;
    }
    if (native_->texture)
        SDL_DestroyTexture(native_->texture);
    SDL_DestroyRenderer(native_->renderer);
    SdlStopCountingClipboardChanges();
    SDL_DestroyWindow(native_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

namespace {

void SdlPresent(SdlBackend::Native& native, Screen& screen)
{
    auto lock = screen.Lock();
    const std::vector<RECT> dirty = screen.TakeDirtyRects();
    const bool recreated = !native.texture || native.textureWidth != screen.Width() ||
                           native.textureHeight != screen.Height();
    if (dirty.empty() && !recreated)
        return;
    if (!SdlEnsureTexture(native, screen.Width(), screen.Height()))
        return;
    const int pitch = screen.Stride() * 4;
    if (recreated) {
        SDL_UpdateTexture(native.texture, nullptr, screen.Data(), pitch);
    } else {
        for (const RECT& r : dirty) {
            const SDL_Rect area{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
            SDL_UpdateTexture(native.texture, &area, screen.Data() + size_t(r.top) * screen.Stride() + r.left, pitch);
        }
    }
    lock.unlock();
    // Where the window keeps its last frame and shows the screen at its own
    // size, only the parts that changed are drawn again: a key typed then
    // costs its few rows, not a copy of the whole screen.
    int outputWidth = 0, outputHeight = 0;
    const bool partial = native.framePersists && !recreated &&
                         SDL_GetRendererOutputSize(native.renderer, &outputWidth, &outputHeight) == 0 &&
                         outputWidth == native.textureWidth && outputHeight == native.textureHeight;
    if (partial) {
        for (const RECT& r : dirty) {
            const SDL_Rect area{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
            SDL_RenderCopy(native.renderer, native.texture, &area, &area);
        }
    } else {
        SDL_RenderCopy(native.renderer, native.texture, nullptr, nullptr);
    }
    SDL_RenderPresent(native.renderer);
    native.lastPresent = std::chrono::steady_clock::now();
    native.heldSince = {};
}

// A busy program reads its queue many times a frame, and each present waits
// for the desktop to take the whole window: while it is busy the screen is
// handed over at most once a frame. Before the program waits for input it is
// handed over whatever the time (Present).
//
// Nor is it handed over while a window just shown has yet to draw itself
// (FrameReady): the frame would show black, or what lay under the window,
// where it is. A program that keeps such a window waiting past kHeldFrames
// has its screen shown as it is all the same.
void SdlPresentWhenDue(SdlBackend::Native& native, Screen& screen)
{
    constexpr auto kFrame = std::chrono::milliseconds(16);
    constexpr auto kHeldFrames = std::chrono::milliseconds(1000);
    const auto now = std::chrono::steady_clock::now();
    if (now - native.lastPresent < kFrame || now - native.lastHeld < kFrame)
        return;
    if (!FrameReady()) {
        native.lastHeld = now;
        if (native.heldSince == std::chrono::steady_clock::time_point{})
            native.heldSince = now;
        if (now - native.heldSince < kHeldFrames)
            return;
    } else {
        native.heldSince = {};
    }
    SdlPresent(native, screen);
}

// Motion events stop while a file manager drags over us, so the drop point
// is read from the pointer itself.
void SdlUpdateDropPoint(SdlBackend::Native& native)
{
    int globalX = 0;
    int globalY = 0;
    int windowX = 0;
    int windowY = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    SDL_GetWindowPosition(native.window, &windowX, &windowY);
    native.lastMouse = POINT{globalX - windowX, globalY - windowY};
}

// Some desktops hand dropped text over one line per event; the lines are
// joined again so that the window gets the drop whole.
std::string SdlJoinDroppedTexts(const std::vector<std::string>& pieces)
{
    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += pieces[i];
    }
    return text;
}

void SdlFinishDrop(SdlBackend::Native& native, InputEvent& event, InputQueue& input)
{
    if (native.droppedFiles.empty() && native.droppedTexts.empty())
        return;
    SdlUpdateDropPoint(native);
    event.pos = native.lastMouse;
    if (!native.droppedFiles.empty()) {
        InputEvent files = event;
        files.kind = InputKind::DropFiles;
        files.files = std::move(native.droppedFiles);
        input.Push(std::move(files));
    }
    if (!native.droppedTexts.empty()) {
        event.kind = InputKind::DropText;
        event.text = SdlJoinDroppedTexts(native.droppedTexts);
        input.Push(std::move(event));
    }
    native.droppedFiles.clear();
    native.droppedTexts.clear();
}

// The key held back goes on with what it typed: the text that followed it,
// or nothing (a dead key, or a key that types no character). SDL looks a key's
// text up when it reads the key, under the bindings of that moment; a key
// bound anew around its press types what was bound to it then.
void SdlReleaseHeldKey(SdlBackend::Native& native, InputQueue& input, const char* typed)
{
    if (!native.keyHeld && !native.keyPressed)
        return;
    std::string typedText = typed ? typed : "";
    if (native.keyPressed) {
        native.keyPressed = false;
        const SdlBackend::Native::PressedKey& pressed = native.pressedKey;
        typedText = native.keyBindings->History().TypedAt(pressed.keycode, pressed.time, pressed.state, typedText);
    }
    if (!native.keyHeld) {
        // A key SDL knows no key for: its text alone.
        if (typedText.empty())
            return;
        InputEvent text;
        text.timeMs = tw::ProcessClock::NowMs();
        text.modifiers = SdlModifiers(SDL_GetModState());
        text.pos = native.lastMouse;
        text.kind = InputKind::Text;
        text.text = std::move(typedText);
        input.Push(std::move(text));
        return;
    }
    native.keyHeld = false;
    InputEvent key = std::move(native.heldKey);
    const KeyText text = KeyTypedText(key.vk, key.modifiers, native.heldKeycode, typedText);
    key.typesText = text.typesText;
    key.altGraph = text.altGraph;
    key.text = text.text;
    input.Push(std::move(key));
}

// The window takes the keyboard when it is shown or clicked, where no window
// manager gives it.
void SdlTakeFocus(SdlBackend::Native& native, Uint32 windowId)
{
    if (windowId == SDL_GetWindowID(native.window))
        native.focus->Take();
}

void SdlTranslate(SdlBackend::Native& native, const SDL_Event& e, Screen& screen, InputQueue& input)
{
    // A key press goes on with the key SDL made of it and the text it typed.
    const bool partOfPress = e.type == SDL_TEXTINPUT || (e.type == SDL_KEYDOWN && native.keyPressed && !native.keyHeld);
    if (!partOfPress)
        SdlReleaseHeldKey(native, input, nullptr);
    InputEvent event;
    event.timeMs = tw::ProcessClock::NowMs();
    // The state once SDL has read the whole batch; a key has its own.
    event.modifiers = SdlModifiers(SDL_GetModState());
    event.pos = native.lastMouse;
    switch (e.type) {
    case SDL_QUIT:
        event.kind = InputKind::Quit;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            screen.Resize(e.window.data1, e.window.data2);
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
            screen.MarkDirty(screen.Bounds());
        else if (e.window.event == SDL_WINDOWEVENT_SHOWN)
            SdlTakeFocus(native, e.window.windowID);
        else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
            native.minimizeAskedAt = {};
        if (e.window.event != SDL_WINDOWEVENT_RESTORED)
            return;
        // Back from the task bar: the whole screen is shown again.
        screen.MarkDirty(screen.Bounds());
        event.kind = InputKind::Restored;
        break;
    case SDL_MOUSEMOTION:
        native.lastMouse = POINT{e.motion.x, e.motion.y};
        event.kind = InputKind::MouseMove;
        event.pos = native.lastMouse;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.type == SDL_MOUSEBUTTONDOWN)
            SdlTakeFocus(native, e.button.windowID);
        native.lastMouse = POINT{e.button.x, e.button.y};
        event.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown : InputKind::ButtonUp;
        event.pos = native.lastMouse;
        event.button = SdlButton(e.button.button);
        if (event.button == MouseButton::None)
            return;
        break;
    case SDL_MOUSEWHEEL: {
        event.kind = InputKind::Wheel;
        const int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        if (e.wheel.y != 0) {
            event.wheelDelta = e.wheel.y * flip * kSdlWheelUnit;
        } else {
            event.wheelHorizontal = true;
            event.wheelDelta = e.wheel.x * flip * kSdlWheelUnit;
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        NativeKey key{};
        if (!TranslateSdlKey(e.key.keysym.scancode, e.key.keysym.sym, key))
            return;
        event.kind = e.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp;
        event.vk = key.vk;
        event.scanCode = key.scanCode;
        event.extendedKey = key.extended;
        event.repeat = e.key.repeat != 0;
        event.modifiers = SdlModifiers(SDL_Keymod(e.key.keysym.mod));
        if (event.kind == InputKind::KeyDown && SDL_IsTextInputActive()) {
            native.keyHeld = true;
            native.heldKey = std::move(event);
            native.heldKeycode = e.key.keysym.sym;
            return;
        }
        break;
    }
    case SDL_SYSWMEVENT:
        // Only X key presses come here (SdlKeepKeyPresses).
        if (native.keyBindings) {
            SdlBackend::Native::PressedKey& pressed = native.pressedKey;
            native.keyPressed = SdlXKeyPress(e, pressed.keycode, pressed.state, pressed.time);
        }
        return;
    case SDL_TEXTINPUT:
        if (native.keyHeld || native.keyPressed) {
            SdlReleaseHeldKey(native, input, e.text.text);
            return;
        }
        event.kind = InputKind::Text;
        event.text = e.text.text;
        break;
    case SDL_DROPBEGIN:
        native.droppedFiles.clear();
        native.droppedTexts.clear();
        return;
    case SDL_DROPFILE:
        if (e.drop.file) {
            native.droppedFiles.emplace_back(e.drop.file);
            SDL_free(e.drop.file);
        }
        return;
    case SDL_DROPTEXT:
        if (e.drop.file) {
            native.droppedTexts.emplace_back(e.drop.file);
            SDL_free(e.drop.file);
        }
        return;
    case SDL_DROPCOMPLETE:
        SdlFinishDrop(native, event, input);
        return;
    default:
        return;
    }
    input.Push(std::move(event));
}

// The desktop did not iconify the window within a moment of being asked (no
// window manager): the window stays on screen, so the program takes its
// windows back as if the desktop had restored it.
void SdlGiveUpMinimizing(SdlBackend::Native& native, Screen& screen, InputQueue& input)
{
    if (native.minimizeAskedAt == std::chrono::steady_clock::time_point{})
        return;
    if (SDL_GetWindowFlags(native.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
        native.minimizeAskedAt = {};
        return;
    }
    if (std::chrono::steady_clock::now() - native.minimizeAskedAt < std::chrono::milliseconds(kMinimizeMomentMs))
        return;
    native.minimizeAskedAt = {};
    screen.MarkDirty(screen.Bounds());
    InputEvent event;
    event.timeMs = tw::ProcessClock::NowMs();
    event.kind = InputKind::Restored;
    input.Push(std::move(event));
}

}  // namespace

void SdlBackend::Pump(Screen& screen, InputQueue& input)
{
    SdlPresentWhenDue(*native_, screen);
    native_->pendingNative = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == native_->wakeEvent)
            continue;
        SdlTranslate(*native_, e, screen, input);
    }
    SdlReleaseHeldKey(*native_, input, nullptr);
    SdlGiveUpMinimizing(*native_, screen, input);
    SdlPresentWhenDue(*native_, screen);
}

void SdlBackend::Present(Screen& screen) { SdlPresent(*native_, screen); }

bool SdlBackend::WaitNative(int timeoutMs)
{
    // Peeking leaves the event for Pump, which turns it into input.
    if (SDL_WaitEventTimeout(nullptr, timeoutMs) == 1)
        native_->pendingNative = true;
    return true;
}

bool SdlBackend::NativeSize(int& width, int& height)
{
    SDL_GetWindowSize(native_->window, &width, &height);
    return width > 0 && height > 0;
}

bool SdlBackend::MinimizeNative()
{
    SDL_MinimizeWindow(native_->window);
    // Only a window manager iconifies a window; without one the request goes
    // nowhere. The pump looks again once the moment is over (the timer wakes it).
    native_->minimizeAskedAt = std::chrono::steady_clock::now();
    if (native_->minimizeCheck != 0)
        SDL_RemoveTimer(native_->minimizeCheck);
    native_->minimizeCheck = SDL_AddTimer(
        Uint32(kMinimizeMomentMs + 50),
        [](Uint32, void* param) -> Uint32 {
            SDL_Event e{};
            e.type = *static_cast<Uint32*>(param);
            SDL_PushEvent(&e);
            return 0;
        },
        &native_->wakeEvent);
    return true;
}

void SdlBackend::Wake()
{
    SDL_Event e{};
    e.type = native_->wakeEvent;
    SDL_PushEvent(&e);
}

bool SdlBackend::ReadShownPixels(std::vector<uint32_t>& pixels, int& width, int& height)
{
    if (!native_->texture)
        return false;
    width = native_->textureWidth;
    height = native_->textureHeight;
    pixels.assign(size_t(width) * height, 0);
    // A window that keeps its frame is read as it was last presented.
    if (!native_->framePersists)
        SDL_RenderCopy(native_->renderer, native_->texture, nullptr, nullptr);
    if (SDL_RenderReadPixels(native_->renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4) != 0)
        return false;
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return true;
}

bool IsRemoteX11DisplayName(const char* name)
{
    if (name == nullptr)
        return false;
    const char* colon = std::strrchr(name, ':');
    if (colon == nullptr)
        return false;
    std::string host(name, colon);
    if (const size_t slash = host.find('/'); slash != std::string::npos)
        host = host.substr(slash + 1);  // "tcp/host" names the protocol first
    // The local socket: no host, "unix", or a socket path.
    return !host.empty() && host != "unix" && host.front() != '/' && name[0] != '/';
}

bool SdlBackend::IsRemoteSession() const
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0 && IsRemoteX11DisplayName(std::getenv("DISPLAY"));
}

bool SdlBackend::SetClipboardText(const std::string& text)
{
    native_->clipboardOffer.reset();
    native_->clipboardWindow = 0;
    // On X the text is offered from a thread of its own, in pieces when large;
    // this program reads it back as any other does.
    native_->clipboardOffer = X11OfferClipboardText(native_->window, text);
    if (native_->clipboardOffer)
        return true;
    // SDL hands a larger text to the X server whole, which refuses it and so
    // ends the program.
    if (const size_t largest = X11LargestClipboardText(native_->window); largest != 0 && text.size() > largest)
        return false;
    if (SDL_SetClipboardText(text.c_str()) != 0)
        return false;
    native_->clipboardWindow = X11ClipboardOwner(native_->window);
    return true;
}

bool SdlBackend::GetClipboardText(std::string& text) { return ReadClipboardText(text) == ClipboardRead::Text; }

ClipboardRead SdlBackend::ReadClipboardText(std::string& text)
{
    ClipboardRead read = ClipboardRead::NoText;
    if (X11ReadClipboardText(native_->window, native_->clipboardWindow, text, read))
        return read;
    if (!SDL_HasClipboardText())
        return ClipboardRead::NoText;
    char* native = SDL_GetClipboardText();
    if (!native)
        return ClipboardRead::NoText;
    text = native;
    SDL_free(native);
    return ClipboardRead::Text;
}

bool SdlBackend::ClipboardChangeCount(uint64_t& count) const
{
    if (!native_->clipboardWatched)
        return false;
    count = SdlClipboardChanges();
    return true;
}

}  // namespace tw::display
