/*
 * Wraps a Win32 HDC in a CDC object and forwards nearly every drawing, attribute, clipping and
 * text call to the matching GDI function. Output calls go to m_hDC and most queries go to
 * m_hAttribDC. Every place in this file that sets or clears one of these handles does the same to
 * the other. A per-thread HandleMap ties handles to CDC objects: Attach records a permanent entry,
 * Detach drops it, and FromHandle and DeleteTempMap defer to the map. CPaintDC, CClientDC and
 * CWindowDC get their handle from a window in the constructor and return it in the destructor,
 * detaching first so that ~CDC does not delete it.
 */
#include "platform/mfc/CDC.h"

#include "platform/mfc/CException.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/DragFeedback.h"
#include "platform/mfc/HandleMap.h"

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace tw::mfc::dc_detail {

using DcMap = HandleMap<CDC, HDC>;

// Each thread has its own map, built on first use. The first lambda receives a CDC and a handle
// and points both handle fields at that handle; the second lambda clears both fields.
DcMap& Map()
{
    thread_local DcMap map(
        [](CDC* dc, HDC h) {
            dc->m_hDC = h;
            dc->m_hAttribDC = h;
        },
        [](CDC* dc) {
            dc->m_hDC = nullptr;
            dc->m_hAttribDC = nullptr;
        });
    return map;
}

// A checkerboard of white and middle grey: with PATINVERT one half of the
// pixels is inverted, the other has the top bit of each channel flipped.
HBRUSH DragFeedbackBrush()
{
    // Built once, on the first call, and never deleted here. It is null if either the bitmap or
    // the brush cannot be made.
    static const HBRUSH brush = [] {
        DWORD pattern[8 * 8];
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pattern[y * 8 + x] = ((x + y) & 1) != 0 ? 0xFFFFFF : 0x808080;
        HBITMAP bitmap = ::CreateBitmap(8, 8, 1, 32, pattern);
        HBRUSH made = bitmap ? ::CreatePatternBrush(bitmap) : nullptr;
        if (bitmap)
            ::DeleteObject(bitmap);
        return made;
    }();
    return brush;
}

}  // namespace tw::mfc::dc_detail

namespace dc_detail = tw::mfc::dc_detail;

// A DC that is still attached is destroyed with ::DeleteDC. The window DC classes detach in their
// own destructors, so their handles never reach this point.
CDC::~CDC()
{
    if (m_hDC)
        DeleteDC();
}

HDC CDC::GetSafeHdc() const
{
    const CDC* self = this;
    return self == nullptr ? nullptr : m_hDC;
}

// Looks the handle up in the calling thread's map. What comes back for a handle with no entry is
// decided by the map.
CDC* PASCAL CDC::FromHandle(HDC hDC)
{
    return dc_detail::Map().FromHandle(hDC);
}

void PASCAL CDC::DeleteTempMap()
{
    dc_detail::Map().DeleteTemp();
}

// Wraps the shared pattern brush as a CBrush. DrawDragRect uses it when the caller gives no brush.
CBrush* tw::mfc::DragFeedbackBrush()
{
    return CBrush::FromHandle(dc_detail::DragFeedbackBrush());
}

// Refuses a null handle, and refuses a CDC that already holds a handle, returning FALSE without
// touching the map. On success the handle becomes both the output handle and the attribute handle,
// and it is recorded as this object's permanent map entry.
BOOL CDC::Attach(HDC hDC)
{
    if (!hDC || m_hDC)
        return FALSE;
    m_hDC = hDC;
    m_hAttribDC = hDC;
    dc_detail::Map().SetPermanent(hDC, this);
    return TRUE;
}

// The map entry is dropped only when it belongs to this object, so a wrapper whose handle another
// CDC attached leaves the map alone. Both handles are cleared, and the old output handle is
// returned (null if there was none).
HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    if (hDC && dc_detail::Map().LookupPermanent(hDC) == this)
        dc_detail::Map().RemoveHandle(hDC);
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return hDC;
}

