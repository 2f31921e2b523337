/*
 * Base window for docking bars. Each bar joins the static list m_lstAllControlBars when it is
 * created and leaves it on WM_DESTROY or in its destructor. Questions about its state (docked,
 * floating, tabbed, visible, able to float) are answered by walking its parents to a mini frame, a
 * tab window or a tabbed bar. Showing, inserting and layout requests go to whichever of these
 * holds the bar, or else to the frame hooks of its dock site. Moves happen at once or through a
 * deferred-position handle, and the bar saves and loads its visible state under a registry key
 * built from its index and id.
 */
#include "ui/docking/KtvPBaseControlBar.h"

#include "platform/mfc/CArchive.h"
#include "platform/mfc/afxmsg.h"
#include "platform/comctl/commctrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/dialog/windlg.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "platform/mfc/CFrameWnd.h"
#include "ui/controls/KtvPBaseTabWnd.h"
#include "ui/docking/KtvPBaseTabbedBar.h"
#include "ui/docking/KtvPDockBar.h"
#include "ui/docking/KtvPDockBarRow.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPDockingCBWrapper.h"
#include "ui/docking/KtvPDockingControlBar.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/docking/KtvPMultiMiniFrameWnd.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPNotBuilt.h"
#include "ui/frames/KtvPRegistryFactory.h"
#include "ui/frames/KtvPVisualManager.h"
#include "ui/frames/KtvRegPath.h"

namespace {

// The frame hooks of the bar's dock site; NULL for a bar without a library frame.
CKtvPFrameHooks* DockSiteHooks(CFrameWnd* pDockSite)
{
    return pDockSite != nullptr ? KtvGetFrameHooks(pDockSite) : nullptr;
}

// Builds the key from the section path, the index and, when given, the id in hex written straight
// after the index. For example, index 3 with id 0x1F gives "...KtvPBaseControlBar-31f", and index
// 3 with id -1 gives "...KtvPBaseControlBar-3".
CString BaseBarKey(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    const CString strBase = KtvGetRegPath(CKtvPBaseControlBar::m_szSection, lpszProfileName);
    CString strKey;
    if (uiID == (UINT)-1) {
        strKey.Format("%sKtvPBaseControlBar-%d", (LPCTSTR)strBase, nIndex);
    } else {
        strKey.Format("%sKtvPBaseControlBar-%d%x", (LPCTSTR)strBase, nIndex, uiID);
    }
    return strKey;
}

}  // namespace

// The class name holds the prefix, instance, style, cursor and brush in hex, so each distinct
// combination gets its own class. A second call with the same values finds the class through
// GetClassInfo and does not register it again. A failed registration throws a resource exception
// rather than returning an empty name.
CString KtvRegisterBarWndClass(LPCTSTR lpszPrefix, UINT nClassStyle)
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    HCURSOR hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // A system colour index plus one is the form WNDCLASS accepts in place of a brush handle.
    HBRUSH hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    CString strClass;
    strClass.Format("%s:%x:%x:%x:%x", lpszPrefix, (UINT)(UINT_PTR)hInst, nClassStyle,
                    (UINT)(UINT_PTR)hCursor, (UINT)(UINT_PTR)hbrBackground);
    WNDCLASS wndcls{};
    if (!::GetClassInfo(hInst, strClass, &wndcls)) {
        wndcls.style = nClassStyle;
        wndcls.lpfnWndProc = ::DefWindowProc;
        wndcls.hInstance = hInst;
        wndcls.hCursor = hCursor;
        wndcls.hbrBackground = hbrBackground;
        wndcls.lpszClassName = strClass;
        if (::RegisterClass(&wndcls) == 0) {
            AfxThrowResourceException();
        }
    }
    return strClass;
}

IMPLEMENT_DYNAMIC(CKtvPBaseControlBar, CWnd)

BOOL g_bKtvRestoringDockState = FALSE;

