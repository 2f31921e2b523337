/*
 * Creates a flat toolbar as a child of its owner window, sized to its buttons and set at the
 * top-left corner of a placeholder control. Its commands go to that owner rather than to a frame.
 * The bar class hands idle updates to the owner whenever the owner is not a frame.
 */
#include "servertools/ExtPropToolBar.h"

#include "platform/mfc/CWnd.h"

BOOL ExtPropPlaceToolBar(CKtvPToolBar& bar, CWnd* pOwner, UINT nResource, CWnd& place)
{
    if (!bar.CreateEx(pOwner, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(1, 1, 1, 1)) ||
        !bar.LoadToolBar(nResource, 0, 0, TRUE))
        return FALSE;
    bar.SetBarStyle((bar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY) & ~(CBRS_GRIPPER | CBRS_BORDER_ANY));
    const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
    CRect rect;
    place.GetWindowRect(&rect);
    // SetWindowPos places a child in its parent's client coordinates, so the placeholder's screen
    // rectangle is converted first.
    pOwner->ScreenToClient(&rect);
    bar.SetWindowPos(nullptr, rect.left, rect.top, size.cx, size.cy, SWP_NOACTIVATE | SWP_NOZORDER);
    bar.SetOwner(pOwner);
    bar.m_bRouteCommandsViaFrame = FALSE;
    bar.AdjustLayout();
    return TRUE;
}

void CExtPropToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // The buttons' updates only route commands through the target, which any window can do.
    if (CWnd* pOwner = GetOwner(); pOwner != nullptr && !pOwner->IsFrameWnd())
        pTarget = reinterpret_cast<CFrameWnd*>(pOwner);
    CToolPaneToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}
