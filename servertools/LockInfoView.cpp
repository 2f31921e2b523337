/*
 * The lower pane of the process monitor: a tab view with a single lock tab, whose grid lists the
 * locks one server process holds, read from syslockinfo in master. The detail view builds the tab,
 * initializes the lock view itself, and passes ShowLockInfo on to FillLockGrid. The lock view does
 * not carry out the process commands itself; it hands them to the process list form in pane (0, 0)
 * of the same child frame's splitter. The grid is created once, in OnInitialUpdate, and
 * FillLockGrid does nothing until it exists.
 */
#include "servertools/LockInfoView.h"

#include "explorer/ExplorerErrors.h"
#include "platform/controls/grid/GridAutomation.h"
#include "platform/mfc/CWinApp.h"
#include "servertools/ProcMonListForm.h"
#include "servertools/ToolFrame.h"

IMPLEMENT_DYNCREATE(CToolProcessDetailView, CKtvPTabView)
IMPLEMENT_DYNCREATE(CToolProcessLockInfoView, CFormView)

// --- CToolProcessDetailView --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CToolProcessDetailView, CKtvPTabView)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

int CToolProcessDetailView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Calls CView::OnCreate rather than CKtvPTabView's, so the tab control is built here with this
    // pane's own settings.
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Uses 3D scrolled tabs when UsesSharedScrollBar is true, and slanted tabs otherwise.
    const int style = UsesSharedScrollBar() ? CKtvPTabWnd::TABSTYLE_3D_SCROLLED : CKtvPTabWnd::TABSTYLE_SLANTED;
    if (!m_wndTabs.Create(style, CRect(0, 0, 0, 0), this, 1, CKtvPBaseTabWnd::LOCATION_TOP, FALSE))
        return -1;
    // The frame is switched on, with one redraw, only when it is off.
    if (!m_wndTabs.m_bDrawFrame) {
        m_wndTabs.m_bDrawFrame = TRUE;
        m_wndTabs.RedrawWindow();
    }
    m_wndTabs.SetTabBorderSize(0, TRUE);
    m_wndTabs.m_bAutoDestroyWindow = FALSE;
    m_wndTabs.EnableAutoColor(TRUE);
    m_wndTabs.m_bEnableTabSwap = FALSE;
    m_wndTabs.SetHideSingleTab(TRUE);
    // AddView gives a negative index on failure, and creation then fails with -1; ShowLockInfo
    // later looks the tab up by m_nLockInfoTab.
    m_nLockInfoTab = AddView(RUNTIME_CLASS(CToolProcessLockInfoView), "LockInfo", 9105, nullptr);
    if (m_nLockInfoTab < 0)
        return -1;
    // The new view gets OnInitialUpdate and a WM_SIZE here, so its grid exists and is sized before
    // the first ShowLockInfo; until then FillLockGrid returns at once.
    if (auto* pLocks = dynamic_cast<CToolProcessLockInfoView*>(m_wndTabs.GetTabWnd(m_nLockInfoTab))) {
        pLocks->OnInitialUpdate();
        pLocks->SendMessage(WM_SIZE, SIZE_RESTORED, 0);
    }
    return 0;
}

// Does nothing if the tab's window is not a CToolProcessLockInfoView.
void CToolProcessDetailView::ShowLockInfo(LPCTSTR lpszSpid)
{
    if (auto* pLocks = dynamic_cast<CToolProcessLockInfoView*>(m_wndTabs.GetTabWnd(m_nLockInfoTab)))
        pLocks->FillLockGrid(lpszSpid);
}

// --- CToolProcessLockInfoView ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CToolProcessLockInfoView, CFormView)
    ON_COMMAND(ID_PROCESS_KILL, OnKill)
    ON_COMMAND(ID_PROCESS_REFRESH, OnRefresh)
    ON_COMMAND(ID_PROCESS_INPUTBUFFER, OnInputBuffer)
    ON_COMMAND(ID_PROCESS_NETSEND, OnNetSend)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// The grid's control id, also used with IDD to pick the grid layout from the resources.
constexpr UINT kLockGridId = 1120;

}  // namespace

