#include "servertools/ExtPropViews.h"

#include <algorithm>

#include "app/MainFrame.h"
#include "explorer/ExplorerErrors.h"
#include "explorer/ObjectTreeNodes.h"
#include "platform/com/Bstr.h"
#include "platform/controls/grid/GridAutomation.h"
#include "platform/mfc/COleException.h"
#include "platform/mfc/CSplitterWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "servertools/CustomPropDlg.h"
#include "servertools/ExtPropNamesFile.h"
#include "servertools/ExtPropToolBar.h"
#include "servertools/PropValueEditorDlg.h"
#include "sqleditor/CustomerEditCtrl.h"

namespace {

// A grid call that failed: the control's own message, or a plain word.
void ExtPropReportGridFailure(CException* pError)
{
    pError->ReportError();
    pError->Delete();
}

CString ExtPropCellText(LPDISPATCH pNode, LONG nColumn)
{
    CdxDBGridNode node;
    node.AttachDispatch(pNode, FALSE);
    return node.GetCellText(nColumn);
}

}  // namespace

// --- one script tab ------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CToolExtendProDetailEditView, CKtvPEditView)

BEGIN_MESSAGE_MAP(CToolExtendProDetailEditView, CKtvPEditView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CKtvPEditCtrl* CToolExtendProDetailEditView::CreateEdit()
{
    return new CCustomerViewEditCtrl;
}

int CToolExtendProDetailEditView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKtvPEditView::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_pEdit != nullptr)
        m_pEdit->m_bAutoOutlining = FALSE;
    return 0;
}

void CToolExtendProDetailEditView::SetText(const CString& strText)
{
    CKtvPEditCtrl* pEdit = GetEditCtrl();
    if (pEdit == nullptr)
        return;
    if (pEdit->GetTextLength() > 0) {
        pEdit->SetSel(0, pEdit->GetTextLength());
        pEdit->Clear();
    }
    pEdit->InsertText(strText, 0, TRUE, FALSE, TRUE, FALSE, FALSE);
    pEdit->MoveHome();
}

// --- the script tabs -----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CToolExtendProDetailView, CKtvPTabView)

BEGIN_MESSAGE_MAP(CToolExtendProDetailView, CKtvPTabView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CToolExtendProDetailView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndTabs.Create(CKtvPTabWnd::TABSTYLE_SLANTED, CRect(0, 0, 0, 0), this, 1, CKtvPBaseTabWnd::LOCATION_TOP,
                          FALSE))
        return -1;
    m_wndTabs.SetFlatFrame(TRUE);
    m_wndTabs.SetTabBorderSize(0, TRUE);
    m_wndTabs.EnableAutoColor(TRUE);
    // The views of the tabs belong to the frame, which destroys them.
    m_wndTabs.m_bAutoDestroyWindow = FALSE;
    m_nAddTab = AddView(RUNTIME_CLASS(CToolExtendProDetailEditView), "[Add]");
    m_nUpdateTab = AddView(RUNTIME_CLASS(CToolExtendProDetailEditView), "[Update]");
    m_nDeleteTab = AddView(RUNTIME_CLASS(CToolExtendProDetailEditView), "[Delete]");
    m_nDisplayTab = AddView(RUNTIME_CLASS(CToolExtendProDetailEditView), "[Display]");
    return 0;
}

CToolExtendProDetailEditView* CToolExtendProDetailView::ScriptTab(int nTab) const
{
    const int tabs[] = {m_nAddTab, m_nUpdateTab, m_nDeleteTab, m_nDisplayTab};
    if (nTab < 1 || nTab > 4 || tabs[nTab - 1] < 0)
        return nullptr;
    return dynamic_cast<CToolExtendProDetailEditView*>(m_wndTabs.GetTabWnd(tabs[nTab - 1]));
}

void CToolExtendProDetailView::SetScriptText(int nTab, const CString& strText)
{
    if (CToolExtendProDetailEditView* pView = ScriptTab(nTab))
        pView->SetText(strText);
}