BOOL CKtvPBaseControlBar::m_bMultiThreaded = FALSE;
// Initialised only on the first call to GetPaintSection, never here.
CRITICAL_SECTION CKtvPBaseControlBar::m_CriticalSection;
const TCHAR CKtvPBaseControlBar::m_szSection[] = "KtvPBaseControlBars";
CObList CKtvPBaseControlBar::m_lstAllControlBars;

BEGIN_MESSAGE_MAP(CKtvPBaseControlBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CKtvPBaseControlBar::CKtvPBaseControlBar()
    : m_dwEnabledAlignment(0),
      m_dwStyle(0),
      m_dwControlBarStyle(0),
      m_bRecentVisibleState(FALSE),
      m_bRestoredFromRegistry(FALSE),
      m_pParentDockBar(nullptr),
      m_pDockBarRow(nullptr),
      m_pDockSite(nullptr),
      m_dockMode(KTVP_DT_UNDEFINED),
      m_bIsDlgControl(FALSE),
      m_lpszBarTemplateName(nullptr),
      m_sizeDialog(0, 0)
{
}

// A bar whose window goes with the object (a member of a window being
// deleted) never hears its own WM_DESTROY: leave the list of all bars here too.
CKtvPBaseControlBar::~CKtvPBaseControlBar()
{
    if (POSITION pos = m_lstAllControlBars.Find(this))
        m_lstAllControlBars.RemoveAt(pos);
}

void CKtvPBaseControlBar::Serialize(CArchive& ar)
{
    CWnd::Serialize(ar);
    if (ar.IsStoring()) {
        // Only the alignment bits of the style are stored, followed by visibility as a DWORD;
        // loading reads them back in the same order.
        ar << (DWORD)(m_dwStyle & CBRS_ALIGN_ANY);
        ar << (DWORD)IsVisible();
    } else {
        DWORD dwAlignment = 0;
        DWORD dwVisible = 0;
        ar >> dwAlignment;
        ar >> dwVisible;
        // Replaced, not OR-ed in: a bar created at one side and stored at another
        // would otherwise hold two sides.
        SetBarAlignment(dwAlignment);
        // The loaded visibility only becomes the remembered state; the window itself is not shown
        // or hidden here.
        m_bRecentVisibleState = (BOOL)dwVisible;
    }
}

// Order of filters: the bar's own handling, then its owner (or its parent when there is no owner),
// then each enclosing frame other than that owner, and last the dialog keyboard handling for the
// bar's child controls.
BOOL CKtvPBaseControlBar::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg)) {
        return TRUE;
    }
    CFrameWnd* pTopFrame = GetTopLevelFrame();
    // While the top frame is in help mode, nothing further is tried and the message is not
    // consumed.
    if (pTopFrame != nullptr && pTopFrame->m_bHelpMode != CFrameWnd::HELP_INACTIVE) {
        return FALSE;
    }
    CWnd* pOwner = GetOwner();
    if (pOwner == nullptr) {
        pOwner = GetParent();
    }
    if (pOwner != nullptr && ::IsWindow(pOwner->GetSafeHwnd()) && pOwner->PreTranslateMessage(pMsg)) {
        return TRUE;
    }
    for (CFrameWnd* pFrame = GetParentFrame(); pFrame != nullptr; pFrame = pFrame->GetParentFrame()) {
        if (!::IsWindow(pFrame->GetSafeHwnd())) {
            break;
        }
        // The owner has already been asked above, so it is skipped when it also turns up as a
        // frame.
        if (pFrame != pOwner && pFrame->PreTranslateMessage(pMsg)) {
            return TRUE;
        }
    }
    return ::IsDialogMessage(GetSafeHwnd(), pMsg);
}

