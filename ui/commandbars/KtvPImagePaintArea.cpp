/*
 * Turns one bitmap into an owner-drawn, zoomed grid of cells that the user edits with the mouse,
 * using the pen, fill, line, rectangle, ellipse or colour-picker tool chosen by m_Mode. SetBitmap
 * must come before any painting: it fixes the image size and the cell size that PixelOf, CellRect,
 * DrawItem and DrawStretch all scale by. A press records or paints a pixel and takes the mouse
 * capture. Moves either paint more pixels or redraw a rubber-band shape, and the release writes
 * the result into the bitmap through m_memDC. Every change also asks the parent dialog to repaint
 * its preview area.
 */
#include "ui/commandbars/KtvPImagePaintArea.h"

#include <algorithm>

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "resources/CustomizeIds.h"
#include "ui/commandbars/KtvPImageEditDlg.h"
#include "ui/commandbars/KtvPToolBarImages.h"
#include "ui/frames/KtvPGlobalData.h"

BEGIN_MESSAGE_MAP(CKtvPImagePaintArea, CButton)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_SETCURSOR()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// Every tool stores its colour in the system colours, as the strip's drawn images hold them.
COLORREF PaintAreaStored(COLORREF color)
{
    return CKtvPToolBarImages::MapToSysColor(color, FALSE);
}

}  // namespace

// The memory DC is compatible with the screen and has a bitmap selected into it only for the
// length of each read or write. The draw pen holds the stored form of the current colour, because
// it only ever draws into the bitmap.
CKtvPImagePaintArea::CKtvPImagePaintArea(CKtvPImageEditDlg* pParentDlg)
    : m_rectParentPreviewArea(0, 0, 0, 0), m_pParentDlg(pParentDlg), m_rectDraw(0, 0, 0, 0)
{
    m_memDC.CreateCompatibleDC(nullptr);
    m_penDraw.CreatePen(PS_SOLID, 1, PaintAreaStored(m_rgbColor));
}

CKtvPImagePaintArea::~CKtvPImagePaintArea()
{
    // Only the cursors that Init actually loaded are destroyed.
    for (HCURSOR hCursor : {m_hcurPen, m_hcurFill, m_hcurLine, m_hcurRect, m_hcurEllipse, m_hcurColor}) {
        if (hCursor != nullptr)
            ::DestroyCursor(hCursor);
    }
}

void CKtvPImagePaintArea::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // A control taken from a dialog template is subclassed rather than created, so this path and
    // OnCreate both reach Init.
    Init();
}

int CKtvPImagePaintArea::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CButton::OnCreate(lpCreateStruct) == -1)
        return -1;
    Init();
    return 0;
}

void CKtvPImagePaintArea::Init()
{
    // Init can run twice, once from each of its callers; a loaded pen cursor shows that the
    // cursors are already in place.
    if (m_hcurPen != nullptr)
        return;
    const HINSTANCE hInst = AfxGetResourceHandle();
    m_hcurPen = ::LoadCursor(hInst, MAKEINTRESOURCE(IDC_KTVP_PAINT_PENCIL));
    m_hcurFill = ::LoadCursor(hInst, MAKEINTRESOURCE(IDC_KTVP_PAINT_FILL));
    m_hcurLine = ::LoadCursor(hInst, MAKEINTRESOURCE(IDC_KTVP_PAINT_LINE));
    m_hcurRect = ::LoadCursor(hInst, MAKEINTRESOURCE(IDC_KTVP_PAINT_RECT));
    m_hcurEllipse = ::LoadCursor(hInst, MAKEINTRESOURCE(IDC_KTVP_PAINT_ELLIPSE));
    m_hcurColor = ::LoadCursor(hInst, MAKEINTRESOURCE(IDC_KTVP_PAINT_COLOR));
}

