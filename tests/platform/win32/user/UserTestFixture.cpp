/*
 * Sets up and tears down the user-layer tests and gives them shared helpers. SetUp clears queued
 * input, freezes the process clock and pumps; TearDown undoes this after destroying every
 * top-level window and releasing capture. MakeFrame creates visible overlapped frames through the
 * trace, and PaintWith builds a WM_PAINT handler that fills the whole client area with one colour.
 */
#include "tests/platform/win32/user/UserTestFixture.h"
#include "tests/support/window/HeadlessWindowTest.h"

#include <vector>

#include "platform/display/Display.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/kernel/ProcessClock.h"

namespace tw::user::test {

void UserTest::SetUp()
{
    tw::display::Display::Instance().Input().Clear();
    tw::ProcessClock::Freeze();
    Pump();
}

void UserTest::TearDown()
{
    trace.Stop();
    ReleaseCapture();
    tw::test::DestroyTopLevelWindows();
    tw::display::Display::Instance().Input().Clear();
    // Pumps once the windows are gone and the input is cleared, so the messages their destruction
    // left are read in this test.
    Pump();
    // Leave the keyboard as it was: no key or button held.
    BYTE keys[256] = {};
    SetKeyboardState(keys);
    tw::ProcessClock::Resume();
}

HWND UserTest::MakeFrame(const std::string& name, RECT rect, DWORD extraStyle)
{
    return trace.Create(name, WS_OVERLAPPEDWINDOW | WS_VISIBLE | extraStyle, 0, rect);
}

POINT UserTest::ScreenPointOf(HWND hwnd, int clientX, int clientY)
{
    POINT pt{clientX, clientY};
    ClientToScreen(hwnd, &pt);
    return pt;
}

MessageTrace::Handler PaintWith(COLORREF colour)
{
    // Returning true with a result of 0 marks WM_PAINT handled; BeginPaint and EndPaint validate
    // the update region.
    return [colour](HWND hwnd, UINT, WPARAM, LPARAM, LRESULT* result) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(hdc, &client, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        *result = 0;
        return true;
    };
}

}  // namespace tw::user::test
