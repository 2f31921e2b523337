/*
 * Runs the tooltip window: each tooltip window owns a ToolTip object that is created at
 * WM_NCCREATE, found again through a window property and deleted at WM_NCDESTROY. Owners add and
 * edit tools with TTM_ messages. Mouse messages reach Relay either through TTM_RELAYEVENT or
 * through a process-wide table that routes a tool window's procedure to RelayProc. Relay follows
 * which tool is under the pointer and arms the show timer; WM_TIMER checks the pointer again and
 * calls Show, which gets the text, measures, places and reveals the tip, while Pop hides it and
 * stops every timer. Tracking tools skip the mouse path entirely.
 */
#include "platform/comctl/ToolTip.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/comctl/ControlClasses.h"
#include "platform/comctl/ControlPaint.h"
#include "platform/win32/resource/ResourceLoader.h"

namespace tw::comctl {

namespace detail_tooltip {
// Name of the window property that holds the ToolTip pointer; From reads it and the destructor
// removes it.
constexpr const char* kTipProp = "tw.comctl.tooltip";
// Timer ids on the tooltip window; WM_TIMER in Handle tells the three apart by these values.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr UINT_PTR kLeaveTimer = 3;
constexpr UINT kLeaveCheckMs = 100;  // how soon a shown tip notices the pointer left its tool
constexpr int kBorder = 1;
constexpr int kPadding = 2;
constexpr int kCursorHeight = 20;  // the tip appears below the arrow cursor

// Windows subclassed for TTF_SUBCLASS tools: their old procedure and the
// tooltips their mouse messages go to.
struct Subclassed {
    WNDPROC oldProc = nullptr;
    std::vector<HWND> tips;
};
std::mutex& SubclassLock()
{
    static std::mutex lock;
    return lock;
}
std::map<HWND, Subclassed>& SubclassMap()
{
    static std::map<HWND, Subclassed> map;
    return map;
}

bool IsMouseMessage(UINT message)
{
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

LRESULT CALLBACK RelayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The entry is copied under the lock and the tooltips are called after it is released, so
    // Relay and the old procedure never run while the table is held.
    WNDPROC oldProc = nullptr;
    std::vector<HWND> tips;
    {
        std::lock_guard lock(SubclassLock());
        auto it = SubclassMap().find(hwnd);
        if (it == SubclassMap().end())
            return DefWindowProc(hwnd, message, wParam, lParam);
        oldProc = it->second.oldProc;
        tips = it->second.tips;
        // On WM_NCDESTROY the old procedure is put back and the entry dropped before the message
        // is forwarded, so no table entry outlives its window.
        if (message == WM_NCDESTROY) {
            SubclassMap().erase(it);
            SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc));
        }
    }
    if (IsMouseMessage(message)) {
        // The relayed MSG carries the real message time and position, as if it came from the
        // message loop.
        MSG msg{hwnd, message, wParam, lParam, DWORD(GetMessageTime()), {}};
        const DWORD pos = GetMessagePos();
        // GetMessagePos packs screen x and y into 16 bits each; the short casts keep negative
        // coordinates, e.g. on a monitor left of the primary one.
        msg.pt = POINT{short(LOWORD(pos)), short(HIWORD(pos))};
        // A tooltip destroyed since the copy was taken has no property left, so From returns null
        // and it is skipped.
        for (HWND tip : tips) {
            if (ToolTip* tooltip = ToolTip::From(tip))
                tooltip->Relay(msg);
        }
    }
    // Every message, mouse or not, still reaches the window's own procedure.
    return CallWindowProc(oldProc, hwnd, message, wParam, lParam);
}
}  // namespace detail_tooltip

using namespace detail_tooltip;

// The delays derive from the double-click time, e.g. 500 ms gives 500 ms before showing, 5000 ms
// before popping and 100 ms for a reshow.
ToolTip::ToolTip(HWND hwnd)
    : hwnd_(hwnd),
      initialDelay_(GetDoubleClickTime()),
      autopopDelay_(GetDoubleClickTime() * 10),
      reshowDelay_(GetDoubleClickTime() / 5),
      background_(GetSysColor(COLOR_INFOBK)),
      textColor_(GetSysColor(COLOR_INFOTEXT))
{
    SetProp(hwnd, kTipProp, this);
    margin_ = RECT{kPadding, kPadding, kPadding, kPadding};
}

