/*
 * Keeps one workspace object per program, registered in a file-level pointer by its constructor
 * and returned by KtvGetWorkspace, which saves and restores the interface layout and settings
 * under a registry section. LoadState and SaveState visit much the same stores: the version key,
 * toolbar parameters and command manager, then the frame's rebars, toolbars, user toolbars,
 * tear-off menus and docking layout, then the mouse, context menu, keyboard and user tools
 * managers. Virtual hooks run before and after, for derived classes. The Init methods create a
 * global manager only when none exists and record which ones this object created, and the
 * destructor deletes only those. Small helpers read and write single values under subkeys of the
 * section.
 */
#include "ui/frames/KtvPWorkspace.h"

#include "platform/mfc/CDockState.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWinThread.h"
#include "ui/commandbars/KtvPCommandManager.h"
#include "ui/commandbars/KtvPContextMenuManager.h"
#include "ui/commandbars/KtvPMouseManager.h"
#include "ui/commandbars/KtvPUserTool.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolBarImages.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "ui/frames/KtvPFrameImpl.h"
#include "ui/frames/KtvPFrameWnd.h"
#include "ui/frames/KtvPKeyboardManager.h"
#include "ui/frames/KtvPMDIFrameWnd.h"
#include "ui/frames/KtvPRebarState.h"
#include "ui/frames/KtvPRegistryFactory.h"
#include "ui/frames/KtvPShellManager.h"
#include "ui/frames/KtvRegPath.h"

// Cleared by LoadState in smart update mode while toolbars load, then set back to TRUE.
BOOL g_bKtvRegisterCmdImages = TRUE;
// TRUE while LoadState loads toolbars, user toolbars and tear-off menus.
BOOL g_bKtvLoadingBars = FALSE;

namespace {

// Points to the most recently constructed workspace.
CKtvPWorkspace* g_pWorkspace = nullptr;

// The library version written with every save; a stored version only tells
// that a layout was saved before.
constexpr int kVersionMajor = 6;
constexpr int kVersionMinor = 74;

// Subkey names added to the section's base path.
const char kVersionKey[] = "KtvControlBarVersion";
const char kPlacementKey[] = "WindowPlacement";

CFrameWnd* FrameOf(CKtvPFrameImpl* pFrameImpl)
{
    return pFrameImpl != nullptr ? pFrameImpl->m_pFrame : nullptr;
}

// The toolbars of the global list whose window still has its object and,
// when asked, whose top-level frame is the given one.
template <typename Visit>
void ForEachLiveToolbar(CFrameWnd* pOwnFrame, Visit visit)
{
    // The list can hold toolbars whose window has no permanent object; those are skipped. With a
    // null frame every remaining toolbar is visited.
    const CObList& toolbars = CKtvPToolBar::GetAllToolbars();
    for (POSITION pos = toolbars.GetHeadPosition(); pos != nullptr;) {
        auto* pToolBar = static_cast<CKtvPToolBar*>(toolbars.GetNext(pos));
        if (CWnd::FromHandlePermanent(pToolBar->GetSafeHwnd()) == nullptr)
            continue;
        if (pOwnFrame != nullptr && pToolBar->GetTopLevelFrame() != pOwnFrame)
            continue;
        visit(pToolBar);
    }
}

}  // namespace

CKtvPWorkspace* KtvGetWorkspace()
{
    return g_pWorkspace;
}

CKtvPWorkspace::CKtvPWorkspace(BOOL bResourceSmartUpdate)
    : m_bWithUserToolbars(TRUE),
      m_strSettingsSection("KtvWorkspace"),
      m_bKeyboardManagerCreated(FALSE),
      m_bContextMenuManagerCreated(FALSE),
      m_bMouseManagerCreated(FALSE),
      m_bUserToolsManagerCreated(FALSE),
      m_bShellManagerCreated(FALSE),
      m_nLoadedVersionMajor(-1),
      m_nLoadedVersionMinor(-1),
      m_bOwnFrameToolbarsOnly(FALSE),
      m_bSaveState(TRUE),
      m_bResourceSmartUpdate(bResourceSmartUpdate),
      m_bForceRelayout(FALSE)
{
    // A second workspace replaces the first in the global pointer.
    g_pWorkspace = this;
}

