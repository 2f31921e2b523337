/*
 * Carries the frame behaviour that the main, MDI and in-place frames share, for the frame it is
 * constructed with. It restores and stores the window placement through the workspace and swaps
 * the window's menu for a menu bar. It keeps user-defined and torn-off toolbars, with their stored
 * state. It filters keyboard and mouse input for menu mnemonics, Alt and F10 focus, slider edges
 * and drag cancelling, and it builds a toolbar's add-or-remove-buttons list. FilterFrameMessage is
 * the entry point for messages before dispatch; it answers consumed, pass, or pass without
 * accelerators. The dock manager pointer may be null, and each use checks it. Static state is
 * shared by all frames: the toolbar being customised with its id map, the Alt chord flags, and the
 * pending UTF-8 bytes.
 */
#include "ui/frames/KtvPFrameImpl.h"

#include <string>

#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDockBar.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CView.h"
#include "platform/win32/kernel/Utf8Text.h"
#include "ui/commandbars/KtvPUserTool.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "platform/mfc/CWinApp.h"
#include "resources/resource.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPPopupMenuBar.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/commandbars/CustomizeButton.h"
#include "ui/commandbars/KtvPCustomizeMenuButton.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/docking/KtvPDockBar.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/docking/KtvPSlider.h"
#include "ui/controls/KtvPBaseTabWnd.h"
#include "ui/docking/KtvPControlBar.h"
#include "ui/frames/KtvPDlgImpl.h"
#include "ui/frames/KtvPKeyboardManager.h"
#include "ui/frames/KtvPNotBuilt.h"
#include "ui/frames/KtvPRegistry.h"
#include "ui/frames/KtvPRegistryFactory.h"
#include "ui/frames/KtvPWorkspace.h"

namespace {

// The style given to both user toolbars and torn-off bars created here.
constexpr DWORD kUserToolbarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE;

// The toolbars the frame keeps for the user may float.
void LetToolbarFloat(CKtvPControlBar* pBar)
{
    // Adds the floating flag to the bar's own style bits, leaving its other style bits unchanged.
    pBar->SetControlBarStyle(pBar->GetControlBarStyle() | KTVP_CBRS_FLOAT);
}

}  // namespace

// Static, so shared by every frame: SetupToolbarButtonsMenu sets it to the bar whose button list
// is open, and OnShowCustomizeMenu reads it.
CKtvPToolBar* CKtvPFrameImpl::m_pCustomizeToolbar = nullptr;
// The command ids of the buttons currently on the customised bar. OnShowCustomizeMenu leaves out
// any default button found here, since that button is already listed.
CMap<UINT, UINT, UINT, UINT> CKtvPFrameImpl::m_mapCustomizeIds;

// Both ends of the user toolbar range start at (UINT)-1, which HasUserToolbarRange treats as no
// range. The two lists grow in blocks of 10.
CKtvPFrameImpl::CKtvPFrameImpl(CFrameWnd* pFrame)
    : m_uiUserToolbarFirst((UINT)-1),
      m_uiUserToolbarLast((UINT)-1),
      m_listUserDefinedToolbars(10),
      m_listTearOffToolbars(10),
      m_pMenuBar(nullptr),
      m_hDefaultMenu(nullptr),
      m_pFrame(pFrame),
      m_pDockManager(nullptr),
      m_nIDDefaultResource(0),
      m_bLoadDockState(TRUE),
      m_bMenuKeyF10Down(FALSE)
{
}

// The bar objects in both lists are owned here and deleted when the frame implementation goes.
CKtvPFrameImpl::~CKtvPFrameImpl()
{
    for (CObList* list : {&m_listUserDefinedToolbars, &m_listTearOffToolbars}) {
        while (!list->IsEmpty())
            delete list->RemoveHead();
    }
}

// The range counts as set only when both ends differ from (UINT)-1; InitUserToolbars sets the two
// ends together.
BOOL CKtvPFrameImpl::HasUserToolbarRange() const
{
    return m_uiUserToolbarFirst != (UINT)-1 && m_uiUserToolbarLast != (UINT)-1;
}

// When the window cannot be created, the object is deleted and null is returned, so nothing is
// left allocated.
CKtvPToolBar* CKtvPFrameImpl::CreateUserToolbarWindow(UINT uiID)
{
    auto* pToolBar = new CKtvPToolBar;
    if (!pToolBar->Create(m_pFrame, kUserToolbarStyle, uiID)) {
        delete pToolBar;
        return nullptr;
    }
    return pToolBar;
}

// The torn-off bars are stored under the workspace's section path followed by ControlBars-TearOff,
// or under that name alone without a workspace. Each bar's key then adds -0, -1 and so on.
CString CKtvPFrameImpl::GetTearOffBase()
{
    CKtvPWorkspace* pWorkspace = KtvGetWorkspace();
    CString strBase = pWorkspace != nullptr ? pWorkspace->GetRegSectionPath("") : CString();
    strBase += "ControlBars-TearOff";
    return strBase;
}

// The common setup for user and torn-off toolbars: tooltips, fly-by help, dynamic sizing,
// floating, and docking on any side.
void CKtvPFrameImpl::ConfigureToolbar(CKtvPToolBar* pToolBar)
{
    pToolBar->SetBarStyle(pToolBar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    LetToolbarFloat(pToolBar);
    pToolBar->EnableDocking(CBRS_ALIGN_ANY);
}

// Runs before the window exists and rewrites the create parameters from the workspace's stored
// placement. Without a workspace, an instance handle or a stored placement, cs stays exactly as
// the caller set it.
void CKtvPFrameImpl::RestorePosition(CREATESTRUCT& cs)
{
    CKtvPWorkspace* pWorkspace = KtvGetWorkspace();
    if (pWorkspace == nullptr || cs.hInstance == nullptr)
        return;

    CRect rectNormal(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy);
    int nFlags = 0;
    int nShowCmd = SW_SHOWNORMAL;
    if (!pWorkspace->LoadWindowPlacement(rectNormal, nFlags, nShowCmd))
        return;

    // Only a maximised state is carried over; a stored minimised or other state starts the window
    // normally.
    if (nShowCmd != SW_SHOWMAXIMIZED)
        nShowCmd = SW_SHOWNORMAL;

    // A minimised or maximised start asked for by the caller stays.
    if (CWinApp* pApp = AfxGetApp()) {
        // SW_SHOWNOACTIVATE and SW_SHOW lie numerically inside the minimised range, so they are
        // let through explicitly and also replaced.
        const int nAppShow = pApp->m_nCmdShow;
        if (nAppShow < SW_SHOWMINIMIZED || nAppShow > SW_SHOWMINNOACTIVE || nAppShow == SW_SHOW ||
            nAppShow == SW_SHOWNOACTIVATE)
            pApp->m_nCmdShow = nShowCmd;
    }

    CRect rectWork;
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    // Uses the work area of the monitor nearest the stored top-left corner, or the system work
    // area when no monitor information is available.
    HMONITOR hMonitor = ::MonitorFromPoint(rectNormal.TopLeft(), MONITOR_DEFAULTTONEAREST);
    if (hMonitor != nullptr && ::GetMonitorInfo(hMonitor, &mi))
        rectWork = mi.rcWork;
    else
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rectWork, 0);

    // A maximised start creates the window filling the work area. The stored normal rectangle is
    // remembered only if it overlaps the work area, placed at the overlap's top-left with its
    // stored size.
    if (nShowCmd == SW_SHOWMAXIMIZED) {
        CRect rectOnScreen;
        if (rectOnScreen.IntersectRect(rectNormal, rectWork))
            m_rectStoredNormal = CRect(rectOnScreen.TopLeft(), rectNormal.Size());
        cs.x = rectWork.left;
        cs.y = rectWork.top;
        cs.cx = rectWork.Width();
        cs.cy = rectWork.Height();
        return;
    }

    CRect rectVisible;
    // A stored rectangle that lies wholly outside the work area is ignored. One partly outside
    // moves to the overlap's top-left and keeps its size: stored at (-100, 50) with size 800 by
    // 600, on a work area starting at (0, 0), it opens at (0, 50) with size 800 by 600.
    if (rectVisible.IntersectRect(rectNormal, rectWork)) {
        cs.x = rectVisible.left;
        cs.y = rectVisible.top;
        cs.cx = rectNormal.Width();
        cs.cy = rectNormal.Height();
        // Shown maximised all the same when the caller asks so: Restore
        // then gives the size and place the user left the window at.
        m_rectStoredNormal = CRect(rectVisible.TopLeft(), rectNormal.Size());
    }
}