ToolTip::~ToolTip()
{
    for (const Tool& tool : tools_)
        Unsubclass(tool);
    RemoveProp(hwnd_, kTipProp);
}

ToolTip* ToolTip::From(HWND hwnd)
{
    return static_cast<ToolTip*>(GetProp(hwnd, kTipProp));
}

LRESULT CALLBACK ToolTip::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The object must exist before any other message is handled; messages that come before
    // WM_NCCREATE find no property and fall through to DefWindowProc.
    if (message == WM_NCCREATE) {
        new ToolTip(hwnd);
        // A tip is a borderless popup that is never activated, whatever the caller asked.
        SetWindowLong(hwnd, GWL_STYLE, LONG((GetWindowLong(hwnd, GWL_STYLE) & ~(WS_CHILD | WS_BORDER)) | WS_POPUP));
        SetWindowLong(hwnd, GWL_EXSTYLE,
                      GetWindowLong(hwnd, GWL_EXSTYLE) | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    ToolTip* self = From(hwnd);
    if (!self)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // The object is deleted last, after which From finds nothing for this window.
    if (message == WM_NCDESTROY) {
        delete self;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

bool ToolTip::InfoSizeOk(const TOOLINFO* info)
{
    // Accepts any structure at least as large as the first form; the larger fields are read only
    // when cbSize shows they are present.
    return info && info->cbSize >= TTTOOLINFOA_V1_SIZE;
}

void ToolTip::StoreTool(Tool& tool, const TOOLINFO& info)
{
    tool.flags = info.uFlags;
    tool.hwnd = info.hwnd;
    tool.id = info.uId;
    tool.rect = info.rect;
    tool.hinst = info.hinst;
    tool.callback = info.lpszText == LPSTR_TEXTCALLBACK;
    tool.text.clear();
    if (!tool.callback && info.lpszText) {
        // A numeric text is a string resource id loaded from hinst; a resource longer than the
        // buffer is cut to what fits in 1024 bytes.
        if (IS_INTRESOURCE(info.lpszText)) {
            char buffer[1024] = {};
            LoadString(info.hinst, UINT(reinterpret_cast<ULONG_PTR>(info.lpszText)), buffer, sizeof buffer);
            tool.text = buffer;
        } else {
            tool.text = info.lpszText;
        }
    }
    // The first form of the structure ends before lParam.
    tool.lParam = info.cbSize > TTTOOLINFOA_V1_SIZE ? info.lParam : 0;
}

void ToolTip::FillInfo(const Tool& tool, TOOLINFO& info)
{
    info.uFlags = tool.flags;
    info.hwnd = tool.hwnd;
    info.uId = tool.id;
    info.rect = tool.rect;
    info.hinst = tool.hinst;
    // A callback tool hands back LPSTR_TEXTCALLBACK itself, never text.
    if (tool.callback) {
        info.lpszText = LPSTR_TEXTCALLBACK;
    } else if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACK) {
        // The caller's buffer; the platform assumes it holds 80 characters.
        std::strncpy(info.lpszText, tool.text.c_str(), 79);
        info.lpszText[79] = '\0';
    }
    if (info.cbSize > TTTOOLINFOA_V1_SIZE)
        info.lParam = tool.lParam;
}

// Returns the index of the tool with this window and id, or -1. With lastFound_ at 2, tool 3 is
// tried first, then the newest tool, then a full scan from the start.
int ToolTip::FindTool(HWND hwnd, UINT_PTR id) const
{
    // Owners go through their tools in order (a tab strip sets each tab's
    // rectangle at every layout): the one after the last found is tried first.
    const size_t next = size_t(lastFound_ + 1);
    // The size_t cast turns a stale hint past the end into an index that fails the size check, so
    // a hint left by deleted tools is never read.
    if (next < tools_.size() && tools_[next].hwnd == hwnd && tools_[next].id == id) {
        lastFound_ = int(next);
        return int(next);
    }
    // Owners taking all their tools away go from the newest, which leaves at once.
    if (!tools_.empty() && tools_.back().hwnd == hwnd && tools_.back().id == id) {
        lastFound_ = int(tools_.size()) - 1;
        return lastFound_;
    }
    for (size_t i = 0; i < tools_.size(); ++i) {
        if (tools_[i].hwnd == hwnd && tools_[i].id == id) {
            lastFound_ = int(i);
            return int(i);
        }
    }
    return -1;
}

HWND ToolTip::ToolWindow(const Tool& tool)
{
    return (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
}

// The first matching tool in insertion order wins. A TTF_IDISHWND tool matches anywhere in its
// window, and tracking tools are never hit by the mouse.
int ToolTip::ToolAt(HWND hwnd, POINT clientPoint) const
{
    for (size_t i = 0; i < tools_.size(); ++i) {
        const Tool& tool = tools_[i];
        if (tool.flags & TTF_TRACK)
            continue;
        if (tool.flags & TTF_IDISHWND) {
            if (reinterpret_cast<HWND>(tool.id) == hwnd)
                return int(i);
        } else if (tool.hwnd == hwnd && PtInRect(&tool.rect, clientPoint)) {
            return int(i);
        }
    }
    return -1;
}

// Only TTF_SUBCLASS tools are hooked. The window procedure is replaced once per window; later
// tooltips only join its list, so the saved procedure stays the real one.
void ToolTip::Subclass(const Tool& tool)
{
    if (!(tool.flags & TTF_SUBCLASS))
        return;
    HWND window = ToolWindow(tool);
    if (!IsWindow(window))
        return;
    std::lock_guard lock(SubclassLock());
    Subclassed& entry = SubclassMap()[window];
    if (!entry.oldProc)
        entry.oldProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RelayProc)));
    // A tooltip is listed once per window, even with several tools on that window.
    if (std::find(entry.tips.begin(), entry.tips.end(), hwnd_) == entry.tips.end())
        entry.tips.push_back(hwnd_);
}

