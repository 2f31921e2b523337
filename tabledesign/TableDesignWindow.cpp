#include "tabledesign/TableDesignWindow.h"

#include "app/DocWindows.h"
#include "app/MainFrame.h"
#include "platform/dmo/ServerLink.h"
#include "platform/controls/grid/GridAutomation.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxres.h"
#include "resources/TableDesignIds.h"
#include "tabledesign/TableDesignColumn.h"
#include "tabledesign/TableDesignPages.h"

IMPLEMENT_DYNCREATE(CTableDoc, CDocument)
IMPLEMENT_DYNCREATE(CTableChildFrame, CKtvPMDIChildWnd)
IMPLEMENT_DYNCREATE(CTableView, CKtvPTabView)

BEGIN_MESSAGE_MAP(CTableDoc, CDocument)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateFileSaveAs)
END_MESSAGE_MAP()

CTableView* CTableDoc::GetTableView() { return DocViewOf<CTableView>(this); }

BOOL CTableDoc::IsModified()
{
    CTableView* pView = GetTableView();
    CTableDesignColumn* pPage = pView != nullptr ? pView->GetColumnsPage() : nullptr;
    return pPage != nullptr && pPage->HasEdits();
}

BOOL CTableDoc::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CTableView* pView = GetTableView();
    if (CFrameWnd* pFrame = pView->GetParentFrame())
        pFrame->ActivateFrame();
    switch (AfxMessageBox("Save changes to " + GetTitle() + "?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return pView->GetColumnsPage()->SaveChanges(FALSE);
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

void CTableDoc::OnFileSave()
{
    if (CTableView* pView = GetTableView())
        if (CTableDesignColumn* pPage = pView->GetColumnsPage())
            pPage->SaveChanges();
}

void CTableDoc::OnUpdateFileSave(CCmdUI* pCmdUI)
{
    CTableView* pView = GetTableView();
    pCmdUI->Enable(pView != nullptr && pView->GetColumnsPage() != nullptr && pView->m_bTableFound);
}

// The table lives on the server: there is no file to save it as.
void CTableDoc::OnUpdateFileSaveAs(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

BEGIN_MESSAGE_MAP(CTableChildFrame, CKtvPMDIChildWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivateMessage)
END_MESSAGE_MAP()

LRESULT CTableChildFrame::OnMDIActivateMessage(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CKtvPMDIChildWnd::OnMDIActivateMessage(wParam, lParam);
    if (reinterpret_cast<HWND>(lParam) == m_hWnd)
        for (CWnd* pChild = GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT))
            if (auto* pView = dynamic_cast<CTableView*>(pChild))
                pView->OnDesignerActivated();
    return result;
}

int CTableChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKtvPMDIChildWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    ShowWindow(SW_SHOWNORMAL);
    return 0;
}

CDocument* CTableChildFrame::GetActiveDocument()
{
    if (CDocument* pDoc = CKtvPMDIChildWnd::GetActiveDocument())
        return pDoc;
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT))
        if (auto* pView = dynamic_cast<CTableView*>(pChild))
            return pView->GetDocument();
    return nullptr;
}

BEGIN_MESSAGE_MAP(CTableView, CKtvPTabView)
    ON_WM_CREATE()
    ON_MESSAGE(CTableView::kShowSqlTextNotice, OnShowSqlTextNotice)
END_MESSAGE_MAP()

const char* const CTableView::kSqlTextNotice = "This page shows the table's script and the changes not saved yet.";

int CTableView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The tab window is set up here, not as the tab view sets up its own:
    // flat tabs at the top, a flat frame and no reordering by drag.
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndTabs.Create(CKtvPTabWnd::TABSTYLE_FLAT, CRect(0, 0, 0, 0), this, 1, CKtvPBaseTabWnd::LOCATION_TOP,
                          FALSE))
        return -1;
    m_wndTabs.SetFlatFrame(TRUE);
    m_wndTabs.EnableAutoColor(TRUE);
    if (!m_wndTabs.m_bDrawFrame) {
        m_wndTabs.m_bDrawFrame = TRUE;
        m_wndTabs.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    m_wndTabs.m_bEnableTabSwap = FALSE;
    // The pages are views of the frame, which destroys them; the tab window
    // destroying them as well would destroy each twice.
    m_wndTabs.m_bAutoDestroyWindow = FALSE;
    m_wndTabs.RecalcLayout();

    // The pages exist before the initial update, which reaches them in tab
    // order: the columns page binds the server objects the others read.
    struct Page {
        CRuntimeClass* pClass;
        const char* label;
    };
    const Page pages[] = {
        {RUNTIME_CLASS(CTableDesignColumn), "Columns"},
        {RUNTIME_CLASS(CTableDesignCheck), "Check Constraints"},
        {RUNTIME_CLASS(CTableDesignForeign), "Foreign Keys"},
        {RUNTIME_CLASS(CTableDesignPermissions), "Permissions"},
        {RUNTIME_CLASS(CTableDesignTrigger), "Triggers"},
        {RUNTIME_CLASS(CTableDesignStatistics), "Statistics"},
        {RUNTIME_CLASS(CTableDesignProperty), "Properties"},
        {RUNTIME_CLASS(CTableDesignSQLText), "SQL Text"},
    };
    for (const Page& page : pages) {
        const int index = AddView(page.pClass, page.label);
        if (index < 0)
            return -1;
        if (page.pClass == RUNTIME_CLASS(CTableDesignSQLText))
            m_nSQLTextTab = index;
    }
    return 0;
}