// Through the virtual alignment, so that a bar answering its own alignment is horizontal by it.
BOOL CKtvPBaseControlBar::IsHorizontal() const
{
    return (GetCurrentAlignment() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
}

// Counts as docked when there is no mini frame above it, and also when that mini frame holds
// anything other than exactly one bar. So a bar in a mini frame shared with a second bar reports
// docked.
BOOL CKtvPBaseControlBar::IsDocked() const
{
    CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    return pMiniFrame == nullptr || pMiniFrame->GetControlBarCount() != 1;
}

BOOL CKtvPBaseControlBar::IsTabbed() const
{
    CWnd* pParent = GetParent();
    return pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabWnd));
}

BOOL CKtvPBaseControlBar::IsFloating() const { return !IsDocked(); }

// A tabbed bar is visible only when its tab window is visible and its own tab is found and
// visible; a tab index of -1 gives FALSE.
BOOL CKtvPBaseControlBar::IsVisible() const
{
    if (!IsTabbed()) {
        if (g_bKtvRestoringDockState) {
            return GetRecentVisibleState();
        }
        return (GetStyle() & WS_VISIBLE) != 0;
    }
    HWND hWndTab = nullptr;
    CKtvPBaseTabWnd* pTabWnd = GetParentTabWnd(hWndTab);
    if (pTabWnd == nullptr || (pTabWnd->GetStyle() & WS_VISIBLE) == 0) {
        return FALSE;
    }
    const int iTab = pTabWnd->GetTabFromHwnd(hWndTab);
    return iTab >= 0 && pTabWnd->IsTabVisible(iTab);
}

BOOL CKtvPBaseControlBar::AllowsInsertBefore() const { return CanFloat(); }

// KTVP_DT_UNDEFINED means the bar has no mode of its own, so the global default is used.
int CKtvPBaseControlBar::GetDockingMode() const
{
    return m_dockMode != KTVP_DT_UNDEFINED ? m_dockMode : g_nKtvDefaultDockMode;
}

HICON CKtvPBaseControlBar::GetIcon(BOOL bBigIcon) const
{
    return (HICON)::SendMessage(GetSafeHwnd(), WM_GETICON, (WPARAM)bBigIcon, 0);
}

// For a tabbed bar whose tab is found, the tab window's detachable flag decides. Any other bar,
// including a tabbed one whose tab lookup fails, falls back to the KTVP_CBRS_FLOAT style bit.
BOOL CKtvPBaseControlBar::CanFloat() const
{
    if (IsTabbed()) {
        HWND hWndTab = nullptr;
        if (CKtvPBaseTabWnd* pTabWnd = GetParentTabWnd(hWndTab)) {
            const int iTab = pTabWnd->GetTabFromHwnd(hWndTab);
            if (iTab != -1) {
                return pTabWnd->IsTabDetachable(iTab);
            }
        }
    }
    return (m_dwControlBarStyle & KTVP_CBRS_FLOAT) != 0;
}

void CKtvPBaseControlBar::SetBarAlignment(DWORD dwAlignment)
{
    m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | (dwAlignment & CBRS_ALIGN_ANY);
}

