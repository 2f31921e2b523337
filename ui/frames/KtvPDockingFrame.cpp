/*
 * Defines the message and command handlers of the docking main frame template over a frame base
 * class. Popup menus, menu characters and toolbar creation and deletion go to m_Impl, and bar
 * commands go to static CKtvPFrameImpl helpers. Print preview, border negotiation and idle updates
 * go to the frame's dock manager. The explicit instantiations at the end provide the class for
 * four MFC frame bases.
 */
#include "ui/frames/KtvPDockingFrame.h"

#include "platform/mfc/CMDIFrameWnd.h"
#include "platform/mfc/COleDocIPFrameWnd.h"
#include "platform/mfc/COleIPFrameWnd.h"
#include "platform/mfc/CPreviewView.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPToolBar.h"

template <class TBase>
BOOL CKtvPMainDockingFrameT<TBase>::OnShowCustomizeMenu(CKtvPPopupMenu* pMenuPopup, UINT uiToolbarID)
{
    m_Impl.OnShowCustomizeMenu(pMenuPopup, uiToolbarID);
    return TRUE;
}

template <class TBase>
void CKtvPMainDockingFrameT<TBase>::OnClosePopupMenu(CKtvPPopupMenu* pMenuPopup)
{
    // The active popup pointer is cleared only when it is the menu that is closing.
    if (CKtvPPopupMenu::m_pActivePopupMenu == pMenuPopup)
        CKtvPPopupMenu::m_pActivePopupMenu = nullptr;
}

template <class TBase>
BOOL CKtvPMainDockingFrameT<TBase>::ShowPopupMenu(CKtvPPopupMenu* pMenuPopup)
{
    // The implementation can veto the menu. A menu already shown is accepted without calling
    // OnShowPopupMenu again.
    if (!m_Impl.OnShowPopupMenu(pMenuPopup, this))
        return FALSE;
    if (pMenuPopup != nullptr && pMenuPopup->m_bShown)
        return TRUE;
    return this->OnShowPopupMenu(pMenuPopup);
}

template <class TBase>
void CKtvPMainDockingFrameT<TBase>::SetPreviewModeOfBars(BOOL bPreview, CPrintPreviewState* pState)
{
    this->m_dockManager.SetPrintPreviewMode(bPreview, pState);
    // dwStates is saved before the base preview switch and written back afterwards, which undoes
    // any change the base made to it.
    const DWORD dwStates = pState != nullptr ? pState->dwStates : 0;
    CFrameWnd::OnSetPreviewMode(bPreview, pState);
    if (pState != nullptr)
        pState->dwStates = dwStates;
}

template <class TBase>
BOOL CKtvPMainDockingFrameT<TBase>::NegotiateBorderSpaceAroundBars(UINT nBorderCmd, LPRECT lpRectBorder)
{
    switch (nBorderCmd) {
    case CFrameWnd::borderGet:
        // The base is still consulted on borderGet, but its answer is replaced by the dock
        // manager's client area bounds.
        TBase::NegotiateBorderSpace(nBorderCmd, lpRectBorder);
        *lpRectBorder = this->m_dockManager.GetClientAreaBounds();
        return TRUE;
    case CFrameWnd::borderSet:
        return TBase::NegotiateBorderSpace(nBorderCmd, lpRectBorder);
    default:
        // Every other border command is accepted without asking the base.
        return TRUE;
    }
}

template <class TBase>
LRESULT CKtvPMainDockingFrameT<TBase>::OnMenuChar(WPARAM wParam, LPARAM)
{
    if (m_Impl.OnMenuChar(CKtvPFrameImpl::MenuCharKey(wParam)))
        return MAKELRESULT(2, 0xFFFF);
    return this->Default();
}

template <class TBase>
LRESULT CKtvPMainDockingFrameT<TBase>::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Floating bars are updated as docked ones are: a command nobody handles
    // now greys there too.
    this->m_dockManager.SendMessageToMiniFrames(WM_IDLEUPDATECMDUI, wParam, 0);
    return 0;
}

template <class TBase>
LRESULT CKtvPMainDockingFrameT<TBase>::OnToolbarCreateNew(WPARAM, LPARAM lParam)
{
    return reinterpret_cast<LRESULT>(m_Impl.CreateNewToolbar(reinterpret_cast<LPCTSTR>(lParam)));
}

template <class TBase>
LRESULT CKtvPMainDockingFrameT<TBase>::OnToolbarDelete(WPARAM, LPARAM lParam)
{
    return m_Impl.DeleteToolbar(reinterpret_cast<CKtvPToolBar*>(lParam));
}

template <class TBase>
BOOL CKtvPMainDockingFrameT<TBase>::OnBarCheck(UINT nID)
{
    return CKtvPFrameImpl::ToggleControlBar(this, nID);
}

template <class TBase>
void CKtvPMainDockingFrameT<TBase>::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CKtvPFrameImpl::UpdateControlBarMenu(this, pCmdUI);
}

// These instantiations let code outside this file link against the definitions above for these
// four bases.
template class CKtvPMainDockingFrameT<CFrameWnd>;
template class CKtvPMainDockingFrameT<CMDIFrameWnd>;
template class CKtvPMainDockingFrameT<COleIPFrameWnd>;
template class CKtvPMainDockingFrameT<COleDocIPFrameWnd>;
