#include "explorer/BrowseFindRstListView.h"

#include <algorithm>

#include "app/MainFrame.h"
#include "explorer/ExplorerErrors.h"
#include "platform/mfc/CWinApp.h"
#include "session/dxDBGridColumns.h"
#include "session/dxDBGridDataset.h"

IMPLEMENT_DYNCREATE(CBrowseFindRstListView, CFormView)

BEGIN_MESSAGE_MAP(CBrowseFindRstListView, CFormView)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

CString SearcherText(const _bstr_t& text)
{
    const char* chars = static_cast<const char*>(text);
    return chars != nullptr ? CString(chars) : CString();
}

// The column that names each row's kind, or 0 when the answer has none.
long SearcherTypeColumn(SQLDMO::_QueryResults& results)
{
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
    rows->Open(vtMissing, vtMissing, ADODB::adOpenStatic, ADODB::adLockBatchOptimistic, ADODB::adCmdUnspecified);
    const long nType = SearcherTypeColumn(results);
    for (long r = 1; r <= results.GetRows(); r++) {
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

}  // namespace

CBrowseFindRstListView::CBrowseFindRstListView() : CFormView(IDD) {}

CBrowseFindRstListView::~CBrowseFindRstListView() = default;

void CBrowseFindRstListView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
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
        if (pFrame->m_SQLServer == nullptr)
            _com_issue_error(E_POINTER);
        pFrame->m_Database = pFrame->m_SQLServer->GetDatabases()->Item(_variant_t("master"));
        if (pFrame->m_Database == nullptr)
            _com_issue_error(E_POINTER);
        pFrame->m_QueryResults =
            pFrame->m_Database->ExecuteWithResults(_bstr_t(static_cast<LPCTSTR>(pFrame->m_strObjectSearchSQL)));
        if (pFrame->m_QueryResults == nullptr)
            _com_issue_error(E_POINTER);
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
    if (m_Grid.GetSafeHwnd() != nullptr)
        m_Grid.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}
