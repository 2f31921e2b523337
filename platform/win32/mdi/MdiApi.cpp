// The default processing of MDI frames and children, the MDI system keys,
// and the client's window class.
#include <mutex>

#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/mdi/MdiClient.h"

using tw::mdi::MdiClient;

namespace tw::mdi {

bool RegisterMdiClientClass()
{
    // Registers the class once per process, on the first call from any of the entry points below,
    // so a frame can create its client without registering it; a failed registration is kept and
    // not retried.
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = MdiClient::Proc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        // By the class convention, a system colour index plus one given as the brush paints the
        // background in that colour.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        wc.lpszClassName = "MDICLIENT";
        return RegisterClass(&wc) != 0;
    }();
    return registered;
}

namespace mdi_api_detail {

LRESULT FrameCommand(HWND frame, HWND client, WPARAM wParam, LPARAM lParam)
{
    // A Window-menu entry activates its child, restoring it first if it is minimised. A system
    // command while the active child is maximised goes to that child, whose buttons and system
    // menu sit in the frame's menu bar. Anything else gets default processing.
    const UINT id = LOWORD(wParam);
    bool maximized = false;
    const HWND active = client ? MdiClient::Active(client, &maximized) : nullptr;
    // The Window menu's child entries sit above the system commands' range,
    // so they are looked up before a maximised child is handed the rest.
    if (client && HIWORD(wParam) == 0) {
        // A high word of 0 means the command came from a menu.
        if (HWND child = MdiClient::ChildForCommand(client, id)) {
            if (IsIconic(child))
                SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
            SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
            return 0;
        }
    }
    // The maximised child's caption buttons and system menu in the frame's bar.
    if (id >= 0xF000 && active && maximized) {
        SendMessage(active, WM_SYSCOMMAND, id, lParam);
        return 0;
    }
    return DefWindowProc(frame, WM_COMMAND, wParam, lParam);
}

}  // namespace mdi_api_detail

}  // namespace tw::mdi

namespace mad = tw::mdi::mdi_api_detail;

