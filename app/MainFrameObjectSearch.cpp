// The object search: the "Object Search" pane that View/Object Search makes
// on first use and then shows and hides, and the "Object Searcher" window its Find opens.
#include "app/MainFrame.h"
#include "app/TarnwickApp.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CListView.h"
#include "platform/mfc/CWinApp.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPRegistry.h"
#include "ui/frames/KtvPRegistryFactory.h"
#include "ui/frames/KtvPWorkspace.h"
#include "ui/frames/KtvRegPath.h"
#include "explorer/BrowseFindRstListView.h"
#include "servertools/ToolFrame.h"

namespace {

// Where the pane docks and how it behaves: as the Object pane, on the right.
constexpr DWORD kObjectSearchPaneStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_RIGHT | CBRS_FLOAT_MULTI;
constexpr DWORD kObjectSearchPaneTabbed = 0x20;
constexpr DWORD kObjectSearchPaneDocking = KTVP_CBRS_FLOAT | KTVP_CBRS_AUTOHIDE | KTVP_CBRS_RESIZE | KTVP_CBRS_CLOSE;

// Makes the pane as wide as its form, so that no control of the form (Find
// at the bottom right) is cut off; the pane's frame is added to the form's width.
void FitObjectSearchPaneToItsForm(CObjectSearchBar& bar)
{
    if (bar.m_pSearchDlg == nullptr || bar.m_pSearchDlg->GetSafeHwnd() == nullptr)
        return;
    CRect window, client;
    bar.GetWindowRect(window);
    bar.GetClientRect(client);
    const int nWidth = bar.m_pSearchDlg->m_sizeTemplate.cx + 2 + (window.Width() - client.Width());
    if (nWidth <= window.Width())
        return;
    bar.SetWindowPos(nullptr, 0, 0, nWidth, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect restored = bar.GetRestoredRect();
    restored.right = restored.left + nWidth;
    bar.SetRestoredRect(restored);
}

}  // namespace

BOOL CMainFrame::CreateObjectSearchPane()
{
    if (!m_wndObjectSearchBar.Create("Object Search", this, CRect(0, 0, 240, 420), TRUE, IDW_TW_OBJECT_SEARCH_PANE,
                                     kObjectSearchPaneStyle, kObjectSearchPaneTabbed, kObjectSearchPaneDocking))
        return FALSE;
    FitObjectSearchPaneToItsForm(m_wndObjectSearchBar);
    m_wndObjectSearchBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndObjectSearchBar);
    return TRUE;
}

void CMainFrame::MakeObjectSearchPaneKeptLastTime()
{
    // The pane is made on first use; the layout read at start places only
    // the panes that exist, so one kept by an earlier run is made first.
    CKtvPWorkspace* pWorkspace = KtvGetWorkspace();
    if (pWorkspace == nullptr || m_wndObjectSearchBar.GetSafeHwnd() != nullptr)
        return;
    CString key;
    key.Format("%sKtvPControlBar-%d",
               static_cast<LPCTSTR>(KtvGetRegPath(CKtvPControlBar::m_szSection, pWorkspace->GetRegSectionPath())),
               static_cast<int>(IDW_TW_OBJECT_SEARCH_PANE));
    // Read where the layout is kept, as the layout itself is read.
    CKtvPRegistryFactory factory;
    CKtvPRegistry& registry = factory.Create(FALSE, TRUE);
    if (!registry.Open(key))
        return;
    if (!CreateObjectSearchPane())
        AfxMessageBox("The Object Search pane could not be made.", MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::OnViewObjectSearch()
{
    if (m_wndObjectSearchBar.GetSafeHwnd() == nullptr) {
        if (!CreateObjectSearchPane()) {
            AfxMessageBox("The Object Search pane could not be made.", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        ShowControlBar(&m_wndObjectSearchBar, TRUE, FALSE, TRUE);
        RecalcLayout();
        return;
    }
    const BOOL bShow = !m_wndObjectSearchBar.IsVisible();
    ShowControlBar(&m_wndObjectSearchBar, bShow, FALSE, bShow);
    RecalcLayout();
}

void CMainFrame::OnUpdateViewObjectSearch(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_wndObjectSearchBar.GetSafeHwnd() != nullptr && m_wndObjectSearchBar.IsVisible());
}

namespace {

// The Object Searcher window already open, if any: a new search shows its
// rows there instead of opening one more window per Find.
CToolChildFrame* FindObjectSearcher(CMultiDocTemplate* pTemplate)
{
    if (pTemplate == nullptr)
        return nullptr;
    POSITION posDoc = pTemplate->GetFirstDocPosition();
    while (posDoc != nullptr) {
        CDocument* pDoc = pTemplate->GetNextDoc(posDoc);
        if (pDoc == nullptr || pDoc->GetTitle() != "Object Searcher")
            continue;
        POSITION posView = pDoc->GetFirstViewPosition();
        while (posView != nullptr)
            if (CView* pView = pDoc->GetNextView(posView))
                if (auto* pTool = dynamic_cast<CToolChildFrame*>(pView->GetParentFrame()))
                    if (pTool->m_bSplitterReady &&
                        dynamic_cast<CBrowseFindRstListView*>(pTool->m_wndSplitter.GetPane(0, 0)) != nullptr)
                        return pTool;
    }
    return nullptr;
}

}  // namespace

void CMainFrame::OpenObjectSearcher()
{
    auto* pApp = dynamic_cast<CTarnwickApp*>(AfxGetApp());
    CToolChildFrame* pTool = FindObjectSearcher(pApp != nullptr ? pApp->m_pToolTemplate : nullptr);
    if (pTool != nullptr) {
        if (MDIGetActive() != pTool)
            MDIActivate(pTool);
        static_cast<CBrowseFindRstListView*>(pTool->m_wndSplitter.GetPane(0, 0))->ShowSearchRows();
    } else {
        const tw::servertools::ToolWindowKind kind{"Object Searcher",
                                                   IDB_TOOL_CAPTION,
                                                   RGB(255, 255, 255),
                                                   "Search specified object in all database and view it's information!",
                                                   RUNTIME_CLASS(CBrowseFindRstListView),
                                                   RUNTIME_CLASS(CListView),
                                                   "Object Searcher",
                                                   "Object Searcher window fail!"};
        pTool = OpenToolWindow(kind);
    }
    // The list below follows the grid's focused row, the first one to begin with.
    if (pTool != nullptr && pTool->m_bSplitterReady)
        if (auto* pView = dynamic_cast<CBrowseFindRstListView*>(pTool->m_wndSplitter.GetPane(0, 0)))
            pView->ShowFocusedRow();
}
