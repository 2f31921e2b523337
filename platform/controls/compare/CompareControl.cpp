/*
 * Hosts the text comparison as a scrolling window behind an automation object.
 * CompareControlObject's property setters write the files, format and options straight into the
 * CompareView found on its window, then call Refresh. Refresh rereads both files, counts the rows,
 * measures the widest line and resets the scroll bars, so every property needs the window to exist
 * first. Painting and the Text property read and compare the files again on each call rather than
 * keeping a result. Scrolling keeps two positions, the first row shown and the pixels moved
 * sideways, and lets the scroll bars clamp both.
 */
#include "platform/controls/compare/CompareControl.h"

#include <algorithm>
#include <sstream>

#include "platform/com/ClassRegistry.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/gdi/wingdi.h"
#include "platform/win32/kernel/SpecialFiles.h"
#include "platform/win32/user/ObjectWindow.h"

namespace tw::compare {

namespace {

// Sets the thread's error information and then throws it with E_INVALIDARG, so a property setter
// that calls this stops before its Refresh.
[[noreturn]] void FailCompare(const char* description)
{
    tw::com::ReportError(E_INVALIDARG, "TextCompare", description);
    IErrorInfo* info = nullptr;
    GetErrorInfo(0, &info);
    throw _com_error(E_INVALIDARG, info);
}

// False when the file cannot be read, with why when it is no file at all (a
// pipe is refused at once rather than waited on).
bool ReadCompareFile(const std::string& path, std::string& text, std::string* why = nullptr)
{
    if (tw::ReadWholeFile(path, text))
        return true;
    // The reason is written only when the caller asked for one and the path is a special kind;
    // otherwise why keeps whatever it held, so a caller must pass it in empty.
    if (const std::string kind = tw::SpecialFileKind(path); why != nullptr && !kind.empty())
        *why = ": it is " + kind + ", not a file";
    return false;
}

// Rows are this many pixels apart and text keeps this margin from the top and left edges; PageRows
// and OnPaint use both, and the horizontal range adds the margin on each side of the widest line.
constexpr int kRowHeight = 16;
constexpr int kMargin = 4;

}  // namespace

// Makes the window class, the creatable COM class with its factory, and the hosted-control site
// class known.
void RegisterClasses()
{
    CompareView::RegisterWindowClass();
    tw::com::ClassRegistry::Instance().Register(CLSID_TextCompare, {"TextCompare.Diff"},
                                                tw::com::ClassRegistry::FactoryOf<CompareControlObject>());
    tw::ole::HostedControls::RegisterSiteClass(CLSID_TextCompare);
}

void CompareView::RegisterWindowClass()
{
    // The static's initialiser runs once per process, so the repeated calls from RegisterClasses
    // and CreateControlWindow register the class only the first time.
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = kClassName;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        return RegisterClass(&wc) != 0;
    }();
    (void)registered;
}

CompareView* CompareView::FromHandle(HWND hwnd) { return tw::WindowObject<CompareView>(kObjectProp, hwnd); }

CompareView::CompareView(HWND hwnd) : hwnd_(hwnd) {}

LRESULT CALLBACK CompareView::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return tw::ObjectWindowProc<CompareView>(kObjectProp, hwnd, message, wParam, lParam);
}

LRESULT CompareView::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    // OnPaint fills the whole client area itself, so returning nonzero here tells Windows the
    // background is already handled.
    case WM_ERASEBKGND:
        return 1;
    // The page sizes of both bars follow the client size.
    case WM_SIZE:
        UpdateScrollBars();
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        OnScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
        return 0;
    case WM_KEYDOWN:
        if (OnKey(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_MOUSEWHEEL: {
        // Three rows a notch; with Shift held the wheel moves sideways.
        const int notches = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
        // HIWORD is cast to short so a turn toward the user is negative: a delta of -240 is -2
        // notches and moves the view down six rows, or six character widths right with Shift.
        if (LOWORD(wParam) & MK_SHIFT)
            ScrollTo(top_, left_ - notches * 3 * charWidth_);
        else
            ScrollTo(top_ - notches * 3, left_);
        return 0;
    }
    // Taking the focus on a click is what lets WM_KEYDOWN reach OnKey.
    case WM_LBUTTONDOWN:
        SetFocus(hwnd_);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd_, message, wParam, lParam);
}

