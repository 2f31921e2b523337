// The library's frames each embed a dock manager and answer the docking hooks
// by passing the call on to it. These two layers between a frame's framework
// base and the frame itself do that once for every frame kind:
//  - CKtvPDockingFrameT: every library frame (main, MDI, MDI child, in-place
//    and container frames): the hooks' access, adding, inserting, removing
//    and docking bars, and finding a bar or dock bar at a point;
//  - CKtvPMainDockingFrameT: the frames that show their bars themselves (main,
//    MDI and in-place frames): finding a bar by id, showing or hiding one bar
//    or all of them; they also embed the frame implementation, and popup
//    menus, menu keys and the toolbar and bar-toggling commands go through it
//    alike (the handlers are defined in KtvPDockingFrame.cpp for these bases).
// A frame overrides any of them where it does more (the MDI child keeps its
// bars from floating, the container frame lays out after each change).
#pragma once

#include "ui/docking/KtvPBaseControlBar.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "ui/frames/KtvPFrameImpl.h"

class CCmdUI;

template <class TBase>
class CKtvPDockingFrameT : public TBase, public CKtvPFrameHooks {
public:
    // --- hooks' access ---------------------------------------------------------------------------
    CFrameWnd* GetHookedFrame() override { return this; }
    CKtvPDockManager* GetDockManager() override { return &m_dockManager; }

    // --- docking, forwarded to the dock manager -----------------------------------------------
    BOOL OnMoveMiniFrame(CWnd* pFrame) override { return m_dockManager.OnMoveMiniFrame(pFrame); }
    BOOL AddControlBar(CKtvPBaseControlBar* pControlBar, BOOL bTail = TRUE) override
    {
        return m_dockManager.AddControlBar(pControlBar, bTail, FALSE, FALSE);
    }
    BOOL InsertControlBar(CKtvPBaseControlBar* pControlBar, CKtvPBaseControlBar* pTarget,
                          BOOL bAfter = TRUE) override
    {
        return m_dockManager.InsertControlBar(pControlBar, pTarget, bAfter);
    }
    void RemoveControlBarFromDockManager(CKtvPBaseControlBar* pControlBar, BOOL bDestroy = TRUE,
                                         BOOL bAdjustLayout = FALSE, BOOL bAutoHide = FALSE) override
    {
        m_dockManager.RemoveControlBarFromDockManager(pControlBar, bDestroy, bAdjustLayout, bAutoHide);
    }
    void DockControlBar(CKtvPBaseControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr) override
    {
        m_dockManager.DockControlBar(pBar, nDockBarID, lpRect);
    }
    CKtvPBaseControlBar* ControlBarFromPoint(CPoint point, int nSensitivity, BOOL bExactBar,
                                             CRuntimeClass* pRTCBarType) override
    {
        return m_dockManager.ControlBarFromPoint(point, nSensitivity, bExactBar, pRTCBarType, FALSE, nullptr);
    }
    BOOL IsPointNearDockBar(CPoint point, DWORD& dwBarAlignment, BOOL& bOuterEdge) override
    {
        return m_dockManager.IsPointNearDockBar(point, dwBarAlignment, bOuterEdge);
    }

    CKtvPDockManager m_dockManager;

protected:
    // WM_SIZING: the bars follow a drag that changes the frame's size.
    LRESULT OnSizing(WPARAM, LPARAM lParam)
    {
        const LRESULT lResult = this->Default();
        const CRect* pRectNew = reinterpret_cast<const CRect*>(lParam);
        CRect rectWindow;
        this->GetWindowRect(rectWindow);
        if (pRectNew != nullptr && pRectNew->Size() != rectWindow.Size())
            this->AdjustDockingLayout(nullptr);
        return lResult;
    }
};

template <class TBase>
class CKtvPMainDockingFrameT : public CKtvPDockingFrameT<TBase> {
public:
    CKtvPMainDockingFrameT() : m_Impl(this) {}

    CKtvPFrameImpl* GetFrameImpl() override { return &m_Impl; }
    BOOL OnShowCustomizeMenu(CKtvPPopupMenu* pMenuPopup, UINT uiToolbarID) override;
    // Only the open top-level popup is forgotten.
    void OnClosePopupMenu(CKtvPPopupMenu* pMenuPopup) override;
    // The frame implementation sees the popup first and may refuse it.
    BOOL ShowPopupMenu(CKtvPPopupMenu* pMenuPopup) override;

    CKtvPBaseControlBar* GetControlBar(UINT nID) override { return this->m_dockManager.FindBarByID(nID, TRUE); }
    void ShowControlBar(CKtvPBaseControlBar* pBar, BOOL bShow, BOOL bDelay, BOOL bActivate) override
    {
        pBar->ShowControlBar(bShow, bDelay, bActivate);
    }
    // Shows or hides every bar, then lays the frame out again.
    BOOL ShowControlBars(BOOL bShow) override
    {
        const BOOL bResult = this->m_dockManager.ShowControlBars(bShow);
        this->AdjustDockingLayout(nullptr);
        return bResult;
    }

    CKtvPFrameImpl m_Impl;

protected:
    // Tells the dock manager and the framework of print preview; the
    // framework's record of the bars shown before it stays as it was.
    void SetPreviewModeOfBars(BOOL bPreview, CPrintPreviewState* pState);
    // Border space for NegotiateBorderSpace: what the bars leave of the frame.
    BOOL NegotiateBorderSpaceAroundBars(UINT nBorderCmd, LPRECT lpRectBorder);

    // Message handlers the frames map alike.
    LRESULT OnMenuChar(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarCreateNew(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarDelete(WPARAM wParam, LPARAM lParam);
    BOOL OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
};