void CKtvPImagePaintArea::SetBitmap(CBitmap* pBitmap)
{
    m_pBitmap = pBitmap;
    // All sizes are reset first, so a null bitmap or one without a handle leaves every method
    // working on a 0×0 grid.
    m_sizeImageCx = m_sizeImageCy = 0;
    m_sizeCellCx = m_sizeCellCy = 0;
    if (m_pBitmap == nullptr || m_pBitmap->GetSafeHandle() == nullptr) {
        m_pBitmap = nullptr;
        return;
    }
    BITMAP bmp{};
    m_pBitmap->GetBitmap(&bmp);
    m_sizeImageCx = bmp.bmWidth;
    m_sizeImageCy = bmp.bmHeight;
    CRect rectClient(0, 0, 0, 0);
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&rectClient);
    if (m_sizeImageCx > 0 && m_sizeImageCy > 0) {
        // The client area is divided evenly, less a one-pixel frame on each side. For example, a
        // 130×130 client showing a 16×16 image gives (130 − 2) / 16 = 8 pixels per cell. Before
        // the window exists the client is empty, and (0 − 2) / 16 truncates to 0, so no cells are
        // drawn.
        m_sizeCellCx = (rectClient.Width() - 2) / m_sizeImageCx;
        m_sizeCellCy = (rectClient.Height() - 2) / m_sizeImageCy;
    }
    m_penStretch.DeleteObject();
    // XORed on, the middle grey moves every channel by half its range: the shape
    // being stretched shows on cells of any colour and drawing it again takes it off.
    m_penStretch.CreatePen(PS_SOLID, std::max(1, std::min(m_sizeCellCx, m_sizeCellCy)), RGB(0x80, 0x80, 0x80));
}

void CKtvPImagePaintArea::SetColor(COLORREF color)
{
    m_rgbColor = color;
    // The pen is rebuilt on every colour change so that lines and shapes written into the bitmap
    // use the new colour.
    m_penDraw.DeleteObject();
    m_penDraw.CreatePen(PS_SOLID, 1, PaintAreaStored(m_rgbColor));
}

CPoint CKtvPImagePaintArea::PixelOf(CPoint point) const
{
    // With no cells, every point maps to the top-left pixel.
    if (m_sizeCellCx <= 0 || m_sizeCellCy <= 0)
        return CPoint(0, 0);
    // The offset of 1 skips the frame. For example, with 8-pixel cells the point (17, 9) gives
    // pixel ((17 − 1) / 8, (9 − 1) / 8) = (2, 1). The result is clamped to the image.
    const int x = std::clamp((point.x - 1) / m_sizeCellCx, 0, std::max(0, m_sizeImageCx - 1));
    const int y = std::clamp((point.y - 1) / m_sizeCellCy, 0, std::max(0, m_sizeImageCy - 1));
    // A point left of or above the grid divides towards 0 already; negative ones too.
    return CPoint(point.x < 1 ? 0 : x, point.y < 1 ? 0 : y);
}

CPoint CKtvPImagePaintArea::ClampToClient(CPoint point) const
{
    CRect rectClient;
    GetClientRect(&rectClient);
    // While the mouse is captured, points can fall outside the window; pulling them in to the last
    // client pixel makes them land on the edge cells.
    return CPoint(std::clamp(point.x, static_cast<int>(rectClient.left), static_cast<int>(rectClient.right) - 1),
                  std::clamp(point.y, static_cast<int>(rectClient.top), static_cast<int>(rectClient.bottom) - 1));
}

CRect CKtvPImagePaintArea::CellRect(int x, int y) const
{
    // Cell x spans from 1 + x·cell to 1 + (x + 1)·cell, and the one-pixel deflate keeps the grid
    // lines visible. For example, with 8-pixel cells, cell 2 covers 17..25, which becomes 18..24.
    CRect rect(1 + x * m_sizeCellCx, 1 + y * m_sizeCellCy, 1 + (x + 1) * m_sizeCellCx, 1 + (y + 1) * m_sizeCellCy);
    rect.DeflateRect(1, 1);
    return rect;
}

BOOL CKtvPImagePaintArea::OnEraseBkgnd(CDC*)
{
    // DrawItem fills the whole client area itself, so erasing the background here would only cause
    // flicker.
    return TRUE;
}