// Returns FALSE when nothing is attached. Otherwise it detaches first, so the object is left empty
// even if ::DeleteDC then fails.
BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    return ::DeleteDC(Detach());
}

// Returns FALSE if the new DC cannot be made, because Attach refuses a null handle.
BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    // A NULL source means a DC compatible with the screen.
    return Attach(::CreateCompatibleDC(CDC::GetSafeHdcOf(pDC)));
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }
CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

// --- objects -----------------------------------------------------------------------------

CPen* CDC::SelectObject(CPen* pPen)
{
    // Each SelectObject overload selects the object's handle (null for a null pointer) and wraps
    // the displaced handle in the matching class, so the caller can select it back afterwards.
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, CGdiObject::GetSafeHandleOf(pPen))));
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, CGdiObject::GetSafeHandleOf(pBrush))));
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, CGdiObject::GetSafeHandleOf(pFont))));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, CGdiObject::GetSafeHandleOf(pBitmap))));
}

int CDC::SelectObject(CRgn* pRgn)
{
    // For a region, GDI reports the region's kind as a number rather than a previous handle, so
    // the result is passed back as an int.
    return static_cast<int>(reinterpret_cast<INT_PTR>(::SelectObject(m_hDC, CGdiObject::GetSafeHandleOf(pRgn))));
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, CGdiObject::GetSafeHandleOf(pObject)));
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    return CPalette::FromHandle(
        ::SelectPalette(m_hDC, static_cast<HPALETTE>(CGdiObject::GetSafeHandleOf(pPalette)), bForceBackground));
}

UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

// --- attributes ------------------------------------------------------------------------------

COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
// Setters write to m_hDC and getters read m_hAttribDC; GetMapMode is the exception and reads
// m_hDC.
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
int CDC::SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
int CDC::GetROP2() const { return ::GetROP2(m_hAttribDC); }
UINT CDC::SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
int CDC::SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
int CDC::GetMapMode() const { return ::GetMapMode(m_hDC); }

CSize CDC::SetWindowExt(int cx, int cy)
{
    // These setters and getters return the previous or current value. The zero initialisation
    // means a failed call yields zero.
    SIZE old{};
    ::SetWindowExtEx(m_hDC, cx, cy, &old);
    return old;
}

CSize CDC::SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }

CSize CDC::GetWindowExt() const
{
    SIZE ext{};
    ::GetWindowExtEx(m_hDC, &ext);
    return ext;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE old{};
    ::SetViewportExtEx(m_hDC, cx, cy, &old);
    return old;
}

CSize CDC::SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }

CSize CDC::GetViewportExt() const
{
    SIZE ext{};
    ::GetViewportExtEx(m_hDC, &ext);
    return ext;
}
int CDC::SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }

CPoint CDC::SetBrushOrg(int x, int y)
{
    POINT old{};
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT old{};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }

CPoint CDC::GetViewportOrg() const
{
    POINT org{};
    ::GetViewportOrgEx(m_hAttribDC, &org);
    return org;
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    POINT old{};
    ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &old);
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT old{};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }

CPoint CDC::GetWindowOrg() const
{
    POINT org{};
    ::GetWindowOrgEx(m_hAttribDC, &org);
    return org;
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
// A RECT's fields are laid out as two POINTs, top-left then bottom-right, so both corners convert
// in one call.
void CDC::LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
void CDC::DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }

// --- clipping ------------------------------------------------------------------------------------

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
// A NULL region removes the clipping, so the handle is taken only from a real object.
int CDC::SelectClipRgn(CRgn* pRgn)
{
    return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr);
}
int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    // nMode chooses how the region combines with the current clip, for example RGN_AND or
    // RGN_COPY.
    return ::ExtSelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr, nMode);
}
int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::PtVisible(POINT point) const { return PtVisible(point.x, point.y); }
BOOL CDC::RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }

