// What every standard control needs: its state object kept in the window's
// extra bytes, notifications to the parent, the parent's colours, the font,
// and stepping over whole UTF-8 characters.
#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win32/controls/stdctrl.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/kernel/RectFunctions.h"

namespace tw::controls {

// Extra bytes every control class asks for: one pointer to its state.
constexpr int kStateBytes = sizeof(void*);

template <typename State>
State* StateOf(HWND hwnd)
{
    return reinterpret_cast<State*>(GetWindowLongPtr(hwnd, 0));
}

template <typename State>
void AttachState(HWND hwnd, State* state)
{
    SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
}

template <typename State>
void DestroyState(HWND hwnd)
{
    delete StateOf<State>(hwnd);
    SetWindowLongPtr(hwnd, 0, 0);
}

DWORD StyleOf(HWND hwnd);
int ControlId(HWND hwnd);

// WM_COMMAND to the parent with MAKEWPARAM(id, code) and the control's handle.
void NotifyParent(HWND hwnd, int code);

// The brush and DC colours the parent (or another owner) chooses for this
// control; the default ones when there is none or it answers with no brush.
HBRUSH ControlBrush(HWND hwnd, HDC hdc, UINT ctlColorMessage, HWND owner = nullptr);

// The font a control draws with: its own, or the system font.
HFONT FontOrSystem(HFONT font);

// WM_SETFONT, WM_GETFONT and WM_SETTEXT for a control that only repaints
// itself when they change: true, with the answer in result, for those three.
bool AnswerFontOrText(HWND hwnd, HFONT& font, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Selects a GDI object into a DC for a scope.
class SelectScope {
public:
    SelectScope(HDC hdc, HGDIOBJ object) : hdc_(hdc), old_(SelectObject(hdc, object)) {}
    ~SelectScope() { SelectObject(hdc_, old_); }
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;

private:
    HDC hdc_;
    HGDIOBJ old_;
};

// Selects a control's font (or the system font) into a DC for a scope.
class FontScope : public SelectScope {
public:
    FontScope(HDC hdc, HFONT font) : SelectScope(hdc, FontOrSystem(font)) {}
};

// Height of a line of text in a font (tmHeight).
int FontHeight(HFONT font);
// Average character width of a font (for dialog-unit tab stops).
int FontAverageWidth(HFONT font);

std::string WindowTextOf(HWND hwnd);

// Each character's advance in one font, measured once. Text is laid out
// unkerned, so a long line is measured by adding these up instead of being
// laid out whole.
class CharacterAdvances {
public:
    // The advance of the character text[at, next) in the font selected into hdc.
    int Of(HDC hdc, const std::string& text, size_t at, size_t next);
    // The font changed.
    void Clear();

private:
    static std::array<int, 128> None();
    std::array<int, 128> ascii_ = None();  // -1: not yet measured
    std::unordered_map<std::string, int> others_;
};

// Where a tab at x (from the text's start) takes the text, as TabbedTextOut
// places it with these stops (pixels): none, every 8 average characters; one,
// every that many; more, at those, then a blank's width.
int NextTabStop(const std::vector<int>& tabStops, HDC hdc, int x);

// Whole UTF-8 characters: the offset of the next or previous character
// boundary, and an offset moved back onto a boundary.
size_t NextCharOffset(const std::string& text, size_t offset);
size_t PrevCharOffset(const std::string& text, size_t offset);
size_t SnapToCharStart(const std::string& text, size_t offset);
// The UTF-8 bytes of a code point.
std::string EncodeUtf8(unsigned codePoint);

// Case-insensitive comparisons as the list controls sort and search.
int CompareNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

// Whether the point (client coordinates) lies in the client area.
bool ClientContains(HWND hwnd, POINT pt);
POINT PointFromLParam(LPARAM lParam);

// Keys held now, for mouse and keyboard handlers.
bool IsKeyDown(int vk);

// BeginPaint and EndPaint around a scope.
class PaintScope {
public:
    explicit PaintScope(HWND hwnd) : hwnd_(hwnd) { hdc_ = BeginPaint(hwnd, &ps_); }
    ~PaintScope() { EndPaint(hwnd_, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC Dc() const { return hdc_; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC hdc_;
};

// Whether the message is one of those every control here paints alike:
// WM_ERASEBKGND, WM_PAINT and WM_PRINTCLIENT.
inline bool IsPaintMessage(UINT message)
{
    return message == WM_ERASEBKGND || message == WM_PAINT || message == WM_PRINTCLIENT;
}

// Answers such a message: the background is left alone (painting covers the
// whole client area), and paint(dc) runs over BeginPaint's DC or the DC
// WM_PRINTCLIENT brings.
template <class PaintFn>
LRESULT AnswerPaintMessage(HWND hwnd, UINT message, WPARAM wParam, PaintFn&& paint)
{
    if (message == WM_ERASEBKGND)
        return 1;
    if (message == WM_PAINT) {
        PaintScope scope(hwnd);
        paint(scope.Dc());
        return 0;
    }
    paint(reinterpret_cast<HDC>(wParam));
    return 0;
}

// The window procedure every standard control shares. Kind names the
// control's State and answers for it:
//   static State* Create(HWND hwnd, const CREATESTRUCT* cs);  on WM_NCCREATE
//   static void Draw(HWND hwnd, State& s, HDC dc);             see AnswerPaintMessage
//   static LRESULT Handle(HWND hwnd, State& s, UINT message, WPARAM wParam, LPARAM lParam);
//   static void Destroy(HWND hwnd, State& s);  optional: on WM_NCDESTROY, before the state goes
// The state lives in the window's extra bytes from WM_NCCREATE to
// WM_NCDESTROY; a message that comes before or after gets the default answer.
template <class Kind>
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    using State = typename Kind::State;
    if (message == WM_NCCREATE) {
        AttachState(hwnd, Kind::Create(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam)));
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    State* s = StateOf<State>(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        if constexpr (requires { Kind::Destroy(hwnd, *s); })
            Kind::Destroy(hwnd, *s);
        DestroyState<State>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    if (IsPaintMessage(message))
        return AnswerPaintMessage(hwnd, message, wParam, [&](HDC dc) { Kind::Draw(hwnd, *s, dc); });
    return Kind::Handle(hwnd, *s, message, wParam, lParam);
}

// The kind of the simple controls, whose state does not keep its window:
// painted by Paint(hwnd, dc, State&) and answered by Dispatch(hwnd, State&,
// message, wParam, lParam), both found beside the state.
template <class S>
struct PlainStateKind {
    using State = S;
    static State* Create(HWND, const CREATESTRUCT*) { return new State; }
    static void Draw(HWND hwnd, State& s, HDC dc) { Paint(hwnd, dc, s); }
    static LRESULT Handle(HWND hwnd, State& s, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return Dispatch(hwnd, s, message, wParam, lParam);
    }
};

// The kind of most controls: a state that keeps its window (State::hwnd),
// painted by Paint(State&, HDC) and answered by Dispatch(State&, message,
// wParam, lParam), both found beside the state.
template <class S>
struct WindowStateKind {
    using State = S;
    static State* Create(HWND hwnd, const CREATESTRUCT*)
    {
        auto* state = new State;
        state->hwnd = hwnd;
        return state;
    }
    static void Draw(HWND, State& s, HDC dc) { Paint(s, dc); }
    static LRESULT Handle(HWND, State& s, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return Dispatch(s, message, wParam, lParam);
    }
};

}  // namespace tw::controls