// Without a workspace nothing is saved or reported. The warning appears only when saving state is
// switched on, so a failed save goes unreported when state saving is off.
void CKtvPFrameImpl::OnCloseFrame()
{
    CKtvPWorkspace* pWorkspace = KtvGetWorkspace();
    if (pWorkspace == nullptr)
        return;

    // A layout that could not be saved is told before the frame goes; the
    // closing goes on, and the rest is saved as usual.
    if (!pWorkspace->OnClosingMainFrame(this) && pWorkspace->m_bSaveState)
        TellLayoutNotSaved();
    StoreWindowPlacement();
}

// Returns FALSE without a workspace or a live window; otherwise it returns the workspace's result.
// Only maximised or normal is stored as the show state.
BOOL CKtvPFrameImpl::StoreWindowPlacement()
{
    CKtvPWorkspace* pWorkspace = KtvGetWorkspace();
    if (pWorkspace == nullptr || m_pFrame == nullptr || !::IsWindow(m_pFrame->GetSafeHwnd()))
        return FALSE;

    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    if (!m_pFrame->GetWindowPlacement(&wp))
        return FALSE;
    if (wp.showCmd != SW_SHOWMAXIMIZED)
        wp.showCmd = SW_SHOWNORMAL;

    // The placement is in work-area coordinates; the store keeps screen ones.
    CRect rectWork;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rectWork, 0);
    CRect rectNormal(wp.rcNormalPosition);
    // Shifts the placement by the work area's top-left, so a taskbar on the left or top does not
    // move the stored rectangle.
    rectNormal.OffsetRect(rectWork.TopLeft());
    return pWorkspace->StoreWindowPlacement(rectNormal, static_cast<int>(wp.flags), static_cast<int>(wp.showCmd));
}

// Works once: the stored rectangle is cleared before anything else, so a second call returns
// FALSE. It acts only on a maximised frame, setting the restored rectangle that un-maximising will
// use.
BOOL CKtvPFrameImpl::RestoreNormalPlacement()
{
    CRect rectNormal(m_rectStoredNormal);
    m_rectStoredNormal = RECT{};
    if (rectNormal.IsRectEmpty() || m_pFrame == nullptr || !m_pFrame->IsZoomed())
        return FALSE;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    if (!m_pFrame->GetWindowPlacement(&wp))
        return FALSE;
    // The placement is in work-area coordinates, as when it was stored.
    CRect rectWork;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rectWork, 0);
    // Reverses StoreWindowPlacement's offset, turning screen coordinates back into work-area
    // coordinates.
    rectNormal.OffsetRect(-rectWork.left, -rectWork.top);
    wp.rcNormalPosition = rectNormal;
    wp.showCmd = SW_SHOWMAXIMIZED;
    return m_pFrame->SetWindowPlacement(&wp);
}

// Joins the dock manager's unsaved part names with commas, and uses a general phrase when there
// are none or when there is no dock manager.
void CKtvPFrameImpl::TellLayoutNotSaved()
{
    CString strParts;
    if (m_pDockManager != nullptr) {
        const CStringList& lstParts = m_pDockManager->GetUnsavedParts();
        for (POSITION pos = lstParts.GetHeadPosition(); pos != nullptr;) {
            if (!strParts.IsEmpty())
                strParts += ", ";
            strParts += lstParts.GetNext(pos);
        }
    }
    if (strParts.IsEmpty())
        strParts = "the arrangement of the panes";
    AfxMessageBox("The layout of the toolbars and panes could not be saved completely. Not saved: " + strParts +
                      ".\nThe rest of the layout was saved; what was not saved comes back as it was last saved.",
                  MB_OK | MB_ICONWARNING);
}

// Loads with no particular object, for this frame implementation, and only when a workspace
// exists.
void CKtvPFrameImpl::OnLoadFrame()
{
    if (CKtvPWorkspace* pWorkspace = KtvGetWorkspace())
        pWorkspace->LoadState(nullptr, this);
}

// Returns FALSE without a workspace; otherwise the toolbar's result for the workspace section.
BOOL CKtvPFrameImpl::LoadLargeIconsState()
{
    CKtvPWorkspace* pWorkspace = KtvGetWorkspace();
    if (pWorkspace == nullptr)
        return FALSE;
    // Before the toolbars exist, so that they are created in the stored size.
    return CKtvPToolBar::LoadLargeIconsState(pWorkspace->GetRegSectionPath(""));
}

// Needs a non-null bar and a frame window. m_nIDDefaultResource must be set beforehand, since it
// is handed to the bar here. The window's own menu becomes the default menu that the bar is built
// from.
void CKtvPFrameImpl::SetMenuBar(CKtvPMenuBar* pMenuBar)
{
    m_pMenuBar = pMenuBar;
    m_hDefaultMenu = ::GetMenu(m_pFrame->GetSafeHwnd());

    m_pMenuBar->OnDefaultMenuLoaded(m_hDefaultMenu);
    m_pMenuBar->CreateFromMenu(m_hDefaultMenu, TRUE, FALSE);
    // The menu bar shows the menu from now on, not the window's menu line.
    ::SetMenu(m_pFrame->GetSafeHwnd(), nullptr);
    m_pMenuBar->SetDefaultMenuResId(m_nIDDefaultResource);
}

// Either end being -1 makes the call do nothing, which leaves any earlier range in place. The
// registry entry falls back to the workspace section path, and then to an empty string.
void CKtvPFrameImpl::InitUserToolbars(LPCTSTR lpszRegEntry, UINT uiUserToolbarFirst, UINT uiUserToolbarLast)
{
    if (uiUserToolbarFirst == (UINT)-1 || uiUserToolbarLast == (UINT)-1)
        return;

    m_uiUserToolbarFirst = uiUserToolbarFirst;
    m_uiUserToolbarLast = uiUserToolbarLast;

    if (lpszRegEntry != nullptr)
        m_strControlBarRegEntry = lpszRegEntry;
    else if (CKtvPWorkspace* pWorkspace = KtvGetWorkspace())
        m_strControlBarRegEntry = pWorkspace->GetRegSectionPath("");
    else
        m_strControlBarRegEntry = "";
}

// Tries every id in the range and keeps a bar only for those whose state loads, so the list
// follows id order. A reversed or unset range loads nothing.
void CKtvPFrameImpl::LoadUserToolbars()
{
    if (!HasUserToolbarRange() || m_uiUserToolbarLast < m_uiUserToolbarFirst)
        return;

    for (UINT uiID = m_uiUserToolbarFirst; uiID <= m_uiUserToolbarLast; uiID++) {
        CKtvPToolBar* pNewToolbar = CreateUserToolbarWindow(uiID);
        if (pNewToolbar == nullptr)
            continue;

        if (!pNewToolbar->LoadState(m_strControlBarRegEntry, -1, (UINT)-1)) {
            // Nothing stored for this id.
            pNewToolbar->DestroyWindow();
            delete pNewToolbar;
            continue;
        }
        // Configures the bar only after its state has loaded, so the floating and docking flags
        // apply on top of the stored style.
        ConfigureToolbar(pNewToolbar);
        // The stored position is applied by the docking layout later.
        if (m_pDockManager != nullptr)
            m_pDockManager->DockControlBar(pNewToolbar, 0, nullptr);
        m_listUserDefinedToolbars.AddTail(pNewToolbar);
    }
}

// With bFrameBarsOnly, bars whose top-level frame is not this frame are skipped.
void CKtvPFrameImpl::SaveUserToolbars(BOOL bFrameBarsOnly)
{
    for (POSITION pos = m_listUserDefinedToolbars.GetHeadPosition(); pos != nullptr;) {
        auto* pToolBar = static_cast<CKtvPToolBar*>(m_listUserDefinedToolbars.GetNext(pos));
        if (bFrameBarsOnly && pToolBar->GetTopLevelFrame() != m_pFrame)
            continue;
        pToolBar->SaveState(m_strControlBarRegEntry, -1, (UINT)-1);
    }
}

// Returns null for an index beyond the list.
CKtvPToolBar* CKtvPFrameImpl::GetUserToolBarByIndex(int nIndex) const
{
    POSITION pos = m_listUserDefinedToolbars.FindIndex(nIndex);
    return pos != nullptr ? static_cast<CKtvPToolBar*>(m_listUserDefinedToolbars.GetAt(pos)) : nullptr;
}

