// The auto-hide strip along one frame edge: a dock bar with a single row in
// which only auto-hide toolbars dock.
#pragma once

#include "ui/docking/KtvPDockBar.h"

class CKtvPAutoHideToolBar;

class CKtvPAutoHideDockBar : public CKtvPDockBar {
    DECLARE_DYNCREATE(CKtvPAutoHideDockBar)
public:
    CKtvPAutoHideDockBar();
    ~CKtvPAutoHideDockBar() override;

    BOOL CanAcceptBar(const CKtvPBaseControlBar* pBar) const override;
    void DockControlBar(CKtvPControlBar* pWnd, int dockMethod, LPCRECT lpRect = nullptr) override;
    void AdjustRowsToRect(CRect rectNew) override;

    // Takes the toolbar's bars (every toolbar's when NULL) out of auto-hide.
    void UnSetAutoHideMode(CKtvPAutoHideToolBar* pAutoHideToolbar);
    // The toolbar's group closes ranks round it, so that it can leave alone;
    // FALSE when it is the group's only toolbar.
    BOOL LeaveGroup(CKtvPAutoHideToolBar* pAutoHideToolbar);
    // The toolbar joins the group of pMember's toolbar before pBefore, one of
    // the group, or after the group's last without one; its button shows the
    // icon only until it is the group's active one.
    BOOL JoinGroup(CKtvPAutoHideToolBar* pAutoHideToolbar, CKtvPAutoHideToolBar* pMember,
                   CKtvPAutoHideToolBar* pBefore);

    static int m_nRowExtraSpace;

    // Where the strip's first toolbar starts; set by the dock manager at shared corners.
    int m_nOffsetStart;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