// --- lines and shapes ------------------------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y)
{
    // Returns the position before the move.
    POINT old{};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::MoveTo(POINT point) { return MoveTo(point.x, point.y); }
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::LineTo(POINT point) { return LineTo(point.x, point.y); }

CPoint CDC::GetCurrentPosition() const
{
    POINT pt{};
    ::GetCurrentPositionEx(m_hAttribDC, &pt);
    return pt;
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
BOOL CDC::Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}
BOOL CDC::RoundRect(LPCRECT r, POINT point) { return RoundRect(r->left, r->top, r->right, r->bottom, point.x, point.y); }
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(CGdiObject::GetSafeHandleOf(pBrush)));
}
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(CGdiObject::GetSafeHandleOf(pBrush)));
}
void CDC::InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush)
{
    return ::FillRgn(m_hDC, static_cast<HRGN>(CGdiObject::GetSafeHandleOf(pRgn)),
                     static_cast<HBRUSH>(CGdiObject::GetSafeHandleOf(pBrush)));
}
BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight)
{
    return ::FrameRgn(m_hDC, static_cast<HRGN>(CGdiObject::GetSafeHandleOf(pRgn)),
                      static_cast<HBRUSH>(CGdiObject::GetSafeHandleOf(pBrush)), nWidth, nHeight);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    // NormalizeRect swaps inverted edges, so a rectangle given with a negative width or height
    // still fills; Draw3dRect relies on this. ExtTextOut with ETO_OPAQUE and no text paints the
    // rectangle in the background colour.
    CRect rect(lpRect);
    rect.NormalizeRect();
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // cx and cy may be negative; the other overload normalises the resulting rectangle.
    const CRect rect(x, y, x + cx, y + cy);
    FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
               clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // Each edge is a one-pixel FillSolidRect. For x=0, y=0, cx=10, cy=5: the top edge is
    // (0,0)-(9,1) and the left edge is (0,0)-(1,4). The right edge (10,0,9,5) normalises to
    // (9,0,10,5), and the bottom edge (0,5,10,4) normalises to (0,4,10,5). So the bottom-right
    // colour fills the last column and row in full, and the top-left colour stops one pixel short
    // of them.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState)
{
    return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
}
void CDC::DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }

void CDC::DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush,
                       CBrush* pBrushLast)
{
    // The frame is the rectangle less its inside, for the new and the last one.
    auto frameRegion = [](CRgn& rgn, LPCRECT outer, SIZE thickness) {
        CRgn rgnOutside;
        CRgn rgnInside;
        rgnOutside.CreateRectRgnIndirect(outer);
        CRect inner(outer);
        // The inner rectangle is the outer one shrunk by the thickness: (0,0,100,50) with size
        // (2,2) gives (2,2,98,48), leaving a 2-pixel band. When the thickness exceeds half a side,
        // the shrunk rectangle is inverted and the intersection makes it empty, so the frame
        // becomes the whole rectangle.
        inner.InflateRect(-thickness.cx, -thickness.cy);
        inner.IntersectRect(inner, outer);
        rgnInside.CreateRectRgnIndirect(&inner);
        // CombineRgn writes into an existing region, so an empty one is created first to receive
        // the result.
        rgn.CreateRectRgn(0, 0, 0, 0);
        rgn.CombineRgn(&rgnOutside, &rgnInside, RGN_XOR);
    };
    // The last frame defaults to the same brush as the new one.
    if (!pBrush)
        pBrush = tw::mfc::DragFeedbackBrush();
    if (!pBrushLast)
        pBrushLast = pBrush;

    CRgn rgnNew;
    frameRegion(rgnNew, lpRect, size);
    CRgn rgnLast;
    CRgn rgnUpdate;
    // With no last rectangle there is nothing to erase, and only the new frame is inverted.
    if (lpRectLast) {
        frameRegion(rgnLast, lpRectLast, sizeLast);
        // With one brush, inverting the difference erases the old frame and draws the new.
        if (pBrush->m_hObject == pBrushLast->m_hObject) {
            // Pixels that lie in both frames would be inverted twice and end up unchanged, so the
            // XOR leaves them out.
            rgnUpdate.CreateRectRgn(0, 0, 0, 0);
            rgnUpdate.CombineRgn(&rgnLast, &rgnNew, RGN_XOR);
        }
    }
    CRect box;
    // With different brushes, the old frame is first inverted again with its own brush, which
    // restores it, and the new frame is drawn afterwards.
    if (lpRectLast && pBrush->m_hObject != pBrushLast->m_hObject) {
        SelectClipRgn(&rgnLast);
        // The clip box bounds the clip region, so PatBlt over that box changes only the pixels
        // inside the frame band.
        GetClipBox(&box);
        CBrush* pOld = SelectObject(pBrushLast);
        PatBlt(box.left, box.top, box.Width(), box.Height(), PATINVERT);
        SelectObject(pOld);
    }
    // rgnUpdate exists only when there is a last rectangle and the brushes are the same; otherwise
    // only the new frame is inverted.
    SelectClipRgn(rgnUpdate.m_hObject ? &rgnUpdate : &rgnNew);
    GetClipBox(&box);
    CBrush* pOld = SelectObject(pBrush);
    PatBlt(box.left, box.top, box.Width(), box.Height(), PATINVERT);
    SelectObject(pOld);
    // Leaves the DC with no clip region, whatever was selected before the call.
    SelectClipRgn(nullptr);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
BOOL CDC::DrawIcon(POINT point, HICON hIcon) { return DrawIcon(point.x, point.y, hIcon); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
COLORREF CDC::SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }

// --- blits ---------------------------------------------------------------------------------------

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    // A null source CDC is passed as a null HDC, which suits raster operations that use no source.
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, CDC::GetSafeHdcOf(pSrcDC), xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, CDC::GetSafeHdcOf(pSrcDC), xSrc, ySrc, nSrcWidth, nSrcHeight,
                        dwRop);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