// Decides by control id within the range, whether or not the bar is on this frame's list.
BOOL CKtvPFrameImpl::IsUserDefinedToolbar(const CKtvPControlBar* pToolBar) const
{
    if (pToolBar == nullptr || !HasUserToolbarRange())
        return FALSE;
    const UINT uiCtrlId = static_cast<UINT>(pToolBar->GetDlgCtrlID());
    return uiCtrlId >= m_uiUserToolbarFirst && uiCtrlId <= m_uiUserToolbarLast;
}

// Returns the lowest id in the range that no listed bar uses, or 0 when there is no range or the
// list already fills it. With a range of 100..102 and bars 100 and 102, the answer is 101.
UINT CKtvPFrameImpl::GetFreeUserToolbarId() const
{
    if (!HasUserToolbarRange() || m_uiUserToolbarLast < m_uiUserToolbarFirst)
        return 0;
    const UINT uiRangeSize = m_uiUserToolbarLast - m_uiUserToolbarFirst + 1;
    if (static_cast<UINT>(m_listUserDefinedToolbars.GetCount()) >= uiRangeSize)
        return 0;

    for (UINT uiID = m_uiUserToolbarFirst; uiID <= m_uiUserToolbarLast; uiID++) {
        BOOL bUsed = FALSE;
        for (POSITION pos = m_listUserDefinedToolbars.GetHeadPosition(); pos != nullptr && !bUsed;) {
            auto* pToolBar = static_cast<CKtvPToolBar*>(m_listUserDefinedToolbars.GetNext(pos));
            bUsed = static_cast<UINT>(pToolBar->GetDlgCtrlID()) == uiID;
        }
        if (!bUsed)
            return uiID;
    }
    return 0;
}