// The codes are those SQL Server's syslockinfo uses (and the embedded server
// follows): resource types 1-10, request modes 0-21, owner types 1-4.
const char* const CToolProcessLockInfoView::kLockStatement =
    "select isnull(object_name(rsc_objid) ,rsc_objid) as 'Object',db_name(rsc_dbid) as 'Database',rsc_indid as "
    "'Index',CASE WHEN rsc_type = 1 THEN ''WHEN rsc_type = 2 THEN 'Database'WHEN rsc_type = 3 THEN 'File'WHEN "
    "rsc_type = 4 THEN 'Index'WHEN rsc_type = 5 THEN 'Table'WHEN rsc_type = 6 THEN 'Page'WHEN rsc_type = 7 THEN "
    "'Key'WHEN rsc_type = 8 THEN 'Extent'WHEN rsc_type = 9 THEN 'RID(Row ID)'WHEN rsc_type = 10 THEN "
    "'Application'END as Type,rsc_flag as Flag,CASE WHEN req_mode = 0 THEN ''WHEN req_mode = 1 THEN "
    "'Sch-S(Schema stability)'WHEN req_mode = 2 THEN 'Sch-M(Schema modification)'WHEN req_mode = 3 THEN "
    "'S(Shared)'WHEN req_mode = 4 THEN 'U(Update)'WHEN req_mode = 5 THEN 'X(Exclusive)'WHEN req_mode = 6 THEN "
    "'IS(Intent Shared)'WHEN req_mode = 7 THEN 'IU(Intent Update)'WHEN req_mode = 8 THEN 'IX(Intent "
    "Exclusive)'WHEN req_mode = 9 THEN 'SIU(Shared Intent Update)'WHEN req_mode = 10 THEN 'SIX(Shared Intent "
    "Exclusive)'WHEN req_mode = 11 THEN 'UIX(Update Intent Exclusive)'WHEN req_mode = 12 THEN 'BU(bulk "
    "Used)'WHEN req_mode = 13 THEN 'RangeS-S'WHEN req_mode = 14 THEN 'RangeS-U'WHEN req_mode = 15 THEN "
    "'RangeIn-Null'WHEN req_mode = 16 THEN 'RangeIn-S'WHEN req_mode = 17 THEN 'RangeIn-U'WHEN req_mode = 18 THEN "
    "'RangeIn-X'WHEN req_mode = 19 THEN 'RangeX-S'WHEN req_mode = 20 THEN 'RangeX-U'WHEN req_mode = 21 THEN "
    "'RangeX-X'END as Mode,CASE WHEN req_status = 1 THEN 'Granted'WHEN req_status = 2 THEN 'Converting'WHEN "
    "req_status = 3 THEN 'Waiting'END as status,req_refcnt as 'Lock reference count',req_cryrefcnt as 'Carry-over "
    "reference count',req_lifetime as 'Lock lifetime bitmap',req_ecid as 'Execution Context ID',CASE WHEN "
    "req_ownertype = 1 THEN 'Transaction'WHEN req_ownertype = 2 THEN 'Cursor'WHEN req_ownertype = 3 THEN "
    "'Session'WHEN req_ownertype = 4 THEN 'ExSession'END as Ownertype,rsc_text as Resource,rsc_bin as 'Binary "
    "lock resource',rsc_valblk as 'Lock value block'From syslockinfo Where req_spid = ";

CToolProcessLockInfoView::CToolProcessLockInfoView() : CFormView(IDD) {}

void CToolProcessLockInfoView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // The grid is created only once, so a later call to OnInitialUpdate returns here.
    if (m_Grid.GetSafeHwnd() != nullptr)
        return;
    // 251 by 161 dialog units are converted to pixels for this view; OnSize then stretches the
    // grid to fill it.
    CRect area(0, 0, 251, 161);
    ::MapDialogRect(m_hWnd, area);
    if (!m_Grid.Create(nullptr, "LockGrid", WS_CHILD | WS_VISIBLE, area, this, kLockGridId))
        return;
    tw::grid::LoadGridLayout(m_Grid.GetControlUnknown(), AfxGetResourceHandle(), MAKEINTRESOURCE(IDD), kLockGridId);
}

void CToolProcessLockInfoView::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    tw::servertools::StretchGridToView(*this, m_Grid);
}

