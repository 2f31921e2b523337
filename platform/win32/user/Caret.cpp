/*
 * Keeps the single caret in one state record, guarded by a recursive mutex, and draws it by
 * inverting a rectangle of its window, so each Invert call puts it on or takes it off the screen.
 * Create resets the record for a window, and the caret starts hidden. Show and Hide move a nested
 * hide count, while HideFor and ShowAfterPaint move a separate paint count; the caret is drawn
 * only while both counts are zero. Tick, called with a thread id, blinks the caret once the
 * process clock passes nextToggle, and NextBlink tells that thread's wait when that will be. The
 * Win32 functions at the end forward to these methods and turn their results into BOOL.
 */
#include "platform/win32/user/Caret.h"

#include <mutex>

#include "platform/win32/gdi/windraw.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/user/MessageQueue.h"
#include "platform/win32/user/UserInternal.h"
#include "platform/win32/user/WindowTree.h"

namespace tw::user {

namespace caret_detail {

struct CaretState {
    HWND hwnd = nullptr;
    // The owning window's thread; Tick and NextBlink act only when called with this id.
    DWORD threadId = 0;
    HBITMAP bitmap = nullptr;  // NULL solid, (HBITMAP)1 grey, else the shape
    int width = 1;
    int height = 1;
    POINT pos{};
    int hideCount = 1;  // a new caret starts hidden
    // Counts HideFor calls not yet matched by ShowAfterPaint; it is kept apart from hideCount, so
    // painting can never undo an application's own Hide.
    int paintHides = 0;
    // Whether the inverted image is on screen now; Invert flips it, so it must match the screen,
    // or the next inversion would draw instead of erase.
    bool drawn = false;
    // Process-clock milliseconds at which Tick next inverts the caret.
    uint64_t nextToggle = 0;
};

std::recursive_mutex g_mutex;
CaretState g_caret;
// Milliseconds between blink toggles; SetBlinkTime falls back to this same 530 when given zero.
UINT g_blinkTime = 530;

// Passing 1 as the bitmap asks for the grey caret; this value is only compared, never handed to
// GetObject or selected into a DC.
const HBITMAP kGreyCaret = reinterpret_cast<HBITMAP>(1);

// Inverting twice restores the screen exactly, so drawing and erasing are one.
void Invert()
{
    CaretState& c = g_caret;
    HDC hdc = GetDC(c.hwnd);
    // Without a DC nothing is drawn and drawn keeps its value.
    if (!hdc)
        return;
    if (!c.bitmap) {
        PatBlt(hdc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT);
    } else if (c.bitmap == kGreyCaret) {
        // The grey brush is XORed over the rectangle, and the previous brush is put back before
        // the DC is released.
        HBRUSH grey = GetSysColorBrush(COLOR_GRAYTEXT);
        HGDIOBJ old = SelectObject(hdc, grey);
        PatBlt(hdc, c.pos.x, c.pos.y, c.width, c.height, PATINVERT);
        SelectObject(hdc, old);
    } else {
        // A shaped caret is XORed onto the screen from a memory DC holding its bitmap.
        HDC memory = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(memory, c.bitmap);
        BitBlt(hdc, c.pos.x, c.pos.y, c.width, c.height, memory, 0, 0, SRCINVERT);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    ReleaseDC(c.hwnd, hdc);
    c.drawn = !c.drawn;
}

void EraseIfDrawn()
{
    if (g_caret.drawn)
        Invert();
}

void RestartBlink()
{
    // Called after a fresh draw, so the caret stays on for a full period before its first blink.
    g_caret.nextToggle = tw::ProcessClock::NowMs() + g_blinkTime;
}

bool VisibleNow()
{
    return g_caret.hwnd && g_caret.hideCount == 0 && g_caret.paintHides == 0;
}

}  // namespace caret_detail

bool Caret::Create(HWND hwnd, HBITMAP bitmap, int width, int height)
{
    namespace d = caret_detail;
    if (!CheckWindow(hwnd))
        return false;
    std::lock_guard lock(d::g_mutex);
    // The old caret is erased from its window before the record is reset; otherwise its inverted
    // pixels would stay on screen.
    d::EraseIfDrawn();
    d::g_caret = d::CaretState{};
    d::g_caret.hwnd = hwnd;
    d::g_caret.threadId = GetWindowThreadProcessId(hwnd, nullptr);
    d::g_caret.bitmap = bitmap;
    // A real bitmap's own size overrides the arguments, so a 2 by 16 bitmap passed with width 0
    // still gives a 2 by 16 caret.
    if (bitmap && bitmap != d::kGreyCaret) {
        BITMAP info{};
        if (GetObject(bitmap, sizeof info, &info)) {
            width = info.bmWidth;
            height = info.bmHeight;
        }
    }
    // Sizes of zero or less become 1: CreateCaret(h, nullptr, 0, 20) makes a solid caret 1 pixel
    // wide and 20 high.
    d::g_caret.width = width > 0 ? width : 1;
    d::g_caret.height = height > 0 ? height : 1;
    return true;
}

bool Caret::Destroy()
{
    namespace d = caret_detail;
    std::lock_guard lock(d::g_mutex);
    if (!d::g_caret.hwnd)
        return false;
    d::EraseIfDrawn();
    d::g_caret = d::CaretState{};
    return true;
}

void Caret::Forget(HWND hwnd)
{
    namespace d = caret_detail;
    std::lock_guard lock(d::g_mutex);
    if (d::g_caret.hwnd == hwnd)
        d::g_caret = d::CaretState{};  // the window is going: nothing left to erase
}

bool Caret::Show(HWND hwnd)
{
    namespace d = caret_detail;
    std::lock_guard lock(d::g_mutex);
    if (!d::g_caret.hwnd || (hwnd && hwnd != d::g_caret.hwnd))
        return false;
    // The count stops at zero, so extra Show calls are not banked: after two Hides it takes two
    // Shows, but a third Show changes nothing.
    if (d::g_caret.hideCount > 0)
        --d::g_caret.hideCount;
    if (d::VisibleNow() && !d::g_caret.drawn) {
        d::Invert();
        d::RestartBlink();
    }
    return true;
}

bool Caret::Hide(HWND hwnd)
{
    namespace d = caret_detail;
    std::lock_guard lock(d::g_mutex);
    if (!d::g_caret.hwnd || (hwnd && hwnd != d::g_caret.hwnd))
        return false;
    ++d::g_caret.hideCount;
    d::EraseIfDrawn();
    return true;
}

bool Caret::SetPos(int x, int y)
{
    namespace d = caret_detail;
    std::lock_guard lock(d::g_mutex);
    if (!d::g_caret.hwnd)
        return false;
    // An unchanged position neither redraws the caret nor restarts its blink.
    if (d::g_caret.pos.x == x && d::g_caret.pos.y == y)
        return true;
    const bool wasDrawn = d::g_caret.drawn;
    d::EraseIfDrawn();
    d::g_caret.pos = POINT{x, y};
    // A visible caret is drawn at the new place even if it was in its off phase, and the blink
    // restarts, so it shows steadily while it moves.
    if (wasDrawn || d::VisibleNow()) {
        if (d::VisibleNow())
            d::Invert();
        d::RestartBlink();
    }
    return true;
}

bool Caret::GetPos(POINT* pt)
{
    namespace d = caret_detail;
    std::lock_guard lock(d::g_mutex);
    if (!pt || !d::g_caret.hwnd)
        return false;
    *pt = d::g_caret.pos;
    return true;
}

void Caret::SetBlinkTime(UINT ms)
{
    std::lock_guard lock(caret_detail::g_mutex);
    // The new period takes effect from the next toggle, because nextToggle is not recomputed here.
    caret_detail::g_blinkTime = ms ? ms : 530;
}

UINT Caret::BlinkTime()
{
    std::lock_guard lock(caret_detail::g_mutex);
    return caret_detail::g_blinkTime;
}

void Caret::HideFor(HWND hwnd)
{
    namespace d = caret_detail;
    std::lock_guard lock(d::g_mutex);
    if (!d::g_caret.hwnd || d::g_caret.hwnd != hwnd)
        return;
    ++d::g_caret.paintHides;
    d::EraseIfDrawn();
}

void Caret::ShowAfterPaint(HWND hwnd)
{
    namespace d = caret_detail;
    std::lock_guard lock(d::g_mutex);
    // An unmatched call, made while paintHides is already zero, is ignored, so the count never
    // goes negative.
    if (!d::g_caret.hwnd || d::g_caret.hwnd != hwnd || d::g_caret.paintHides == 0)
        return;
    --d::g_caret.paintHides;
    if (d::VisibleNow() && !d::g_caret.drawn)
        d::Invert();
}

void Caret::Tick(DWORD threadId)
{
    namespace d = caret_detail;
    std::lock_guard lock(d::g_mutex);
    if (d::g_caret.threadId != threadId || !d::VisibleNow())
        return;
    const uint64_t now = tw::ProcessClock::NowMs();
    if (now < d::g_caret.nextToggle)
        return;
    d::Invert();
    // The next toggle is measured from now, not from the missed time, so a late tick causes no
    // burst of catch-up blinks.
    d::g_caret.nextToggle = now + d::g_blinkTime;
}

uint64_t Caret::NextBlink(DWORD threadId)
{
    namespace d = caret_detail;
    std::lock_guard lock(d::g_mutex);
    // A thread that does not own the caret, or a hidden caret, has no blink to wait for.
    if (d::g_caret.threadId != threadId || !d::VisibleNow())
        return UINT64_MAX;
    return d::g_caret.nextToggle;
}

HWND Caret::Owner()
{
    std::lock_guard lock(caret_detail::g_mutex);
    return caret_detail::g_caret.hwnd;
}

bool Caret::IsDrawn()
{
    std::lock_guard lock(caret_detail::g_mutex);
    return caret_detail::g_caret.drawn;
}

}  // namespace tw::user

BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight)
{
    return tw::user::Caret::Create(hWnd, hBitmap, nWidth, nHeight) ? TRUE : FALSE;
}