// Returns null when no id is free, after telling the user the range's size, or when the window
// cannot be created. The new bar floats with its top-left corner at the centre of the full-screen
// area, and it joins the list only at the end.
CKtvPToolBar* CKtvPFrameImpl::CreateNewToolbar(LPCTSTR lpszName)
{
    const UINT uiNewToolbarID = GetFreeUserToolbarId();
    if (uiNewToolbarID == 0) {
        CString strFormat;
        strFormat.LoadString(IDS_KTVP_TOO_MANY_TOOLBARS);
        CString strMessage;
        strMessage.Format(strFormat, static_cast<int>(m_uiUserToolbarLast - m_uiUserToolbarFirst + 1));
        AfxMessageBox(strMessage, MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }

    CKtvPToolBar* pNewToolbar = CreateUserToolbarWindow(uiNewToolbarID);
    if (pNewToolbar == nullptr)
        return nullptr;

    pNewToolbar->SetWindowText(lpszName);
    ConfigureToolbar(pNewToolbar);

    CRect rectBar;
    pNewToolbar->GetWindowRect(rectBar);
    const CPoint ptFloat(::GetSystemMetrics(SM_CXFULLSCREEN) / 2, ::GetSystemMetrics(SM_CYFULLSCREEN) / 2);
    // The new bar floats in sight, but the window it was made from (the
    // customise sheet) stays the active one: the user goes on there.
    pNewToolbar->FloatControlBar(CRect(ptFloat, rectBar.Size()), KTVP_DM_UNKNOWN, FALSE);
    if (CKtvPMiniFrameWnd* pMiniFrame = pNewToolbar->GetParentMiniFrame()) {
        pMiniFrame->AdjustLayout();
        pMiniFrame->ShowWindow(SW_SHOWNA);
    }
    // A new bar floats as one long row until the user reshapes it.
    pNewToolbar->GetRecentDockInfo().m_rectLastFloat.right =
        pNewToolbar->GetRecentDockInfo().m_rectLastFloat.left + 32767;
    // Lays the frame out again so the docking layout accounts for the new floating bar.
    m_pFrame->RecalcLayout(TRUE);

    m_listUserDefinedToolbars.AddTail(pNewToolbar);
    return pNewToolbar;
}

// Returns FALSE, leaving the bar untouched, when it is not on this frame's user list. Otherwise
// its stored state is erased, it is detached from its dock bar or mini frame and from the dock
// manager, and the window and object are destroyed, so the caller's pointer must not be used after
// TRUE.
BOOL CKtvPFrameImpl::DeleteToolbar(CKtvPToolBar* pToolBar)
{
    POSITION pos = m_listUserDefinedToolbars.Find(pToolBar);
    if (pos == nullptr)
        return FALSE;

    m_listUserDefinedToolbars.RemoveAt(pos);
    pToolBar->RemoveStateFromRegistry(m_strControlBarRegEntry, -1, (UINT)-1);

    if (CKtvPDockBar* pDockBar = pToolBar->GetParentDockBar())
        pDockBar->RemoveControlBar(pToolBar);
    else if (CKtvPMiniFrameWnd* pMiniFrame = pToolBar->GetParentMiniFrame(TRUE))
        pMiniFrame->RemoveControlBar(pToolBar, FALSE, FALSE);
    // A docked bar is also on the dock manager's list; it must not lay out a deleted bar.
    if (m_pDockManager != nullptr)
        m_pDockManager->RemoveControlBarFromDockManager(pToolBar, FALSE, FALSE, FALSE);

    pToolBar->DestroyWindow();
    delete pToolBar;

    m_pFrame->RecalcLayout(TRUE);
    return TRUE;
}

// Commands in the range map to user bars by list position: first + 2 names the third bar. Items
// for bars that do not exist are deleted, so a menu with more slots than bars shrinks to fit.
void CKtvPFrameImpl::SetupToolbarMenu(CMenu& menu, const UINT uiViewUserToolbarCmdFirst,
                                      const UINT uiViewUserToolbarCmdLast)
{
    int iItem = 0;
    while (iItem < static_cast<int>(menu.GetMenuItemCount())) {
        const UINT uiCmd = menu.GetMenuItemID(iItem);
        if (uiCmd < uiViewUserToolbarCmdFirst || uiCmd > uiViewUserToolbarCmdLast) {
            iItem++;
            continue;
        }
        if (CKtvPToolBar* pToolBar = GetUserToolBarByIndex(static_cast<int>(uiCmd - uiViewUserToolbarCmdFirst))) {
            CString strToolbarName;
            pToolBar->GetWindowText(strToolbarName);
            menu.ModifyMenu(iItem, MF_BYPOSITION | MF_STRING, uiCmd, strToolbarName);
            iItem++;
        } else {
            // The next item moves into this place and is examined there.
            menu.DeleteMenu(iItem, MF_BYPOSITION);
        }
    }
}

// Adding a bar to the list makes the frame implementation its owner: the destructor and
// LoadTearOffMenus delete it.
void CKtvPFrameImpl::AddTearOffToolbar(CKtvPControlBar* pToolBar)
{
    m_listTearOffToolbars.AddTail(pToolBar);
    // A menu torn off floats where it was dropped, and may float again later.
    if (pToolBar != nullptr)
        LetToolbarFloat(pToolBar);
}

// A bar that is not on the list is ignored.
void CKtvPFrameImpl::RemoveTearOffToolbar(CKtvPControlBar* pToolBar)
{
    if (POSITION pos = m_listTearOffToolbars.Find(pToolBar))
        m_listTearOffToolbars.RemoveAt(pos);
}

// Reads keys base-0, base-1 and so on in order, and stops at the first key that is missing or
// unreadable, so a gap ends the list.
void CKtvPFrameImpl::LoadTearOffMenus()
{
    // The bars of the session so far go; the stored ones replace them.
    while (!m_listTearOffToolbars.IsEmpty()) {
        auto* pBar = static_cast<CKtvPControlBar*>(m_listTearOffToolbars.RemoveHead());
        // Only live windows are undocked and destroyed; the object is deleted either way.
        if (::IsWindow(pBar->GetSafeHwnd())) {
            if (pBar->IsDocked())
                pBar->UndockControlBar(TRUE);
            pBar->DestroyWindow();
        }
        delete pBar;
    }

    const CString strBase = GetTearOffBase();
    for (int n = 0;; n++) {
        CString strKey;
        strKey.Format("%s-%d", static_cast<LPCTSTR>(strBase), n);

        int nID = 0;
        CString strName;
        CObject* pObject = nullptr;
        {
            CKtvPRegistryFactory factory;
            CKtvPRegistry& reg = factory.Create(FALSE, TRUE);
            if (!reg.Open(strKey))
                break;
            // Anything but a toolbar stored as the state is refused like a failed read.
            if (!reg.Read("ID", nID) || !reg.Read("Name", strName) ||
                !reg.Read("State", pObject, RUNTIME_CLASS(CKtvPToolBar)) || pObject == nullptr) {
                // Deleting a null pointer does nothing, so this covers both a read that failed and
                // one that produced an object of the wrong class.
                delete pObject;
                break;
            }
        }

        auto* pToolBar = static_cast<CKtvPToolBar*>(pObject);
        // The toolbar object comes from the stored state; its window is created afterwards with
        // the stored id, and a failure ends the loading.
        if (!pToolBar->Create(m_pFrame, kUserToolbarStyle, static_cast<UINT>(nID))) {
            delete pToolBar;
            break;
        }
        pToolBar->SetWindowText(strName);
        ConfigureToolbar(pToolBar);
        m_listTearOffToolbars.AddTail(pToolBar);
        // Applies the layout state stored under the same index n as the key.
        pToolBar->LoadState(strBase, n, (UINT)-1);
        if (m_pDockManager != nullptr)
            m_pDockManager->DockControlBar(pToolBar, 0, nullptr);
    }
}

// Numbers the saved bars from 0 with no gaps, so LoadTearOffMenus, which stops at the first
// missing key, reads them all back.
void CKtvPFrameImpl::SaveTearOffMenus(BOOL bFrameBarsOnly)
{
    const CString strBase = GetTearOffBase();

    // Entries of an earlier session that had more bars would otherwise come back.
    for (int n = 0;; n++) {
        CString strKey;
        strKey.Format("%s-%d", static_cast<LPCTSTR>(strBase), n);
        CKtvPRegistryFactory factory;
        // Deletes base-0, base-1 and so on until a deletion fails, which clears every entry up to
        // the first gap.
        if (!factory.Create(FALSE, FALSE).DeleteKey(strKey))
            break;
    }

    int n = 0;
    for (POSITION pos = m_listTearOffToolbars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPControlBar*>(m_listTearOffToolbars.GetNext(pos));
        // Dead windows and hidden bars are not saved, and so they are not restored.
        if (!::IsWindow(pBar->GetSafeHwnd()) || !(pBar->GetStyle() & WS_VISIBLE))
            continue;
        if (bFrameBarsOnly && pBar->GetTopLevelFrame() != m_pFrame)
            continue;

        CString strKey;
        strKey.Format("%s-%d", static_cast<LPCTSTR>(strBase), n);
        {
            CKtvPRegistryFactory factory;
            CKtvPRegistry& reg = factory.Create(FALSE, FALSE);
            if (reg.CreateKey(strKey)) {
                CString strName;
                pBar->GetWindowText(strName);
                reg.Write("ID", pBar->GetDlgCtrlID());
                reg.Write("Name", static_cast<LPCTSTR>(strName));
                reg.Write("State", static_cast<CObject*>(pBar));
            }
        }
        // Saves the layout under the same index as the key just written; n advances only for saved
        // bars.
        pBar->SaveState(strBase, n, (UINT)-1);
        n++;
    }
}

BOOL CKtvPFrameImpl::SaveDockManagerState(LPCTSTR lpszProfileName)
{
    // Returns TRUE when there is no dock manager, so a frame without one never reports a failed
    // save.
    return m_pDockManager == nullptr || m_pDockManager->SaveState(lpszProfileName, m_nIDDefaultResource);
}

void CKtvPFrameImpl::LoadDockManagerState(LPCTSTR lpszProfileName)
{
    // Setting m_bLoadDockState to FALSE switches the loading off.
    if (m_bLoadDockState && m_pDockManager != nullptr)
        m_pDockManager->LoadState(lpszProfileName, m_nIDDefaultResource);
}

// The framework's dock state argument is ignored; the dock manager keeps its own state.
void CKtvPFrameImpl::SetDockManagerState(CDockState&)
{
    if (m_pDockManager != nullptr)
        m_pDockManager->SetDockState();
}

// TRUE means the key was used up here. An open popup takes every key, a minimised frame swallows
// keys, and customise mode passes every key on. A key bound as an accelerator in this frame or its
// active frame returns FALSE so the accelerator runs, unless a toolbar button holds the focus.
BOOL CKtvPFrameImpl::ProcessKeyboard(int nKey, BOOL* pbProcessAccel)
{
    if (pbProcessAccel != nullptr)
        *pbProcessAccel = TRUE;

    if (CKtvPPopupMenu* pPopup = CKtvPDlgImpl::GetOpenPopup()) {
        pPopup->SendMessage(WM_KEYDOWN, static_cast<WPARAM>(nKey));
        return TRUE;
    }
    if (m_pFrame->IsIconic())
        return TRUE;
    if (CKtvPToolBar::m_bCustomizeMode)
        return FALSE;

    // Looks for a focused button on any live toolbar; the search stops at the first one found.
    BOOL bFocus = FALSE;
    const CObList& toolbars = CKtvPToolBar::GetAllToolbars();
    for (POSITION pos = toolbars.GetHeadPosition(); pos != nullptr && !bFocus;) {
        auto* pToolBar = static_cast<CKtvPToolBar*>(toolbars.GetNext(pos));
        if (pToolBar->GetSafeHwnd() == nullptr)
            continue;
        for (int i = 0; i < pToolBar->GetCount() && !bFocus; i++) {
            CKtvPToolbarButton* pButton = pToolBar->GetButton(i);
            bFocus = pButton != nullptr && pButton->HasFocus();
        }
    }

    // The modifiers as they were with this key, not as held now: keys typed
    // ahead (Alt+T, O) are read after Alt has already gone up.
    BYTE fVirt = 0;
    if (::GetKeyState(VK_CONTROL) & 0x8000)
        fVirt |= FCONTROL;
    if (::GetKeyState(VK_MENU) & 0x8000)
        fVirt |= FALT;
    if (::GetKeyState(VK_SHIFT) & 0x8000)
        fVirt |= FSHIFT;

    if (!bFocus) {
        const BYTE fKey = static_cast<BYTE>(fVirt | FVIRTKEY);
        if (CKtvPKeyboardManager::IsKeyHandled(static_cast<WORD>(nKey), fKey, m_pFrame, TRUE) ||
            CKtvPKeyboardManager::IsKeyHandled(static_cast<WORD>(nKey), fKey, m_pFrame->GetActiveFrame(), FALSE))
            return FALSE;  // the accelerator wins
    }

    // Plain Alt with the key, without Ctrl or Shift, tries the bars' mnemonics.
    if (fVirt == FALT && OnMenuChar(static_cast<UINT>(nKey)))
        return TRUE;

    // A focused button asks the caller to skip accelerators, so the key stays with that button.
    if (bFocus && pbProcessAccel != nullptr)
        *pbProcessAccel = FALSE;
    return FALSE;
}

// pt is in screen coordinates. A left press in customise mode, or with Alt held, on a hosted
// control's own window is redirected to its toolbar. Everything else, and everything not
// redirected, goes on to the popup click handling.
BOOL CKtvPFrameImpl::ProcessMouseClick(UINT uiMsg, POINT pt, HWND hwnd)
{
    if (uiMsg == WM_LBUTTONDOWN && (CKtvPToolBar::m_bCustomizeMode || (::GetAsyncKeyState(VK_MENU) & 0x8000))) {
        // A hosted edit or combo box is dragged like any button in customise mode or with Alt.
        const CObList& toolbars = CKtvPToolBar::GetAllToolbars();
        for (POSITION pos = toolbars.GetHeadPosition(); pos != nullptr;) {
            auto* pToolBar = static_cast<CKtvPToolBar*>(toolbars.GetNext(pos));
            if (pToolBar->GetSafeHwnd() == nullptr)
                continue;
            CPoint ptClient(pt);
            pToolBar->ScreenToClient(&ptClient);
            const int iButton = pToolBar->HitTest(ptClient);
            if (iButton < 0)
                continue;
            CKtvPToolbarButton* pButton = pToolBar->GetButton(iButton);
            if (pButton != nullptr && pButton->GetHwnd() != nullptr && pButton->GetHwnd() == hwnd &&
                pButton->m_rect.PtInRect(ptClient)) {
                // The press goes to the toolbar in the toolbar's client coordinates instead of to
                // the control's window.
                pToolBar->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(ptClient.x, ptClient.y));
                return TRUE;
            }
            // The first toolbar with a button under the point ends the search, whether or not that
            // button was the control clicked.
            break;
        }
    }
    return CKtvPDlgImpl::ProcessPopupClick(m_pFrame, pt);
}