// Four routes, tried in order. A floating untabbed bar shows or hides itself together with its
// parent. A bar in a dock bar is handled by its row. A tabbed bar goes through its tab window or
// tabbed bar. Any other bar shows itself and, unless bDelay is set, adjusts the docking layout. In
// every case a bar that has a row has that row rearranged afterwards.
void CKtvPBaseControlBar::ShowControlBar(BOOL bShow, BOOL bDelay, BOOL bActivate)
{
    const int nCmdShow = bShow ? SW_SHOWNOACTIVATE : SW_HIDE;
    if (IsFloating() && !IsTabbed()) {
        ShowWindow(nCmdShow);
        if (CWnd* pParent = GetParent()) {
            pParent->ShowWindow(nCmdShow);
        }
    } else if (m_pParentDockBar != nullptr) {
        m_pParentDockBar->ShowBarInRow(this, bShow, bDelay);
    } else if (IsTabbed()) {
        HWND hWndTab = nullptr;
        CKtvPBaseTabWnd* pTabWnd = GetParentTabWnd(hWndTab);
        if (pTabWnd != nullptr) {
            CWnd* pTabParent = pTabWnd->GetParent();
            if (pTabParent != nullptr && pTabParent->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar))) {
                auto* pTabbedBar = static_cast<CKtvPBaseTabbedBar*>(pTabParent);
                // When the tabbed bar is hidden but holds more than one tab, showing a bar only
                // shows its tab and does not run the check below that shows or hides the whole
                // tabbed bar.
                if ((pTabbedBar->GetStyle() & WS_VISIBLE) == 0 && pTabWnd->GetTabsNum() > 1 && bShow) {
                    pTabbedBar->ShowTab(this, TRUE, bDelay, bActivate);
                } else {
                    pTabbedBar->ShowTab(this, bShow, bDelay, bActivate);
                    // Once no tab is left visible, the whole tabbed bar follows bShow as well.
                    if (pTabWnd->GetVisibleTabsNum() == 0) {
                        pTabbedBar->ShowControlBar(bShow, bDelay, bActivate);
                    }
                }
            } else {
                pTabWnd->ShowTab(pTabWnd->GetTabFromHwnd(hWndTab), bShow, !bDelay, FALSE);
            }
        }
    } else {
        ShowWindow(nCmdShow);
        if (!bDelay) {
            AdjustDockingLayout(nullptr);
        }
    }
    if (m_pDockBarRow != nullptr) {
        m_pDockBarRow->ArrangeAfterChange(nullptr);
    }
}

// The flag is ignored; this returns the nearest ancestor of the mini-frame class at any depth, or
// nullptr.
CKtvPMiniFrameWnd* CKtvPBaseControlBar::GetParentMiniFrame(BOOL) const
{
    for (CWnd* pWnd = GetParent(); pWnd != nullptr; pWnd = pWnd->GetParent()) {
        if (pWnd->IsKindOf(RUNTIME_CLASS(CKtvPMiniFrameWnd))) {
            return static_cast<CKtvPMiniFrameWnd*>(pWnd);
        }
    }
    return nullptr;
}

// An index of -1 means the bar's control id. When the key cannot be opened, FALSE is returned and
// the state is left untouched. Once the key opens, m_bRestoredFromRegistry is set whatever Read
// does, and nVisible starts out as the current remembered state.
BOOL CKtvPBaseControlBar::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    if (nIndex == -1) {
        nIndex = GetDlgCtrlID();
    }
    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, TRUE);
    if (!reg.Open(BaseBarKey(lpszProfileName, nIndex, uiID))) {
        return FALSE;
    }
    int nVisible = m_bRecentVisibleState;
    reg.Read("IsVisible", nVisible);
    m_bRecentVisibleState = nVisible;
    m_bRestoredFromRegistry = TRUE;
    return TRUE;
}

// FALSE when the key cannot be made, so that a failed save is not taken for one that stored.
BOOL CKtvPBaseControlBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    if (nIndex == -1) {
        nIndex = GetDlgCtrlID();
    }
    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, FALSE);
    if (!reg.CreateKey(BaseBarKey(lpszProfileName, nIndex, uiID))) {
        return FALSE;
    }
    return reg.Write("IsVisible", (int)IsVisible());
}