BOOL DestroyCaret()
{
    return tw::user::Caret::Destroy() ? TRUE : FALSE;
}

// No window stands for the caret's own, wherever it is.
BOOL ShowCaret(HWND hWnd)
{
    // A handle that is not a window fails before the caret is looked at; a null handle means
    // whichever window owns the caret.
    if (hWnd && !tw::user::CheckWindow(hWnd))
        return FALSE;
    return tw::user::Caret::Show(hWnd) ? TRUE : FALSE;
}

BOOL HideCaret(HWND hWnd)
{
    if (hWnd && !tw::user::CheckWindow(hWnd))
        return FALSE;
    return tw::user::Caret::Hide(hWnd) ? TRUE : FALSE;
}

BOOL SetCaretPos(int X, int Y)
{
    return tw::user::Caret::SetPos(X, Y) ? TRUE : FALSE;
}

BOOL GetCaretPos(LPPOINT lpPoint)
{
    return tw::user::Caret::GetPos(lpPoint) ? TRUE : FALSE;
}

UINT GetCaretBlinkTime()
{
    return tw::user::Caret::BlinkTime();
}

BOOL SetCaretBlinkTime(UINT uMSeconds)
{
    tw::user::Caret::SetBlinkTime(uMSeconds);
    return TRUE;
}