// Only the low word is the character; lower-case ASCII letters become upper case and everything
// else is unchanged.
UINT CKtvPFrameImpl::MenuCharKey(WPARAM wParam)
{
    const UINT nChar = LOWORD(wParam);
    return nChar >= 'a' && nChar <= 'z' ? nChar - 'a' + 'A' : nChar;
}

BOOL CKtvPFrameImpl::OnMenuChar(UINT nChar)
{
    return TranslateBarsChar(nChar, FALSE);
}

BOOL CKtvPFrameImpl::OnMenuTypedChar(UINT nCodePoint)
{
    return TranslateBarsChar(nCodePoint, TRUE);
}

// bTyped chooses the code-point path, for characters beyond ASCII, over the key path. The menu bar
// goes first unless print preview is on, then each visible toolbar of this frame; the first bar
// that takes the character wins.
BOOL CKtvPFrameImpl::TranslateBarsChar(UINT nChar, BOOL bTyped)
{
    const auto translate = [nChar, bTyped](CKtvPToolBar* pBar) {
        return bTyped ? pBar->TranslateTypedChar(nChar) : pBar->TranslateChar(nChar);
    };
    const BOOL bPreview = m_pDockManager != nullptr && m_pDockManager->IsPrintPreviewValid();
    // Looked up by name; when the class is not registered, no bar answers during preview.
    CRuntimeClass* pPreviewBarClass = bPreview ? CRuntimeClass::FromName("CKtvPPrintPreviewToolBar") : nullptr;

    if (!bPreview && m_pMenuBar != nullptr && ::IsWindow(m_pMenuBar->GetSafeHwnd()) &&
        m_pMenuBar->IsWindowVisible() && translate(m_pMenuBar))
        return TRUE;

    const CObList& toolbars = CKtvPToolBar::GetAllToolbars();
    for (POSITION pos = toolbars.GetHeadPosition(); pos != nullptr;) {
        auto* pToolBar = static_cast<CKtvPToolBar*>(toolbars.GetNext(pos));
        if (pToolBar->GetSafeHwnd() == nullptr)
            continue;
        if (bPreview) {
            // Only the preview's own bar answers while the preview covers the frame.
            if (pPreviewBarClass == nullptr || !pToolBar->IsKindOf(pPreviewBarClass))
                continue;
        } else if (pToolBar == static_cast<CKtvPToolBar*>(m_pMenuBar) || !pToolBar->IsWindowVisible() ||
                   pToolBar->GetTopLevelFrame() != m_pFrame) {
            continue;
        }
        if (translate(pToolBar))
            return TRUE;
    }
    return FALSE;
}

// Matches F1 alone, on its first press only: bit 30 of lParam, set when the key was already down,
// excludes auto-repeats.
BOOL CKtvPFrameImpl::IsHelpKey(const MSG* pMsg)
{
    return pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1 && (pMsg->lParam & 0x40000000) == 0 &&
           ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0;
}

// Acts only outside customise mode, while a popup is open and a menu bar exists.
void CKtvPFrameImpl::DeactivateMenu()
{
    if (!CKtvPToolBar::m_bCustomizeMode && CKtvPDlgImpl::GetOpenPopup() != nullptr && m_pMenuBar != nullptr)
        m_pMenuBar->Deactivate();
}

// Always returns TRUE. It records the popup as the active one, and a null popup clears it.
BOOL CKtvPFrameImpl::OnShowPopupMenu(CKtvPPopupMenu* pMenuPopup, CFrameWnd*)
{
    CKtvPPopupMenu::m_pActivePopupMenu = pMenuPopup;
    if (pMenuPopup == nullptr)
        return TRUE;

    if (IsCustomizeMenu(pMenuPopup))
        SetupToolbarButtonsMenu(pMenuPopup);

    if (!CKtvPToolBar::m_bCustomizeMode) {
        // The bar that opened the chain takes the focus, so keys reach the menu.
        CWnd* pOwnerBar = nullptr;
        // Walks from this popup to the root; each find overwrites the last, so the outermost popup
        // that has a parent button names the bar.
        for (CKtvPPopupMenu* pPopup = pMenuPopup; pPopup != nullptr; pPopup = pPopup->GetParentPopupMenu()) {
            if (pPopup->m_pParentButton != nullptr && pPopup->m_pParentButton->m_pWndParent != nullptr)
                pOwnerBar = pPopup->m_pParentButton->m_pWndParent;
        }
        auto* pBar = pOwnerBar != nullptr && pOwnerBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar))
                         ? static_cast<CKtvPBaseControlBar*>(pOwnerBar)
                         : nullptr;
        // Gives the focus only to a docked bar that is not a popup menu bar and does not already
        // have it, and only while m_bFocusOwnerBar allows it.
        if (pBar != nullptr && !pBar->IsKindOf(RUNTIME_CLASS(CKtvPPopupMenuBar)) && pBar->IsDocked() &&
            CWnd::GetFocus() != pBar && CKtvPPopupMenu::m_bFocusOwnerBar)
            pBar->SetFocus();
    }
    return TRUE;
}

namespace {

constexpr int kCustomizeResetIndex = 17016;   // the list's reset item
constexpr int kCustomizeNoCommand = -20;      // an item that stands for no command

// The name a list shows for a command: the label part of its string.
CString CustomizeCommandName(UINT uiCmd) { return KtvCommandLabel(uiCmd); }

// Ids 0 and (UINT)-1 carry no command, so they get kCustomizeNoCommand.
int CustomizeItemId(UINT uiCmd) { return (uiCmd == 0 || uiCmd == (UINT)-1) ? kCustomizeNoCommand : (int)uiCmd; }

// Searches depth first through the sub-menus; GetSubMenu gives null for plain items, which ends
// that branch, and a null menu contains nothing.
BOOL MenuContainsCommand(HMENU hMenu, UINT uiCmd)
{
    for (int i = 0; hMenu != nullptr && i < ::GetMenuItemCount(hMenu); i++) {
        if (::GetMenuItemID(hMenu, i) == uiCmd || MenuContainsCommand(::GetSubMenu(hMenu, i), uiCmd))
            return TRUE;
    }
    return FALSE;
}

}  // namespace

// Adds to the list the bar's reset-time buttons that SetupToolbarButtonsMenu did not find on the
// bar, each marked with its default index, so it must run after that map is filled. Separators,
// the chevron, and menu buttons whose own menu holds their command are left out.
void CKtvPFrameImpl::OnShowCustomizeMenu(CKtvPPopupMenu* pMenuPopup, UINT)
{
    CKtvPToolBar* pBar = m_pCustomizeToolbar;
    if (pBar == nullptr || pMenuPopup == nullptr)
        return;

    // The bar's default buttons that are no longer on it, at their default places.
    int iDefault = -1;
    for (POSITION pos = pBar->m_OrigResetButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CKtvPToolbarButton*>(pBar->m_OrigResetButtons.GetNext(pos));
        iDefault++;
        UINT uiKnown = 0;
        if ((pButton->m_nStyle & TBBS_SEPARATOR) || pButton->IsKindOf(RUNTIME_CLASS(CCustomizeButton)) ||
            m_mapCustomizeIds.Lookup(pButton->m_nID, uiKnown))
            continue;
        if (auto* pMenuButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, pButton)) {
            HMENU hMenu = pMenuButton->CreateMenu();
            const BOOL bOwnCommand = MenuContainsCommand(hMenu, pButton->m_nID);
            if (hMenu != nullptr)
                ::DestroyMenu(hMenu);
            if (bOwnCommand)
                continue;
        }
        CKtvPCustomizeMenuButton item(CustomizeItemId(pButton->m_nID), nullptr, pButton->GetImage(),
                                      CustomizeCommandName(pButton->m_nID), pButton->m_bUserImage);
        item.m_bTextShown = TRUE;
        item.SetItemIndex(iDefault, FALSE);
        // Inserts at the default position while the list is long enough, otherwise appends:
        // default index 3 in a list of two items is appended.
        const int iAt = iDefault < pMenuPopup->GetMenuItemCount() ? iDefault : -1;
        pMenuPopup->InsertItem(item, iAt);
    }
}

