/*
 * Implements a static label control that paints text, filled rectangles, frames, etched lines,
 * icons or bitmaps, or asks its parent to draw it, depending on the SS_ type bits of its style.
 * StaticControl::Proc hands every message to ControlProc with Kind, whose Create makes one
 * StaticState per window holding the font, the image handle and whether that image is an icon or a
 * bitmap. Dispatch lets AnswerFontOrText answer font and text messages first, then loads a named
 * image at WM_CREATE and serves the STM_ image messages through SetImage, which also resizes and
 * invalidates the control. Paint reads the type from the style each time and picks one drawing
 * routine, and SS_NOTIFY decides whether clicks and enable changes reach the parent.
 */
#include "platform/win32/controls/StaticControl.h"

#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/gdi/SystemMetrics.h"

namespace tw::controls {

namespace static_detail {

struct StaticState {
    HFONT font = nullptr;
    HANDLE image = nullptr;
    UINT imageType = IMAGE_BITMAP;
};

// Takes the type field of the current style, so a later style change takes effect at the next
// paint or message.
UINT TypeOf(HWND hwnd)
{
    return StyleOf(hwnd) & SS_TYPEMASK;
}

bool IsTextType(UINT type)
{
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

// Builds the DrawText flags from the style. For example, SS_CENTER with SS_ENDELLIPSIS starts as
// DT_EXPANDTABS|DT_CENTER|DT_WORDBREAK, then drops DT_WORDBREAK and adds DT_END_ELLIPSIS, because
// an ellipsis only applies to one line.
UINT TextFormat(DWORD style)
{
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    // SS_SIMPLE replaces the flags outright, so it is the only text type without DT_EXPANDTABS.
    case SS_SIMPLE: format = DT_SINGLELINE | DT_LEFT; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if (style & SS_CENTERIMAGE)
        format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
    switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_WORD_ELLIPSIS; break;
    default: break;
    }
    return format;
}

void PaintText(HWND hwnd, HDC hdc, const StaticState& s, const RECT& rect)
{
    HBRUSH background = ControlBrush(hwnd, hdc, WM_CTLCOLORSTATIC);
    const DWORD style = StyleOf(hwnd);
    // A simple label whose brush comes back null is not erased first.
    if ((style & SS_TYPEMASK) != SS_SIMPLE || background)
        FillRect(hdc, &rect, background);
    const std::string text = WindowTextOf(hwnd);
    if (text.empty())
        return;
    FontScope font(hdc, s.font);
    SetBkMode(hdc, TRANSPARENT);
    // Only the colour of disabled text is set here; enabled text keeps the colour the DC already
    // has after ControlBrush.
    if (!IsWindowEnabled(hwnd))
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    RECT area = rect;
    DrawText(hdc, text.c_str(), -1, &area, TextFormat(style));
}

SIZE ImageSize(const StaticState& s)
{
    // With no image the size is 0 by 0. Icons are always measured at the system icon size,
    // whatever the icon holds, and a bitmap that GetObject cannot read leaves bm zeroed, so it
    // also measures 0 by 0.
    if (!s.image)
        return SIZE{0, 0};
    if (s.imageType == IMAGE_ICON)
        return SIZE{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
    BITMAP bm{};
    GetObject(s.image, sizeof bm, &bm);
    return SIZE{bm.bmWidth, bm.bmHeight};
}

void PaintImage(HWND hwnd, HDC hdc, const StaticState& s, const RECT& rect)
{
    FillRect(hdc, &rect, ControlBrush(hwnd, hdc, WM_CTLCOLORSTATIC));
    if (!s.image)
        return;
    const SIZE size = ImageSize(s);
    int x = rect.left;
    int y = rect.top;
    // Centring example: a client area 100 wide and a 32 pixel image give x = left + 34. An image
    // larger than the control gets a negative offset and is clipped evenly on both sides.
    if (StyleOf(hwnd) & SS_CENTERIMAGE) {
        x = rect.left + (rect.right - rect.left - size.cx) / 2;
        y = rect.top + (rect.bottom - rect.top - size.cy) / 2;
    }
    if (s.imageType == IMAGE_ICON) {
        DrawIconEx(hdc, x, y, static_cast<HICON>(s.image), size.cx, size.cy, 0, nullptr, DI_NORMAL);
        return;
    }
    // The bitmap is selected into a temporary memory DC, and the old object is put back before
    // that DC is deleted, so the image handle stays usable.
    HDC memory = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(memory, s.image);
    BitBlt(hdc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

// Sends WM_DRAWITEM to the parent with the full client rectangle and the control's font selected,
// and marks the item ODS_DISABLED when the window is disabled.
void PaintOwnerDraw(HWND hwnd, HDC hdc, const StaticState& s, const RECT& rect)
{
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_STATIC;
    dis.CtlID = static_cast<UINT>(ControlId(hwnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    dis.rcItem = rect;
    FontScope font(hdc, s.font);
    SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void Paint(HWND hwnd, HDC hdc, const StaticState& s)
{
    RECT rect{};
    GetClientRect(hwnd, &rect);
    const UINT type = TypeOf(hwnd);
    // BF_ADJUST shrinks rect inside the sunken border, so every type below draws within the edge.
    if (StyleOf(hwnd) & SS_SUNKEN) {
        DrawEdge(hdc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
    switch (type) {
    case SS_BLACKRECT: FillRect(hdc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: FillRect(hdc, &rect, GetSysColorBrush(COLOR_BTNSHADOW)); return;
    case SS_WHITERECT: FillRect(hdc, &rect, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); return;
    case SS_BLACKFRAME: FrameRect(hdc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
    case SS_GRAYFRAME: FrameRect(hdc, &rect, GetSysColorBrush(COLOR_BTNSHADOW)); return;
    case SS_WHITEFRAME: FrameRect(hdc, &rect, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); return;
    case SS_ETCHEDHORZ: DrawEdge(hdc, &rect, EDGE_ETCHED, BF_TOP); return;
    case SS_ETCHEDVERT: DrawEdge(hdc, &rect, EDGE_ETCHED, BF_LEFT); return;
    case SS_ETCHEDFRAME: DrawEdge(hdc, &rect, EDGE_ETCHED, BF_RECT); return;
    case SS_ICON:
    case SS_BITMAP: PaintImage(hwnd, hdc, s, rect); return;
    case SS_OWNERDRAW: PaintOwnerDraw(hwnd, hdc, s, rect); return;
    // Text types are drawn; any type not listed above paints nothing except the optional sunken
    // edge.
    default:
        if (IsTextType(type))
            PaintText(hwnd, hdc, s, rect);
        return;
    }
}

// Icons and bitmaps size the control to the image unless it centres the image.
void FitToImage(HWND hwnd, const StaticState& s)
{
    // SS_REALSIZECONTROL also keeps the current size, just as SS_CENTERIMAGE does; the window is
    // never moved, only resized to the image's width and height.
    const DWORD style = StyleOf(hwnd);
    if (!s.image || (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL)))
        return;
    const SIZE size = ImageSize(s);
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// An icon is refused unless the control has the SS_ICON type, and a bitmap unless it has
// SS_BITMAP. A refusal returns 0 and leaves the state as it was; otherwise the old handle is
// dropped from the state without being deleted and becomes the result.
LRESULT SetImage(HWND hwnd, StaticState& s, UINT type, HANDLE image)
{
    const UINT own = TypeOf(hwnd);
    if ((type == IMAGE_ICON && own != SS_ICON) || (type == IMAGE_BITMAP && own != SS_BITMAP))
        return 0;
    HANDLE previous = s.image;
    s.image = image;
    s.imageType = type;
    FitToImage(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(previous);
}

// An icon or bitmap label names its image as its title: a resource of the
// creating module, by name or ordinal.
void LoadNamedImage(HWND hwnd, StaticState& s, const CREATESTRUCT* cs)
{
    const UINT type = TypeOf(hwnd);
    if (!cs || !cs->lpszName || (type != SS_ICON && type != SS_BITMAP))
        return;
    // An ordinal name is always tried; a text name is tried only when it is not empty.
    if (!IS_INTRESOURCE(cs->lpszName) && !*cs->lpszName)
        return;
    const UINT imageType = type == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP;
    // With a size of 0 by 0, LR_DEFAULTSIZE loads icons at the system icon size; bitmaps keep
    // their own size.
    HANDLE image = LoadImage(cs->hInstance, cs->lpszName, imageType, 0, 0, type == SS_ICON ? LR_DEFAULTSIZE : 0);
    if (image)
        SetImage(hwnd, s, imageType, image);
}

LRESULT Dispatch(HWND hwnd, StaticState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    // AnswerFontOrText gets the first chance at each message, and when it answers, its result is
    // returned without the switch below.
    if (LRESULT result = 0; AnswerFontOrText(hwnd, s.font, message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_CREATE:
        LoadNamedImage(hwnd, s, reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    // Repaints so PaintText can switch between gray and normal text.
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        if (StyleOf(hwnd) & SS_NOTIFY)
            NotifyParent(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
        return 0;
    case WM_NCHITTEST:
        // Without SS_NOTIFY a label lets clicks through to the window under it.
        if (!(StyleOf(hwnd) & SS_NOTIFY))
            return HTTRANSPARENT;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONDOWN:
        if (StyleOf(hwnd) & SS_NOTIFY)
            NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (StyleOf(hwnd) & SS_NOTIFY)
            NotifyParent(hwnd, STN_DBLCLK);
        return 0;
    case STM_SETICON:
        return SetImage(hwnd, s, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam));
    case STM_GETICON:
        return s.imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(s.image) : 0;
    case STM_SETIMAGE:
        return SetImage(hwnd, s, static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam));
    case STM_GETIMAGE:
        // Returns the image only when the asked type matches the stored one, so asking a bitmap
        // control for an icon yields 0.
        return wParam == s.imageType ? reinterpret_cast<LRESULT>(s.image) : 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// A static control shows an icon or a bitmap as its type says.
struct Kind : PlainStateKind<StaticState> {
    // Seeds imageType from the style at creation, so STM_GETICON and STM_GETIMAGE answer by type
    // even before an image is set.
    static State* Create(HWND hwnd, const CREATESTRUCT*)
    {
        auto* state = new StaticState;
        state->imageType = TypeOf(hwnd) == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP;
        return state;
    }
};

}  // namespace static_detail

// Every message goes through ControlProc with Kind, which reaches Dispatch with this window's
// StaticState.
LRESULT CALLBACK StaticControl::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<static_detail::Kind>(hwnd, message, wParam, lParam);
}

}  // namespace tw::controls
