/*
 * A template for the in-place server frame and the document in-place frame; it is explicitly
 * instantiated for COleIPFrameWnd and COleDocIPFrameWnd. PreCreateWindow hands the dock manager to
 * m_Impl, and layout, preview and idle updates go through it. While active, the frame is the
 * global top-level frame override: it remembers the previous one by handle and hands it back on
 * deactivation or destruction. Messages and commands pass through m_Impl first.
 */
#include "ui/frames/KtvPOleInPlaceFrame.h"

#include <type_traits>

#include "platform/mfc/CCmdUI.h"
#include "platform/win32/menu/winmenu.h"
#include "platform/mfc/CPreviewView.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/docking/KtvPBaseControlBar.h"
#include "ui/frames/KtvPDlgImpl.h"
#include "ui/frames/KtvPOleCntrFrameWnd.h"

// Both in-place frames bind their dock manager to themselves when they are
// made, so bars can dock in either.
template <class TBase>
CKtvPOleInPlaceFrameT<TBase>::CKtvPOleInPlaceFrameT() : m_hwndLastTopLevelFrame(nullptr)
{
    m_dockManager.Create(this);
}

template <class TBase>
CKtvPOleInPlaceFrameT<TBase>::~CKtvPOleInPlaceFrameT() = default;

template <class TBase>
void CKtvPOleInPlaceFrameT<TBase>::AdjustDockingLayout(HDWP hdwp)
{
    m_dockManager.AdjustDockingLayout(hdwp);
}

template <class TBase>
BOOL CKtvPOleInPlaceFrameT<TBase>::PreCreateWindow(CREATESTRUCT& cs)
{
    // An in-place frame lives in its container's window: no placement of its own.
    m_Impl.m_pDockManager = &m_dockManager;
    return CFrameWnd::PreCreateWindow(cs);
}

template <class TBase>
BOOL CKtvPOleInPlaceFrameT<TBase>::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                                             CCreateContext* pContext)
{
    // The resource id is recorded and the large-icon state is loaded before the base creates the
    // frame.
    m_Impl.m_nIDDefaultResource = nIDResource;
    m_Impl.LoadLargeIconsState();
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

template <class TBase>
BOOL CKtvPOleInPlaceFrameT<TBase>::PreTranslateMessage(MSG* pMsg)
{
    // FILTER_CONSUMED means m_Impl handled the message and nothing else dispatches it.
    if (m_Impl.FilterFrameMessage(pMsg, CKtvPFrameImpl::FILTER_INPLACE) == CKtvPFrameImpl::FILTER_CONSUMED)
        return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

template <class TBase>
void CKtvPOleInPlaceFrameT<TBase>::RecalcLayout(BOOL bNotify)
{
    TBase::RecalcLayout(bNotify);
    // m_bInRecalcLayout guards re-entry: a nested call made during the dock manager's layout runs
    // only the base layout and returns.
    if (this->m_bInRecalcLayout)
        return;
    this->m_bInRecalcLayout = TRUE;

    // The document frame's own layout pass is its dock manager's alone.
    if constexpr (std::is_same_v<TBase, COleIPFrameWnd>)
        m_dockManager.AdjustDockingLayout(nullptr);
    m_dockManager.RecalcLayout(bNotify);

    if (m_dockManager.IsPrintPreviewValid()) {
        if (CWnd* pPreview = CKtvPFrameImpl::GetPrintPreviewView(this)) {
            const CRect rect = m_dockManager.GetClientAreaBounds();
            pPreview->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    this->m_bInRecalcLayout = FALSE;
}

template <class TBase>
void CKtvPOleInPlaceFrameT<TBase>::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    // Bars switch mode first, so the following layout sizes the preview view to the dock manager's
    // client bounds.
    this->SetPreviewModeOfBars(bPreview, pState);
    RecalcLayout(TRUE);
}

template <class TBase>
BOOL CKtvPOleInPlaceFrameT<TBase>::OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd*)
{
    // A container's frame is wrapped only while a server is active in place,
    // which cannot happen on this platform: only an existing wrapper is kept.
    return pWndFrame != nullptr && pWndFrame->IsKindOf(RUNTIME_CLASS(CKtvPOleCntrFrameWnd));
}

template <class TBase>
BOOL CKtvPOleInPlaceFrameT<TBase>::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Accelerators go through m_Impl first. In toolbar customise mode, FALSE is returned and the
    // command is not executed.
    if (m_Impl.OnAcceleratorCommand(wParam))
        return TRUE;
    if (CKtvPToolBar::m_bCustomizeMode)
        return FALSE;
    return TBase::OnCommand(wParam, lParam);
}

template <class TBase>
void CKtvPOleInPlaceFrameT<TBase>::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    TBase::OnActivate(nState, pWndOther, bMinimized);

    switch (nState) {
    case WA_CLICKACTIVE:
        // Click activation repaints at once, then shares the WA_ACTIVE handling.
        this->UpdateWindow();
        [[fallthrough]];
    case WA_ACTIVE:
        // Other parts use this frame as the top level while it is active.
        if (g_pKtvTopLevelFrameOverride != this) {
            // The previous override is kept as an HWND, so HandBackTopLevelFrame can check later
            // whether it still has a wrapper. The guard above keeps repeated activation from
            // recording this frame as its own predecessor.
            m_hwndLastTopLevelFrame = g_pKtvTopLevelFrameOverride != nullptr
                                          ? g_pKtvTopLevelFrameOverride->GetSafeHwnd()
                                          : nullptr;
            g_pKtvTopLevelFrameOverride = this;
        }
        break;
    case WA_INACTIVE:
        // Menus and any open library popup are closed as the frame loses activation.
        m_Impl.DeactivateMenu();
        if (CKtvPPopupMenu* pPopup = CKtvPDlgImpl::GetOpenPopup())
            pPopup->SendMessage(WM_CLOSE);
        HandBackTopLevelFrame();
        break;
    default:
        break;
    }
}