void CToolProcessLockInfoView::EmptyGrid()
{
    CdxDBGridDataset dataset = m_Grid.GetDataset();
    // Deletes one record at a time until the dataset reports none left.
    while (dataset.GetRecordCount() > 0)
        dataset.Delete();
}

void CToolProcessLockInfoView::FillLockGrid(LPCTSTR lpszSpid)
{
    if (m_Grid.GetSafeHwnd() == nullptr)
        return;
    // A null spid becomes empty text, which IsSpidText refuses, so the grid is just emptied.
    CString spid(lpszSpid != nullptr ? lpszSpid : "");
    spid.Trim();
    SQLDMO::_QueryResultsPtr results;
    try {
        // Only a process number enters the statement; anything else has no locks to show.
        if (!tw::servertools::IsSpidText(spid)) {
            EmptyGrid();
            return;
        }
        // A failed query shows its error and returns, and the grid keeps the rows it had.
        results = tw::servertools::RunInMaster(CString(kLockStatement) + spid);
    } catch (const _com_error& error) {
        ShowExplorerComError(error);
        return;
    } catch (CException* pError) {
        pError->ReportError();
        pError->Delete();
        return;
    }
    try {
        m_Grid.SetProperty46(FALSE);
        m_Grid.SetOptionIndex(74);
        m_Grid.SetOptionValue(TRUE);
        CdxDBGridColumns columns = m_Grid.GetColumns();
        // Sets columns 0 to 7 and 11 to width 128, skipping any index at or beyond the grid's
        // column count.
        for (LONG column : {0, 1, 2, 3, 4, 5, 6, 7, 11})
            if (column < columns.GetCount())
                columns.GetItem(column).SetWidth(128);
        CdxDBGridDataset dataset = m_Grid.GetDataset();
        EmptyGrid();
        dataset.DisableControls();
        dataset.Open();
        const long nRows = results->GetRows();
        // Result rows and columns are 1-based. At most 15 columns are read, and missing ones give
        // empty cells, so every record has 15 trimmed values; a 12-column result, for example,
        // leaves cells 12 to 14 empty.
        const long nColumns = std::min(results->GetColumns(), 15L);
        std::vector<CString> cells(15);
        for (long row = 1; row <= nRows; ++row) {
            for (long k = 0; k < 15; ++k) {
                CString text;
                if (k < nColumns)
                    text = static_cast<LPCTSTR>(results->GetColumnString(row, k + 1));
                text.Trim();
                cells[static_cast<size_t>(k)] = text;
            }
            tw::servertools::AppendTextRecord(dataset, cells, *this);
        }
        dataset.EnableControls();
        // When rows arrived, the first one becomes current and is put in edit mode.
        if (dataset.GetRecordCount() > 0) {
            dataset.First();
            dataset.Edit();
        }
        m_Grid.SetProperty46(TRUE);
    } catch (const _com_error& error) {
        ShowExplorerComError(error);
    } catch (CException* pError) {
        pError->ReportError();
        pError->Delete();
    }
}

// Null when the parent frame is not a CToolChildFrame or pane (0, 0) is not a process list form;
// each command below then does nothing.
CToolProcessListForm* CToolProcessLockInfoView::ListForm()
{
    auto* pFrame = dynamic_cast<CToolChildFrame*>(GetParentFrame());
    return pFrame != nullptr ? dynamic_cast<CToolProcessListForm*>(pFrame->m_wndSplitter.GetPane(0, 0)) : nullptr;
}

void CToolProcessLockInfoView::OnKill()
{
    if (CToolProcessListForm* pList = ListForm())
        pList->OnKill();
}

// Refresh reloads the process list, not this lock grid.
void CToolProcessLockInfoView::OnRefresh()
{
    if (CToolProcessListForm* pList = ListForm())
        pList->FillProcessGrid();
}

void CToolProcessLockInfoView::OnInputBuffer()
{
    if (CToolProcessListForm* pList = ListForm())
        pList->OnInputBuffer();
}

void CToolProcessLockInfoView::OnNetSend()
{
    if (CToolProcessListForm* pList = ListForm())
        pList->OnNetSend();
}