// The tooltip leaves a window's list only when none of its other tools still subclasses that
// window; the hook is removed only once the list is empty.
void ToolTip::Unsubclass(const Tool& tool)
{
    if (!(tool.flags & TTF_SUBCLASS))
        return;
    HWND window = ToolWindow(tool);
    // Another tool of this tooltip may still want the same window.
    for (const Tool& other : tools_) {
        if (&other != &tool && (other.flags & TTF_SUBCLASS) && ToolWindow(other) == window)
            return;
    }
    std::lock_guard lock(SubclassLock());
    auto it = SubclassMap().find(window);
    if (it == SubclassMap().end())
        return;
    auto& tips = it->second.tips;
    tips.erase(std::remove(tips.begin(), tips.end(), hwnd_), tips.end());
    // Only undone while ours is still the window's procedure; otherwise a later
    // subclass would lose its place, so the relay stays and forwards to no one.
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC));
    if (tips.empty() && current == &RelayProc) {
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.oldProc));
        SubclassMap().erase(it);
    }
}

// The tool id travels both in idFrom and in wParam, and the notification goes to the tool's owner
// window, whose return value is passed back.
LRESULT ToolTip::Notify(const Tool& tool, UINT code, NMHDR* header)
{
    header->hwndFrom = hwnd_;
    header->idFrom = tool.id;
    header->code = code;
    return SendMessage(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(header));
}

// Gets the text for showing. A callback tool is asked with TTN_GETDISPINFO; its answer is taken as
// a resource id, then a string pointer, and otherwise the szText buffer.
std::string ToolTip::TextOf(Tool& tool)
{
    if (!tool.callback)
        return tool.text;
    NMTTDISPINFO info{};
    info.uFlags = tool.flags;
    info.lParam = tool.lParam;
    Notify(tool, TTN_GETDISPINFO, &info.hdr);
    std::string text;
    if (info.lpszText && IS_INTRESOURCE(info.lpszText)) {
        char buffer[1024] = {};
        LoadString(info.hinst, UINT(reinterpret_cast<ULONG_PTR>(info.lpszText)), buffer, sizeof buffer);
        text = buffer;
    } else if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACK) {
        text = info.lpszText;
    } else {
        text.assign(info.szText, strnlen(info.szText, sizeof info.szText));
    }
    // TTF_DI_SETITEM keeps the answer, so the owner is not asked again for this tool.
    if (info.uFlags & TTF_DI_SETITEM) {
        tool.callback = false;
        tool.text = text;
    }
    return text;
}

