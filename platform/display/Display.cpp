/*
 * Keeps one process-wide Display behind a mutex, picks its backend from the environment, and
 * passes pumping, presenting, waiting and clipboard calls on to that backend. Instance makes the
 * display on its first call and ends the process if no backend can be chosen; Reset and Use
 * replace it for tests. Calls that touch the desktop window do nothing away from the thread that
 * built the Display, unless the backend is headless. Input goes from the backend's Pump into the
 * InputQueue, which callers then pop or wait on.
 */
#include "platform/display/Display.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/display/HeadlessBackend.h"
#include "platform/display/SdlBackend.h"

namespace tw::display {

namespace {

// Guards only the making and replacing of g_display; calls made through the reference Instance
// returns are not under it.
std::mutex g_displayMutex;
std::unique_ptr<Display> g_display;
// Kept outside Display so that the static ScreenshotFailed can answer; Reset and Use clear it
// along with the display.
std::atomic<bool> g_screenshotFailed{false};

bool DisplayEnvironmentHasDesktop()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset, so DISPLAY="" alone gives no desktop.
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

std::unique_ptr<DisplayBackend> ChooseDisplayBackend(std::string& message)
{
    message.clear();
    // "headless" wins even on a desktop; "sdl" tries the desktop backend without the environment
    // check; any other value falls through to that check.
    const char* wanted = std::getenv("TARNWICK_DISPLAY");
    if (wanted && std::strcmp(wanted, "headless") == 0)
        return std::make_unique<HeadlessBackend>();
    const bool forcedDesktop = wanted && std::strcmp(wanted, "sdl") == 0;
    // The reason given when no desktop is even tried; it stands in the message unless the open
    // attempt replaces it.
    std::string error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    if (forcedDesktop || DisplayEnvironmentHasDesktop()) {
        if (auto sdl = SdlBackend::Open(0, 0, error))
            return sdl;
    }
    message = "tarnwick: a desktop is needed to show the program, and none could be opened (" + error +
              "). Start it on a desktop or under xvfb-run, or set TARNWICK_DISPLAY=headless to run it without one.";
    // message was cleared on entry, so it is non-empty only on this null return.
    return nullptr;
}

namespace {

// The size the screen starts at: the native window's, when it has one, so the
// screen's pixels are made once at their size and not made again at once.
std::pair<int, int> StartingScreenSize(DisplayBackend& backend)
{
    int width = 0, height = 0;
    if (backend.NativeSize(width, height))
        return {width, height};
    // Backends without a native size, such as headless, start at the default size.
    return {Screen::kDefaultWidth, Screen::kDefaultHeight};
}

}  // namespace

// The screen is made before the backend is moved in (members start in the
// order they are declared).
Display::Display(std::unique_ptr<DisplayBackend> backend)
    : screen_(StartingScreenSize(*backend).first, StartingScreenSize(*backend).second), backend_(std::move(backend))
{
    // Injected input must end a wait on native events too.
    input_.SetPushListener([this] { backend_->Wake(); });
    // A screen of another size than the default is all to be shown, as one
    // resized to it would be.
    if (screen_.Bounds().right != Screen::kDefaultWidth || screen_.Bounds().bottom != Screen::kDefaultHeight)
        screen_.MarkDirty(screen_.Bounds());
}

Display& Display::Instance()
{
    // The lock is held through creation, so two threads making their first call at the same time
    // build just one display.
    std::lock_guard lock(g_displayMutex);
    if (!g_display) {
        std::string message;
        auto backend = ChooseDisplayBackend(message);
        if (!backend) {
            std::fprintf(stderr, "%s\n", message.c_str());
            std::exit(1);
        }
        // The Display is built on the calling thread, so owner_ becomes this thread, the one that
        // may drive the desktop window.
        g_display = std::make_unique<Display>(std::move(backend));
    }
    return *g_display;
}

void Display::Reset()
{
    std::lock_guard lock(g_displayMutex);
    g_display.reset();
    g_screenshotFailed = false;
}

void Display::Use(std::unique_ptr<DisplayBackend> backend)
{
    std::lock_guard lock(g_displayMutex);
    g_display = std::make_unique<Display>(std::move(backend));
    g_screenshotFailed = false;
}

void Display::Pump()
{
    // A headless backend has no window tied to a thread, so any thread may pump it.
    if (!backend_->IsHeadless() && std::this_thread::get_id() != owner_)
        return;
    backend_->Pump(screen_, input_);
}

void Display::Present()
{
    if (!backend_->IsHeadless() && std::this_thread::get_id() != owner_)
        return;
    backend_->Present(screen_);
}

bool Display::PollInput(InputEvent& out)
{
    // Pumping first moves pending native events into the queue before one is popped.
    Pump();
    return input_.TryPop(out);
}

void Display::NoteDesktopWindowRestored()
{
    desktopMinimized_ = false;
    // The whole screen is marked dirty so the next Pump or Present shows all of it again.
    screen_.MarkDirty(screen_.Bounds());
}

bool Display::MinimizeDesktopWindow()
{
    if (!backend_->IsHeadless() && std::this_thread::get_id() != owner_)
        return false;
    if (!backend_->MinimizeNative())
        return false;
    desktopMinimized_ = true;
    return true;
}

bool Display::WaitForInput(int timeoutMs)
{
    Pump();
    if (!input_.Empty())
        return true;
    // Only the owning thread, or any thread when headless, may block on native events.
    const bool ownsNative = backend_->IsHeadless() || std::this_thread::get_id() == owner_;
    // Headless WaitNative answers false, so headless waits always fall through to the queue's own
    // wait, which Push and Wake end.
    if (ownsNative && backend_->WaitNative(timeoutMs)) {
        Pump();
        return !input_.Empty();
    }
    return input_.WaitForEvent(timeoutMs);
}

void Display::Wake()
{
    // Both are woken: the queue for a thread in WaitForEvent, the backend for one in WaitNative.
    input_.Wake();
    backend_->Wake();
}

bool Display::TakeRequestedScreenshot()
{
    const char* path = std::getenv("TARNWICK_SCREENSHOT");
    // exchange makes this run once per Display; a later call, or a call after a failed save,
    // answers false.
    if (!path || !*path || screenshotTaken_.exchange(true))
        return false;
    Pump();
    if (!screen_.SavePng(path)) {
        std::fprintf(stderr, "tarnwick: the screenshot could not be written to %s: %s\n", path, std::strerror(errno));
        NoteScreenshotFailed();
    }
    // True even when the save failed, so the program still closes; the failure is recorded only
    // for the exit code.
    return true;
}

void Display::NoteScreenshotFailed() { g_screenshotFailed = true; }

bool Display::ScreenshotFailed() { return g_screenshotFailed; }

bool Display::SetClipboardText(const std::string& text) { return backend_->SetClipboardText(text); }

bool Display::GetClipboardText(std::string& text) { return backend_->GetClipboardText(text); }

}  // namespace tw::display
