/*
 * Draws a static control itself: text colour, a font built from m_lf, a solid or gradient
 * background, timed flashing, a 3D highlight, rotation, and click-to-open links. Each setter
 * changes its members, rebuilds m_font through ReconstructFont when m_lf changed, and then calls
 * RedrawLabel. Each returns *this, so calls chain. PreSubclassWindow seeds m_lf from the control's
 * own font, so the font setters edit the font the control already had. OnPaint draws through a
 * memory bitmap unless the label is transparent.
 */
#include "app/LabelCtrl.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/CWinApp.h"
#include "platform/shell/shellapi.h"

namespace {

// Face names hold 31 bytes and a terminator; a longer name is cut before the
// UTF-8 character that would not fit whole.
void CopyLabelFaceName(char (&target)[LF_FACESIZE], const char* source)
{
    size_t length = std::strlen(source);
    if (length > LF_FACESIZE - 1) {
        length = LF_FACESIZE - 1;
        // If the cut lands on a UTF-8 continuation byte (10xxxxxx), it steps back to that
        // character's lead byte, so the split character is dropped whole.
        while (length > 0 && (static_cast<unsigned char>(source[length]) & 0xC0) == 0x80)
            --length;
    }
    // The whole buffer is zeroed, so the name always ends in a terminator and no bytes of an older
    // name remain.
    std::memset(target, 0, sizeof target);
    std::memcpy(target, source, length);
}

// Only web and mail addresses are handed to the desktop's opener.
bool IsLabelSafeLink(const CString& target)
{
    CString lower = target;
    lower.MakeLower();
    return lower.Find("http://") == 0 || lower.Find("https://") == 0 || lower.Find("mailto:") == 0;
}

COLORREF LabelBrushColor(HBRUSH hBrush)
{
    LOGBRUSH lb{};
    // A null brush, or one GetObject cannot read, gives black.
    if (hBrush == nullptr || ::GetObject(hBrush, sizeof lb, &lb) == 0)
        return RGB(0, 0, 0);
    return lb.lbColor;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLabelCtrl, CStatic)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CLabelCtrl::CLabelCtrl()
    : m_crText(::GetSysColor(COLOR_WINDOWTEXT)), m_crHilite(RGB(255, 255, 255)),
      m_hDefaultBrush(::CreateSolidBrush(::GetSysColor(COLOR_3DFACE))), m_hBackBrush(nullptr), m_lf{},
      m_bFlashState(FALSE), m_bTimer(FALSE), m_nLinkMode(0), m_bTransparent(FALSE), m_b3DText(FALSE),
      m_bNotifyParent(FALSE), m_bRotation(FALSE), m_nFlashType(0), m_hLinkCursor(nullptr), m_n3DType(0),
      m_nBackFillMode(0), m_crBackHigh(0), m_crBack(0)
{
}

CLabelCtrl::~CLabelCtrl()
{
    // The font and both brushes were made by this object and are freed here.
    m_font.DeleteObject();
    if (m_hBackBrush != nullptr)
        ::DeleteObject(m_hBackBrush);
    if (m_hDefaultBrush != nullptr)
        ::DeleteObject(m_hDefaultBrush);
}

void CLabelCtrl::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    // WM_GETFONT returns null while the control uses the system font, so the stock system font
    // stands in; m_lf becomes the base every font setter edits.
    auto hFont = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    ::GetObject(hFont, sizeof m_lf, &m_lf);
    ReconstructFont();
}

// The old handle is deleted first so the same CFont can take the new one.
void CLabelCtrl::ReconstructFont()
{
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_lf);
}

void CLabelCtrl::RedrawLabel()
{
    // Setters may run before the window exists; they then only change members, and the first paint
    // uses them.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // A transparent label shows its parent through it: the parent repaints there too.
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return;
    CRect rect;
    GetWindowRect(rect);
    // The label's screen rectangle is turned into parent client coordinates before the parent
    // invalidates it.
    pParent->ScreenToClient(rect);
    pParent->InvalidateRect(rect, TRUE);
    pParent->UpdateWindow();
}

CLabelCtrl& CLabelCtrl::SetBkColor(COLORREF crBkgnd, COLORREF crBkgndHigh, int nFillMode)
{
    m_crBack = crBkgnd;
    m_crBackHigh = crBkgndHigh;
    m_nBackFillMode = nFillMode;
    if (m_hBackBrush != nullptr)
        ::DeleteObject(m_hBackBrush);
    // Only fill mode 0 keeps a brush; any other mode paints the gradient from m_crBack to
    // m_crBackHigh in DrawBackground.
    m_hBackBrush = nFillMode == 0 ? ::CreateSolidBrush(crBkgnd) : nullptr;
    RedrawLabel();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetTextColor(COLORREF crText)
{
    m_crText = crText;
    RedrawLabel();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetText(const CString& strText)
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
        SetWindowText(strText);
        RedrawLabel();
    }
    return *this;
}