CKtvPWorkspace::~CKtvPWorkspace()
{
    // The pointer is cleared only if it still names this object, so destroying an older workspace
    // does not unregister a newer one.
    if (g_pWorkspace == this)
        g_pWorkspace = nullptr;
    if (m_bKeyboardManagerCreated) {
        // Each manager is deleted only if this object created it; a manager created elsewhere is
        // left alone.
        delete g_pKeyboardManager;
        g_pKeyboardManager = nullptr;
    }
    if (m_bContextMenuManagerCreated) {
        delete g_pContextMenuManager;
        g_pContextMenuManager = nullptr;
    }
    if (m_bMouseManagerCreated) {
        delete g_pMouseManager;
        g_pMouseManager = nullptr;
    }
    if (m_bUserToolsManagerCreated) {
        delete g_pUserToolsManager;
        g_pUserToolsManager = nullptr;
    }
    if (m_bShellManagerCreated) {
        delete g_pShellManager;
        g_pShellManager = nullptr;
    }
}

void CKtvPWorkspace::OnReservedWorkspaceHook(void*) {}

// --- the whole state ---------------------------------------------------------------------------------

BOOL CKtvPWorkspace::LoadState(LPCTSTR lpszSectionName, CKtvPFrameImpl* pFrameImpl)
{
    // The section name persists for later calls; a null name keeps the current one.
    if (lpszSectionName != nullptr)
        m_strSettingsSection = lpszSectionName;
    const CString strBase = GetRegSectionPath();
    CFrameWnd* pFrame = FrameOf(pFrameImpl);

    PreLoadState();

    // The docking layout is loaded once a version is known: stored before, or
    // set by an earlier load in this run (a missing layout then loads nothing).
    {
        CKtvPRegistryFactory factory;
        CKtvPRegistry& reg = factory.Create(FALSE, TRUE);
        // Each version number is copied only when it reads, so a missing key keeps the values
        // already held: -1 at first, or those set at the end of an earlier load.
        if (reg.Open(strBase + kVersionKey)) {
            int nMajor = -1;
            int nMinor = -1;
            const BOOL bMajor = reg.Read("Major", nMajor);
            const BOOL bMinor = reg.Read("Minor", nMinor);
            if (bMajor)
                m_nLoadedVersionMajor = nMajor;
            if (bMinor)
                m_nLoadedVersionMinor = nMinor;
        }
    }

    CKtvPToolBar::LoadParameters(strBase);
    if (CKtvPCommandManager* pCommandManager = GetCmdMgr())
        pCommandManager->LoadState(strBase);
    // The flag is set back to TRUE after the loads, not to whatever value it held before.
    if (m_bResourceSmartUpdate)
        g_bKtvRegisterCmdImages = FALSE;

    BOOL bResourcesChanged = FALSE;
    if (pFrameImpl != nullptr) {
        if (pFrame != nullptr)
            CKtvPRebarState::LoadRebarState(strBase, pFrame);

        // The previous value is kept and restored, so a load inside another load leaves the outer
        // flag set.
        const BOOL bLoadingBarsWas = g_bKtvLoadingBars;
        g_bKtvLoadingBars = TRUE;
        ForEachLiveToolbar(m_bOwnFrameToolbarsOnly ? pFrame : nullptr, [&](CKtvPToolBar* pToolBar) {
            // Floating toolbars are not loaded here, though SaveState saves them.
            if (pToolBar->IsFloating())
                return;
            pToolBar->LoadState(strBase, -1, (UINT)-1);
            // Any toolbar whose original items changed marks the resources as changed; in smart
            // update mode that resets images and forces a relayout below.
            if (pToolBar->IsOriginalItemsChanged())
                bResourcesChanged = TRUE;
        });
        if (m_bWithUserToolbars)
            pFrameImpl->LoadUserToolbars();
        pFrameImpl->LoadTearOffMenus();
        g_bKtvLoadingBars = bLoadingBarsWas;

        // The framework's own record is read and handed over; the library's
        // layout is what places the bars.
        CDockState dockState;
        dockState.LoadState(m_strSettingsSection + "\\ControlBars");
        // The docking layout is skipped when either version is unknown. On a first run with
        // nothing stored both are -1, so nothing loads; a second load in the same run uses the
        // version numbers set below.
        if (m_nLoadedVersionMajor != -1 && m_nLoadedVersionMinor != -1) {
            pFrameImpl->LoadDockManagerState(strBase);
            pFrameImpl->SetDockManagerState(dockState);
        }
    }

    if (g_pMouseManager != nullptr)
        g_pMouseManager->LoadState(strBase);
    if (g_pContextMenuManager != nullptr)
        g_pContextMenuManager->LoadState(strBase);
    if (g_pKeyboardManager != nullptr)
        g_pKeyboardManager->LoadState(strBase, pFrame);
    if (g_pUserToolsManager != nullptr)
        g_pUserToolsManager->LoadState(strBase);

    if (m_bResourceSmartUpdate)
        g_bKtvRegisterCmdImages = TRUE;

    if (m_bForceRelayout || (m_bResourceSmartUpdate && bResourcesChanged)) {
        // Resets the images of every live toolbar in every frame, not just the frame's own, before
        // recalculating the frame's layout.
        ForEachLiveToolbar(nullptr, [](CKtvPToolBar* pToolBar) { pToolBar->ResetAllImages(); });
        if (pFrame != nullptr)
            pFrame->RecalcLayout(TRUE);
    }

    LoadCustomState();

    // Marks the version as known, so later loads in this run take the docking layout even without
    // a stored key.
    m_nLoadedVersionMajor = kVersionMajor;
    m_nLoadedVersionMinor = kVersionMinor;
    return TRUE;
}