CString CToolExtendProDetailView::GetScriptText(int nTab) const
{
    CToolExtendProDetailEditView* pView = ScriptTab(nTab);
    return pView != nullptr && pView->GetEditCtrl() != nullptr ? pView->GetEditCtrl()->GetText() : CString();
}

// --- the property grid ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CToolExtendProGridView, CFormView)

BEGIN_MESSAGE_MAP(CToolExtendProGridView, CFormView)
    ON_WM_SIZE()
    ON_COMMAND(ID_TW_EXTPROP_ADD_ROW, OnAddRow)
    ON_COMMAND(ID_TW_EXTPROP_DELETE_ROW, OnDeleteRow)
    ON_COMMAND(ID_TW_EXTPROP_SAVE, OnSave)
    ON_COMMAND(ID_TW_EXTPROP_CUSTOMIZE, OnCustomizeProperties)
    ON_MESSAGE(CToolExtendProGridView::kRefreshScriptsMessage, OnRefreshScripts)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CToolExtendProGridView, CFormView)
    ON_EVENT(CToolExtendProGridView, IDC_TW_EXTPROP_GRID, 77, OnGridCellEdit, VTS_DISPATCH VTS_DISPATCH)
    ON_EVENT(CToolExtendProGridView, IDC_TW_EXTPROP_GRID, 79, OnGridValidate, VTS_DISPATCH VTS_PBSTR VTS_PBOOL)
    ON_EVENT(CToolExtendProGridView, IDC_TW_EXTPROP_GRID, 56, OnGridMouse, VTS_I4 VTS_I4 VTS_R4 VTS_R4)
    ON_EVENT(CToolExtendProGridView, IDC_TW_EXTPROP_GRID, 53, OnGridKey, VTS_PI2 VTS_I4)
    ON_EVENT(CToolExtendProGridView, IDC_TW_EXTPROP_GRID, 65, OnGridDataState, VTS_I4)
END_EVENTSINK_MAP()

CToolExtendProGridView::CToolExtendProGridView() : CFormView(IDD) {}

CToolExtendProGridView::~CToolExtendProGridView() = default;

void CToolExtendProGridView::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TW_EXTPROP_BAR_PLACE, m_wndToolBarPlace);
}

BOOL CToolExtendProGridView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                                    CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    if (!CFormView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    // The grid below the toolbar's place, across the whole form; its fields
    // and columns are the layout kept with the form's template.
    CRect area(0, 16, 320, 150);
    ::MapDialogRect(m_hWnd, area);
    if (!m_Grid.Create(nullptr, "PropertyGrid", WS_CHILD | WS_VISIBLE, area, this, IDC_TW_EXTPROP_GRID))
        return FALSE;
    if (FAILED(tw::grid::LoadGridLayout(m_Grid.GetControlUnknown(), AfxGetResourceHandle(),
                                        MAKEINTRESOURCE(IDD_TW_EXTPROP_GRID), IDC_TW_EXTPROP_GRID)))
        return FALSE;
    // The user fills these cells in: one left empty looks empty.
    m_Grid.SetNullText("");
    return TRUE;
}

CMainFrame* CToolExtendProGridView::MainFrame()
{
    if (m_pMainFrame == nullptr)
        m_pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return m_pMainFrame;
}

void CToolExtendProGridView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    if (m_wndToolBar.GetSafeHwnd() == nullptr)
        ExtPropPlaceToolBar(m_wndToolBar, this, IDR_TW_EXTPROP_BAR, m_wndToolBarPlace);
    try {
        static const LONG kOptions[] = {14, 3, 6, 18, 69, 55, 32, 56};
        for (LONG nOption : kOptions) {
            m_Grid.SetOptionIndex(nOption);
            m_Grid.SetOptionValue(TRUE);
        }
        CdxDBGridColumns columns = m_Grid.GetColumns();
        columns.GetItem(1).GetProperty49().SetProperty105(1);
        CdxDBGridColumnEditor editor = columns.GetItem(0).GetEditor();
        editor.SetProperty153(FALSE);
        editor.SetProperty152(TRUE);
    } catch (CException* pError) {
        ExtPropReportGridFailure(pError);
    }
    RefreshNamePickList();
    MainFrame();
    try {
        m_Grid.SetKeyField("Name");
    } catch (CException* pError) {
        ExtPropReportGridFailure(pError);
    }
    LoadObjectProperties();
    FillPropertyGrid();
    // The script tabs below may not be made yet: they get the rows once the
    // window is whole.
    if (!m_bRefreshPosted && PostMessage(kRefreshScriptsMessage))
        m_bRefreshPosted = TRUE;
}