CLabelCtrl& CLabelCtrl::SetFontBold(BOOL bBold)
{
    m_lf.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
    ReconstructFont();
    RedrawLabel();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetFontName(const CString& strFont, BYTE byCharSet)
{
    CopyLabelFaceName(m_lf.lfFaceName, strFont);
    m_lf.lfCharSet = byCharSet;
    ReconstructFont();
    RedrawLabel();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetFontUnderline(BOOL bSet)
{
    m_lf.lfUnderline = static_cast<BYTE>(bSet ? TRUE : FALSE);
    ReconstructFont();
    RedrawLabel();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetFontItalic(BOOL bSet)
{
    m_lf.lfItalic = static_cast<BYTE>(bSet ? TRUE : FALSE);
    ReconstructFont();
    RedrawLabel();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetFontSize(int nSize)
{
    // The height a point size has on the screen, as the framework measures it.
    CFont pointFont;
    LOGFONT lfPoint{};
    // CreatePointFont takes tenths of a point, so size 9 becomes 90. The height and width it gives
    // for the screen replace m_lf's, and both stay unchanged when creation fails.
    if (pointFont.CreatePointFont(nSize * 10, m_lf.lfFaceName) && pointFont.GetLogFont(&lfPoint) != 0) {
        m_lf.lfHeight = lfPoint.lfHeight;
        m_lf.lfWidth = lfPoint.lfWidth;
    }
    ReconstructFont();
    RedrawLabel();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetStaticEdge(BOOL bSet)
{
    // Removes or adds the extended edge, and SWP_DRAWFRAME has the frame redrawn at once.
    ModifyStyleEx(bSet ? 0 : WS_EX_STATICEDGE, bSet ? WS_EX_STATICEDGE : 0, SWP_DRAWFRAME);
    return *this;
}

CLabelCtrl& CLabelCtrl::SetBorder(BOOL bSet)
{
    ModifyStyle(bSet ? 0 : WS_BORDER, bSet ? WS_BORDER : 0, SWP_DRAWFRAME);
    return *this;
}

CLabelCtrl& CLabelCtrl::SetTransparent(BOOL bSet)
{
    m_bTransparent = bSet;
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
    RedrawLabel();
    return *this;
}

void CLabelCtrl::StartFlashing(BOOL bActivate, int nFlashType)
{
    // A restart kills the running timer first, so at most one flash timer runs; m_bTimer records
    // whether SetTimer succeeded.
    if (m_bTimer)
        KillTimer(kFlashTimer);
    m_bTimer = FALSE;
    if (bActivate) {
        // The state starts FALSE, so flashing text begins hidden; each 500 ms tick toggles it,
        // giving one full cycle per second.
        m_bFlashState = FALSE;
        m_bTimer = SetTimer(kFlashTimer, 500, nullptr) != 0;
        m_nFlashType = nFlashType;
    } else {
        m_nFlashType = 0;
    }
}

CLabelCtrl& CLabelCtrl::FlashText(BOOL bActivate)
{
    // Flash type 1 is what DrawLabelText tests when it picks the text colour.
    StartFlashing(bActivate, 1);
    return *this;
}

CLabelCtrl& CLabelCtrl::FlashBackground(BOOL bActivate)
{
    StartFlashing(bActivate, 2);
    return *this;
}

CLabelCtrl& CLabelCtrl::SetLink(BOOL bLink, BOOL bNotifyParent)
{
    return SetLinkMode(bLink ? 1 : 0, bNotifyParent);
}

// Mode 1 opens m_strLink or else the caption, mode 2 opens "mailto:" plus the caption, and 0 is no
// link. A static control gets clicks only with SS_NOTIFY, so the style follows the mode.
CLabelCtrl& CLabelCtrl::SetLinkMode(int nLinkMode, BOOL bNotifyParent)
{
    m_nLinkMode = nLinkMode;
    m_bNotifyParent = bNotifyParent;
    if (m_nLinkMode != 0)
        ModifyStyle(0, SS_NOTIFY);
    else
        ModifyStyle(SS_NOTIFY, 0);
    return *this;
}

CLabelCtrl& CLabelCtrl::SetLinkCursor(HCURSOR hCursor)
{
    m_hLinkCursor = hCursor;
    return *this;
}

CLabelCtrl& CLabelCtrl::SetText3D(BOOL b3DText, int n3DType)
{
    m_b3DText = b3DText;
    m_n3DType = n3DType;
    RedrawLabel();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetRotationAngle(int nAngle, BOOL bRotation)
{
    // Escapement and orientation are in tenths of a degree: 90 becomes 900. m_bRotation switches
    // painting to TextOut from the centre.
    m_lf.lfEscapement = nAngle * 10;
    m_lf.lfOrientation = nAngle * 10;
    m_bRotation = bRotation;
    ReconstructFont();
    RedrawLabel();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetText3DHiliteColor(COLORREF cr3DHiliteColor)
{
    m_crHilite = cr3DHiliteColor;
    RedrawLabel();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetFont(LOGFONT lf)
{
    // The whole LOGFONT is replaced, so its angle replaces any earlier SetRotationAngle.
    m_lf = lf;
    ReconstructFont();
    RedrawLabel();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetMailLink(BOOL bEnable, BOOL bNotifyParent)
{
    return SetLinkMode(bEnable ? 2 : 0, bNotifyParent);
}

CLabelCtrl& CLabelCtrl::SetLinkText(const CString& strLink)
{
    m_strLink = strLink;
    return *this;
}

// --- Messages --------------------------------------------------------------------------------

void CLabelCtrl::OnTimer(UINT_PTR nIDEvent)
{
    // Only the flash timer is handled here; any other timer goes to the base class.
    if (nIDEvent != kFlashTimer) {
        CStatic::OnTimer(nIDEvent);
        return;
    }
    m_bFlashState = !m_bFlashState;
    RedrawLabel();
}

BOOL CLabelCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Once a link cursor is set, it shows over the whole label, whatever the link mode.
    if (m_hLinkCursor != nullptr) {
        ::SetCursor(m_hLinkCursor);
        return TRUE;
    }
    return CStatic::OnSetCursor(pWnd, nHitTest, message);
}

void CLabelCtrl::OnSysColorChange()
{
    CStatic::OnSysColorChange();
    if (m_hDefaultBrush != nullptr)
        ::DeleteObject(m_hDefaultBrush);
    // The default brush is rebuilt so the face colour follows the new system colours.
    m_hDefaultBrush = ::CreateSolidBrush(::GetSysColor(COLOR_3DFACE));
    RedrawLabel();
}

void CLabelCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Notifying the parent takes precedence: the parent gets WM_NOTIFY with kClickNotifyCode and
    // the control's ID, and no link is opened.
    if (m_bNotifyParent) {
        NMHDR nm{};
        nm.hwndFrom = m_hWnd;
        nm.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        nm.code = kClickNotifyCode;
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
    } else if (m_nLinkMode != 0) {
        CString strText;
        GetWindowText(strText);
        CString target;
        if (m_nLinkMode == 1)
            target = m_strLink.IsEmpty() ? strText : m_strLink;
        else
            target = "mailto:" + strText;
        // A target that starts with none of the accepted schemes gives a beep instead of being
        // opened.
        if (IsLabelSafeLink(target))
            ::ShellExecute(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
        else
            ::MessageBeep(MB_ICONEXCLAMATION);
    }
    // The base handler runs after every click.
    CStatic::OnLButtonDown(nFlags, point);
}

// --- Painting --------------------------------------------------------------------------------

void CLabelCtrl::DrawBackground(HDC hDC, const RECT& rcClient) const
{
    // Solid fill uses the back brush, or the default face brush while no back colour is set.
    if (m_nBackFillMode == 0) {
        ::FillRect(hDC, &rcClient, m_hBackBrush != nullptr ? m_hBackBrush : m_hDefaultBrush);
        return;
    }
    // A horizontal gradient in at most a hundred strips, the last one ending at the right edge.
    const int width = rcClient.right - rcClient.left;
    // The width is clamped to 1..100 strips: 250 pixels gives 100 strips of 2 or 3 pixels, 40
    // gives 40 strips of 1 pixel, and 0 gives one strip.
    const int strips = std::max(1, std::min(100, width));
    const int r0 = GetRValue(m_crBack), g0 = GetGValue(m_crBack), b0 = GetBValue(m_crBack);
    // Steps are kept in 8.8 fixed point. Red going from 0 to 255 over 100 strips gives
    // (255<<8)/100 = 652, and strip 99 gets (652*99)>>8 = 252.
    const int rStep = ((GetRValue(m_crBackHigh) - r0) << 8) / strips;
    const int gStep = ((GetGValue(m_crBackHigh) - g0) << 8) / strips;
    const int bStep = ((GetBValue(m_crBackHigh) - b0) << 8) / strips;
    for (int i = 0; i < strips; ++i) {
        RECT strip = rcClient;
        // Edges come from i*width/strips, so neighbouring strips meet without gaps.
        strip.left = rcClient.left + i * width / strips;
        strip.right = i == strips - 1 ? rcClient.right : rcClient.left + (i + 1) * width / strips;
        const COLORREF color = RGB(r0 + ((rStep * i) >> 8), g0 + ((gStep * i) >> 8), b0 + ((bStep * i) >> 8));
        HBRUSH hBrush = ::CreateSolidBrush(color);
        ::FillRect(hDC, &strip, hBrush);
        ::DeleteObject(hBrush);
    }
}

UINT CLabelCtrl::TextFormat(const CString& strText) const
{
    const DWORD style = GetStyle();
    UINT format = 0;
    // SS_TYPEMASK isolates the static's alignment: centre and right wrap words like the default
    // left, while SS_LEFTNOWORDWRAP does not wrap.
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format = DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format = DT_LEFT; break;
    default: format = DT_LEFT | DT_WORDBREAK; break;
    }
    if (strText.Find('\t') >= 0)
        format |= DT_EXPANDTABS;
    // SS_CENTERIMAGE centres the text horizontally in every case; text without CRLF also becomes
    // one vertically centred line, since DT_VCENTER acts only with DT_SINGLELINE.
    if ((style & SS_CENTERIMAGE) != 0) {
        format = DT_CENTER;
        if (strText.Find("\r\n") < 0)
            format |= DT_VCENTER | DT_SINGLELINE;
    }
    return format;
}

void CLabelCtrl::DrawLabelText(HDC hDC, const RECT& rcClient)
{
    CString strText;
    GetWindowText(strText);
    ::SetBkMode(hDC, TRANSPARENT);
    // Flashing text starts hidden: drawn in the colour of the background brush.
    COLORREF crText = m_crText;
    // While flashing hidden, the text takes the back brush's colour, and the timer's toggle brings
    // back m_crText.
    if (m_nFlashType == 1 && !m_bFlashState)
        crText = LabelBrushColor(m_hBackBrush);
    ::SetTextColor(hDC, crText);
    // The label's font is selected for drawing, and the DC's original font is put back at the end.
    HGDIOBJ hOldFont = ::SelectObject(hDC, m_font.GetSafeHandle());

    if (m_bRotation) {
        // Rotated text starts at the client centre on its baseline, so its start, not its middle,
        // sits there; the old alignment is restored afterwards.
        const UINT oldAlign = ::SetTextAlign(hDC, TA_BASELINE | TA_LEFT);
        const int x = (rcClient.left + rcClient.right) / 2;
        const int y = (rcClient.top + rcClient.bottom) / 2;
        ::TextOut(hDC, x, y, strText, strText.GetLength());
        ::SetTextAlign(hDC, oldAlign);
    } else {
        const UINT format = TextFormat(strText);
        RECT rcText = rcClient;
        ::DrawText(hDC, strText, -1, &rcText, format);
        if (m_b3DText) {
            // The text is drawn in m_crText and then again in the highlight colour, moved one
            // pixel: down-right when m_n3DType is nonzero, up-left when it is zero.
            const int offset = m_n3DType != 0 ? 1 : -1;
            ::OffsetRect(&rcText, offset, offset);
            ::SetTextColor(hDC, m_crHilite);
            ::DrawText(hDC, strText, -1, &rcText, format);
        }
    }
    ::SelectObject(hDC, hOldFont);
}

void CLabelCtrl::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);

    // A transparent label paints no background and no memory bitmap; its text goes straight onto
    // the screen DC over what is already there.
    if (m_bTransparent) {
        DrawLabelText(hDC, rcClient);
        ::EndPaint(m_hWnd, &ps);
        return;
    }
    // Drawn off-screen, then copied, so the label never flickers.
    const int cx = rcClient.right - rcClient.left;
    const int cy = rcClient.bottom - rcClient.top;
    HDC hMemDC = ::CreateCompatibleDC(hDC);
    // The bitmap is at least 1 by 1, so a client area of zero size still gets one.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, std::max(cx, 1), std::max(cy, 1));
    HGDIOBJ hOldBitmap = ::SelectObject(hMemDC, hBitmap);
    // Background first, then text, then a single BitBlt to the screen.
    DrawBackground(hMemDC, rcClient);
    DrawLabelText(hMemDC, rcClient);
    ::BitBlt(hDC, 0, 0, cx, cy, hMemDC, 0, 0, SRCCOPY);
    ::SelectObject(hMemDC, hOldBitmap);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMemDC);
    ::EndPaint(m_hWnd, &ps);
}