BOOL CKtvPWorkspace::CleanState(LPCTSTR lpszSectionName)
{
    if (lpszSectionName != nullptr)
        m_strSettingsSection = lpszSectionName;
    CKtvPRegistryFactory factory;
    return factory.Create(FALSE, FALSE).DeleteKey(GetRegSectionPath(), FALSE);
}

BOOL CKtvPWorkspace::SaveState(LPCTSTR lpszSectionName, CKtvPFrameImpl* pFrameImpl)
{
    // With saving turned off nothing is written and FALSE is returned.
    if (!m_bSaveState)
        return FALSE;
    if (lpszSectionName != nullptr)
        m_strSettingsSection = lpszSectionName;
    const CString strBase = GetRegSectionPath();
    CFrameWnd* pFrame = FrameOf(pFrameImpl);

    PreSaveState();

    {
        CKtvPRegistryFactory factory;
        CKtvPRegistry& reg = factory.Create(FALSE, FALSE);
        // The version is written before anything else; a failure to create the key is ignored.
        if (reg.CreateKey(strBase + kVersionKey)) {
            reg.Write("Major", kVersionMajor);
            reg.Write("Minor", kVersionMinor);
        }
    }

    CKtvPToolBar::SaveParameters(strBase);
    if (CKtvPCommandManager* pCommandManager = GetCmdMgr())
        pCommandManager->SaveState(strBase);

    // The docking layout's failure is the caller's to tell; everything else
    // is saved all the same.
    BOOL bLayoutSaved = TRUE;
    // Without a frame implementation, no layout is saved and the result is TRUE.
    if (pFrameImpl != nullptr) {
        if (pFrame != nullptr) {
            CDockState dockState;
            // The framework's dock state is recorded only when the implementation has a frame.
            pFrame->GetDockState(dockState);
            dockState.SaveState(m_strSettingsSection + "\\ControlBars");
        }
        bLayoutSaved = pFrameImpl->SaveDockManagerState(strBase);
        ForEachLiveToolbar(m_bOwnFrameToolbarsOnly ? pFrame : nullptr,
                           [&](CKtvPToolBar* pToolBar) { pToolBar->SaveState(strBase, -1, (UINT)-1); });
        pFrameImpl->SaveUserToolbars(m_bOwnFrameToolbarsOnly);
        pFrameImpl->SaveTearOffMenus(m_bOwnFrameToolbarsOnly);
        if (pFrame != nullptr)
            CKtvPRebarState::SaveRebarState(strBase, pFrame);
    }

    // User images are saved whether or not there is a frame.
    if (CKtvPToolBar::m_pUserImages != nullptr)
        CKtvPToolBar::m_pUserImages->Save();

    if (g_pMouseManager != nullptr)
        g_pMouseManager->SaveState(strBase);
    if (g_pContextMenuManager != nullptr)
        g_pContextMenuManager->SaveState(strBase);
    if (g_pKeyboardManager != nullptr)
        g_pKeyboardManager->SaveState(strBase, pFrame);
    if (g_pUserToolsManager != nullptr)
        g_pUserToolsManager->SaveState(strBase);

    SaveCustomState();
    return bLayoutSaved;
}

// --- hooks for the frames and views -------------------------------------------------------------------