template <class TBase>
void CKtvPOleInPlaceFrameT<TBase>::HandBackTopLevelFrame()
{
    // The override is handed back only if this frame still holds it. The previous frame is
    // restored only while it has a permanent CFrameWnd wrapper; otherwise the override becomes
    // null.
    if (g_pKtvTopLevelFrameOverride != this)
        return;
    CWnd* pLast = CWnd::FromHandlePermanent(m_hwndLastTopLevelFrame);
    g_pKtvTopLevelFrameOverride = pLast != nullptr && pLast->IsKindOf(RUNTIME_CLASS(CFrameWnd))
                                      ? static_cast<CFrameWnd*>(pLast)
                                      : nullptr;
}

template <class TBase>
void CKtvPOleInPlaceFrameT<TBase>::OnClose()
{
    // m_Impl handles its closing work before the framework's close.
    m_Impl.OnCloseFrame();
    CFrameWnd::OnClose();
}

template <class TBase>
void CKtvPOleInPlaceFrameT<TBase>::OnDestroy()
{
    // Open popups are closed and the override handed back before the accelerators are freed,
    // docking layout is disabled and the child windows are destroyed.
    if (CKtvPPopupMenu* pPopup = CKtvPDlgImpl::GetOpenPopup())
        pPopup->SendMessage(WM_CLOSE);
    HandBackTopLevelFrame();
    m_Impl.DeactivateMenu();
    if (this->m_hAccelTable != nullptr) {
        ::DestroyAcceleratorTable(this->m_hAccelTable);
        // Nulled so no later code sees the freed handle.
        this->m_hAccelTable = nullptr;
    }
    m_dockManager.EnableAdjustLayout(FALSE);
    CKtvPFrameImpl::DestroyChildWindows(this);
    TBase::OnDestroy();
}

template <class TBase>
LRESULT CKtvPOleInPlaceFrameT<TBase>::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    TBase::OnIdleUpdateCmdUI(wParam, lParam);
    // Floating mini frames get the idle update as well.
    m_dockManager.SendMessageToMiniFrames(WM_IDLEUPDATECMDUI, 0, 0);
    // No container wrapper exists without in-place activation, so there is none to update.
    return 0;
}

// The template's definitions live only in this file, so these two instantiations are the only ones
// available.
template class CKtvPOleInPlaceFrameT<COleIPFrameWnd>;
template class CKtvPOleInPlaceFrameT<COleDocIPFrameWnd>;