// Measure and Paint share this format, so the size worked out matches what is drawn.
UINT ToolTip::TextFormat() const
{
    UINT format = DT_LEFT | DT_EXPANDTABS;
    if (GetWindowLong(hwnd_, GWL_STYLE) & TTS_NOPREFIX)
        format |= DT_NOPREFIX;
    // Only a tip with a maximum width breaks into lines.
    format |= maxWidth_ >= 0 ? DT_WORDBREAK : DT_SINGLELINE;
    return format;
}

SIZE ToolTip::Measure(const std::string& text)
{
    // With no maximum width the rectangle starts zero wide and DT_CALCRECT widens it to one line;
    // with a width of 200 the text wraps inside 200 pixels. For a 50 by 13 text with default
    // margins the window is 56 by 19: 2 padding on each side plus a 1 pixel border.
    RECT rect{0, 0, maxWidth_ >= 0 ? maxWidth_ : 0, 0};
    DrawText(ControlTextDc(hwnd_, font_).Dc(), text.c_str(), int(text.size()), &rect, TextFormat() | DT_CALCRECT);
    return SIZE{rect.right - rect.left + margin_.left + margin_.right + 2 * kBorder,
                rect.bottom - rect.top + margin_.top + margin_.bottom + 2 * kBorder};
}

// TTS_ALWAYSTIP shows tips whatever window is active; otherwise the tool owner's top-level window
// must be the active one.
bool ToolTip::OwnerActive(const Tool& tool) const
{
    if (GetWindowLong(hwnd_, GWL_STYLE) & TTS_ALWAYSTIP)
        return true;
    HWND active = GetActiveWindow();
    return active && GetAncestor(tool.hwnd, GA_ROOT) == active;
}

// The delay can run out after the pointer left in one quick move for a window
// that relays nothing here (another pane, another program window, a window
// over the tool): the tip is only for the tool still under the pointer, in a
// window of this tip's thread that nothing covers there.
bool ToolTip::PointerOnTool(int index) const
{
    POINT pointer{};
    if (!GetCursorPos(&pointer))
        return false;
    HWND under = WindowFromPoint(pointer);
    if (under == hwnd_)
        return true;  // a shown tip placed over its tool
    if (!under || GetWindowThreadProcessId(under, nullptr) != GetWindowThreadProcessId(hwnd_, nullptr))
        return false;
    // The screen point becomes client coordinates of the window under the pointer, which is what
    // ToolAt expects for that window.
    ScreenToClient(under, &pointer);
    return ToolAt(under, pointer) == index;
}

void ToolTip::StartTimer(UINT_PTR id, UINT delay)
{
    // A zero delay is raised to 1 ms before the timer is set.
    SetTimer(hwnd_, id, std::max<UINT>(delay, 1), nullptr);
}