void CKtvPImagePaintArea::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rectClient = lpDIS->rcItem;
    pDC->FillRect(rectClient, &globalData.brBtnFace);

    CRect rectGrid = rectClient;
    rectGrid.DeflateRect(1, 1);
    rectGrid.right = rectGrid.left + m_sizeImageCx * m_sizeCellCx;
    rectGrid.bottom = rectGrid.top + m_sizeImageCy * m_sizeCellCy;
    CRect rectFrame = rectGrid;
    rectFrame.InflateRect(1, 1);
    // The sunken frame sits one pixel outside the cells, on the strip that SetBitmap subtracted
    // when it worked out the cell size.
    pDC->Draw3dRect(rectFrame, globalData.clrBtnDkShadow, globalData.clrBtnHilite);

    CPen penGrid(PS_SOLID, 1, globalData.clrBtnShadow);
    CPen* pOldPen = pDC->SelectObject(&penGrid);
    // Only the inner lines are drawn; the frame supplies the outer edges.
    for (int x = 1; x < m_sizeImageCx; x++) {
        const int xLine = rectGrid.left + x * m_sizeCellCx;
        pDC->MoveTo(xLine, rectGrid.top + 1);
        pDC->LineTo(xLine, rectGrid.bottom - 1);
    }
    for (int y = 1; y < m_sizeImageCy; y++) {
        const int yLine = rectGrid.top + y * m_sizeCellCy;
        pDC->MoveTo(rectGrid.left + 1, yLine);
        pDC->LineTo(rectGrid.right - 1, yLine);
    }
    pDC->SelectObject(pOldPen);

    if (m_pBitmap == nullptr)
        return;
    CBitmap* pOldBitmap = m_memDC.SelectObject(m_pBitmap);
    for (int x = 0; x < m_sizeImageCx; x++) {
        for (int y = 0; y < m_sizeImageCy; y++) {
            // Each cell is filled from its pixel in the bitmap, mapped back from the stored system
            // colours to the colours the grid shows. A pixel that cannot be read keeps the
            // button-face background.
            const COLORREF color = m_memDC.GetPixel(x, y);
            if (color == CLR_INVALID)
                continue;
            pDC->FillSolidRect(CellRect(x, y), CKtvPToolBarImages::MapFromSysColor(color, FALSE));
        }
    }
    m_memDC.SelectObject(pOldBitmap);
}

void CKtvPImagePaintArea::InvalidatePreview()
{
    if (m_pParentDlg != nullptr && m_pParentDlg->GetSafeHwnd() != nullptr)
        m_pParentDlg->InvalidateRect(m_rectParentPreviewArea, TRUE);
}

void CKtvPImagePaintArea::DrawPixel(CPoint pixel)
{
    if (m_pBitmap == nullptr)
        return;
    {
        // The cell is painted on screen at once in the displayed colour, so pen strokes show
        // without a full repaint.
        CClientDC dc(this);
        dc.FillSolidRect(CellRect(pixel.x, pixel.y), m_rgbColor);
    }
    // The bitmap is selected only while the pixel is written and is deselected straight away,
    // because GDI lets a bitmap be selected into only one DC at a time.
    CBitmap* pOldBitmap = m_memDC.SelectObject(m_pBitmap);
    m_memDC.SetPixel(pixel.x, pixel.y, PaintAreaStored(m_rgbColor));
    m_memDC.SelectObject(pOldBitmap);
    InvalidatePreview();
}

void CKtvPImagePaintArea::DrawStretch(const CRect& rect)
{
    // An empty drag draws nothing. Because OnMouseMove calls this method once to erase and once to
    // redraw, the two calls skip or draw together and so stay balanced.
    if (rect.left == rect.right && rect.top == rect.bottom)
        return;
    CClientDC dc(this);
    // Clipping to the grid keeps the wide pen from spilling onto the frame.
    CRect rectClip(1, 1, 1 + m_sizeImageCx * m_sizeCellCx, 1 + m_sizeImageCy * m_sizeCellCy);
    CRgn rgn;
    rgn.CreateRectRgnIndirect(rectClip);
    dc.SelectClipRgn(&rgn);
    CPen* pOldPen = dc.SelectObject(&m_penStretch);
    CGdiObject* pOldBrush = dc.SelectStockObject(NULL_BRUSH);
    const int nOldRop = dc.SetROP2(R2_XORPEN);
    // Pixel coordinates map to the centre of their cell. For example, pixel 2 with 8-pixel cells
    // maps to 1 + 16 + 4 = 21.
    auto centre = [this](int p, int cell) { return 1 + p * cell + cell / 2; };
    const int x1 = centre(rect.left, m_sizeCellCx);
    const int y1 = centre(rect.top, m_sizeCellCy);
    const int x2 = centre(rect.right, m_sizeCellCx);
    const int y2 = centre(rect.bottom, m_sizeCellCy);
    switch (m_Mode) {
    case IMAGE_EDIT_MODE_LINE:
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
        break;
    case IMAGE_EDIT_MODE_RECT:
        dc.Rectangle(x1, y1, x2, y2);
        break;
    case IMAGE_EDIT_MODE_ELLIPSE:
        dc.Ellipse(x1, y1, x2, y2);
        break;
    default:
        break;
    }
    // The DC state is restored in the reverse order of selection before the clip region is
    // cleared.
    dc.SetROP2(nOldRop);
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);
    dc.SelectClipRgn(nullptr);
}