// --- text ------------------------------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) { return ::TextOut(m_hDC, x, y, lpszString, nCount); }
BOOL CDC::TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     LPINT lpDxWidths)
{
    return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths)
{
    return ExtTextOut(x, y, nOptions, lpRect, str, static_cast<UINT>(str.GetLength()), lpDxWidths);
}
int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
}
int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    return DrawText(str, str.GetLength(), lpRect, nFormat);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    SIZE size{};
    ::GetTextExtentPoint32(m_hAttribDC, lpszString, nCount, &size);
    return size;
}
CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }

CSize CDC::GetOutputTextExtent(const CString& str) const
{
    // Measures on the output DC, where GetTextExtent measures on the attribute DC.
    SIZE size{};
    ::GetTextExtentPoint32(m_hDC, str, str.GetLength(), &size);
    return size;
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hAttribDC, lpMetrics); }
BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hDC, lpMetrics); }

int CDC::GetTextFace(CString& rString) const
{
    // Zero-filled, so the result is empty if nothing is written. The name is read as char, up to
    // LF_FACESIZE characters including the terminator.
    char face[LF_FACESIZE] = {};
    const int n = ::GetTextFace(m_hDC, LF_FACESIZE, face);
    rString = face;
    return n;
}

// --- the kinds a window hands out --------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(CWnd::GetSafeHwndOf(pWnd))
{
    // BeginPaint fills m_ps. A null DC makes Attach fail and the constructor throw, so a
    // constructed CPaintDC always holds a DC.
    if (!Attach(::BeginPaint(m_hWnd, &m_ps)))
        AfxThrowResourceException();
}

// EndPaint must receive the same m_ps. Detach then clears the handle so that ~CDC does not call
// ::DeleteDC on a paint DC.
CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(CWnd::GetSafeHwndOf(pWnd))
{
    if (!Attach(::GetDC(m_hWnd)))
        AfxThrowResourceException();
}

// Detach runs first, as the argument, so the handle is released to its window and ~CDC finds
// nothing to delete.
CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

// Unlike CClientDC, this DC covers the whole window, including the non-client area.
CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(CWnd::GetSafeHwndOf(pWnd))
{
    if (!Attach(::GetWindowDC(m_hWnd)))
        AfxThrowResourceException();
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
