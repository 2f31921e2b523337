#include "platform/controls/compare/CompareControl.h"

#include <fstream>
#include <sstream>

#include "platform/com/ClassRegistry.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/gdi/wingdi.h"
#include "platform/win32/user/ObjectWindow.h"

namespace tw::compare {

namespace {

[[noreturn]] void FailCompare(const char* description)
{
    tw::com::ReportError(E_INVALIDARG, "TextCompare", description);
    IErrorInfo* info = nullptr;
    GetErrorInfo(0, &info);
    throw _com_error(E_INVALIDARG, info);
}

bool ReadCompareFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

constexpr int kRowHeight = 16;
constexpr int kMargin = 4;

}  // namespace

void RegisterClasses()
{
    CompareView::RegisterWindowClass();
    tw::com::ClassRegistry::Instance().Register(CLSID_TextCompare, {"TextCompare.Diff"},
                                                tw::com::ClassRegistry::FactoryOf<CompareControlObject>());
    tw::ole::HostedControls::RegisterSiteClass(CLSID_TextCompare);
}

void CompareView::RegisterWindowClass()
{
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
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProc(hwnd_, message, wParam, lParam);
    }
}

std::string CompareView::Text() const
{
    std::string left;
    std::string right;
    if (!ReadCompareFile(compareFile, left))
        return "Cannot read \"" + compareFile + "\".\n";
    if (!ReadCompareFile(toFile, right))
        return "Cannot read \"" + toFile + "\".\n";
    return Listing(format, compareFile, toFile, left, right, options);
}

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
    const int half = (client.right - client.left) / 2;
    int y = kMargin;
    if (format == Format::Visual) {
        std::string left;
        std::string right;
        const bool read = ReadCompareFile(compareFile, left) && ReadCompareFile(toFile, right);
        for (const Row& row : read ? SideBySide(SplitLines(left), SplitLines(right), options) : std::vector<Row>{}) {
            // Changed lines on both sides, deleted ones on the left, inserted ones on the right.
            const COLORREF leftBack = row.kind == Row::Changed   ? RGB(255, 240, 170)
                                      : row.kind == Row::Deleted ? RGB(255, 200, 200)
                                                                 : GetSysColor(COLOR_WINDOW);
            const COLORREF rightBack = row.kind == Row::Changed    ? RGB(255, 240, 170)
                                       : row.kind == Row::Inserted ? RGB(200, 240, 200)
                                                                   : GetSysColor(COLOR_WINDOW);
            RECT leftRect{client.left, y, half, y + kRowHeight};
            RECT rightRect{half, y, client.right, y + kRowHeight};
            for (auto [rect, back] : {std::pair{leftRect, leftBack}, std::pair{rightRect, rightBack}}) {
                HBRUSH brush = CreateSolidBrush(back);
                FillRect(hdc, &rect, brush);
                DeleteObject(brush);
            }
            const std::string leftText = row.kind == Row::Gap ? "..." : row.left;
            // Each side's text stops at its own edge: the left one short of the divider.
            RECT leftClip{leftRect.left, leftRect.top, leftRect.right - 1, leftRect.bottom};
            ExtTextOut(hdc, leftRect.left + kMargin, y, ETO_CLIPPED, &leftClip, leftText.c_str(), UINT(leftText.size()),
                       nullptr);
            ExtTextOut(hdc, rightRect.left + kMargin, y, ETO_CLIPPED, &rightRect, row.right.c_str(),
                       UINT(row.right.size()), nullptr);
            y += kRowHeight;
        }
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ oldPen = SelectObject(hdc, pen);
        MoveToEx(hdc, half, client.top, nullptr);
        LineTo(hdc, half, client.bottom);
        SelectObject(hdc, oldPen);
        DeleteObject(pen);
    } else {
        std::istringstream lines(Text());
        std::string line;
        while (std::getline(lines, line)) {
            TextOut(hdc, kMargin, y, line.c_str(), int(line.size()));
            y += kRowHeight;
        }
    }
    SelectObject(hdc, oldFont);
    EndPaint(hwnd_, &ps);
}

CompareControlObject::CompareControlObject()
{
    Members().Put(kDispFormat, "Format", [this](std::string text) {
        if (!ParseFormat(text, View().format))
            FailCompare("The format is VisualFormat, SourceSafeFormat or UnixFormat.");
        InvalidateRect(ControlWindow(), nullptr, TRUE);
    });
    Members().Put(kDispIgnoreFlags, "IgnoreFlags", [this](std::string text) {
        if (!ParseIgnoreFlags(text, View().options))
            FailCompare("The ignore flags are w, c and e, each followed by - when off.");
        InvalidateRect(ControlWindow(), nullptr, TRUE);
    });
    Members().Put(kDispContextLines, "ContextLines", [this](int lines) {
        if (lines < -1)
            FailCompare("The context lines are -1 (all) or a count.");
        View().options.contextLines = lines;
        InvalidateRect(ControlWindow(), nullptr, TRUE);
    });
    Members().Put(kDispCompareFile, "CompareFile", [this](std::string path) {
        View().compareFile = path;
        InvalidateRect(ControlWindow(), nullptr, TRUE);
    });
    Members().Put(kDispToFile, "ToFile", [this](std::string path) {
        View().toFile = path;
        InvalidateRect(ControlWindow(), nullptr, TRUE);
    });
    Members().Get(kDispText, "Text", [this] { return View().Text(); });
}

HWND CompareControlObject::CreateControlWindow(HWND parent, const RECT& rect, UINT id, DWORD style, LPCSTR windowName)
{
    if (ControlWindow())
        return nullptr;
    CompareView::RegisterWindowClass();
    const DWORD kind = (style & WS_POPUP) ? 0 : WS_CHILD;
    window_ = CreateWindowEx(0, CompareView::kClassName, windowName ? windowName : "", style | kind, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, parent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    return window_;
}

HWND CompareControlObject::ControlWindow() { return window_ && IsWindow(window_) ? window_ : nullptr; }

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