// Both files are read anew on each call, and if either cannot be read there are no rows at all, so
// the Visual view stays empty rather than showing the reason that Text gives.
std::vector<Row> CompareView::VisualRows() const
{
    std::string left;
    std::string right;
    if (!ReadCompareFile(compareFile, left) || !ReadCompareFile(toFile, right))
        return {};
    return SideBySide(SplitLines(left), SplitLines(right), options);
}

// A line's width is judged by its length in characters: with the fixed-pitch stock font the
// longest line is also the widest, so only that one is measured in pixels. In the Visual format
// both sides of a row compete for widest, and each row counts once.
void CompareView::Refresh()
{
    rowCount_ = 0;
    std::string widest;
    const auto measure = [&](const std::string& line) {
        if (line.size() > widest.size())
            widest = line;
    };
    if (format == Format::Visual) {
        for (const Row& row : VisualRows()) {
            ++rowCount_;
            measure(row.left);
            measure(row.right);
        }
    } else {
        std::istringstream lines(Text());
        for (std::string line; std::getline(lines, line);) {
            ++rowCount_;
            measure(line);
        }
    }
    HDC hdc = GetDC(hwnd_);
    HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(ANSI_FIXED_FONT));
    SIZE extent{};
    widestPixels_ = GetTextExtentPoint32(hdc, widest.c_str(), int(widest.size()), &extent) ? extent.cx : 0;
    TEXTMETRIC metrics{};
    // A font whose metrics cannot be read leaves the character width at its last value, eight
    // pixels at first.
    if (GetTextMetrics(hdc, &metrics) && metrics.tmAveCharWidth > 0)
        charWidth_ = metrics.tmAveCharWidth;
    SelectObject(hdc, oldFont);
    ReleaseDC(hwnd_, hdc);
    UpdateScrollBars();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// Whole rows below the top margin, at least one: a client area 200 pixels high holds (200 - 4) /
// 16 = 12 rows.
int CompareView::PageRows() const
{
    RECT client;
    GetClientRect(hwnd_, &client);
    return std::max(1, int(client.bottom - client.top - kMargin) / kRowHeight);
}

// In the Visual format each side gets half the client width, matching the horizontal range, which
// is measured from one side's widest line.
int CompareView::TextPageWidth() const
{
    RECT client;
    GetClientRect(hwnd_, &client);
    const int width = client.right - client.left;
    return std::max(1, format == Format::Visual ? width / 2 : width);
}

void CompareView::UpdateScrollBars()
{
    // The vertical range counts rows and the horizontal one pixels; with 100 rows and a page of 12
    // the range is 0 to 99, and the bar lets the first row shown go no further than 88.
    SCROLLINFO vert{sizeof vert, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, rowCount_ - 1),
                    UINT(PageRows()), top_, 0};
    SetScrollInfo(hwnd_, SB_VERT, &vert, TRUE);
    // The widest line and a margin on each side of it.
    const int wide = widestPixels_ + 2 * kMargin;
    SCROLLINFO horz{sizeof horz, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, wide - 1), UINT(TextPageWidth()),
                    left_, 0};
    SetScrollInfo(hwnd_, SB_HORZ, &horz, TRUE);
    // The bars keep the positions in range when the window grows.
    top_ = GetScrollPos(hwnd_, SB_VERT);
    left_ = GetScrollPos(hwnd_, SB_HORZ);
}

// The bars clamp each requested position to their range, so a negative or too large target from
// the keys or wheel ends at the nearest edge; only a real change in either position repaints.
void CompareView::ScrollTo(int top, int left)
{
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, top, 0};
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
    info.nPos = left;
    SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
    const int newTop = GetScrollPos(hwnd_, SB_VERT);
    const int newLeft = GetScrollPos(hwnd_, SB_HORZ);
    if (newTop == top_ && newLeft == left_)
        return;
    top_ = newTop;
    left_ = newLeft;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// A line is one row vertically or one character width sideways, and a page is PageRows or