// Needs a parent and a grandparent popup. The parent must have been opened by a button whose text
// contains the add-or-remove string, or by no button, and the grandparent must have look kind 1.
BOOL CKtvPFrameImpl::IsCustomizeMenu(CKtvPPopupMenu* pMenuPopup) const
{
    // A toolbar's list sits in the "Add or Remove Buttons" sub-menu of the chevron's menu.
    CKtvPPopupMenu* pParent = pMenuPopup != nullptr ? pMenuPopup->GetParentPopupMenu() : nullptr;
    if (pParent == nullptr)
        return FALSE;
    if (pParent->m_pParentButton != nullptr) {
        CString strAddRemove;
        strAddRemove.LoadString(IDS_KTVP_ADD_REMOVE_BUTTONS);
        if (pParent->m_pParentButton->m_strText.Find(strAddRemove) < 0)
            return FALSE;
    }
    CKtvPPopupMenu* pGrandParent = pParent->GetParentPopupMenu();
    return pGrandParent != nullptr && pGrandParent->m_nLookKind == 1;
}

// Rebuilds the popup as the list of the bar's present buttons, followed by a separator and a reset
// item. The bar comes from the grandparent's chevron or from the grandparent's mini frame owner.
void CKtvPFrameImpl::SetupToolbarButtonsMenu(CKtvPPopupMenu* pMenuPopup)
{
    CKtvPPopupMenu* pParent = pMenuPopup->GetParentPopupMenu();
    CKtvPPopupMenu* pGrandParent = pParent != nullptr ? pParent->GetParentPopupMenu() : nullptr;
    if (pGrandParent == nullptr)
        return;

    CKtvPToolBar* pBar = nullptr;
    if (pGrandParent->m_pParentButton != nullptr) {
        auto* pChevron = DYNAMIC_DOWNCAST(CCustomizeButton, pGrandParent->m_pParentButton);
        if (pChevron == nullptr)
            return;
        // Defaults to the chevron's own toolbar.
        pBar = pChevron->m_pWndParentToolbar;
        // The list's placeholder item names the bar it is for by its control id.
        if (CKtvPToolbarButton* pPlaceholder = pMenuPopup->GetMenuItem(0)) {
            // atoi reads the placeholder's text as the bar id; only bars whose window maps
            // permanently to the same object are considered.
            const int nBarId = atoi(pPlaceholder->m_strText);
            for (POSITION pos = CKtvPToolBar::m_AllToolbars.GetHeadPosition(); pos != nullptr;) {
                auto* pCandidate = static_cast<CKtvPToolBar*>(CKtvPToolBar::m_AllToolbars.GetNext(pos));
                if (CWnd::FromHandlePermanent(pCandidate->GetSafeHwnd()) == pCandidate &&
                    pCandidate->GetDlgCtrlID() == nBarId) {
                    pBar = pCandidate;
                    break;
                }
            }
        }
    } else {
        auto* pMiniFrame = DYNAMIC_DOWNCAST(CKtvPMiniFrameWnd, pGrandParent->GetOwner());
        if (pMiniFrame == nullptr)
            return;
        pBar = DYNAMIC_DOWNCAST(CKtvPToolBar, pMiniFrame->GetControlBar());
    }
    if (pBar == nullptr)
        return;

    // Everything is rebuilt from scratch each time: the items, the id map and the shared
    // customised bar.
    pMenuPopup->RemoveAllItems();
    m_mapCustomizeIds.RemoveAll();
    m_pCustomizeToolbar = pBar;
    CKtvPCustomizeMenuButton::m_pWndToolBar = pBar;

    BOOL bAdded = FALSE;
    for (int i = 0; i < pBar->GetCount(); i++) {
        CKtvPToolbarButton* pButton = pBar->GetButton(i);
        if ((pButton->m_nStyle & TBBS_SEPARATOR) || pButton->IsKindOf(RUNTIME_CLASS(CCustomizeButton)))
            continue;
        // Records the id of each button now on the bar, for OnShowCustomizeMenu to skip.
        m_mapCustomizeIds[pButton->m_nID] = 0;
        CString strText = pButton->m_strText;
        // A button without text is listed by its command's label.
        if (strText.IsEmpty())
            strText = CustomizeCommandName(pButton->m_nID);
        CKtvPCustomizeMenuButton item(CustomizeItemId(pButton->m_nID), nullptr, pButton->GetImage(), strText,
                                      pButton->m_bUserImage);
        item.m_bTextShown = TRUE;
        item.SetItemIndex(i);
        pMenuPopup->InsertItem(item);
        bAdded = TRUE;
    }
    // Moving the grandparent to look kind 2 makes IsCustomizeMenu stop matching below it, so the
    // list is built once per opening.
    pGrandParent->m_nLookKind = 2;

    // The frame's hooks may add items before the separator and reset item go in.
    if (CKtvPFrameHooks* pHooks = KtvGetFrameHooks(m_pFrame))
        pHooks->OnShowCustomizeMenu(pMenuPopup, pBar->m_uiOriginalResID);

    // The separator appears only when at least one button was listed.
    if (bAdded)
        pMenuPopup->InsertSeparator();
    CString strReset;
    strReset.LoadString(IDS_KTVP_RESET_TOOLBAR);
    CKtvPCustomizeMenuButton reset(kCustomizeNoCommand, nullptr, -1, strReset);
    reset.m_bTextShown = TRUE;
    reset.SetItemIndex(kCustomizeResetIndex, FALSE);
    pMenuPopup->InsertItem(reset);
}

namespace {

// Another key went down while Alt was held (Alt+F4, Alt+E): releasing Alt
// then ends the chord and leaves the focus where it is. There is one
// keyboard, so this is the keyboard's state, not a frame's.
BOOL s_bFrameAltChorded = FALSE;
// Alt went down where the frames see the keys. Pressed while a box had them
// (Alt+N answering it), its release over the frame is the end of that chord,
// not Alt alone.
BOOL s_bFrameAltPressSeen = FALSE;

// A fresh Alt press, not an auto-repeat, clears the chord flag and records the press. Any other
// key-down sets the chord flag while Alt is down, or when it is a system key-down, and clears it
// otherwise.
void TrackFrameAltChord(const MSG* pMsg)
{
    const BOOL bRepeat = (pMsg->lParam & 0x40000000) != 0;
    if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_MENU) {
        if (!bRepeat) {
            s_bFrameAltChorded = FALSE;
            s_bFrameAltPressSeen = TRUE;
        }
    } else if (pMsg->message == WM_SYSKEYDOWN || pMsg->message == WM_KEYDOWN) {
        s_bFrameAltChorded = ::GetKeyState(VK_MENU) < 0 || pMsg->message == WM_SYSKEYDOWN;
    }
}

}  // namespace