void CKtvPImagePaintArea::OnLButtonDown(UINT, CPoint point)
{
    if (m_pBitmap == nullptr)
        return;
    const CPoint pixel = PixelOf(point);
    switch (m_Mode) {
    case IMAGE_EDIT_MODE_PEN:
        DrawPixel(pixel);
        break;
    case IMAGE_EDIT_MODE_LINE:
    case IMAGE_EDIT_MODE_RECT:
    case IMAGE_EDIT_MODE_ELLIPSE:
        // Shape tools start with a zero-size rectangle anchored at the pressed pixel; the
        // right/bottom corner then follows the mouse.
        m_rectDraw = CRect(pixel.x, pixel.y, pixel.x, pixel.y);
        break;
    default:
        break;
    }
    // The capture keeps the moves and the release coming even when the mouse leaves the control.
    SetCapture();
}

void CKtvPImagePaintArea::OnMouseMove(UINT nFlags, CPoint point)
{
    // Moves count only while the button is held down during a drag that started here.
    if (!(nFlags & MK_LBUTTON) || m_pBitmap == nullptr || GetCapture() != this)
        return;
    const CPoint pixel = PixelOf(ClampToClient(point));
    switch (m_Mode) {
    case IMAGE_EDIT_MODE_PEN:
        DrawPixel(pixel);
        break;
    case IMAGE_EDIT_MODE_LINE:
    case IMAGE_EDIT_MODE_RECT:
    case IMAGE_EDIT_MODE_ELLIPSE:
        // The first XOR call removes the old shape and the second draws the new one.
        DrawStretch(m_rectDraw);
        m_rectDraw.right = pixel.x;
        m_rectDraw.bottom = pixel.y;
        DrawStretch(m_rectDraw);
        break;
    default:
        break;
    }
}

