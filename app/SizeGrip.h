// The size grip in a resizable child dialog's bottom-right corner: a
// scroll bar in size-grip style that answers hit tests as the window's
// bottom-right sizing corner, so the pointer over it is the diagonal
// sizing pointer.
#pragma once

#include "platform/mfc/CScrollBar.h"
#include "platform/mfc/afxmsg.h"

class CSizeGrip : public CScrollBar {
public:
    enum : UINT { kControlId = 59936 };
    // Child, visible, size grip, size box, aligned to the bottom-right corner.
    static constexpr DWORD kStyle = 0x5000001C;

    // Made at the parent's client bottom-right corner, a vertical scroll
    // bar wide and a horizontal one high.
    BOOL CreateAt(CWnd* pParent);

protected:
    LRESULT OnNcHitTest(CPoint point);
    DECLARE_MESSAGE_MAP()
};