void CToolExtendProGridView::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    if (m_Grid.GetSafeHwnd() == nullptr)
        return;
    CRect rect;
    m_Grid.GetWindowRect(&rect);
    ScreenToClient(&rect);
    m_Grid.SetWindowPos(nullptr, 0, 0, std::max(0, cx - rect.left), std::max(0, cy - rect.top),
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CToolExtendProGridView::LoadObjectProperties()
{
    CMainFrame* pFrame = MainFrame();
    if (pFrame == nullptr)
        return FALSE;
    // The edits are saved or dropped before another node is read; Cancel (or
    // a save that failed) keeps the object and its rows, and the tree goes
    // back to where it was. Rows typed before any object was chosen are for
    // the one chosen now.
    if (m_Target.IsBound() && !SaveOrDropEdits(TRUE))
        return FALSE;
    CObjectBrowseTreeCtrl& tree = pFrame->GetObjectTree();
    const CObjectTreeNode node = ReadObjectTreeNode(tree, tree.GetSafeHwnd() ? tree.GetSelectedItem() : nullptr);
    m_NodeDepth = ExtPropNodeLevel(node);
    m_PendingTarget = m_Target;
    if (ExtPropTargetFromNode(node, m_PendingTarget)) {
        m_TargetDatabase = m_PendingTarget.strDatabase;
        m_OwnerName = m_PendingTarget.strOwner;
        m_LevelArguments = m_PendingTarget.strLevelArguments;
        m_ReadQuery = m_PendingTarget.strReadQuery;
    }
    return TRUE;
}

void CToolExtendProGridView::FillPropertyGrid()
{
    CMainFrame* pFrame = MainFrame();
    if (pFrame == nullptr || m_Grid.GetSafeHwnd() == nullptr)
        return;
    long nRows = 0;
    const CExtPropTarget target = m_PendingTarget;
    const std::vector<CExtPropRow> typed = m_Target.IsBound() ? std::vector<CExtPropRow>() : NamedGridRows();
    // Still no object: the rows typed stay as they are.
    if (!target.IsBound() && !typed.empty())
        return;
    if (target.IsBound()) {
        try {
            pFrame->LookUpNodeDatabase(target.strDatabase);
            pFrame->m_QueryResults = pFrame->m_Database->ExecuteWithResults(_bstr_t(target.strReadQuery), vtMissing);
            nRows = pFrame->m_QueryResults->GetRows();
        } catch (const _com_error& error) {
            ShowExplorerComError(error);
            return;
        }
    }
    try {
        CdxDBGridDataset dataset = m_Grid.GetDataset();
        if (dataset.GetRecordCount() > 0)
            dataset.Close();
        dataset.DisableControls();
        dataset.Open();
        m_LoadedProperties.RemoveAll();
        m_Target = target;
        std::vector<CExtPropRow> rows;
        for (long nRow = 1; nRow <= nRows; ++nRow) {
            const CString strName = ExtPropText(pFrame->m_QueryResults->GetColumnString(nRow, 1));
            const CString strValue = ExtPropText(pFrame->m_QueryResults->GetColumnString(nRow, 2));
            // Assigned, not set from a plain string: the value stays whole.
            m_LoadedProperties[strName] = strValue;
            rows.push_back({strName, strValue});
        }
        // A typed name the object already has gives that property its typed value.
        for (const CExtPropRow& row : typed) {
            auto same = std::find_if(rows.begin(), rows.end(),
                                     [&](const CExtPropRow& loaded) { return loaded.strName == row.strName; });
            if (same != rows.end())
                same->strValue = row.strValue;
            else
                rows.push_back(row);
        }
        for (const CExtPropRow& row : rows) {
            try {
                dataset.AppendRecord(ExtPropVariantPair(row.strName, row.strValue));
            } catch (CException* pError) {
                pError->Delete();
                AfxMessageBox("Error with Append Record.", MB_OK);
            }
        }
        dataset.EnableControls();
        dataset.Edit();
    } catch (CException* pError) {
        pError->Delete();
    } catch (const _com_error&) {
    }
    ShowTargetInCaptionBar();
    // The tabs script the object now shown, not the one before it.
    RefreshScriptTabs();
}

void CToolExtendProGridView::LoadPredefinedNames()
{
    try {
        ExtPropReadNames(m_PredefinedNames);
    } catch (const _com_error& error) {
        ShowExplorerComError(error);
    }
}

void CToolExtendProGridView::RefreshNamePickList()
{
    LoadPredefinedNames();
    try {
        CdxDBGridStrings items = m_Grid.GetColumns().GetItem(0).GetEditor().GetItems();
        if (items.GetCount() > 0)
            items.Clear();
        for (POSITION pos = m_PredefinedNames.GetStartPosition(); pos != nullptr;) {
            CString strName, strDescribe;
            m_PredefinedNames.GetNextAssoc(pos, strName, strDescribe);
            items.Add(strName);
        }
    } catch (CException* pError) {
        ExtPropReportGridFailure(pError);
    }
}

std::vector<CExtPropRow> CToolExtendProGridView::GridRows()
{
    std::vector<CExtPropRow> rows;
    if (m_Grid.GetSafeHwnd() == nullptr)
        return rows;
    try {
        const LONG nCount = m_Grid.GetCount();
        for (LONG i = 0; i < nCount; ++i) {
            CdxDBGridNode node = m_Grid.GetNode(i);
            rows.push_back({node.GetCellText(0), node.GetCellText(1)});
        }
    } catch (CException* pError) {
        pError->Delete();
    }
    return rows;
}

std::vector<CExtPropRow> CToolExtendProGridView::NamedGridRows()
{
    std::vector<CExtPropRow> rows = GridRows();
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const CExtPropRow& row) { return row.strName.IsEmpty(); }),
               rows.end());
    return rows;
}