// The current rectangle is converted into the client space of the mini frame (when floating) or of
// the dock site, falling back to the parent. If it already equals lpRect, hdwp is returned
// unchanged and nothing moves. Otherwise the move is deferred into hdwp and the new handle
// returned, or, without a handle, made at once with nullptr returned.
HDWP CKtvPBaseControlBar::MoveControlBar(LPCRECT lpRect, BOOL bRepaint, HDWP hdwp)
{
    CRect rectOld;
    GetWindowRect(rectOld);
    CWnd* pCoords = IsFloating() ? static_cast<CWnd*>(GetParentMiniFrame(TRUE)) : static_cast<CWnd*>(m_pDockSite);
    if (pCoords == nullptr) {
        pCoords = GetParent();
    }
    if (pCoords != nullptr) {
        pCoords->ScreenToClient(rectOld);
    }
    const CRect rectNew(lpRect);
    if (rectOld == rectNew) {
        return hdwp;
    }
    if (hdwp != nullptr) {
        return ::DeferWindowPos(hdwp, GetSafeHwnd(), nullptr, rectNew.left, rectNew.top, rectNew.Width(),
                                rectNew.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    MoveWindow(rectNew.left, rectNew.top, rectNew.Width(), rectNew.Height(), bRepaint);
    return nullptr;
}

// With a handle, the move is deferred and DeferWindowPos's new handle returned. If deferral yields
// NULL, the call recurses with nullptr to move at once and returns the handle it was given.
HDWP CKtvPBaseControlBar::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags,
                                       HDWP hdwp)
{
    if (hdwp == nullptr) {
        CWnd::SetWindowPos(pWndInsertAfter, x, y, cx, cy, nFlags);
        return nullptr;
    }
    HDWP hdwpResult = ::DeferWindowPos(hdwp, GetSafeHwnd(), nullptr, x, y, cx, cy, nFlags);
    if (hdwpResult != nullptr) {
        return hdwpResult;
    }
    SetWindowPos(pWndInsertAfter, x, y, cx, cy, nFlags, nullptr);
    return hdwp;
}

// m_bIsDlgControl is set before the window exists as well as after, so it holds during the
// creation messages too. The window style is OR-ed into the bar style. A non-null template name
// sends creation through CreateFromTemplate.
BOOL CKtvPBaseControlBar::CreateEx(DWORD dwStyleEx, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                                   const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwControlBarStyle,
                                   CCreateContext* pContext)
{
    m_bIsDlgControl = pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CDialog));
    SetBarStyle(GetBarStyle() | dwStyle);
    m_dwControlBarStyle = dwControlBarStyle;

    if (m_lpszBarTemplateName == nullptr) {
        if (!CWnd::CreateEx(dwStyleEx, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext)) {
            return FALSE;
        }
    } else if (!CreateFromTemplate(lpszWindowName, dwStyle, pParentWnd, nID)) {
        return FALSE;
    }

    // The dock site is the parent itself when that is a frame, otherwise the nearest frame above
    // the parent.
    if (pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        m_pDockSite = static_cast<CFrameWnd*>(pParentWnd);
    } else {
        m_pDockSite = static_cast<CFrameWnd*>(KtvGetParentFrame(pParentWnd));
    }
    m_bIsDlgControl = pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CDialog));
    return TRUE;
}

// The bar is a modeless dialog made from its template under the parent, the
// object taking the window before its first message.
BOOL CKtvPBaseControlBar::CreateFromTemplate(LPCTSTR lpszWindowName, DWORD dwStyle, CWnd* pParentWnd, UINT nID)
{
    CREATESTRUCT cs{};
    cs.style = dwStyle | WS_CHILD;
    cs.lpszName = lpszWindowName;
    cs.hwndParent = pParentWnd->GetSafeHwnd();
    cs.hInstance = AfxGetInstanceHandle();
    // Only the result of PreCreateWindow decides whether creation goes on.
    if (!PreCreateWindow(cs))
        return FALSE;
    const BYTE* bytes = nullptr;
    DWORD size = 0;
    if (!tw::FindResourceBytes(AfxGetResourceHandle(), m_lpszBarTemplateName, RT_DIALOG, &bytes, &size))
        return FALSE;
    // The hook attaches this object to the dialog's window during creation; the later m_hWnd check
    // confirms that this object took that window.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParam(AfxGetResourceHandle(), reinterpret_cast<LPCDLGTEMPLATE>(bytes),
                                            pParentWnd->GetSafeHwnd(), &AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    if (hWnd == nullptr || m_hWnd != hWnd)
        return FALSE;
    ::SetClassLongPtr(m_hWnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(::GetSysColorBrush(COLOR_BTNFACE)));
    SetDlgCtrlID(static_cast<int>(nID));
    CRect rectWindow;
    GetWindowRect(rectWindow);
    // The created window's size is kept in m_sizeDialog.
    m_sizeDialog = rectWindow.Size();
    return TRUE;
}