// TextPageWidth; SB_BOTTOM asks for nMax and relies on ScrollTo's clamp, and codes such as
// SB_ENDSCROLL change nothing.
void CompareView::OnScroll(int bar, int code)
{
    const bool horz = bar == SB_HORZ;
    const int current = horz ? left_ : top_;
    const int line = horz ? charWidth_ : 1;
    const int page = horz ? TextPageWidth() : PageRows();
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(hwnd_, bar, &info);
    int target = current;
    switch (code) {
    case SB_LINEUP: target = current - line; break;
    case SB_LINEDOWN: target = current + line; break;
    case SB_PAGEUP: target = current - page; break;
    case SB_PAGEDOWN: target = current + page; break;
    // Thumb drags read nTrackPos from GetScrollInfo rather than the 16-bit position carried in the
    // message.
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: target = info.nTrackPos; break;
    case SB_TOP: target = info.nMin; break;
    case SB_BOTTOM: target = info.nMax; break;
    default: return;
    }
    ScrollTo(horz ? top_ : target, horz ? target : left_);
}

// The high bit of GetKeyState tells whether Ctrl is held. Home moves to the left edge, and with
// Ctrl also to the first row; End moves to the right edge, or with Ctrl to the last row while
// keeping the sideways position. True tells Handle the key was used; false sends it on to
// DefWindowProc.
bool CompareView::OnKey(UINT key)
{
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (key) {
    case VK_HOME: ScrollTo(ctrl ? 0 : top_, 0); return true;
    case VK_END: ScrollTo(ctrl ? rowCount_ : top_, ctrl ? left_ : widestPixels_ + 2 * kMargin); return true;
    case VK_LEFT: ScrollTo(top_, left_ - charWidth_); return true;
    case VK_RIGHT: ScrollTo(top_, left_ + charWidth_); return true;
    case VK_UP: ScrollTo(top_ - 1, left_); return true;
    case VK_DOWN: ScrollTo(top_ + 1, left_); return true;
    case VK_PRIOR: ScrollTo(top_ - PageRows(), left_); return true;
    case VK_NEXT: ScrollTo(top_ + PageRows(), left_); return true;
    default: return false;
    }
}

// The first file that cannot be read gives a one-line message naming its path in place of the
// comparison; why starts empty, and a successful first read leaves it so.
std::string CompareView::Text() const
{
    std::string left;
    std::string right;
    std::string why;
    if (!ReadCompareFile(compareFile, left, &why))
        return "Cannot read \"" + compareFile + "\"" + why + ".\n";
    if (!ReadCompareFile(toFile, right, &why))
        return "Cannot read \"" + toFile + "\"" + why + ".\n";
    return Listing(format, compareFile, toFile, left, right, options);
}

// Each paint rereads and recompares the files through VisualRows or Text, skips the first top_
// rows and stops once a row would start below the client area.
void CompareView::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd_, &ps);
    RECT client;
    GetClientRect(hwnd_, &client);
    HBRUSH window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(hdc, &client, window);
    DeleteObject(window);
    SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(ANSI_FIXED_FONT));
    // The divider sits at half the client width, and each side's text is shifted left by left_
    // pixels.
    const int half = (client.right - client.left) / 2;
    int y = kMargin;
    int index = 0;
    if (format == Format::Visual) {
        for (const Row& row : VisualRows()) {
            if (index++ < top_)
                continue;
            if (y >= client.bottom)
                break;
            // Changed lines on both sides, deleted ones on the left, inserted ones on the right.
            const COLORREF leftBack = row.kind == Row::Changed   ? RGB(255, 240, 170)
                                      : row.kind == Row::Deleted ? RGB(255, 200, 200)
                                                                 : GetSysColor(COLOR_WINDOW);
            const COLORREF rightBack = row.kind == Row::Changed    ? RGB(255, 240, 170)
                                       : row.kind == Row::Inserted ? RGB(200, 240, 200)
                                                                   : GetSysColor(COLOR_WINDOW);
            RECT leftRect{client.left, y, half, y + kRowHeight};
            RECT rightRect{half, y, client.right, y + kRowHeight};
            // Fills each half of the row with its own colour, using one brush per half that is
            // deleted right after use.
            for (auto [rect, back] : {std::pair{leftRect, leftBack}, std::pair{rightRect, rightBack}}) {
                HBRUSH brush = CreateSolidBrush(back);
                FillRect(hdc, &rect, brush);
                DeleteObject(brush);
            }
            // A Gap row, which stands between hunks, shows "..." on the left and nothing on the
            // right.
            const std::string leftText = row.kind == Row::Gap ? "..." : row.left;
            // Each side's text stops at its own edge: the left one short of the divider.
            RECT leftClip{leftRect.left, leftRect.top, leftRect.right - 1, leftRect.bottom};
            // Both sides move sideways together.
            ExtTextOut(hdc, leftRect.left + kMargin - left_, y, ETO_CLIPPED, &leftClip, leftText.c_str(),
                       UINT(leftText.size()), nullptr);
            ExtTextOut(hdc, rightRect.left + kMargin - left_, y, ETO_CLIPPED, &rightRect, row.right.c_str(),
                       UINT(row.right.size()), nullptr);
            y += kRowHeight;
        }
        // The divider is drawn after the rows so that their fills do not cover it.
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ oldPen = SelectObject(hdc, pen);
        MoveToEx(hdc, half, client.top, nullptr);
        LineTo(hdc, half, client.bottom);
        SelectObject(hdc, oldPen);
        DeleteObject(pen);
    } else {
        std::istringstream lines(Text());
        std::string line;
        while (std::getline(lines, line) && y < client.bottom) {
            if (index++ < top_)
                continue;
            TextOut(hdc, kMargin - left_, y, line.c_str(), int(line.size()));
            y += kRowHeight;
        }
    }
    SelectObject(hdc, oldFont);
    EndPaint(hwnd_, &ps);
}