CTableView* CTableView::FromChild(CWnd* pWnd)
{
    for (CWnd* pParent = pWnd != nullptr ? pWnd->GetParent() : nullptr; pParent != nullptr;
         pParent = pParent->GetParent())
        if (auto* pView = dynamic_cast<CTableView*>(pParent))
            return pView;
    return nullptr;
}

CTableDesignColumn* CTableView::GetColumnsPage()
{
    for (int i = 0; i < m_wndTabs.GetTabsNum(); ++i)
        if (auto* pPage = dynamic_cast<CTableDesignColumn*>(m_wndTabs.GetTabWnd(i)))
            return pPage;
    return nullptr;
}

void CTableView::BindServerObjects()
{
    if (m_Server == nullptr || m_Server->GetName().length() == 0) {
        auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        if (pFrame == nullptr || pFrame->m_SQLServer == nullptr || pFrame->m_SQLServer->GetName().length() == 0)
            tw::dmo::RaiseDmoError(tw::dmo::kDmoNotConnected, "The server is not connected.");
        SQLDMO::_SQLServerPtr server(SQLDMO::CLSID_SQLServer);
        const VARIANT_BOOL secure = pFrame->m_SQLServer->GetLoginSecure();
        server->PutLoginSecure(secure);
        if (secure != VARIANT_FALSE)
            server->Connect(pFrame->m_SQLServer->GetName(), _bstr_t(""), _bstr_t(""));
        else
            server->Connect(pFrame->m_SQLServer->GetName(), pFrame->m_SQLServer->GetLogin(),
                            pFrame->m_SQLServer->GetPassword());
        m_Server = server;
    }
    m_Database = m_Server->GetDatabases()->Item((LPCTSTR)m_strDatabase);
    m_Table = nullptr;
    if (m_bNewTable)
        return;
    try {
        m_Table = m_Database->GetTables()->Item((LPCTSTR)m_strTable);
    } catch (const _com_error&) {
        const CString renamed = m_nTableId != 0 ? CurrentNameOf(m_nTableId) : CString();
        if (renamed.IsEmpty() || renamed == m_strTable)
            throw;
        m_Table = m_Database->GetTables()->Item((LPCTSTR)renamed);
        m_strTable = renamed;
        if (CDocument* pDoc = GetDocument())
            pDoc->SetTitle(DesignerTitle());
    }
    m_nTableId = m_Table->GetID();
}

CString CTableView::CurrentNameOf(long nTableId)
{
    const std::string query =
        "select user_name(uid), name from sysobjects where xtype = 'U' and id = " + std::to_string(nTableId);
    SQLDMO::_QueryResultsPtr found = m_Database->ExecuteWithResults(query.c_str());
    if (found == nullptr || found->GetRows() < 1)
        return CString();
    return CString(static_cast<const char*>(found->GetColumnString(1, 1))) + "." +
           static_cast<const char*>(found->GetColumnString(1, 2));
}

CString CTableView::TableTitle() const
{
    if (m_Table == nullptr) {
        if (!m_bNewTable || !m_strTable.IsEmpty())
            return m_strTable;
        // The name typed on the Properties page is the one Save will use.
        CTableDesignProperty* pProperties = TdPropertiesPage(const_cast<CTableView*>(this));
        const CString typed = pProperties != nullptr ? pProperties->TypedNewName() : CString();
        return typed.IsEmpty() ? CString("New Table") : typed;
    }
    SQLDMO::_TablePtr table = m_Table;
    return CString(static_cast<const char*>(table->GetOwner())) + "." + static_cast<const char*>(table->GetName());
}

void CTableView::OnInitialUpdate()
{
    CKtvPTabView::OnInitialUpdate();
    if (m_wndTabs.GetTabsNum() > 0 && m_wndTabs.GetActiveTab() < 0)
        SetActiveView(0);
    // Each designer's title names its table, so that two can be told apart.
    if (CDocument* pDoc = GetDocument())
        pDoc->SetTitle(DesignerTitle());
}

void CTableView::BecomeTable(const CString& strName)
{
    m_strTable = strName;
    m_bNewTable = FALSE;
    m_bTableFound = TRUE;
    // Every page reads the table again, as when the window was opened: the
    // columns page first, binding the server objects the others read.
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    m_strTable = TableTitle();
    if (CDocument* pDoc = GetDocument())
        pDoc->SetTitle(DesignerTitle());
}