// Stretches only along the asked direction: with bStretch TRUE and bHorz TRUE this gives (32767,
// 0), with bHorz FALSE it gives (0, 32767), and without bStretch it gives (0, 0).
CSize CKtvPBaseControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    return CSize(bStretch && bHorz ? 32767 : 0, bStretch && !bHorz ? 32767 : 0);
}

void CKtvPBaseControlBar::DoPaint(CDC* pDC)
{
    CRect rectClient;
    GetClientRect(rectClient);
    CRect rectClip;
    pDC->GetClipBox(rectClip);
    CKtvPVisualManager::GetInstance()->OnFillBarBackground(pDC, this, rectClient, rectClip, FALSE);
}

// A bar in a mini frame has the mini frame lay itself out, and hdwp is not used. Otherwise the
// dock site's frame hooks lay out with hdwp, and nothing happens when the frame has no hooks.
void CKtvPBaseControlBar::AdjustDockingLayout(HDWP hdwp)
{
    if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
        pMiniFrame->AdjustLayout();
        return;
    }
    if (CKtvPFrameHooks* pHooks = DockSiteHooks(GetDockSiteFrameWnd())) {
        pHooks->AdjustDockingLayout(hdwp);
    }
}

// hWndTab receives the window that stands in the tab, which is the wrapper when there is one. The
// tab window is either the host itself or the underlined window of a host tabbed bar.
CKtvPBaseTabWnd* CKtvPBaseControlBar::GetParentTabWnd(HWND& hWndTab) const
{
    // A wrapper stands for the bar it wraps.
    const CWnd* pBarWnd = this;
    CWnd* pParent = GetParent();
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CKtvPDockingCBWrapper))) {
        pBarWnd = pParent;
    }
    hWndTab = pBarWnd->GetSafeHwnd();
    CWnd* pHost = pBarWnd->GetParent();
    if (pHost == nullptr) {
        return nullptr;
    }
    if (pHost->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabWnd))) {
        return static_cast<CKtvPBaseTabWnd*>(pHost);
    }
    if (pHost->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar))) {
        return static_cast<CKtvPBaseTabbedBar*>(pHost)->GetUnderlinedWindow();
    }
    return nullptr;
}

CKtvPBaseTabbedBar* CKtvPBaseControlBar::GetParentTabbedBar() const
{
    if (!IsTabbed()) {
        return nullptr;
    }
    HWND hWndTab = nullptr;
    CKtvPBaseTabWnd* pTabWnd = GetParentTabWnd(hWndTab);
    if (pTabWnd == nullptr || hWndTab == nullptr) {
        return nullptr;
    }
    CWnd* pParent = pTabWnd->GetParent();
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar))) {
        return static_cast<CKtvPBaseTabbedBar*>(pParent);
    }
    return nullptr;
}

// This method and the four that follow forward to the dock site's frame hooks. Without hooks they
// fall back as follows: adding and removing do nothing, the proximity test returns TRUE, the hit
// test returns nullptr and insertion returns TRUE.
void CKtvPBaseControlBar::AddBarToDockSite(CKtvPBaseControlBar* pBar)
{
    if (CKtvPFrameHooks* pHooks = DockSiteHooks(GetDockSiteFrameWnd())) {
        pHooks->AddControlBar(pBar, TRUE);
    }
}

