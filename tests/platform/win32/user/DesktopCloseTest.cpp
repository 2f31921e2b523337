// The desktop closing the program's window (its close box, or a window
// manager's Alt+F4) closes the program as its user would: a modal dialog up
// at that moment is closed first, then the main window, so the program ends;
// a modeless popup is left to its main window.
#include "tests/platform/win32/user/UserTestFixture.h"

#include <algorithm>

#include "platform/display/Display.h"
#include "platform/display/InputEvent.h"

namespace tw::user::test {
namespace {

using DesktopClose = UserTest;

TEST_F(DesktopClose, ClosesAModalDialogFirstThenTheMainWindow)
{
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        HWND main = MakeFrame("main", RECT{100, 100, 500, 400});
        HWND popup = trace.Create("popup", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, RECT{150, 150, 350, 300}, main);
        if (modal)
            EnableWindow(main, FALSE);
        SetActiveWindow(popup);
        trace.OnMessage(popup, WM_CLOSE, [main](HWND hwnd, UINT, WPARAM, LPARAM, LRESULT* r) {
            EnableWindow(main, TRUE);
            DestroyWindow(hwnd);
            *r = 0;
            return true;
        });
        trace.OnMessage(main, WM_DESTROY, [](HWND, UINT, WPARAM, LPARAM, LRESULT* r) {
            PostQuitMessage(9);
            *r = 0;
            return true;
        });
        trace.Start();
        tw::display::InputEvent quit;
        quit.kind = tw::display::InputKind::Quit;
        tw::display::Display::Instance().Input().Push(quit);
        MSG msg{};
        // Bounded: a close that never comes fails here rather than hanging.
        const UINT_PTR timer = SetTimer(nullptr, 0, 5000, nullptr);
        while (GetMessage(&msg, nullptr, 0, 0)) {
            if (msg.message == WM_TIMER && msg.wParam == timer)
                break;
            DispatchMessage(&msg);
        }
        KillTimer(nullptr, timer);
        EXPECT_EQ(WM_QUIT, msg.message) << trace.Text();
        EXPECT_FALSE(IsWindow(main));
        const auto popupGot = trace.Messages(popup);
        const bool popupClosed = std::find(popupGot.begin(), popupGot.end(), "WM_CLOSE") != popupGot.end();
        EXPECT_EQ(modal, popupClosed) << "only a modal dialog is closed on its own";
        if (IsWindow(popup))
            DestroyWindow(popup);
    }
}

}  // namespace
}  // namespace tw::user::test
