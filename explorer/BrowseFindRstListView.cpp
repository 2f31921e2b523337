/*
 * Runs the main frame's object-search statement on master, copies the answer into a client-side
 * ADO recordset keeping only the wanted kinds, and binds it to a grid that fills the form. When
 * the grid reports a new focused node (event 12), or ShowFocusedRow is called, the splitter's
 * lower list view is refilled with that row's column names and values. Each entry point catches
 * COM errors and MFC exceptions itself and reports them.
 */
#include "explorer/BrowseFindRstListView.h"

#include <algorithm>

#include "app/MainFrame.h"
#include "explorer/ExplorerErrors.h"
#include "platform/mfc/CListView.h"
#include "platform/mfc/CWinApp.h"
#include "servertools/ToolFrame.h"
#include "session/dxDBGridColumns.h"
#include "session/dxDBGridDataset.h"

IMPLEMENT_DYNCREATE(CBrowseFindRstListView, CFormView)

BEGIN_MESSAGE_MAP(CBrowseFindRstListView, CFormView)
    ON_WM_SIZE()
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CBrowseFindRstListView, CFormView)
    ON_EVENT(CBrowseFindRstListView, CBrowseFindRstListView::kGridId, 12, OnFocusedNodeChanged, VTS_DISPATCH VTS_DISPATCH)
END_EVENTSINK_MAP()

namespace {

CString SearcherText(const _bstr_t& text)
{
    // A null string converts to a null pointer, which is turned into an empty CString.
    const char* chars = static_cast<const char*>(text);
    return chars != nullptr ? CString(chars) : CString();
}

// The column that names each row's kind, or 0 when the answer has none.
long SearcherTypeColumn(SQLDMO::_QueryResults& results)
{
    // Result columns are numbered from 1; the name is matched without regard to case.
    for (long k = 1; k <= results.GetColumns(); k++)
        if (SearcherText(results.GetColumnName(k)).CompareNoCase("Object Type") == 0)
            return k;
    return 0;
}

// A client-side copy of the answer's rows whose kind is one of the kept ones
// (all rows when none is named), every value as text.
ADODB::_RecordsetPtr SearcherRows(SQLDMO::_QueryResults& results, const std::vector<CString>& kinds)
{
    ADODB::_RecordsetPtr rows("ADODB.Recordset");
    rows->PutCursorLocation(ADODB::adUseClient);
    const long nColumns = results.GetColumns();
    for (long k = 1; k <= nColumns; k++)
        rows->GetFields()->Append(results.GetColumnName(k), ADODB::adVarChar, results.GetColumnMaxLength(k) + 2,
                                  ADODB::adFldIsNullable);
    // ADO appends fields only to a closed recordset, so they come first; opening with no source
    // then gives an empty recordset holding just those fields.
    rows->Open(vtMissing, vtMissing, ADODB::adOpenStatic, ADODB::adLockBatchOptimistic, ADODB::adCmdUnspecified);
    const long nType = SearcherTypeColumn(results);
    for (long r = 1; r <= results.GetRows(); r++) {
        // Rows are filtered only when kinds are named and the answer has a kind column; "Table"
        // matches a kept "table".
        if (!kinds.empty() && nType > 0) {
            const CString kind = SearcherText(results.GetColumnString(r, nType));
            if (std::none_of(kinds.begin(), kinds.end(), [&](const CString& k) { return kind.CompareNoCase(k) == 0; }))
                continue;
        }
        rows->AddNew();
        for (long k = 1; k <= nColumns; k++)
            rows->GetFields()->GetItem(k - 1)->PutValue(_variant_t(results.GetColumnString(r, k)));
        rows->Update();
    }
    return rows;
}

LONG SearcherNodeIndex(LPDISPATCH pNode)
{
    if (pNode == nullptr)
        return -1;
    CdxDBGridNode node;
    // FALSE: the node is the event's pointer, so it is not released when the wrapper goes away.
    node.AttachDispatch(pNode, FALSE);
    // This property is what the handlers use as the node's row index into the grid.
    return node.GetProperty17();
}

}  // namespace

CBrowseFindRstListView::CBrowseFindRstListView() : CFormView(IDD) {}

CBrowseFindRstListView::~CBrowseFindRstListView() = default;

void CBrowseFindRstListView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // The grid scrolls its rows itself: a form scrolling over the template's
    // size would add bars of its own beside the grid's in a small pane.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    // The grid is made once; if that fails no rows are shown.
    if (m_Grid.GetSafeHwnd() == nullptr) {
        CRect client;
        GetClientRect(client);
        if (!m_Grid.Create(nullptr, "SearchGrid", WS_CHILD | WS_VISIBLE, client, this, kGridId))
            return;
    }
    ShowSearchRows();
}