void CKtvPImagePaintArea::OnLButtonUp(UINT, CPoint point)
{
    if (GetCapture() == this)
        ::ReleaseCapture();
    if (m_pBitmap == nullptr) {
        m_rectDraw.SetRectEmpty();
        return;
    }
    const CPoint pixel = PixelOf(ClampToClient(point));

    CRect rect = m_rectDraw;
    // GDI's Rectangle and Ellipse leave out their right and bottom edges. The far side is
    // therefore pushed out by one so the end pixel is included. For example, a drag from column 5
    // to column 2 makes left 6, so columns 2..5 are drawn.
    if (m_Mode == IMAGE_EDIT_MODE_RECT || m_Mode == IMAGE_EDIT_MODE_ELLIPSE) {
        // The far cells belong to the shape.
        if (rect.left != rect.right) {
            if (rect.left > rect.right)
                rect.left++;
            else
                rect.right++;
        }
        if (rect.top != rect.bottom) {
            if (rect.top > rect.bottom)
                rect.top++;
            else
                rect.bottom++;
        }
    }

    BOOL bRedraw = FALSE;
    const BOOL bSinglePixel = m_rectDraw.left == m_rectDraw.right && m_rectDraw.top == m_rectDraw.bottom;
    switch (m_Mode) {
    case IMAGE_EDIT_MODE_FILL: {
        CBitmap* pOldBitmap = m_memDC.SelectObject(m_pBitmap);
        CBrush brush(PaintAreaStored(m_rgbColor));
        CBrush* pOldBrush = m_memDC.SelectObject(&brush);
        ::ExtFloodFill(m_memDC.GetSafeHdc(), pixel.x, pixel.y, m_memDC.GetPixel(pixel.x, pixel.y), FLOODFILLSURFACE);
        m_memDC.SelectObject(pOldBrush);
        m_memDC.SelectObject(pOldBitmap);
        bRedraw = TRUE;
        break;
    }
    case IMAGE_EDIT_MODE_LINE:
        if (!bSinglePixel) {
            CBitmap* pOldBitmap = m_memDC.SelectObject(m_pBitmap);
            CPen* pOldPen = m_memDC.SelectObject(&m_penDraw);
            m_memDC.MoveTo(m_rectDraw.left, m_rectDraw.top);
            m_memDC.LineTo(m_rectDraw.right, m_rectDraw.bottom);
            m_memDC.SelectObject(pOldPen);
            m_memDC.SelectObject(pOldBitmap);
        }
        // LineTo leaves out its end point, so the end pixel is set here. This also covers a click
        // that did not move.
        DrawPixel(m_rectDraw.BottomRight());
        bRedraw = TRUE;
        break;
    case IMAGE_EDIT_MODE_RECT:
    case IMAGE_EDIT_MODE_ELLIPSE:
        if (!bSinglePixel) {
            CBitmap* pOldBitmap = m_memDC.SelectObject(m_pBitmap);
            CPen* pOldPen = m_memDC.SelectObject(&m_penDraw);
            CGdiObject* pOldBrush = m_memDC.SelectStockObject(NULL_BRUSH);
            if (m_Mode == IMAGE_EDIT_MODE_RECT)
                m_memDC.Rectangle(rect);
            else
                m_memDC.Ellipse(rect);
            m_memDC.SelectObject(pOldBrush);
            m_memDC.SelectObject(pOldPen);
            m_memDC.SelectObject(pOldBitmap);
        } else {
            // A click without a drag sets just that one pixel.
            DrawPixel(m_rectDraw.TopLeft());
        }
        bRedraw = TRUE;
        break;
    case IMAGE_EDIT_MODE_PEN:
        // The pen needs no redraw, because DrawPixel has already painted the cell.
        DrawPixel(pixel);
        break;
    case IMAGE_EDIT_MODE_COLOR: {
        CBitmap* pOldBitmap = m_memDC.SelectObject(m_pBitmap);
        const COLORREF color = m_memDC.GetPixel(pixel.x, pixel.y);
        m_memDC.SelectObject(pOldBitmap);
        // The colour as the grid shows it, which the colour bar knows.
        if (color != CLR_INVALID && m_pParentDlg != nullptr)
            m_pParentDlg->OnPickColor(CKtvPToolBarImages::MapFromSysColor(color, FALSE));
        else if (color != CLR_INVALID)
            SetColor(CKtvPToolBarImages::MapFromSysColor(color, FALSE));
        break;
    }
    default:
        break;
    }
    // The full repaint from the bitmap also wipes the last XOR rubber band off the screen.
    if (bRedraw) {
        Invalidate();
        UpdateWindow();
        InvalidatePreview();
    }
    // The drag rectangle is cleared so that the next press starts with no rubber band to erase.
    m_rectDraw.SetRectEmpty();
}

void CKtvPImagePaintArea::OnCancelMode()
{
    CButton::OnCancelMode();
    // The capture is dropped when the system cancels the mouse mode.
    if (GetCapture() == this)
        ::ReleaseCapture();
}

BOOL CKtvPImagePaintArea::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    HCURSOR hCursor = nullptr;
    switch (m_Mode) {
    case IMAGE_EDIT_MODE_PEN:
        hCursor = m_hcurPen;
        break;
    case IMAGE_EDIT_MODE_FILL:
        hCursor = m_hcurFill;
        break;
    case IMAGE_EDIT_MODE_LINE:
        hCursor = m_hcurLine;
        break;
    case IMAGE_EDIT_MODE_RECT:
        hCursor = m_hcurRect;
        break;
    case IMAGE_EDIT_MODE_ELLIPSE:
        hCursor = m_hcurEllipse;
        break;
    case IMAGE_EDIT_MODE_COLOR:
        hCursor = m_hcurColor;
        break;
    default:
        break;
    }
    // A mode with no cursor, or whose cursor failed to load, keeps the button's default cursor.
    if (hCursor == nullptr)
        return CButton::OnSetCursor(pWnd, nHitTest, message);
    ::SetCursor(hCursor);
    return TRUE;
}