void CKtvPBaseControlBar::RemoveBarFromDockSite(CKtvPBaseControlBar* pBar, BOOL bDestroy, BOOL bAdjustLayout,
                                                BOOL bAutoHide)
{
    if (CKtvPFrameHooks* pHooks = DockSiteHooks(GetDockSiteFrameWnd())) {
        pHooks->RemoveControlBarFromDockManager(pBar, bDestroy, bAdjustLayout, bAutoHide);
    }
}

BOOL CKtvPBaseControlBar::IsPointNearDockSite(CPoint pt, DWORD& dwBarAlignment, BOOL& bOuterEdge) const
{
    if (CKtvPFrameHooks* pHooks = DockSiteHooks(GetDockSiteFrameWnd())) {
        return pHooks->IsPointNearDockBar(pt, dwBarAlignment, bOuterEdge);
    }
    return TRUE;
}

CKtvPBaseControlBar* CKtvPBaseControlBar::ControlBarFromPointInDockSite(CPoint pt, int nSensitivity,
                                                                        BOOL bExactBar,
                                                                        CRuntimeClass* pRTCBarType) const
{
    if (CKtvPFrameHooks* pHooks = DockSiteHooks(GetDockSiteFrameWnd())) {
        return pHooks->ControlBarFromPoint(pt, nSensitivity, bExactBar, pRTCBarType);
    }
    return nullptr;
}

BOOL CKtvPBaseControlBar::InsertBarIntoDockSite(CKtvPBaseControlBar* pBar, CKtvPBaseControlBar* pTarget,
                                                BOOL bAfter)
{
    // Inside a multi-bar mini frame, frame hooks are never asked: a docking bar is registered with
    // the mini frame, and TRUE is returned for any bar.
    CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    if (pMiniFrame != nullptr && pMiniFrame->IsKindOf(RUNTIME_CLASS(CKtvPMultiMiniFrameWnd))) {
        if (pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))) {
            static_cast<CKtvPMultiMiniFrameWnd*>(pMiniFrame)
                ->RegisterFloatingBar(static_cast<CKtvPDockingControlBar*>(pBar));
        }
        return TRUE;
    }
    if (CKtvPFrameHooks* pHooks = DockSiteHooks(GetDockSiteFrameWnd())) {
        return pHooks->InsertControlBar(pBar, pTarget, bAfter);
    }
    return TRUE;
}

void CKtvPBaseControlBar::DockToDockSite(BOOL bUseDockSite)
{
    // bUseDockSite chooses between the stored dock-site frame and the nearest frame above this
    // window.
    CWnd* pFrame = bUseDockSite ? GetDockSiteFrameWnd() : KtvGetParentFrame(this);
    if (CKtvPFrameHooks* pHooks = KtvGetFrameHooks(pFrame)) {
        pHooks->DockControlBar(this, 0, nullptr);
    }
}

LRESULT CKtvPBaseControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
    case WM_NOTIFY:
    case WM_COMMAND:
        break;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }

    // Notifications and commands of the bar's controls go to its owner unless the bar handles them.
    LRESULT lResult = 0;
    if (OnWndMsg(message, wParam, lParam, &lResult)) {
        return lResult;
    }
    CWnd* pOwner = GetOwner();
    if (pOwner == nullptr) {
        pOwner = GetParent();
    }
    if (pOwner == nullptr) {
        return DefWindowProc(message, wParam, lParam);
    }
    if (message == WM_NOTIFY && lParam != 0) {
        auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
        // The owner's tooltip answer is kept only when it filled in a resource instance or
        // non-empty text; otherwise the default procedure answers.
        if (pHdr->code == TTN_NEEDTEXTA || pHdr->code == TTN_NEEDTEXTW) {
            auto* pInfo = reinterpret_cast<TOOLTIPTEXTA*>(lParam);
            lResult = pOwner->SendMessage(message, wParam, lParam);
            const BOOL bFilled = pInfo->hinst != nullptr ||
                                 (pInfo->lpszText != nullptr && pInfo->lpszText[0] != '\0');
            return bFilled ? lResult : DefWindowProc(message, wParam, lParam);
        }
    }
    return pOwner->SendMessage(message, wParam, lParam);
}

int CKtvPBaseControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    // The bar joins the list only after the base handler has succeeded, so a failed creation
    // leaves no entry behind.
    m_lstAllControlBars.AddTail(this);
    return 0;
}

void CKtvPBaseControlBar::OnDestroy()
{
    if (POSITION pos = m_lstAllControlBars.Find(this)) {
        m_lstAllControlBars.RemoveAt(pos);
    }
    CWnd::OnDestroy();
}

CRITICAL_SECTION& CKtvPBaseControlBar::GetPaintSection()
{
    // A function-local static is initialised once, on the first call, so the critical section is
    // set up exactly once however many bars paint.
    static const bool bMade = (::InitializeCriticalSection(&m_CriticalSection), true);
    (void)bMade;
    return m_CriticalSection;
}

void CKtvPBaseControlBar::OnPaint()
{
    // Read once: a flag changed during the paint must not leave the section held.
    const BOOL bLocked = m_bMultiThreaded;
    if (bLocked) {
        ::EnterCriticalSection(&GetPaintSection());
    }
    // The paint DC is made even for a hidden bar, so the update region is validated while nothing
    // is drawn.
    CPaintDC dc(this);
    if ((GetStyle() & WS_VISIBLE) != 0) {
        DoPaint(&dc);
    }
    if (bLocked) {
        ::LeaveCriticalSection(&GetPaintSection());
    }
}
// Returning TRUE skips background erasing; the background is filled in DoPaint through the visual
// manager.
BOOL CKtvPBaseControlBar::OnEraseBkgnd(CDC*) { return TRUE; }
// The row's resize hook is empty; nothing more than the default is owed.
void CKtvPBaseControlBar::OnSize(UINT nType, int cx, int cy) { CWnd::OnSize(nType, cx, cy); }

// Skips the update while the bar or its parent dock bar is hidden. The target is the owner (or
// parent) when that is a frame, otherwise the nearest frame above the bar, and wParam is passed on
// as the flag for OnUpdateCmdUI.
LRESULT CKtvPBaseControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if ((GetStyle() & WS_VISIBLE) == 0 ||
        (m_pParentDockBar != nullptr && (m_pParentDockBar->GetStyle() & WS_VISIBLE) == 0)) {
        return 0;
    }
    CWnd* pOwner = GetOwner();
    if (pOwner == nullptr) {
        pOwner = GetParent();
    }
    CFrameWnd* pTarget = nullptr;
    if (pOwner != nullptr && pOwner->IsFrameWnd()) {
        pTarget = static_cast<CFrameWnd*>(pOwner);
    } else {
        pTarget = static_cast<CFrameWnd*>(KtvGetParentFrame(this));
    }
    if (pTarget != nullptr) {
        OnUpdateCmdUI(pTarget, (BOOL)wParam);
    }
    return 0;
}

LRESULT CKtvPBaseControlBar::OnHelpHitTest(WPARAM, LPARAM lParam)
{
    // The coordinates go through short so that negative values keep their sign.
    const CPoint point((short)LOWORD(lParam), (short)HIWORD(lParam));
    const INT_PTR nHit = OnToolHitTest(point, nullptr);
    if (nHit != -1) {
        // For example, a tool hit of 42 gives 0x1002A. Otherwise a control id of 0x7E8 gives
        // 0x507E8, and an id of 0 gives 0.
        return (LRESULT)nHit + 0x10000;
    }
    const UINT nID = (UINT)GetDlgCtrlID() & 0xFFFF;
    return nID != 0 ? (LRESULT)(nID | 0x50000) : 0;
}

// Bars are never made from a dialog template here (CreateEx refuses one), so
// there is no template data to run and no data exchange to fail.
LRESULT CKtvPBaseControlBar::HandleInitDialog(WPARAM, LPARAM) { return TRUE; }
