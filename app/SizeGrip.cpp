/*
 * Creates a size-grip scroll bar at the parent's bottom-right corner and has it report hits as the
 * bottom-right sizing corner.
 */
#include "app/SizeGrip.h"
#include "platform/win32/gdi/SystemMetrics.h"

BEGIN_MESSAGE_MAP(CSizeGrip, CScrollBar)
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

BOOL CSizeGrip::CreateAt(CWnd* pParent)
{
    CRect client;
    pParent->GetClientRect(client);
    const int cx = ::GetSystemMetrics(SM_CXVSCROLL);
    const int cy = ::GetSystemMetrics(SM_CYHSCROLL);
    const CRect rect(client.right - cx, client.bottom - cy, client.right, client.bottom);
    return Create(kStyle, rect, pParent, kControlId);
}

LRESULT CSizeGrip::OnNcHitTest(CPoint point)
{
    const LRESULT hit = CScrollBar::OnNcHitTest(point);
    // Only client hits change; every other hit code passes through.
    return hit == HTCLIENT ? HTBOTTOMRIGHT : hit;
}