LRESULT DefFrameProc(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    tw::mdi::RegisterMdiClientClass();
    // The client is used only when it names a live window. Without one, messages get plain
    // DefWindowProc, except that WM_COMMAND still passes FrameCommand and WM_SIZE is answered 0.
    const HWND client = IsWindow(hWndMDIClient) ? hWndMDIClient : nullptr;
    switch (uMsg) {
    case WM_COMMAND:
        return mad::FrameCommand(hWnd, client, wParam, lParam);
    case WM_SETTEXT:
        if (!client)
            break;
        // The client keeps the new text as the frame's base title and writes the shown title
        // itself, with a maximised child's name added, so default processing is skipped.
        MdiClient::FrameTitleChanged(client, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_SETFOCUS:
        if (!client)
            break;
        // Focus goes to the active child unless it is minimised; then the client takes it.
        if (HWND active = MdiClient::Active(client); active && !IsIconic(active))
            SetFocus(active);
        else
            SetFocus(client);
        return 0;
    case WM_SYSCOMMAND:
        // Alt+- opens the active document window's own system menu; a
        // maximised one's sits in the frame's bar and answers there.
        if (client && (wParam & 0xFFF0) == SC_KEYMENU && lParam == '-') {
            bool maximized = false;
            const HWND active = MdiClient::Active(client, &maximized);
            if (active && !maximized) {
                RECT window;
                GetWindowRect(active, &window);
                TrackPopupMenu(GetSystemMenu(active, FALSE), TPM_LEFTBUTTON, window.left, window.top, 0, active,
                               nullptr);
                return 0;
            }
        }
        break;
    case WM_SIZE:
        // The client fills the frame's client area; the move is skipped when the frame is
        // minimised, so the client keeps its previous size.
        if (client && wParam != SIZE_MINIMIZED)
            MoveWindow(client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hWnd, uMsg, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    tw::mdi::RegisterMdiClientClass();
    // A window that is no MDI child of a registered client gets only DefWindowProc. For the
    // others, system commands become client calls, so the client's record stays the one account of
    // which child is active and maximised.
    const HWND client = MdiClient::ClientOf(hWnd);
    if (!client)
        return DefWindowProc(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
            SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hWnd), 0);
            return 0;
        case SC_RESTORE:
            // Restoring also activates, so a restored icon comes forward.
            SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hWnd), 0);
            SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWnd), 0);
            return 0;
        case SC_MINIMIZE:
            MdiClient::Minimize(client, hWnd);
            return 0;
        case SC_NEXTWINDOW:
            MdiClient::Next(client, hWnd, false);
            return 0;
        case SC_PREVWINDOW:
            MdiClient::Next(client, hWnd, true);
            return 0;
        case SC_CLOSE:
            SendMessage(hWnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_KEYMENU:
        case SC_MOUSEMENU:
            // Menus belong to the frame.
            return SendMessage(GetParent(client), WM_SYSCOMMAND, wParam, lParam);
        default:
            break;
        }
        break;
    case WM_CLOSE:
        // Closing goes through the client, which takes the child off its list and picks another
        // active child before destroying the window.
        SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hWnd), 0);
        return 0;
    case WM_CHILDACTIVATE:
    case WM_SETFOCUS:
        // Only a change of active child reaches the client.
        if (MdiClient::Active(client) != hWnd)
            MdiClient::Activate(client, hWnd);
        break;
    case WM_MOUSEACTIVATE: {
        // The default answer is taken first and returned unchanged; the client's activation
        // follows it.
        const LRESULT answer = DefWindowProc(hWnd, uMsg, wParam, lParam);
        if (MdiClient::Active(client) != hWnd)
            MdiClient::Activate(client, hWnd);
        return answer;
    }
    case WM_SIZE:
        MdiClient::ChildSized(hWnd, wParam);
        break;
    case WM_SETTEXT: {
        // Default processing stores the text first, so the Window menu and the frame title read
        // the new one.
        const LRESULT result = DefWindowProc(hWnd, uMsg, wParam, lParam);
        MdiClient::ChildTitleChanged(hWnd);
        return result;
    }
    case WM_WINDOWPOSCHANGED: {
        const LRESULT result = DefWindowProc(hWnd, uMsg, wParam, lParam);
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        // Showing or hiding can change which child is active and what the Window menu lists; a
        // move, resize, show or hide can change the scroll ranges.
        if (pos && (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)))
            MdiClient::ChildVisibilityChanged(hWnd);
        if (pos && (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW) ||
                    (pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)))
            MdiClient::ChildPlacementChanged(hWnd);
        return result;
    }
    default:
        break;
    }
    return DefWindowProc(hWnd, uMsg, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND hWndClient, LPMSG lpMsg)
{
    // Ctrl without Alt: Ctrl+F6 or Ctrl+Tab goes to the next child (the previous one with Shift),
    // and Ctrl+F4 closes the active one. The command goes to the active child as WM_SYSCOMMAND,
    // which DefMDIChildProc turns into client calls; TRUE tells the caller the key is used up.
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
        return FALSE;
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    if (!control || alt)
        return FALSE;
    const HWND active = MdiClient::Active(hWndClient);
    if (!active || !IsWindowEnabled(active))
        return FALSE;
    WPARAM command;
    if (lpMsg->wParam == VK_F6 || lpMsg->wParam == VK_TAB)
        command = (GetKeyState(VK_SHIFT) & 0x8000) ? SC_PREVWINDOW : SC_NEXTWINDOW;
    else if (lpMsg->wParam == VK_F4)
        command = SC_CLOSE;
    else
        return FALSE;
    SendMessage(active, WM_SYSCOMMAND, command, MAKELPARAM(lpMsg->wParam, 0));
    return TRUE;
}

HWND CreateMDIWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                     HWND hWndParent, HINSTANCE hInstance, LPARAM lParam)
{
    // Fields in MDICREATESTRUCT order: class, title, owner, position, size, style, lParam.
    MDICREATESTRUCT mcs{lpClassName, lpWindowName, hInstance, X, Y, nWidth, nHeight, dwStyle, lParam};
    return reinterpret_cast<HWND>(SendMessage(hWndParent, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}
