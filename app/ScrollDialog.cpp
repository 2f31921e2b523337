/*
 * Lets a child dialog shrink below its template size by scrolling its controls. OnInitDialog
 * records the template's client size and creates the grip. Each size change scrolls back to the
 * origin, works out the ranges in units from the part of the template that no longer fits, places
 * or hides the grip, then returns to the old position clamped to the new ranges. The dialog's own
 * scroll bar messages become positions through NewPosition, and ScrollTo shifts the controls by
 * the change in pixels.
 */
#include "app/ScrollDialog.h"

#include <algorithm>

#include "platform/win32/gdi/SystemMetrics.h"

BEGIN_MESSAGE_MAP(CScrollDialog, CDialog)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CScrollDialog::CScrollDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

CScrollDialog::~CScrollDialog()
{
    if (m_wndSizeGrip.GetSafeHwnd() != nullptr)
        m_wndSizeGrip.DestroyWindow();
}

BOOL CScrollDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect client;
    GetClientRect(client);
    m_sizeTemplate = client.Size();
    m_wndSizeGrip.CreateAt(this);
    // Drops the border and modal-frame styles; SWP_FRAMECHANGED makes the new frame take effect.
    ModifyStyle(WS_BORDER | DS_MODALFRAME, 0, SWP_FRAMECHANGED);
    // OnSize can arrive during creation; until this point there is no template size to work from,
    // so it returns early.
    m_bInitialized = TRUE;
    return TRUE;
}

void CScrollDialog::ScrollTo(int x, int y)
{
    // Moving back toward the origin gives a positive shift: going from 3 to 1 across moves the
    // controls (3 - 1) * 8 = 16 pixels right.
    const int dx = (m_nPosX - x) * kUnitX;
    const int dy = (m_nPosY - y) * kUnitY;
    m_nPosX = x;
    m_nPosY = y;
    if (dx != 0 || dy != 0)
        ::ScrollWindow(m_hWnd, dx, dy, nullptr, nullptr);
    SetScrollPos(SB_HORZ, m_nPosX);
    SetScrollPos(SB_VERT, m_nPosY);
}

void CScrollDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (!m_bInitialized)
        return;
    // Back to the template's own layout first, so that the grip and the
    // ranges are worked out from the controls' real places.
    const int nOldX = m_nPosX;
    const int nOldY = m_nPosY;
    ScrollTo(0, 0);
    // The room there is without the scroll bars: a bar shown for a smaller
    // size must not keep itself needed.
    CRect client;
    GetClientRect(client);
    const int nWidth = client.Width() + ((GetStyle() & WS_VSCROLL) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
    const int nHeight = client.Height() + ((GetStyle() & WS_HSCROLL) ? ::GetSystemMetrics(SM_CYHSCROLL) : 0);
    // Counts, rounded down, the units of template that do not fit: a 400-pixel template in 300
    // pixels gives 100 / 8 = 12. A negative count becomes 0.
    m_nRangeX = std::max(0, static_cast<int>((m_sizeTemplate.cx - nWidth) / kUnitX));
    m_nRangeY = std::max(0, static_cast<int>((m_sizeTemplate.cy - nHeight) / kUnitY));
    SetScrollRange(SB_HORZ, 0, m_nRangeX, FALSE);
    SetScrollRange(SB_VERT, 0, m_nRangeY, FALSE);
    // The scroll bars may have taken client room: read it again for the grip.
    GetClientRect(client);
    const BOOL bMaximized = nType == SIZE_MAXIMIZED || (GetStyle() & WS_MAXIMIZE) != 0;
    if (m_wndSizeGrip.GetSafeHwnd() != nullptr) {
        if (!bMaximized) {
            CRect grip;
            m_wndSizeGrip.GetWindowRect(grip);
            m_wndSizeGrip.SetWindowPos(nullptr, client.right - grip.Width(), client.bottom - grip.Height(), 0, 0,
                                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // The grip shows only when nothing needs scrolling and the dialog is not maximized.
        m_wndSizeGrip.ShowWindow(m_nRangeX == 0 && m_nRangeY == 0 && !bMaximized ? SW_SHOW : SW_HIDE);
    }
    // Returns to the old position, clamped where a range shrank.
    ScrollTo(std::min(nOldX, m_nRangeX), std::min(nOldY, m_nRangeY));
}

int CScrollDialog::NewPosition(int nBar, UINT nSBCode, UINT nPos) const
{
    const int nPosNow = nBar == SB_HORZ ? m_nPosX : m_nPosY;
    const int nRange = nBar == SB_HORZ ? m_nRangeX : m_nRangeY;
    CRect client;
    GetClientRect(client);
    // A page is the client width or height in units, at least one.
    const int nPage = std::max(1, nBar == SB_HORZ ? client.Width() / kUnitX : client.Height() / kUnitY);
    int nNew = nPosNow;
    switch (nSBCode) {
    case SB_LINEUP: nNew = nPosNow - 1; break;
    case SB_LINEDOWN: nNew = nPosNow + 1; break;
    case SB_PAGEUP: nNew = nPosNow - nPage; break;
    case SB_PAGEDOWN: nNew = nPosNow + nPage; break;
    case SB_TOP: nNew = 0; break;
    case SB_BOTTOM: nNew = nRange; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: nNew = static_cast<int>(nPos); break;
    default: break;
    }
    return std::clamp(nNew, 0, nRange);
}

void CScrollDialog::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Messages from scroll bar controls go to CDialog; a null bar means the dialog's own scroll
    // bars.
    if (pScrollBar != nullptr) {
        CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    ScrollTo(NewPosition(SB_HORZ, nSBCode, nPos), m_nPosY);
}

void CScrollDialog::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar != nullptr) {
        CDialog::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    ScrollTo(m_nPosX, NewPosition(SB_VERT, nSBCode, nPos));
}
