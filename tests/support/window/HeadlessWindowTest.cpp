/*
 * Drives windows without a real desktop session. SetUp registers the parent class once, clears
 * injected input and freezes the process clock. It then points current_ at the running test and
 * creates and activates a visible parent whose procedure hands every message to that test. Click,
 * DoubleClick and Key map client points to the screen, inject through the display's injector and
 * pump, so handlers have run when they return. TearDown releases capture, empties the clipboard,
 * destroys top-level windows, clears input and pumps, then frees owned objects, resets key state
 * and resumes the clock.
 */
#include "tests/support/window/HeadlessWindowTest.h"

#include <vector>

#include "platform/display/Display.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/kernel/kernel.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/user/KeyboardLayout.h"

namespace tw::test {

std::vector<HWND> TopLevelWindows(bool callingThreadOnly)
{
    std::vector<HWND> tops;
    // A lambda without captures converts to the plain callback pointer the enumeration calls need;
    // the vector travels in the LPARAM.
    const WNDENUMPROC collect = [](HWND hwnd, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
        return TRUE;
    };
    if (callingThreadOnly)
        EnumThreadWindows(GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&tops));
    else
        EnumWindows(collect, reinterpret_cast<LPARAM>(&tops));
    return tops;
}

void DestroyTopLevelWindows(bool callingThreadOnly)
{
    // The handles are collected first, and destroying one window also destroys the windows it
    // owns, so a later handle may already be dead.
    for (HWND hwnd : TopLevelWindows(callingThreadOnly)) {
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
    }
}

HeadlessWindowTest* HeadlessWindowTest::current_ = nullptr;

namespace {
constexpr const char* kHeadlessParentClass = "HeadlessTestParent";
}

void HeadlessWindowTest::SetUp()
{
    // The static local registers the class once per process; later SetUps reuse it.
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = kHeadlessParentClass;
        // COLOR_BTNFACE + 1 is the Win32 way of naming a system-colour brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.style = CS_DBLCLKS;
        return RegisterClass(&wc) != 0;
    }();
    (void)registered;
    tw::display::Display::Instance().Input().Clear();
    tw::ProcessClock::Freeze();
    // Set before CreateWindowEx so the messages sent during creation already reach this test's
    // HandleParentMessage.
    current_ = this;
    parent = CreateWindowEx(0, kHeadlessParentClass, "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                            50, 50, 500, 400, nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(parent);
    Pump();
}

void HeadlessWindowTest::TearDown()
{
    ReleaseCapture();
    // Nothing is left on the clipboard for the next test (or the end of the process).
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    tw::test::DestroyTopLevelWindows();
    tw::display::Display::Instance().Input().Clear();
    Pump();
    // Cleared only after the windows are destroyed and their messages pumped, so no window
    // procedure reaches a freed object.
    owned_.clear();
    // An all-zero state releases every key, Shift included, for the next test.
    BYTE keys[256] = {};
    SetKeyboardState(keys);
    current_ = nullptr;
    tw::ProcessClock::Resume();
}

LRESULT HeadlessWindowTest::HandleParentMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK HeadlessWindowTest::ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages arriving while no test runs, as after TearDown, get default processing.
    return current_ ? current_->HandleParentMessage(hwnd, message, wParam, lParam)
                    : DefWindowProc(hwnd, message, wParam, lParam);
}

void HeadlessWindowTest::Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

POINT HeadlessWindowTest::ScreenPointOf(HWND hwnd, int clientX, int clientY)
{
    POINT pt{clientX, clientY};
    ClientToScreen(hwnd, &pt);
    return pt;
}

COLORREF HeadlessWindowTest::ScreenPixel(HWND hwnd, int clientX, int clientY)
{
    const POINT pt = ScreenPointOf(hwnd, clientX, clientY);
    return tw::display::Display::Instance().GetScreen().PixelColor(pt.x, pt.y);
}

void HeadlessWindowTest::Click(HWND hwnd, int clientX, int clientY)
{
    // Moving the frozen clock past the double-click time keeps this click from pairing with an
    // earlier one; DoubleClick's two clicks share one instant and pair.
    tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
    const POINT pt = ScreenPointOf(hwnd, clientX, clientY);
    input.Click(tw::display::MouseButton::Left, pt.x, pt.y);
    Pump();
}

void HeadlessWindowTest::DoubleClick(HWND hwnd, int clientX, int clientY)
{
    tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
    const POINT pt = ScreenPointOf(hwnd, clientX, clientY);
    input.Click(tw::display::MouseButton::Left, pt.x, pt.y);
    input.Click(tw::display::MouseButton::Left, pt.x, pt.y);
    Pump();
}

void HeadlessWindowTest::Key(UINT vk)
{
    input.KeyStroke(vk);
    Pump();
}

// Unlike the other input helpers this does not pump; the caller must.
void HeadlessWindowTest::TypeKeys(const std::string& text) { tw::user::TypeKeys(input, text); }

}  // namespace tw::test