BOOL CKtvPWorkspace::OnViewDoubleClick(CWnd* pWnd, int iViewId)
{
    // Without a mouse manager it returns FALSE, with no beep.
    if (g_pMouseManager == nullptr)
        return FALSE;
    const UINT uiCmd = g_pMouseManager->GetViewDblClickCommand(iViewId);
    // 0 and -1 both mean no command is assigned; the user hears a beep.
    if (uiCmd == 0 || uiCmd == (UINT)-1) {
        ::MessageBeep((UINT)-1);
        return FALSE;
    }
    // A user tool's command is run by the tools manager rather than sent to a frame.
    if (g_pUserToolsManager != nullptr && g_pUserToolsManager->FindTool(uiCmd) != nullptr)
        return g_pUserToolsManager->InvokeTool(uiCmd);

    CWnd* pTarget = nullptr;
    // When a window is given, the override frame takes precedence over the window's top-level
    // frame; with no window, the thread's main window is used.
    if (pWnd != nullptr)
        pTarget = g_pKtvTopLevelFrameOverride != nullptr ? g_pKtvTopLevelFrameOverride : pWnd->GetTopLevelFrame();
    else if (CWinThread* pThread = AfxGetThread())
        pTarget = pThread->m_pMainWnd;
    // With no frame to run it the command is not run, and the caller hears so.
    if (pTarget == nullptr || pTarget->GetSafeHwnd() == nullptr)
        return FALSE;
    pTarget->SendMessage(WM_COMMAND, uiCmd, 0);
    // TRUE once the command has been sent, whatever the frame did with it.
    return TRUE;
}

BOOL CKtvPWorkspace::ShowPopupMenu(UINT uiMenuResId, const CPoint& point, CWnd* pWnd)
{
    if (g_pContextMenuManager == nullptr)
        return FALSE;
    // The point is passed on as given, in the caller's coordinates.
    return g_pContextMenuManager->ShowPopupMenu(uiMenuResId, point.x, point.y, pWnd, FALSE, FALSE);
}

BOOL CKtvPWorkspace::OnAppContextHelp(CWnd* pWndControl, const DWORD dwHelpIDArray[])
{
    CWinApp* pApp = AfxGetApp();
    // The control's help ID array goes to WinHelp as the context-menu data.
    return ::WinHelp(pWndControl != nullptr ? pWndControl->GetSafeHwnd() : nullptr,
                     pApp != nullptr ? pApp->m_pszHelpFilePath : nullptr, HELP_CONTEXTMENU,
                     reinterpret_cast<ULONG_PTR>(dwHelpIDArray));
}

BOOL CKtvPWorkspace::OnClosingMainFrame(CKtvPFrameImpl* pFrameImpl)
{
    // Saves under the current section; the result is that of SaveState, so FALSE when saving is
    // turned off.
    return SaveState(nullptr, pFrameImpl);
}

// Empty hooks for derived classes to override.
void CKtvPWorkspace::PreLoadState() {}

void CKtvPWorkspace::LoadCustomState() {}

void CKtvPWorkspace::PreSaveState() {}

void CKtvPWorkspace::SaveCustomState() {}

// --- the main window's placement -----------------------------------------------------------------------

BOOL CKtvPWorkspace::LoadWindowPlacement(CRect& rectNormalPosition, int& nFlags, int& nShowCmd)
{
    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, TRUE);
    // The values are read in order and reading stops at the first failure, so the outputs can be
    // partly filled when FALSE is returned. For example, a rectangle read without its flags
    // returns FALSE with the rectangle already changed.
    if (!reg.Open(GetRegSectionPath(kPlacementKey)))
        return FALSE;
    return reg.Read("MainWindowRect", rectNormalPosition) && reg.Read("Flags", nFlags) &&
           reg.Read("ShowCmd", nShowCmd);
}

BOOL CKtvPWorkspace::StoreWindowPlacement(const CRect& rectNormalPosition, int nFlags, int nShowCmd)
{
    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, FALSE);
    // The writes stop at the first failure, so a FALSE result may leave some values written.
    if (!reg.CreateKey(GetRegSectionPath(kPlacementKey)))
        return FALSE;
    return reg.Write("MainWindowRect", rectNormalPosition) && reg.Write("Flags", nFlags) &&
           reg.Write("ShowCmd", nShowCmd);
}

// --- sections and managers -----------------------------------------------------------------------------

LPCTSTR CKtvPWorkspace::SetRegistryBase(LPCTSTR lpszSectionName)
{
    // A null name empties the section; the pointer returned refers to the member string and holds
    // only until the section next changes.
    m_strSettingsSection = lpszSectionName != nullptr ? lpszSectionName : "";
    return m_strSettingsSection;
}