namespace {

// Client-area and non-client presses of the left, right or middle button; the dock manager is told
// of each one.
BOOL IsButtonPress(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN:
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

// The pointer on a docked pane just beside a slider's thin strip shows the
// slider's cursor, and a press there drags the slider, not the pane.
BOOL CKtvPFrameImpl::TakeSliderEdge(const MSG* pMsg)
{
    // Mouse moves only set the cursor and return FALSE; a left press starts the slider's tracking
    // and is consumed. Both are skipped in customise mode and while any window holds the capture,
    // so drags already in progress keep their own cursor.
    const BOOL bMove = pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE;
    const BOOL bPress = pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_NCLBUTTONDOWN;
    if ((!bMove && !bPress) || CKtvPToolBar::m_bCustomizeMode || ::GetCapture() != nullptr)
        return FALSE;
    CKtvPSlider* pSlider = CKtvPSlider::FromPanePoint(pMsg->hwnd, pMsg->pt);
    if (pSlider == nullptr)
        return FALSE;
    ::SetCursor(pSlider->GetSplitCursor());
    if (bMove)
        return FALSE;
    pSlider->BeginTracking(pMsg->pt);
    return TRUE;
}

// Escape while a bar, a floating frame, a tab or a slider is being dragged
// ends the drag where it began, whichever window has the keyboard: the
// window that holds the mouse is told to cancel.
static BOOL CancelDockingDrag(const MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_ESCAPE)
        return FALSE;
    CWnd* pCapture = CWnd::GetCapture();
    if (pCapture == nullptr)
        return FALSE;
    BOOL bDragging = FALSE;
    // Each kind of capture owner reports in its own way whether a drag is under way; any other
    // owner is left alone.
    if (auto* pSlider = DYNAMIC_DOWNCAST(CKtvPSlider, pCapture))
        bDragging = pSlider->IsTracking();
    else if (auto* pMiniFrame = DYNAMIC_DOWNCAST(CKtvPMiniFrameWnd, pCapture)) {
        // A toolbar moves its frame itself, not an outline: cancelling the
        // mode would leave it floating where the drag had taken it.
        if (!pMiniFrame->IsCaptured())
            return FALSE;
        pMiniFrame->CancelMove();
        return TRUE;
    }
    else if (auto* pBar = DYNAMIC_DOWNCAST(CKtvPControlBar, pCapture))
        bDragging = pBar->IsDragMode();
    else if (auto* pTabWnd = DYNAMIC_DOWNCAST(CKtvPBaseTabWnd, pCapture))
        bDragging = pTabWnd->IsReadyToDetach();
    if (!bDragging)
        return FALSE;
    // WM_CANCELMODE makes the capture owner end its own drag.
    pCapture->SendMessage(WM_CANCELMODE);
    return TRUE;
}

// The order matters. Drag cancelling goes first, so Escape during a drag never reaches menus. Alt
// chord tracking then sees every message that gets past it, before any other early return. The
// dock manager hears of presses next, and slider edges are taken only when no popup is open.
CKtvPFrameImpl::FilterResult CKtvPFrameImpl::FilterFrameMessage(MSG* pMsg, FilterKind kind)
{
    if (CancelDockingDrag(pMsg))
        return FILTER_CONSUMED;
    CKtvPPopupMenu* pPopup = CKtvPDlgImpl::GetOpenPopup();
    TrackFrameAltChord(pMsg);
    if (IsButtonPress(pMsg->message) && m_pDockManager != nullptr)
        m_pDockManager->OnPressInFrame(pMsg->hwnd);
    if (pPopup == nullptr && TakeSliderEdge(pMsg))
        return FILTER_CONSUMED;

    switch (pMsg->message) {
    case WM_SYSKEYDOWN:
    case WM_CONTEXTMENU:
        // In-place frames pass these on untouched.
        if (kind == FILTER_INPLACE)
            return FILTER_PASS;
        // Alt pressed while a popup is open closes the popup and is used up.
        if (pPopup != nullptr && pMsg->wParam == VK_MENU) {
            pPopup->SendMessage(WM_CLOSE);
            return FILTER_CONSUMED;
        }
        if (pMsg->message == WM_SYSKEYDOWN && IsMenuKeyF10(pMsg))
            return OnMenuKeyF10Down(pPopup);
        return ProcessKeyboard(static_cast<int>(pMsg->wParam)) ? FILTER_CONSUMED : FILTER_PASS;

    case WM_KEYDOWN: {
        if (IsHelpKey(pMsg))
            return FILTER_PASS;
        // Alt held, without Ctrl, on a key-down that is not a system one is the
        // layout's level shift (AltGr): the key types a character, no mnemonic.
        if (pPopup == nullptr && ::GetKeyState(VK_MENU) < 0 && ::GetKeyState(VK_CONTROL) >= 0)
            return FILTER_PASS;
        BOOL bProcessAccel = TRUE;
        // Only SDI frames get accelerator suppression; the other kinds pass null and keep
        // accelerators.
        if (ProcessKeyboard(static_cast<int>(pMsg->wParam), kind == FILTER_SDI ? &bProcessAccel : nullptr))
            return FILTER_CONSUMED;
        // FILTER_NO_ACCEL means a toolbar button had the focus and accelerators must be skipped.
        return bProcessAccel ? FILTER_PASS : FILTER_NO_ACCEL;
    }

    case WM_CHAR:
    case WM_SYSCHAR:
        if (kind == FILTER_INPLACE)
            return FILTER_PASS;
        return OnTypedCharByte(pMsg, pPopup);

    case WM_SYSKEYUP:
        if (kind == FILTER_INPLACE)
            return FILTER_PASS;
        // Releasing Alt toggles the focus only when Alt was pressed here with no other key during
        // the hold; the flags are cleared in every case, and the release is used up.
        if (m_pMenuBar != nullptr && pMsg->wParam == VK_MENU) {
            if (!s_bFrameAltChorded && s_bFrameAltPressSeen)
                ToggleMenuBarFocus();
            s_bFrameAltChorded = FALSE;
            s_bFrameAltPressSeen = FALSE;
            return FILTER_CONSUMED;
        }
        if (IsMenuKeyF10(pMsg)) {
            // Released after a press that was the menu key; a press an accelerator
            // took, or one that closed a menu, moves nothing.
            if (m_bMenuKeyF10Down)
                ToggleMenuBarFocus();
            m_bMenuKeyF10Down = FALSE;
            return FILTER_CONSUMED;
        }
        // Other system key-ups are swallowed while a popup is open.
        return pPopup != nullptr ? FILTER_CONSUMED : FILTER_PASS;

    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP: {
        // Non-client mouse messages already carry screen coordinates; the client ones below are
        // converted.
        const CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
        return ProcessMouseClick(pMsg->message, pt, pMsg->hwnd) ? FILTER_CONSUMED : FILTER_PASS;
    }

    case WM_MOUSEMOVE: {
        CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
        ::ClientToScreen(pMsg->hwnd, &pt);
        return CKtvPDlgImpl::ProcessMouseMove(pt) ? FILTER_CONSUMED : FILTER_PASS;
    }

    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        // Double clicks are filtered only for in-place frames; the other kinds pass them on.
        if (kind != FILTER_INPLACE)
            return FILTER_PASS;
        [[fallthrough]];
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
        ::ClientToScreen(pMsg->hwnd, &pt);
        // Also counts as consumed when the click handling destroyed the target window.
        if (ProcessMouseClick(pMsg->message, pt, pMsg->hwnd) || !::IsWindow(pMsg->hwnd))
            return FILTER_CONSUMED;
        CWnd* pTarget = CWnd::FromHandlePermanent(pMsg->hwnd);
        // Outside customise mode, a right-button release on a framework dock bar asks the frame
        // for the toolbar menu at the screen point; the click still passes on.
        if (pMsg->message == WM_RBUTTONUP && !CKtvPToolBar::m_bCustomizeMode && pTarget != nullptr &&
            pTarget->IsKindOf(RUNTIME_CLASS(CDockBar))) {
            m_pFrame->SendMessage(KTVM_TOOLBARMENU, reinterpret_cast<WPARAM>(m_pFrame->GetSafeHwnd()),
                                  MAKELPARAM(pt.x, pt.y));
        }
        return FILTER_PASS;
    }

    default:
        return FILTER_PASS;
    }
}

namespace {

// The bytes so far of a character beyond ASCII; such a character arrives as
// its UTF-8 bytes, one WM_CHAR each.
std::string s_strFrameTypedBytes;

}  // namespace