// Each setter changes the view and then calls Refresh; View throws when there is no window, so
// properties set before CreateControlWindow fail. ParseFormat and ParseIgnoreFlags leave the view
// untouched on bad text.
CompareControlObject::CompareControlObject()
{
    Members().Put(kDispFormat, "Format", [this](std::string text) {
        if (!ParseFormat(text, View().format))
            FailCompare("The format is VisualFormat, SourceSafeFormat or UnixFormat.");
        View().Refresh();
    });
    Members().Put(kDispIgnoreFlags, "IgnoreFlags", [this](std::string text) {
        if (!ParseIgnoreFlags(text, View().options))
            FailCompare("The ignore flags are w, c and e, each followed by - when off.");
        View().Refresh();
    });
    // -1 keeps every unchanged line; 0 shows the changed lines alone.
    Members().Put(kDispContextLines, "ContextLines", [this](int lines) {
        if (lines < -1)
            FailCompare("The context lines are -1 (all) or a count.");
        View().options.contextLines = lines;
        View().Refresh();
    });
    Members().Put(kDispCompareFile, "CompareFile", [this](std::string path) {
        View().compareFile = path;
        View().Refresh();
    });
    Members().Put(kDispToFile, "ToFile", [this](std::string path) {
        View().toFile = path;
        View().Refresh();
    });
    // Text is read-only and recomputes the listing on each read.
    Members().Get(kDispText, "Text", [this] { return View().Text(); });
}

// Returns null while a live window already exists. A popup keeps its style, anything else is made
// a child, and the id travels in the menu parameter as a child's control id.
HWND CompareControlObject::CreateControlWindow(HWND parent, const RECT& rect, UINT id, DWORD style, LPCSTR windowName)
{
    if (ControlWindow())
        return nullptr;
    CompareView::RegisterWindowClass();
    const DWORD kind = (style & WS_POPUP) ? 0 : WS_CHILD;
    // The bars show only while there is more to see than the window holds.
    const DWORD bars = WS_HSCROLL | WS_VSCROLL;
    window_ = CreateWindowEx(0, CompareView::kClassName, windowName ? windowName : "", style | kind | bars, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, parent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    return window_;
}

// IsWindow drops a handle whose window has been destroyed.
HWND CompareControlObject::ControlWindow() { return window_ && IsWindow(window_) ? window_ : nullptr; }

// The control fires no events, so it names no event interface.
HRESULT CompareControlObject::GetEventInterface(IID* piid)
{
    if (piid)
        *piid = IID_NULL;
    return E_NOTIMPL;
}

CompareView& CompareControlObject::View()
{
    CompareView* view = CompareView::FromHandle(ControlWindow());
    if (!view)
        FailCompare("The compare control has no window.");
    return *view;
}

}  // namespace tw::compare