BOOL CKtvPWorkspace::InitShellManager()
{
    // An existing manager is neither replaced nor recorded as this object's, so the destructor
    // will not delete it.
    if (g_pShellManager != nullptr)
        return FALSE;
    // The new object is not stored here; the flag makes the destructor delete whatever
    // g_pShellManager then holds.
    new CKtvPShellManager;
    m_bShellManagerCreated = TRUE;
    return TRUE;
}

BOOL CKtvPWorkspace::InitMouseManager()
{
    if (g_pMouseManager != nullptr)
        return FALSE;
    new CKtvPMouseManager;
    m_bMouseManagerCreated = TRUE;
    return TRUE;
}

BOOL CKtvPWorkspace::InitContextMenuManager()
{
    if (g_pContextMenuManager != nullptr)
        return FALSE;
    new CKtvPContextMenuManager;
    m_bContextMenuManagerCreated = TRUE;
    return TRUE;
}

BOOL CKtvPWorkspace::InitKeyboardManager()
{
    if (g_pKeyboardManager != nullptr)
        return FALSE;
    new CKtvPKeyboardManager;
    m_bKeyboardManagerCreated = TRUE;
    return TRUE;
}

BOOL CKtvPWorkspace::EnableUserTools(UINT uiCmdToolsDummy, UINT uiCmdFirst, UINT uiCmdLast, CRuntimeClass* pToolRTC,
                                     UINT uArgMenuID, UINT uInitDirMenuID)
{
    if (g_pUserToolsManager != nullptr)
        return FALSE;
    new CKtvPUserToolsManager(uiCmdToolsDummy, uiCmdFirst, uiCmdLast, pToolRTC, uArgMenuID, uInitDirMenuID);
    m_bUserToolsManagerCreated = TRUE;
    return TRUE;
}

CKtvPMouseManager* CKtvPWorkspace::GetMouseManager()
{
    // Creates the manager on first use and returns the global in either case.
    if (g_pMouseManager == nullptr)
        InitMouseManager();
    return g_pMouseManager;
}

CKtvPContextMenuManager* CKtvPWorkspace::GetContextMenuManager()
{
    if (g_pContextMenuManager == nullptr)
        InitContextMenuManager();
    return g_pContextMenuManager;
}

CString CKtvPWorkspace::GetRegSectionPath(LPCTSTR szSectionAdd)
{
    CString strPath = KtvGetRegPath(m_strSettingsSection);
    // A null or empty subsection adds nothing; otherwise it is appended with a trailing backslash.
    // For example, "WindowPlacement" gives the base path followed by "WindowPlacement\".
    if (szSectionAdd != nullptr && *szSectionAdd != '\0') {
        strPath += szSectionAdd;
        strPath += '\\';
    }
    return strPath;
}

BOOL CKtvPWorkspace::LoadStateOfMDIFrame(CKtvPMDIFrameWnd& frame, LPCTSTR lpszSectionName)
{
    return LoadState(lpszSectionName, frame.GetFrameImpl());
}

BOOL CKtvPWorkspace::LoadStateOfFrame(CKtvPFrameWnd& frame, LPCTSTR lpszSectionName)
{
    return LoadState(lpszSectionName, frame.GetFrameImpl());
}

// --- single settings of the program's options ----------------------------------------------------------

int CKtvPWorkspace::GetSectionInt(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, int nDefault)
{
    int nValue = nDefault;
    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, TRUE);
    // The default is returned when the key cannot be opened or the entry cannot be read.
    if (reg.Open(GetRegSectionPath(lpszSubSection)) && !reg.Read(lpszEntry, nValue))
        nValue = nDefault;
    return nValue;
}

CString CKtvPWorkspace::GetSectionString(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    // A null default becomes an empty string.
    CString strValue = lpszDefault != nullptr ? lpszDefault : "";
    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, TRUE);
    // Once the key opens the stored value is the answer: the registry empties
    // the string when the key holds no such value.
    if (reg.Open(GetRegSectionPath(lpszSubSection)))
        reg.Read(lpszEntry, strValue);
    return strValue;
}

BOOL CKtvPWorkspace::WriteSectionInt(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, int nValue)
{
    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, FALSE);
    // Nothing is written if the key cannot be created.
    return reg.CreateKey(GetRegSectionPath(lpszSubSection)) && reg.Write(lpszEntry, nValue);
}

BOOL CKtvPWorkspace::WriteSectionString(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, FALSE);
    return reg.CreateKey(GetRegSectionPath(lpszSubSection)) && reg.Write(lpszEntry, lpszValue);
}