// Gathers the UTF-8 bytes that arrive one WM_CHAR each into a code point, and offers it to the
// open popup's bar or to the frame's bars. The character is used up only when a popup is open, or,
// outside customise mode, when the menu bar has the focus or left Alt is held without Ctrl.
// Otherwise it passes to the focused window and any pending bytes are dropped.
CKtvPFrameImpl::FilterResult CKtvPFrameImpl::OnTypedCharByte(const MSG* pMsg, CKtvPPopupMenu* pPopup)
{
    // ASCII reaches the bars as the key that typed it.
    if (pMsg->wParam < 0x80) {
        s_strFrameTypedBytes.clear();
        return FILTER_PASS;
    }
    const BOOL bMenuFocus = m_pMenuBar != nullptr && ::GetFocus() == m_pMenuBar->GetSafeHwnd();
    // Right Alt is the key that types characters on many layouts, and with Ctrl Alt is one too.
    const BOOL bAltChord =
        ::GetKeyState(VK_MENU) < 0 && ::GetKeyState(VK_RMENU) >= 0 && ::GetKeyState(VK_CONTROL) >= 0;
    if (pPopup == nullptr && (CKtvPToolBar::m_bCustomizeMode || (!bMenuFocus && !bAltChord))) {
        s_strFrameTypedBytes.clear();
        return FILTER_PASS;  // text for the window with the focus
    }

    UINT nCodePoint = static_cast<UINT>(pMsg->wParam);
    // Values above 0xFF are already code points and are used as they stand.
    if (pMsg->wParam <= 0xFF) {
        const char chByte = static_cast<char>(pMsg->wParam);
        // A continuation byte looks like 10xxxxxx; any other byte starts a new sequence and
        // discards the pending bytes.
        const BOOL bContinuation = (static_cast<unsigned char>(chByte) & 0xC0) == 0x80;
        if (!bContinuation)
            s_strFrameTypedBytes.clear();
        else if (s_strFrameTypedBytes.empty())
            return FILTER_CONSUMED;  // the rest of a character whose start went elsewhere
        s_strFrameTypedBytes += chByte;
        // The lead byte gives the sequence length: 0xC3 needs two bytes, and C3 A9 decode to
        // U+00E9. Bytes arriving before the sequence is complete are used up while waiting.
        const size_t nNeeded = tw::utf8::SequenceLength(static_cast<unsigned char>(s_strFrameTypedBytes[0]));
        if (s_strFrameTypedBytes.size() < nNeeded)
            return FILTER_CONSUMED;
        size_t nLength = 0;
        nCodePoint = tw::utf8::Decode(s_strFrameTypedBytes.data(),
                                      s_strFrameTypedBytes.data() + s_strFrameTypedBytes.size(), nLength);
        s_strFrameTypedBytes.clear();
    }

    // An Alt chord that types a character counts as a chord.
    if (bAltChord)
        s_bFrameAltChorded = TRUE;  // releasing Alt after it leaves the focus where it is
    if (pPopup != nullptr) {
        if (CKtvPPopupMenuBar* pBar = pPopup->GetMenuBar())
            pBar->TranslateTypedChar(nCodePoint);
    } else if (!m_pFrame->IsIconic()) {
        OnMenuTypedChar(nCodePoint);
    }
    // Typed into a menu or with Alt, a character is never text, matched or not.
    return FILTER_CONSUMED;
}

// Alt alone, and F10, move the focus to the menu bar and back.
void CKtvPFrameImpl::ToggleMenuBarFocus()
{
    // Callers check first that m_pMenuBar is non-null.
    if (::GetFocus() == m_pMenuBar->GetSafeHwnd())
        m_pFrame->SetFocus();
    else
        m_pMenuBar->SetFocus();
}

// F10 without Shift, Ctrl or Alt is the menu key of a frame with a menu bar.
BOOL CKtvPFrameImpl::IsMenuKeyF10(const MSG* pMsg) const
{
    // Also requires a live menu bar window, so a frame without one leaves F10 to normal handling.
    return m_pMenuBar != nullptr && ::IsWindow(m_pMenuBar->GetSafeHwnd()) && pMsg->wParam == VK_F10 &&
           ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0;
}

// Sets m_bMenuKeyF10Down only when the press is the menu key itself, and the release then toggles
// the focus. When a popup is open, it is closed and the flag stays clear, so the release moves
// nothing.
CKtvPFrameImpl::FilterResult CKtvPFrameImpl::OnMenuKeyF10Down(CKtvPPopupMenu* pPopup)
{
    m_bMenuKeyF10Down = FALSE;
    if (pPopup != nullptr) {
        pPopup->SendMessage(WM_CLOSE);
        return FILTER_CONSUMED;
    }
    if (m_pFrame->IsIconic() || CKtvPToolBar::m_bCustomizeMode)
        return ProcessKeyboard(VK_F10) ? FILTER_CONSUMED : FILTER_PASS;
    // A command bound to F10 runs instead.
    if (CKtvPKeyboardManager::IsKeyHandled(VK_F10, FVIRTKEY, m_pFrame, TRUE) ||
        CKtvPKeyboardManager::IsKeyHandled(VK_F10, FVIRTKEY, m_pFrame->GetActiveFrame(), FALSE))
        return FILTER_PASS;
    m_bMenuKeyF10Down = TRUE;
    return FILTER_CONSUMED;
}

// A high word of 1 marks a command from an accelerator; commands from menus and controls return
// FALSE. The usage is counted before anything else.
BOOL CKtvPFrameImpl::OnAcceleratorCommand(WPARAM wParam)
{
    if (HIWORD(wParam) != 1)
        return FALSE;
    const UINT uiCmd = LOWORD(wParam);
    CKtvPToolBar::AddCommandUsage(uiCmd);
    // An open popup gets Esc instead, and a minimised frame runs nothing.
    if (ProcessKeyboard(VK_ESCAPE))
        return TRUE;
    // Runs the command as a user tool when the tools manager knows it; otherwise, or without a
    // manager, returns FALSE.
    return g_pUserToolsManager != nullptr && g_pUserToolsManager->InvokeTool(uiCmd);
}

void CKtvPFrameImpl::DestroyChildWindows(CWnd* pFrame, HWND hwndKeep)
{
    // Collected first: destroying one child may destroy others.
    CArray<HWND, HWND> children;
    for (HWND hwnd = ::GetWindow(pFrame->GetSafeHwnd(), GW_CHILD); hwnd != nullptr;
         hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
        if (hwnd != hwndKeep)
            children.Add(hwnd);
    }
    for (INT_PTR i = 0; i < children.GetSize(); i++) {
        const HWND hwnd = children[i];
        // Checks that the window is still alive and still a child of this frame when its turn
        // comes.
        if (::IsWindow(hwnd) && ::GetParent(hwnd) == pFrame->GetSafeHwnd())
            ::DestroyWindow(hwnd);
    }
}

// Returns null when the class is not registered or the active view is not of that kind.
CWnd* CKtvPFrameImpl::GetPrintPreviewView(CFrameWnd* pFrame)
{
    // The edit control's preview lives above this library; it is known by name only.
    CRuntimeClass* pPreviewClass = CRuntimeClass::FromName("CKtvPPrintPreviewView");
    CView* pView = pFrame->GetActiveView();
    if (pPreviewClass == nullptr || pView == nullptr || !pView->IsKindOf(pPreviewClass))
        return nullptr;
    return pView;
}

// m_bInRecalcLayout blocks reentry from messages the layout itself causes, and nothing is laid out
// while the frame is minimised. Normally the dock manager lays out and the hooks adjust the client
// area. During preview with a preview view, that view fills the dock manager's client bounds.
// During preview without one, or with all bars hidden, the framework's layout runs.
void CKtvPFrameImpl::RecalcFrameLayout(CFrameWnd* pFrame, CKtvPDockManager& dockManager, BOOL bIsMinimized,
                                       BOOL bNotify)
{
    if (pFrame->m_bInRecalcLayout)
        return;
    pFrame->m_bInRecalcLayout = TRUE;

    CKtvPFrameHooks* pHooks = KtvGetFrameHooks(pFrame);
    if (!bIsMinimized) {
        if (!dockManager.IsPrintPreviewValid() && !dockManager.IsHideAllBars()) {
            dockManager.RecalcLayout(bNotify);
            if (pHooks != nullptr)
                pHooks->AdjustClientArea();
        } else if (CWnd* pPreview = GetPrintPreviewView(pFrame)) {
            dockManager.RecalcLayout(bNotify);
            const CRect rect = dockManager.GetClientAreaBounds();
            pPreview->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            // The flag is lowered around the call because CFrameWnd::RecalcLayout returns at once
            // while it is set, and it is raised again for the rest.
            pFrame->m_bInRecalcLayout = FALSE;
            pFrame->CFrameWnd::RecalcLayout(bNotify);
            pFrame->m_bInRecalcLayout = TRUE;
            if (pHooks != nullptr)
                pHooks->AdjustClientArea();
        }
    }
    pFrame->m_bInRecalcLayout = FALSE;
}

// Flips the bar's visibility based on WS_VISIBLE. An unknown id returns FALSE so the command can
// be routed on.
BOOL CKtvPFrameImpl::ToggleControlBar(CKtvPFrameHooks* pHooks, UINT nID)
{
    CKtvPBaseControlBar* pBar = pHooks->GetControlBar(nID);
    if (pBar == nullptr)
        return FALSE;
    pHooks->ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE, FALSE);
    return TRUE;
}

// An unknown id continues routing, so another handler can update the menu item; a known bar gets a
// check mark while it is visible.
BOOL CKtvPFrameImpl::UpdateControlBarMenu(CKtvPFrameHooks* pHooks, CCmdUI* pCmdUI)
{
    CKtvPBaseControlBar* pBar = pHooks->GetControlBar(pCmdUI->m_nID);
    if (pBar == nullptr) {
        pCmdUI->ContinueRouting();
        return FALSE;
    }
    pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
    return TRUE;
}