void CBrowseFindRstListView::ShowSearchRows()
{
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (pFrame == nullptr || m_Grid.GetSafeHwnd() == nullptr || pFrame->m_strObjectSearchSQL.IsEmpty())
        return;
    try {
        // A missing object is raised as E_POINTER so the single handler below reports it.
        if (pFrame->m_SQLServer == nullptr)
            _com_issue_error(E_POINTER);
        pFrame->m_Database = pFrame->m_SQLServer->GetDatabases()->Item(_variant_t("master"));
        if (pFrame->m_Database == nullptr)
            _com_issue_error(E_POINTER);
        pFrame->m_QueryResults =
            pFrame->m_Database->ExecuteWithResults(_bstr_t(static_cast<LPCTSTR>(pFrame->m_strObjectSearchSQL)));
        if (pFrame->m_QueryResults == nullptr)
            _com_issue_error(E_POINTER);
        // The new recordset replaces the one the grid showed before.
        m_pRows = SearcherRows(*pFrame->m_QueryResults, pFrame->m_ObjectSearchTypes);
        CdxDBGridDataset dataset = m_Grid.GetDataset();
        m_Grid.SetRecordset(m_pRows);
        m_Grid.GetColumns().CallMethod332();
        dataset.SetActive(TRUE);
    } catch (const _com_error& error) {
        ShowExplorerComError(error);
    } catch (CException* pError) {
        pError->ReportError();
        pError->Delete();
    }
}

void CBrowseFindRstListView::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    // The grid is kept at the full size of the form on every resize.
    if (m_Grid.GetSafeHwnd() != nullptr)
        m_Grid.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBrowseFindRstListView::OnFocusedNodeChanged(LPDISPATCH pPrevious, LPDISPATCH pNew)
{
    try {
        const LONG nRow = SearcherNodeIndex(pNew);
        // The list is refilled only when the row changes; a null node gives -1, which leaves the
        // list empty.
        if (nRow != SearcherNodeIndex(pPrevious))
            ShowRow(nRow);
    } catch (const _com_error& error) {
        ShowExplorerComError(error);
    } catch (CException* pError) {
        pError->ReportError();
        pError->Delete();
    }
}

void CBrowseFindRstListView::ShowFocusedRow()
{
    try {
        // Without a grid or rows, -1 clears the list.
        if (m_Grid.GetSafeHwnd() == nullptr || m_Grid.GetCount() == 0) {
            ShowRow(-1);
            return;
        }
        CdxDBGridNode focused = m_Grid.GetSelection().GetProperty135();
        // With no focused node the first row is shown.
        ShowRow(focused.m_lpDispatch != nullptr ? focused.GetProperty17() : 0);
    } catch (const _com_error& error) {
        ShowExplorerComError(error);
    } catch (CException* pError) {
        pError->ReportError();
        pError->Delete();
    }
}

void CBrowseFindRstListView::ShowRow(LONG nRow)
{
    auto* pFrame = dynamic_cast<CToolChildFrame*>(GetParentFrame());
    // Before the splitter is ready the list is left untouched.
    if (pFrame == nullptr || !pFrame->m_bSplitterReady)
        return;
    auto* pList = dynamic_cast<CListView*>(pFrame->m_wndSplitter.GetPane(1, 0));
    if (pList == nullptr)
        return;
    CListCtrl& list = pList->GetListCtrl();
    // The pane is switched to report view once, and the two columns are added only while its
    // header has none.
    if ((pList->GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
        pList->ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_SHOWSELALWAYS);
    if (list.GetHeaderCtrl() == nullptr || list.GetHeaderCtrl()->GetItemCount() == 0) {
        list.InsertColumn(0, "Column", LVCFMT_LEFT, 140);
        list.InsertColumn(1, "Value", LVCFMT_LEFT, 320);
    }
    // Cleared before the range check, so a row out of range leaves an empty list.
    list.DeleteAllItems();
    if (nRow < 0 || m_pRows == nullptr || nRow >= m_Grid.GetCount())
        return;
    CdxDBGridNode node = m_Grid.GetNode(nRow);
    const long nFields = m_pRows->GetFields()->GetCount();
    for (long k = 0; k < nFields; k++) {
        // One line per recordset field: field k's name beside the node's cell k.
        const int nItem = list.InsertItem(static_cast<int>(k), SearcherText(m_pRows->GetFields()->GetItem(k)->GetName()));
        list.SetItemText(nItem, 1, node.GetCellText(k));
    }
}