void CTableView::FollowTypedName()
{
    if (!m_bNewTable)
        return;
    const CString name = TableTitle();
    if (name == m_strProposedUnder)
        return;
    CKtvPTabWnd& tabs = GetTabControl();
    for (int i = 0; i < tabs.GetTabsNum(); ++i) {
        if (auto* pPage = dynamic_cast<CTableDesignTextPage*>(tabs.GetTabWnd(i)))
            pPage->FollowTableName(m_strProposedUnder, name);
        else if (auto* pKeys = dynamic_cast<CTableDesignForeign*>(tabs.GetTabWnd(i)))
            pKeys->FollowTableName(m_strProposedUnder, name);
    }
    m_strProposedUnder = name;
}

void CTableView::OnDesignerActivated()
{
    // Only the page in sight: another reads again when it is shown.
    RefreshLists(GetActiveView());
}

void CTableView::RefreshLists(CView* pPage)
{
    if (auto* pKeys = dynamic_cast<CTableDesignForeign*>(pPage))
        pKeys->RefreshParentTables();
    if (auto* pColumns = dynamic_cast<CTableDesignColumn*>(pPage))
        if (auto* pDetail = dynamic_cast<CTableDesignColPropertyView*>(pColumns->m_pDetailView))
            pDetail->RefreshBindingLists();
}

void CTableView::OnActivateView(CView* pView)
{
    if (pView == nullptr)
        return;
    // A name typed on the Properties page: what the other pages propose follows it.
    FollowTypedName();
    // Tables, defaults and rules made or renamed elsewhere since the page was last shown.
    RefreshLists(pView);
    auto* pSqlText = dynamic_cast<CTableDesignSQLText*>(m_wndTabs.GetTabWnd(m_nSQLTextTab));
    if (pSqlText == nullptr)
        return;
    if (pView != pSqlText) {
        pSqlText->m_bNoticeShown = FALSE;
        return;
    }
    // The page shows what Save would run now.
    if (CTableDesignColumn* pColumns = GetColumnsPage())
        pColumns->ShowPendingScript();
    // Once each time the user comes to the tab from another.
    if (pSqlText->m_bEditorReady && !pSqlText->m_bNoticeShown) {
        pSqlText->m_bNoticeShown = TRUE;
        // A modal box inside the tab change would hold the frames with their
        // redraw off: the page beneath it would stay undrawn while it shows.
        PostMessage(kShowSqlTextNotice);
    }
}

LRESULT CTableView::OnShowSqlTextNotice(WPARAM, LPARAM)
{
    // The user may have left the tab before the notice came up.
    if (m_wndTabs.GetActiveTab() == m_nSQLTextTab)
        AfxMessageBox(kSqlTextNotice, MB_OK | MB_ICONINFORMATION);
    return 0;
}

namespace tw::tabledesign {

CMultiDocTemplate* MakeTemplate()
{
    // The column grid is the hosted data grid: its class is there before any designer opens.
    tw::grid::RegisterClasses();
    // A designer works on a table on the server, never on a file.
    return new CNoFileDocTemplate(IDR_TW_TABLEDESIGN, RUNTIME_CLASS(CTableDoc), RUNTIME_CLASS(CTableChildFrame),
                                  RUNTIME_CLASS(CTableView));
}

CTableView* OpenDesigner(CMultiDocTemplate* pTemplate, const CString& strDatabase, const CString& strTable,
                         BOOL bNewTable)
{
    if (pTemplate == nullptr)
        return nullptr;
    CWaitCursor wait;
    CTableView* pView = nullptr;
    OpenNewDocWindow(pTemplate, TRUE, [&](CDocument* pDoc) {
        pView = DocViewOf<CTableView>(pDoc);
        if (pView != nullptr) {
            pView->m_strDatabase = strDatabase;
            pView->m_strTable = strTable;
            pView->m_bNewTable = bNewTable;
        }
        pDoc->SetTitle("Table Designer");
    });
    return pView;
}

}  // namespace tw::tabledesign

CTableDesignNameDlg::CTableDesignNameDlg(const CString& strCaption, const CString& strLabel, CWnd* pParent)
    : CKtvPDialog(IDD_TW_TD_NAME, pParent), m_strCaption(strCaption), m_strLabel(strLabel)
{
}

BOOL CTableDesignNameDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    SetDlgItemText(IDC_TW_TD_NAME_LABEL, m_strLabel);
    if (CWnd* pEdit = GetDlgItem(IDC_TW_TD_NAME_EDIT)) {
        // A name the server keeps has at most 128 characters.
        pEdit->SendMessage(EM_LIMITTEXT, 128, 0);
        pEdit->SetFocus();
        pEdit->SendMessage(EM_SETSEL, 0, -1);
    }
    // The focus is in the name box.
    return FALSE;
}

void CTableDesignNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CKtvPDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TW_TD_NAME_EDIT, m_strName);
}

void CTableDesignNameDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_strName.Trim();
    CString refusal;
    if (m_strName.IsEmpty())
        refusal = "Enter a name.";
    else if (m_checkName)
        refusal = m_checkName(m_strName);
    if (!refusal.IsEmpty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* pEdit = GetDlgItem(IDC_TW_TD_NAME_EDIT)) {
            pEdit->SetFocus();
            pEdit->SendMessage(EM_SETSEL, 0, -1);
        }
        return;
    }
    EndDialog(IDOK);
}