void ToolTip::Show(bool tracking)
{
    KillTimer(hwnd_, kShowTimer);
    // Nothing shows while deactivated or with no tool under the pointer.
    if (current_ < 0 || !active_)
        return;
    Tool& tool = tools_[size_t(current_)];
    std::string text = TextOf(tool);
    // An empty text hides any tip instead of showing an empty box.
    if (text.empty()) {
        Pop();
        return;
    }
    shownText_ = text;
    const SIZE size = Measure(text);
    POINT at{};
    if (tracking) {
        at = trackPoint_;
    } else if (tool.flags & TTF_CENTERTIP) {
        RECT rect = tool.rect;
        if (tool.flags & TTF_IDISHWND)
            GetClientRect(ToolWindow(tool), &rect);
        MapWindowPoints(ToolWindow(tool), nullptr, reinterpret_cast<POINT*>(&rect), 2);
        // A centred tip sits 2 pixels under the tool, centred on its width; a TTF_IDISHWND tool
        // uses its whole client area.
        at = POINT{(rect.left + rect.right - size.cx) / 2, rect.bottom + 2};
    } else {
        GetCursorPos(&at);
        at.y += kCursorHeight;
    }
    // Kept on the work area.
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // Clamped into the work area: with a right edge of 1920, a width of 200 and x at 1800, x
    // becomes 1720; left and top win when the tip is larger than the area.
    at.x = std::max(work.left, std::min(at.x, work.right - size.cx));
    at.y = std::max(work.top, std::min(at.y, work.bottom - size.cy));

    const bool wasShown = shown_;
    shown_ = true;
    NMHDR header{};
    // TTN_SHOW is sent only when the tip appears, not when it is refreshed. A nonzero reply means
    // the owner placed the window, so only the size and z-order are set.
    const bool placedByOwner = !wasShown && Notify(tool, TTN_SHOW, &header) != 0;
    const UINT move = placedByOwner ? SWP_NOMOVE : 0;
    SetWindowPos(hwnd_, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, move | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(hwnd_, nullptr, TRUE);
    if (!tracking) {
        StartTimer(kPopTimer, autopopDelay_);
        // The tool's window hears nothing once the pointer is over another window.
        StartTimer(kLeaveTimer, kLeaveCheckMs);
    } else {
        // A tracking tip stays until the owner deactivates it, so no pop or leave check runs.
        KillTimer(hwnd_, kLeaveTimer);
    }
}

// Stops all three timers even when nothing is shown, which also cancels a pending show. TTN_POP
// goes out only for a tip that was really visible.
void ToolTip::Pop()
{
    KillTimer(hwnd_, kShowTimer);
    KillTimer(hwnd_, kPopTimer);
    KillTimer(hwnd_, kLeaveTimer);
    if (!shown_)
        return;
    shown_ = false;
    if (current_ >= 0) {
        NMHDR header{};
        Notify(tools_[size_t(current_)], TTN_POP, &header);
    }
    ShowWindow(hwnd_, SW_HIDE);
}

void ToolTip::Relay(const MSG& msg)
{
    // While a tracking tip is active, mouse movement neither shows nor hides tips.
    if (!active_ || tracking_)
        return;
    switch (msg.message) {
    case WM_MOUSEMOVE: {
        const POINT point{short(LOWORD(msg.lParam)), short(HIWORD(msg.lParam))};
        const int hit = ToolAt(msg.hwnd, point);
        // Moving within the same tool resets the show timer each time, so the tip appears only
        // after the pointer rests for the initial delay.
        if (hit == current_) {
            if (hit >= 0 && !shown_ && !clicked_ && !IsWindowVisible(hwnd_))
                StartTimer(kShowTimer, initialDelay_);
            return;
        }
        // Moving from a shown tip straight to another tool uses the short reshow delay, e.g. 100
        // ms instead of 500.
        const bool wasShown = shown_;
        Pop();
        current_ = hit;
        clicked_ = false;
        if (hit >= 0 && OwnerActive(tools_[size_t(hit)]))
            StartTimer(kShowTimer, wasShown ? reshowDelay_ : initialDelay_);
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        Pop();
        // After a click on a tool no tip appears until the pointer reaches another tool, since a
        // change of tool clears the flag.
        clicked_ = current_ >= 0;
        return;
    default:
        return;
    }
}

void ToolTip::Paint(HDC dc)
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    FillSolid(dc, client, background_);
    FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    ControlFontScope font(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColor_);
    // The text is inset by the border and margins exactly as Measure added them.
    RECT text{client.left + kBorder + margin_.left, client.top + kBorder + margin_.top,
              client.right - kBorder - margin_.right, client.bottom - kBorder - margin_.bottom};
    DrawText(dc, shownText_.c_str(), int(shownText_.size()), &text, TextFormat());
}

LRESULT ToolTip::OnToolMessage(UINT message, WPARAM wParam, TOOLINFO* info)
{
    if (!InfoSizeOk(info))
        return 0;
    // Every tool message names its tool by owner window and id, looked up once here.
    const int index = FindTool(info->hwnd, info->uId);
    switch (message) {
    case TTM_ADDTOOL: {
        // A second tool with the same window and id is refused.
        if (index >= 0)
            return FALSE;
        Tool tool;
        StoreTool(tool, *info);
        tools_.push_back(tool);
        Subclass(tool);
        return TRUE;
    }
    case TTM_DELTOOL:
        if (index < 0)
            return 0;
        // Indices above the removed tool shift down by one, so current_ moves with them; removing
        // the current tool hides its tip.
        if (index == current_) {
            Pop();
            current_ = -1;
        } else if (index < current_) {
            --current_;
        }
        {
            // The removed copy sits at the end only while Unsubclass runs, which skips it by
            // address yet still sees every other tool on the same window.
            const Tool removed = tools_[size_t(index)];
            tools_.erase(tools_.begin() + index);
            tools_.push_back(removed);
            Unsubclass(tools_.back());
            tools_.pop_back();
        }
        return 0;
    case TTM_NEWTOOLRECT:
        if (index >= 0)
            tools_[size_t(index)].rect = info->rect;
        return 0;
    case TTM_GETTOOLINFO:
        if (index < 0)
            return FALSE;
        FillInfo(tools_[size_t(index)], *info);
        return TRUE;
    case TTM_SETTOOLINFO:
        if (index >= 0)
            StoreTool(tools_[size_t(index)], *info);
        return 0;
    case TTM_UPDATETIPTEXT:
        if (index < 0)
            return 0;
        {
            Tool& tool = tools_[size_t(index)];
            tool.callback = info->lpszText == LPSTR_TEXTCALLBACK;
            tool.hinst = info->hinst;
            // Only the text changes: flags, rectangle and lParam are taken from the stored tool,
            // and the full cbSize lets StoreTool keep the stored lParam.
            TOOLINFO copy = *info;
            copy.uFlags = tool.flags;
            copy.rect = tool.rect;
            copy.lParam = tool.lParam;
            copy.cbSize = sizeof(TOOLINFO);
            StoreTool(tool, copy);
        }
        // A visible tip for this tool is redrawn with its new text at once.
        if (shown_ && index == current_)
            Show(tracking_);
        return 0;
    case TTM_GETTEXT:
        if (index >= 0 && info->lpszText) {
            const std::string text = TextOf(tools_[size_t(index)]);
            // The caller gives the buffer size in wParam, or 80 characters when it is zero.
            const size_t room = wParam ? size_t(wParam) : 80;
            std::strncpy(info->lpszText, text.c_str(), room - 1);
            info->lpszText[room - 1] = '\0';
        }
        return 0;
    case TTM_TRACKACTIVATE:
        if (index < 0)
            return 0;
        // Activating tracking replaces any mouse tip; deactivating is honoured only for the tool
        // being tracked.
        if (wParam) {
            Pop();
            current_ = index;
            tracking_ = true;
            Show(true);
        } else if (tracking_ && index == current_) {
            Pop();
            tracking_ = false;
            current_ = -1;
        }
        return 0;
    default:
        return 0;
    }
}

LRESULT ToolTip::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TTM_ADDTOOL:
    case TTM_DELTOOL:
    case TTM_NEWTOOLRECT:
    case TTM_GETTOOLINFO:
    case TTM_SETTOOLINFO:
    case TTM_UPDATETIPTEXT:
    case TTM_GETTEXT:
    case TTM_TRACKACTIVATE:
        return OnToolMessage(message, wParam, reinterpret_cast<TOOLINFO*>(lParam));
    case TTM_RELAYEVENT:
        if (lParam)
            Relay(*reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_ACTIVATE:
        // A deactivated tooltip also ignores relayed mouse messages until it is activated again.
        active_ = wParam != 0;
        if (!active_)
            Pop();
        return 0;
    case TTM_POP:
        Pop();
        return 0;
    case TTM_UPDATE:
        if (shown_)
            Show(tracking_);
        return 0;
    case TTM_GETTOOLCOUNT:
        return LRESULT(tools_.size());
    case TTM_ENUMTOOLS: {
        auto* info = reinterpret_cast<TOOLINFO*>(lParam);
        // wParam is a position in insertion order, from 0 to the tool count minus one.
        if (wParam >= tools_.size() || !InfoSizeOk(info))
            return FALSE;
        FillInfo(tools_[wParam], *info);
        return TRUE;
    }
    case TTM_GETCURRENTTOOL: {
        auto* info = reinterpret_cast<TOOLINFO*>(lParam);
        // Succeeds only while a tip is shown; the structure is filled only if its size is
        // acceptable.
        if (!shown_ || current_ < 0)
            return FALSE;
        if (InfoSizeOk(info))
            FillInfo(tools_[size_t(current_)], *info);
        return TRUE;
    }
    case TTM_HITTEST: {
        auto* hit = reinterpret_cast<TTHITTESTINFO*>(lParam);
        if (!hit)
            return FALSE;
        const int index = ToolAt(hit->hwnd, hit->pt);
        if (index < 0)
            return FALSE;
        if (hit->ti.cbSize >= TTTOOLINFOA_V1_SIZE)
            FillInfo(tools_[size_t(index)], hit->ti);
        return TRUE;
    }
    case TTM_SETDELAYTIME: {
        // A negative value restores the default: TTDT_AUTOMATIC with 400 sets 400, 4000 and 80 ms.
        const int value = short(LOWORD(lParam));
        const UINT delay = value < 0 ? GetDoubleClickTime() : UINT(value);
        switch (wParam) {
        case TTDT_AUTOMATIC:
            initialDelay_ = delay;
            autopopDelay_ = delay * 10;
            reshowDelay_ = delay / 5;
            break;
        case TTDT_INITIAL:
            initialDelay_ = value < 0 ? GetDoubleClickTime() : delay;
            break;
        case TTDT_AUTOPOP:
            autopopDelay_ = value < 0 ? GetDoubleClickTime() * 10 : delay;
            break;
        case TTDT_RESHOW:
            reshowDelay_ = value < 0 ? GetDoubleClickTime() / 5 : delay;
            break;
        default:
            break;
        }
        return 0;
    }
    case TTM_GETDELAYTIME:
        switch (wParam) {
        case TTDT_INITIAL:
            return initialDelay_;
        case TTDT_AUTOPOP:
            return autopopDelay_;
        case TTDT_RESHOW:
            return reshowDelay_;
        default:
            return 0;
        }
    case TTM_SETMAXTIPWIDTH: {
        const int old = maxWidth_;
        // A negative width turns wrapping off again, since TextFormat then uses a single line.
        maxWidth_ = int(lParam);
        return old;
    }
    case TTM_GETMAXTIPWIDTH:
        return maxWidth_;
    case TTM_TRACKPOSITION:
        // Moves a shown tracking tip without changing its size; the point is also used when the
        // next tracking tip is shown.
        trackPoint_ = POINT{short(LOWORD(lParam)), short(HIWORD(lParam))};
        if (tracking_ && shown_)
            SetWindowPos(hwnd_, nullptr, trackPoint_.x, trackPoint_.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    case TTM_SETTIPBKCOLOR:
        background_ = COLORREF(wParam);
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case TTM_SETTIPTEXTCOLOR:
        textColor_ = COLORREF(wParam);
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case TTM_GETTIPBKCOLOR:
        return background_;
    case TTM_GETTIPTEXTCOLOR:
        return textColor_;
    case TTM_SETMARGIN:
        if (lParam)
            margin_ = *reinterpret_cast<const RECT*>(lParam);
        return 0;
    case TTM_GETMARGIN:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = margin_;
        return 0;
    case WM_TIMER:
        // The show timer fires once: the tip appears only if the tool is still current, not
        // clicked, its owner is active and the pointer is really over it.
        if (wParam == kShowTimer) {
            KillTimer(hwnd_, kShowTimer);
            if (current_ >= 0 && !clicked_ && OwnerActive(tools_[size_t(current_)]) && PointerOnTool(current_))
                Show(false);
        } else if (wParam == kPopTimer) {
            Pop();
        } else if (wParam == kLeaveTimer) {
            // The leave check repeats every 100 ms until a Pop stops it.
            if (current_ < 0 || !PointerOnTool(current_))
                Pop();
        }
        return 0;
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_MOUSEACTIVATE:
        // Clicks on the tip never activate it.
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        // The tip lets the mouse through to the window below, so a tip over its tool does not take
        // its mouse messages.
        return HTTRANSPARENT;
    default:
        return PaintOrDefault(hwnd_, message, wParam, lParam, &font_, PrintClient::Ignored,
                              [this](HDC dc, const RECT&) { Paint(dc); });
    }
}

LRESULT CALLBACK ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ToolTip::Proc(hwnd, message, wParam, lParam);
}

}  // namespace tw::comctl
