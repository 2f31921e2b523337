/*
 * Runs the nested message loops behind a window move or size, a caption button press and a scroll
 * bar press. Each loop captures the mouse for the window and pulls messages through Next. It
 * handles its own gesture's mouse and key messages and dispatches the rest. It ends on the
 * button's release, a lost capture, a destroyed window or a quit. Track turns a mouse or keyboard
 * offset into a clamped rectangle, which is converted to parent coordinates before SetWindowPos.
 */
#include "platform/win32/user/ModalLoops.h"

#include <algorithm>

#include "platform/win32/kernel/RectFunctions.h"
#include "platform/win32/user/NonClientLayout.h"
#include "platform/win32/user/ScrollBars.h"
#include "platform/win32/user/WindowPosition.h"
#include "platform/win32/user/WindowTree.h"

namespace tw::user {

namespace modal_loops_detail {

// Pixels per arrow key in a keyboard move or size; the offset accumulates, so three Left presses
// give dx = -24 from the start rectangle.
constexpr int kKeyboardStep = 8;
// The window system's own timer while a scroll bar is held; the id is out of
// the range programs use for theirs.
constexpr UINT_PTR kScrollRepeatTimer = 0xFFF0;
// The first repeat waits for the longer delay; every tick after that re-arms the timer at the
// shorter period.
constexpr UINT kScrollFirstRepeatMs = 250;
constexpr UINT kScrollRepeatMs = 50;

// For a child, maps a rectangle from its parent's client coordinates to the screen; a top-level
// rectangle is already on screen and is returned unchanged.
RECT ParentToScreen(HWND hwnd, RECT r)
{
    HWND parent = GetAncestor(hwnd, GA_PARENT);
    POINT pts[2] = {{r.left, r.top}, {r.right, r.bottom}};
    if (parent && parent != GetDesktopWindow())
        MapWindowPoints(parent, nullptr, pts, 2);
    return RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
}

// The inverse of ParentToScreen; SetWindowPos takes a child's position in its parent's client
// coordinates.
RECT ScreenToParent(HWND hwnd, RECT r)
{
    HWND parent = GetAncestor(hwnd, GA_PARENT);
    POINT pts[2] = {{r.left, r.top}, {r.right, r.bottom}};
    if (parent && parent != GetDesktopWindow())
        MapWindowPoints(nullptr, parent, pts, 2);
    return RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
}

// The new rectangle (screen coordinates) for a move or a size by (dx, dy).
RECT Track(RECT start, bool move, int edge, int dx, int dy, const MINMAXINFO& mmi)
{
    // A move shifts the whole rectangle and ignores the edge and the track size limits.
    if (move) {
        OffsetRect(&start, dx, dy);
        return start;
    }
    // A corner sets two flags, so WMSZ_TOPLEFT moves both left and top; edges not named keep their
    // start values.
    const bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
    const bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
    const bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    const bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
    RECT r = start;
    // The moving edge is clamped so the size stays between the minimum and maximum track sizes:
    // with right 500, minimum width 100 and maximum 300, left may lie from 200 to 400, so dx =
    // -400 from left 300 stops at 200.
    if (left)
        r.left = std::clamp<LONG>(start.left + dx, start.right - mmi.ptMaxTrackSize.x, start.right - mmi.ptMinTrackSize.x);
    if (right)
        r.right = std::clamp<LONG>(start.right + dx, start.left + mmi.ptMinTrackSize.x, start.left + mmi.ptMaxTrackSize.x);
    if (top)
        r.top = std::clamp<LONG>(start.top + dy, start.bottom - mmi.ptMaxTrackSize.y, start.bottom - mmi.ptMinTrackSize.y);
    if (bottom)
        r.bottom = std::clamp<LONG>(start.bottom + dy, start.top + mmi.ptMinTrackSize.y, start.top + mmi.ptMaxTrackSize.y);
    return r;
}

}  // namespace modal_loops_detail

// A mouse gesture needs the button held when its press was taken from the
// queue; without it (a command sent by a program) there is nothing to track.
// The state as of the press, not as of now: a quick click's release may
// already be waiting in the queue, and the loop ends on it.
bool ModalLoops::ButtonHeld()
{
    return (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
}

bool ModalLoops::Next(MSG* msg)
{
    // GetMessage returns zero on WM_QUIT; the quit is posted again with its exit code so the outer
    // loop this one runs inside ends too.
    if (!GetMessage(msg, nullptr, 0, 0)) {
        PostQuitMessage(static_cast<int>(msg->wParam));
        return false;
    }
    return true;
}

void ModalLoops::SizeMove(HWND hwnd, WPARAM command, LPARAM startPos)
{
    namespace d = modal_loops_detail;
    // The low four bits of a system command are masked off to compare the command with SC_MOVE.
    const bool move = (command & 0xFFF0) == SC_MOVE;
    // Those low bits are nonzero only for a mouse gesture; for a size they are the WMSZ_ edge to
    // drag.
    const int origin = static_cast<int>(command & 0x0F);
    const bool byMouse = origin != 0;
    // A maximised window is not moved, and a mouse gesture whose button is already up returns
    // before WM_ENTERSIZEMOVE is sent.
    if ((IsZoomed(hwnd) && move) || (byMouse && !ButtonHeld()))
        return;
    // A keyboard size drags the bottom-right corner, so both arrow axes have an edge to move.
    int edge = move ? 0 : (byMouse ? origin : WMSZ_BOTTOMRIGHT);
    RECT windowRect;
    GetWindowRect(hwnd, &windowRect);
    const RECT start = windowRect;
    // Where the gesture began: the press that started it, not where the mouse is by now.
    const DWORD messagePos = GetMessagePos();
    POINT startPt = startPos ? POINT{GET_X_LPARAM(startPos), GET_Y_LPARAM(startPos)}
                             : POINT{GET_X_LPARAM(messagePos), GET_Y_LPARAM(messagePos)};
    POINT keyboardOffset{0, 0};
    // Only a top-level window's limits come from QueryMinMax; a child gets DefaultMinMax.
    const bool topLevel = GetAncestor(hwnd, GA_PARENT) == GetDesktopWindow();
    const MINMAXINFO mmi = topLevel ? WindowPosition::QueryMinMax(hwnd) : WindowPosition::DefaultMinMax(hwnd);

    // Every path after this point reaches WM_EXITSIZEMOVE while the window exists, so the pair
    // stays matched even on Escape or a lost capture.
    SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(hwnd);
    bool cancelled = false;
    // Each step starts again from the start rectangle with the total offset, so clamping never
    // accumulates; WM_MOVING or WM_SIZING may change r before it is applied.
    const auto apply = [&](int dx, int dy) {
        RECT r = d::Track(start, move, edge, dx, dy, mmi);
        SendMessage(hwnd, move ? WM_MOVING : WM_SIZING, static_cast<WPARAM>(edge), reinterpret_cast<LPARAM>(&r));
        const RECT inParent = d::ScreenToParent(hwnd, r);
        SetWindowPos(hwnd, nullptr, inParent.left, inParent.top, inParent.right - inParent.left,
                     inParent.bottom - inParent.top, SWP_NOZORDER | SWP_NOACTIVATE | (move ? SWP_NOSIZE : 0));
    };
    MSG msg;
    while (GetCapture() == hwnd && IsWindow(hwnd)) {
        if (!Next(&msg))
            break;
        // A keyboard gesture swallows mouse moves instead of dispatching them.
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
            if (byMouse)
                apply(msg.pt.x - startPt.x, msg.pt.y - startPt.y);
            continue;
        }
        // A keyboard gesture ignores button releases; only Enter or Escape ends it.
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
            if (byMouse)
                break;
            continue;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            switch (msg.wParam) {
            case VK_RETURN:
                // goto leaves both the switch and the loop; Enter keeps the current rectangle.
                goto done;
            case VK_ESCAPE:
                cancelled = true;
                goto done;
            case VK_LEFT:
                keyboardOffset.x -= d::kKeyboardStep;
                break;
            case VK_RIGHT:
                keyboardOffset.x += d::kKeyboardStep;
                break;
            case VK_UP:
                keyboardOffset.y -= d::kKeyboardStep;
                break;
            case VK_DOWN:
                keyboardOffset.y += d::kKeyboardStep;
                break;
            default:
                continue;
            }
            apply(keyboardOffset.x, keyboardOffset.y);
            continue;
        }
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
            continue;  // other keys are swallowed while the gesture lasts
        // Other messages, such as paints and timers, are dispatched so the program keeps running
        // during the gesture.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
done:
    if (cancelled && IsWindow(hwnd)) {
        const RECT inParent = d::ScreenToParent(hwnd, start);
        SetWindowPos(hwnd, nullptr, inParent.left, inParent.top, inParent.right - inParent.left,
                     inParent.bottom - inParent.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Capture is released only if this window still holds it, so a capture another window took
    // stays put.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (IsWindow(hwnd))
        SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

bool ModalLoops::TrackCaptionButton(HWND hwnd, int hit)
{
    if (!ButtonHeld())
        return false;
    SetCapture(hwnd);
    bool released = false;
    MSG msg;
    while (GetCapture() == hwnd && IsWindow(hwnd)) {
        if (!Next(&msg))
            break;
        // The click counts only if the release hit-tests to the press's code: a press on HTCLOSE
        // released over the caption returns false.
        if (msg.message == WM_LBUTTONUP) {
            released = SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(msg.pt.x, msg.pt.y)) == hit;
            break;
        }
        if (msg.message == WM_MOUSEMOVE)
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (GetCapture() == hwnd)
        ReleaseCapture();
    return released;
}

void ModalLoops::TrackScrollBar(HWND hwnd, int bar, POINT screenPt)
{
    namespace d = modal_loops_detail;
    const UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    // The part under the press decides the whole gesture; a press on no part returns at once.
    const ScrollBarPart part = ScrollBars::PartAt(hwnd, bar, screenPt);
    if (part == ScrollBarPart::None || !ButtonHeld())
        return;
    SetCapture(hwnd);
    int trackPos = ScrollBars::Position(hwnd, bar);
    static const int kCodes[] = {0, SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, 0};
    // Every part but the thumb repeats; the thumb sends track and position codes instead.
    const bool repeats = part != ScrollBarPart::Thumb;
    POINT mouse = screenPt;
    if (repeats) {
        // Holding an arrow or the track scrolls on, first after a pause. The
        // pause counts from the press, so the timer is armed before the window
        // hears of the first step, however long it takes over it.
        SetTimer(hwnd, d::kScrollRepeatTimer, d::kScrollFirstRepeatMs, nullptr);
        SendMessage(hwnd, message, MAKEWPARAM(kCodes[static_cast<int>(part)], 0), 0);
    }
    MSG msg;
    while (GetCapture() == hwnd && IsWindow(hwnd)) {
        if (!Next(&msg))
            break;
        // Each tick re-arms at the shorter period, but a step is sent only while the pointer is
        // over the pressed part, so sliding off pauses scrolling without ending it.
        if (msg.message == WM_TIMER && msg.hwnd == hwnd && msg.wParam == d::kScrollRepeatTimer) {
            SetTimer(hwnd, d::kScrollRepeatTimer, d::kScrollRepeatMs, nullptr);
            if (ScrollBars::PartAt(hwnd, bar, mouse) == part)
                SendMessage(hwnd, message, MAKEWPARAM(kCodes[static_cast<int>(part)], 0), 0);
            continue;
        }
        if (msg.message == WM_MOUSEMOVE) {
            mouse = msg.pt;
            if (part == ScrollBarPart::Thumb) {
                // The thumb's position follows the pointer, is stored as the track position and
                // reported; only its low 16 bits fit in the message.
                trackPos = ScrollBars::PositionAt(hwnd, bar, msg.pt);
                ScrollBars::SetTrackPos(hwnd, bar, trackPos);
                SendMessage(hwnd, message, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(trackPos)), 0);
            }
            continue;
        }
        if (msg.message == WM_LBUTTONUP) {
            if (part == ScrollBarPart::Thumb)
                SendMessage(hwnd, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(trackPos)), 0);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (repeats)
        KillTimer(hwnd, d::kScrollRepeatTimer);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    // SB_ENDSCROLL closes the gesture however the loop ended, as long as the window still exists.
    if (IsWindow(hwnd))
        SendMessage(hwnd, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

}  // namespace tw::user