void CToolExtendProGridView::ShowTargetInCaptionBar()
{
    auto* pFrame = dynamic_cast<CToolChildFrame*>(GetParentFrame());
    if (pFrame == nullptr)
        return;
    if (m_Target.IsBound())
        pFrame->SetCaptionText("Extended properties of " + m_Target.strDisplayName + " in " + m_Target.strDatabase);
    else
        pFrame->SetCaptionText(TW_EXTPROP_CHOOSE_ITEM);
}

BOOL CToolExtendProGridView::PostCurrentRecord()
{
    m_bNameRefused = FALSE;
    try {
        m_Grid.GetDataset().Post();
    } catch (CException* pError) {
        pError->Delete();
    }
    return !m_bNameRefused;
}

BOOL CToolExtendProGridView::NameOnAnotherRow(const CString& strName)
{
    LONG nCurrent = -1;
    try {
        nCurrent = m_Grid.GetSelection().GetProperty135().GetProperty17();
    } catch (CException* pError) {
        pError->Delete();
    }
    const std::vector<CExtPropRow> rows = GridRows();
    for (LONG i = 0; i < static_cast<LONG>(rows.size()); ++i)
        if (i != nCurrent && rows[i].strName == strName)
            return TRUE;
    return FALSE;
}

BOOL CToolExtendProGridView::SaveOrDropEdits(BOOL bMayCancel)
{
    if (!HasUnsavedEdits())
        return TRUE;
    // Rows typed before any object was chosen have no object to name yet.
    const CString strQuestion = m_Target.IsBound()
                                    ? "Save the changes to the extended properties of " + m_Target.strDisplayName + "?"
                                    : CString("Save the extended properties typed?");
    const int nAnswer = AfxMessageBox(strQuestion, (bMayCancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION);
    if (nAnswer == IDCANCEL)
        return FALSE;
    return nAnswer != IDYES || SaveChanges();
}

BOOL CToolExtendProGridView::HasUnsavedEdits()
{
    // A name refused in its cell is an edit not saved either. Before an
    // object is chosen nothing is loaded: every named row is the user's.
    if (!PostCurrentRecord())
        return TRUE;
    return !PlanExtPropSave(m_Target, m_LoadedProperties, GridRows()).empty();
}

void CToolExtendProGridView::BuildScripts()
{
    // Without an object there is nothing to address: no script.
    const CExtPropScripts scripts = m_Target.IsBound() ? BuildExtPropScripts(m_Target, GridRows()) : CExtPropScripts();
    m_AddScript = scripts.strAdd;
    m_UpdateScript = scripts.strUpdate;
    m_DropScript = scripts.strDrop;
    m_DisplayScript = scripts.strDisplay;
}

void CToolExtendProGridView::RefreshScriptTabs()
{
    // A refresh may itself make the grid report; that report changes nothing new.
    if (m_bRefreshing)
        return;
    m_bRefreshing = TRUE;
    PostCurrentRecord();
    BuildScripts();
    auto* pSplitter = dynamic_cast<CSplitterWnd*>(GetParent());
    auto* pDetail = pSplitter != nullptr ? dynamic_cast<CToolExtendProDetailView*>(pSplitter->GetPane(1, 0)) : nullptr;
    if (pDetail != nullptr) {
        pDetail->SetScriptText(1, m_AddScript);
        pDetail->SetScriptText(2, m_UpdateScript);
        pDetail->SetScriptText(3, m_DropScript);
        pDetail->SetScriptText(4, m_DisplayScript);
    }
    m_bRefreshing = FALSE;
}

void CToolExtendProGridView::OnGridMouse(long, long, float, float)
{
    ::GetCursorPos(&m_ptLastClick);
    RefreshScriptTabs();
}

void CToolExtendProGridView::OnGridKey(short*, long)
{
    RefreshScriptTabs();
}

void CToolExtendProGridView::OnGridDataState(long nState)
{
    // The key or click that ended an edit was reported before the grid stored
    // the value: the tabs are built again once it is stored.
    if (nState == 3 && !m_bRefreshPosted && GetSafeHwnd() != nullptr && PostMessage(kRefreshScriptsMessage))
        m_bRefreshPosted = TRUE;
}

LRESULT CToolExtendProGridView::OnRefreshScripts(WPARAM, LPARAM)
{
    m_bRefreshPosted = FALSE;
    RefreshScriptTabs();
    return 0;
}

void CToolExtendProGridView::OnGridCellEdit(LPDISPATCH pColumn, LPDISPATCH pNode)
{
    if (pColumn == nullptr || pNode == nullptr)
        return;
    try {
        CdxDBGridColumn column;
        column.AttachDispatch(pColumn, FALSE);
        const CString strCaption = column.GetCaption();
        if (strCaption == "Name") {
            m_OldName = ExtPropCellText(pNode, 0);
            return;
        }
        if (strCaption != "Describe")
            return;
        // The button is pressed with the cell's own editor still open: what
        // was typed there is stored first, so that the value editor opens on
        // it and Cancel there keeps it. A text the cell refuses is reported
        // and the value editor stays shut.
        m_Grid.GetDataset().Post();
        CPropertyValueEditorDlg dlg;
        dlg.m_Text = ExtPropCellText(pNode, 1);
        if (dlg.DoModal() != IDOK)
            return;
        CdxDBGridDataset dataset = m_Grid.GetDataset();
        dataset.Edit();
        dataset.SetFieldValue("Describe", _variant_t(ExtPropBstr(dlg.m_Text)));
        dataset.Post();
    } catch (CException* pError) {
        ExtPropReportGridFailure(pError);
    }
    // The value came from the editor, not from a key or click in the grid.
    RefreshScriptTabs();
}

void CToolExtendProGridView::OnGridValidate(LPDISPATCH pColumn, BSTR* pText, VARIANT_BOOL* pAccept)
{
    if (pColumn == nullptr || pText == nullptr)
        return;
    try {
        CdxDBGridColumn column;
        column.AttachDispatch(pColumn, FALSE);
        if (column.GetCaption() != "Name")
            return;
        const CString strText = ExtPropText(_bstr_t(*pText, true));
        // An object holds one property of a name: a second row of that name
        // would be lost at Save, so it is refused where it is typed.
        if (!strText.IsEmpty() && NameOnAnotherRow(strText)) {
            m_bNameRefused = TRUE;
            if (pAccept != nullptr)
                *pAccept = VARIANT_FALSE;
            AfxMessageBox("The property '" + strText + "' is already in the list. A name can be given once: " +
                              "change the value in its row, or type another name.",
                          MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        CString strDescribe;
        if (strText.IsEmpty() || strText == m_OldName || !m_PredefinedNames.Lookup(strText, strDescribe))
            return;
        // The row may have been stored already (a key or click posts it): its
        // value is set in an edit of its own, which the picked name then joins.
        CdxDBGridDataset dataset = m_Grid.GetDataset();
        dataset.Edit();
        dataset.SetFieldValue("Describe", _variant_t(ExtPropBstr(strDescribe)));
    } catch (CException* pError) {
        ExtPropReportGridFailure(pError);
    }
}

void CToolExtendProGridView::OnAddRow()
{
    try {
        m_Grid.GetDataset().Append();
    } catch (CException* pError) {
        ExtPropReportGridFailure(pError);
    }
    RefreshScriptTabs();
}

void CToolExtendProGridView::OnDeleteRow()
{
    try {
        m_Grid.GetDataset().Delete();
    } catch (CException* pError) {
        ExtPropReportGridFailure(pError);
    }
    // The tabs never script a row the grid no longer shows.
    RefreshScriptTabs();
}

BOOL CToolExtendProGridView::SaveChanges()
{
    CMainFrame* pFrame = MainFrame();
    if (pFrame == nullptr)
        return FALSE;
    if (!m_Target.IsBound()) {
        AfxMessageBox(TW_EXTPROP_CHOOSE_ITEM, MB_OK);
        return FALSE;
    }
    m_bNameRefused = FALSE;
    try {
        CdxDBGridDataset dataset = m_Grid.GetDataset();
        dataset.Edit();
        dataset.Post();
        dataset.Edit();
    } catch (CException* pError) {
        pError->Delete();
    }
    // A name refused in its cell (the user was just told why) is not stored:
    // saving the other rows would drop it.
    if (m_bNameRefused)
        return FALSE;
    // The value still being typed is now in the grid: the tabs show it too.
    RefreshScriptTabs();
    const std::vector<CExtPropChange> changes = PlanExtPropSave(m_Target, m_LoadedProperties, GridRows());
    if (changes.empty()) {
        AfxMessageBox("There are no changes to save.", MB_OK | MB_ICONINFORMATION);
        return TRUE;
    }
    try {
        pFrame->LookUpNodeDatabase(m_Target.strDatabase);
    } catch (const _com_error& error) {
        ShowExplorerComError(error);
        return FALSE;
    }
    for (const CExtPropChange& change : changes) {
        try {
            pFrame->m_Database->ExecuteImmediate(ExtPropBstr(change.strStatement), SQLDMO::SQLDMOExec_Default, vtMissing);
        } catch (const _com_error& error) {
            AfxMessageBox("The extended property '" + change.strName + "' could not be saved:\n" +
                              ExplorerComErrorText(error),
                          MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        // What the server now holds, so that a later Save sends only what changes again.
        ApplyExtPropChange(m_LoadedProperties, change);
    }
    AfxMessageBox("Save complete.", MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

void CToolExtendProGridView::OnSave()
{
    SaveChanges();
}

void CToolExtendProGridView::OnCustomizeProperties()
{
    CCustomizePropertiesDlg dlg;
    dlg.DoModal();
    RefreshNamePickList();
}
