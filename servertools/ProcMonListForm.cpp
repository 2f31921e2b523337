/*
 * Lists the server's processes, read from master's sysprocesses, in a grid, and colours the rows
 * of processes that hold locks red on light green. The Kill, input buffer and net send commands
 * act on the selected rows. FillProcessGrid resets the columns and reloads every row. After its
 * first good read, or after a failed tick, it also reads the lock holders and starts a timer. Each
 * tick then rereads only the holders into m_LockedSpids and repaints the grid when they change,
 * and OnCustomDrawCell colours rows from that list. The focused row's SPID drives the lock pane
 * below. The helpers in tw::servertools run statements in master through the main frame's shared
 * m_Database and m_QueryResults, which they overwrite.
 */
#include "servertools/ProcMonListForm.h"

#include "app/GridRecord.h"
#include "app/MainFrame.h"
#include "explorer/ExplorerErrors.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CWinApp.h"
#include "servertools/InputBufferDlg.h"
#include "servertools/LockInfoView.h"
#include "servertools/NetSendDlg.h"
#include "servertools/ToolFrame.h"

IMPLEMENT_DYNCREATE(CToolProcessListForm, CFormView)

BEGIN_MESSAGE_MAP(CToolProcessListForm, CFormView)
    ON_WM_SIZE()
    ON_COMMAND(ID_PROCESS_INPUTBUFFER, OnInputBuffer)
    ON_COMMAND(ID_PROCESS_NETSEND, OnNetSend)
    ON_COMMAND(ID_PROCESS_KILL, OnKill)
    ON_COMMAND(ID_PROCESS_REFRESH, FillProcessGrid)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CToolProcessListForm, CFormView)
    ON_EVENT(CToolProcessListForm, 1118, 12, OnFocusedNodeChanged, VTS_DISPATCH VTS_DISPATCH)
    ON_EVENT(CToolProcessListForm, 1118, 22, OnCustomDrawCell,
             VTS_I4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_DISPATCH VTS_DISPATCH VTS_BOOL VTS_BOOL VTS_BOOL VTS_PBSTR VTS_PI4
                 VTS_DISPATCH VTS_PI4 VTS_PI4 VTS_PBOOL)
END_EVENTSINK_MAP()

namespace {

constexpr UINT kProcMonToolBarId = 90123;
constexpr UINT kProcMonToolBarResource = 151;
constexpr UINT kProcMonGridId = 1118;
constexpr UINT kProcMonPlaceId = 1131;

// The query's columns, counting from 1, are: SPID 1, ECID 2, Status 3, LoginName 4, HostName 5,
// BlockID 6, DBName 7, Command 8, CPUTime 9, DiskIO 10, LastBatch 11, ProgramName 12, and so on.
// Only the columns named in kProcMonQueryColumns reach the grid.
const char* const kProcMonProcessQuery =
    "Select SPID,ECID,Status,loginame as LoginName,HostName,blocked as BlockID,db_name(dbid) as DBName,cmd as "
    "Command,cpu as CPUTime,physical_io as DiskIO,last_batch as LastBatch,program_name as ProgramName,user_name(uid) "
    "as UserName,MemUsage,WaitTime,WaitType,LastWaitType,WaitResource,Open_tran as OpenTranction,Sid,HostProcess as "
    "HostProcessID,kpid,NT_Domain,NT_UserName,net_address as NetAddress,net_library as NetLibrary From sysprocesses";
// Gives each process that has an entry in syslockinfo once. These are the rows OnCustomDrawCell
// marks.
const char* const kProcMonLockHolderQuery = "Select distinct req_spid from syslockinfo";

// The query's column (from 1) of each grid column, in grid order.
const long kProcMonQueryColumns[] = {1, 6, 5, 12, 4, 7, 3, 8, 9, 10, 11};
// kProcMonQueryColumns puts query column 5 (HostName) at grid index 2. The grid order is SPID,
// BlockID, HostName, ProgramName, LoginName, DBName, Status, Command, CPUTime, DiskIO, LastBatch,
// so SPID is always grid column 0.
constexpr long kProcMonHostColumn = 2;

// A lock holder's cells: red on light green.
constexpr long kProcMonMarkBackground = RGB(102, 255, 153);
constexpr long kProcMonMarkText = RGB(255, 0, 0);

CMainFrame& ProcMonMainFrame()
{
    // Without a main frame or a server connection this raises E_POINTER, and callers catch it as a
    // _com_error.
    auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (pMain == nullptr || pMain->m_SQLServer == nullptr)
        _com_issue_error(E_POINTER);
    return *pMain;
}

// A null node yields 0, which is the same index as the first row. Passing FALSE to AttachDispatch
// means the node does not release the caller's dispatch pointer.
LONG ProcMonNodeIndex(LPDISPATCH pNode)
{
    if (pNode == nullptr)
        return 0;
    CdxDBGridNode node;
    node.AttachDispatch(pNode, FALSE);
    return node.GetProperty17();
}

// The grid's own complaints come as framework exceptions: shown once, like the server's.
void ProcMonShowException(CException* pError)
{
    // The exception object is freed here, so the caller must not use it afterwards.
    pError->ReportError();
    pError->Delete();
}

}  // namespace

namespace tw::servertools {

SQLDMO::_QueryResultsPtr RunInMaster(const CString& strStatement)
{
    CMainFrame& main = ProcMonMainFrame();
    // Each call points the main frame's m_Database at master. Code that reads m_Database later
    // sees master, not the database it held before.
    main.m_Database = main.m_SQLServer->GetDatabases()->Item(_variant_t("master"));
    if (main.m_Database == nullptr)
        _com_issue_error(E_POINTER);
    main.m_QueryResults = main.m_Database->ExecuteWithResults(_bstr_t(static_cast<LPCTSTR>(strStatement)));
    if (main.m_QueryResults == nullptr)
        _com_issue_error(E_POINTER);
    return main.m_QueryResults;
}

void ExecuteInMaster(const CString& strStatement)
{
    CMainFrame& main = ProcMonMainFrame();
    main.m_Database = main.m_SQLServer->GetDatabases()->Item(_variant_t("master"));
    if (main.m_Database == nullptr)
        _com_issue_error(E_POINTER);
    main.m_Database->ExecuteImmediate(_bstr_t(static_cast<LPCTSTR>(strStatement)));
}

// Resizes the grid to fill the view from its current top-left corner.
void StretchGridToView(CScrollView& view, CdxDBGrid& grid)
{
    if (grid.GetSafeHwnd() == nullptr)
        return;
    int nMapMode = MM_TEXT;
    CSize total, page, line;
    view.GetDeviceScrollSizes(nMapMode, total, page, line);
    // Scroll sizes are set to zero, so the view never scrolls and the grid alone tracks the view's
    // size.
    if (total != CSize(0, 0))
        view.SetScrollSizes(MM_TEXT, CSize(0, 0));
    CRect rect;
    grid.GetWindowRect(rect);
    view.ScreenToClient(rect);
    CRect rectClient;
    view.GetClientRect(rectClient);
    // The max keeps the size from going negative. For example, a grid at left 300 in a view 250
    // wide gets right 300, which is a width of 0.
    rect.right = std::max(rect.left, rectClient.right);
    rect.bottom = std::max(rect.top, rectClient.bottom);
    grid.MoveWindow(rect);
}

// Appends one record whose values are the cells, as strings, in the order of the grid's columns.
void AppendTextRecord(CdxDBGridDataset& dataset, const std::vector<CString>& cells, CWnd& owner)
{
    std::vector<_variant_t> values;
    values.reserve(cells.size());
    for (const CString& cell : cells)
        values.emplace_back(static_cast<LPCTSTR>(cell));
    AppendGridRecord(dataset, values, &owner);
}

BOOL IsSpidText(const CString& strSpid)
{
    // Accepts one to nine ASCII digits only. For example, "53" passes, while "", " 53" and "-1"
    // fail. Nine digits always fit a 32-bit int.
    if (strSpid.IsEmpty() || strSpid.GetLength() > 9)
        return FALSE;
    for (int i = 0; i < strSpid.GetLength(); ++i)
        if (strSpid[i] < '0' || strSpid[i] > '9')
            return FALSE;
    return TRUE;
}

}  // namespace tw::servertools

using tw::servertools::IsSpidText;
using tw::servertools::RunInMaster;

CToolProcessListForm::CToolProcessListForm() : CFormView(IDD) {}

CToolProcessListForm::~CToolProcessListForm() = default;

void CToolProcessListForm::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, kProcMonPlaceId, m_wndToolBarPlace);
}

void CToolProcessListForm::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();

    const DWORD dwBarStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_HIDE_INPLACE | CBRS_GRIPPER |
                             CBRS_BORDER_BOTTOM;
    // The toolbar is made only once. If creating or loading it fails, the form runs on without a
    // toolbar.
    if (m_wndToolBar.GetSafeHwnd() == nullptr &&
        m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, dwBarStyle, CRect(1, 1, 1, 1), kProcMonToolBarId) &&
        m_wndToolBar.LoadToolBar(kProcMonToolBarResource, 0, 0, TRUE)) {
        // The gripper style given at creation is removed again here, along with the borders, and
        // tooltips are added.
        m_wndToolBar.SetBarStyle((m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY) &
                                 ~(CBRS_GRIPPER | CBRS_BORDER_ANY));
        const CSize size = m_wndToolBar.CalcFixedLayout(FALSE, TRUE);
        CRect place;
        if (m_wndToolBarPlace.GetSafeHwnd() != nullptr) {
            m_wndToolBarPlace.GetWindowRect(&place);
            ScreenToClient(&place);
        }
        m_wndToolBar.SetWindowPos(nullptr, place.left, place.top, size.cx, size.cy, SWP_NOACTIVATE | SWP_NOZORDER);
        m_wndToolBar.SetOwner(this);
        m_wndToolBar.AdjustLayout();
        // Its buttons reach this form before the frame.
        m_wndToolBar.m_bRouteCommandsViaFrame = FALSE;
    }

    if (m_Grid.GetSafeHwnd() == nullptr) {
        // The rectangle is in dialog units and is mapped to pixels for this window.
        CRect area(0, 16, 288, 201);
        ::MapDialogRect(m_hWnd, area);
        if (!m_Grid.Create(nullptr, "ProcessGrid", WS_CHILD | WS_VISIBLE, area, this, kProcMonGridId))
            return;
        // The column layout is read from resources keyed by the form's dialog id and the grid's
        // id.
        tw::grid::LoadGridLayout(m_Grid.GetControlUnknown(), AfxGetResourceHandle(), MAKEINTRESOURCE(IDD),
                                 kProcMonGridId);
        CRect rectClient;
        GetClientRect(rectClient);
        // Called here so the grid fills the view at once, without waiting for the next WM_SIZE.
        OnSize(SIZE_RESTORED, rectClient.Width(), rectClient.Height());
    }
    try {
        // A failure here is reported but does not stop the first fill.
        m_Grid.SetOptionExIndex(1);
        m_Grid.SetOptionExValue(TRUE);
    } catch (CException* pError) {
        ProcMonShowException(pError);
    }
    // The list shows what it could read; the tick starts only with a first good read.
    FillProcessGrid();
}

void CToolProcessListForm::StartTick()
{
    // SetTimer returns 0 on failure. m_nTimerID then stays 0, so the next good fill tries again.
    if (m_nTimerID == 0)
        m_nTimerID = SetTimer(PROCMON_TIMER_ID, m_nTimerInterval, nullptr);
}

void CToolProcessListForm::FillProcessGrid()
{
    if (m_Grid.GetSafeHwnd() == nullptr)
        return;
    try {
        CdxDBGridColumns columns = m_Grid.GetColumns();
        const LONG nColumns = columns.GetCount();
        // Every refresh first resets each column to width 60. The +20 further down therefore
        // always gives 80 and never adds up across refreshes.
        for (LONG i = 0; i < nColumns; ++i) {
            CdxDBGridColumn column = columns.GetItem(i);
            column.SetWidth(60);
            column.SetProperty1(0);
            // The list shows what the server reports; a click selects a
            // process and never opens a cell for typing.
            column.SetProperty24(FALSE);
        }
        // Grid column 10 holds LastBatch. It is set only when the grid has that many columns.
        if (nColumns > 10)
            columns.GetItem(10).SetProperty46(4);
        for (LONG option : {14, 3, 6, 18, 69, 55, 32}) {
            m_Grid.SetOptionIndex(option);
            m_Grid.SetOptionValue(TRUE);
        }
    } catch (CException* pError) {
        ProcMonShowException(pError);
        return;
    }

    SQLDMO::_QueryResultsPtr results;
    try {
        // If the query fails, the error is shown, and the grid and the timer are left as they
        // were.
        results = RunInMaster(kProcMonProcessQuery);
    } catch (const _com_error& error) {
        ShowExplorerComError(error);
        return;
    }

    try {
        CdxDBGridDataset dataset = m_Grid.GetDataset();
        // An open dataset with rows is closed and reopened, so the old rows go. DisableControls
        // stops the grid from redrawing for each appended row until EnableControls is called.
        if (dataset.GetRecordCount() > 0)
            dataset.Close();
        dataset.DisableControls();
        dataset.Open();
        const long nRows = results->GetRows();
        std::vector<CString> cells(std::size(kProcMonQueryColumns));
        for (long row = 1; row <= nRows; ++row) {
            for (size_t k = 0; k < cells.size(); ++k) {
                // Result rows and columns count from 1. Cells are trimmed, so the SPID text
                // compares equal to the trimmed lock holders.
                CString text(static_cast<LPCTSTR>(results->GetColumnString(row, kProcMonQueryColumns[k])));
                text.Trim();
                cells[k] = text;
            }
            tw::servertools::AppendTextRecord(dataset, cells, *this);
        }
        dataset.EnableControls();
        dataset.First();
        CdxDBGridColumns columns = m_Grid.GetColumns();
        // Grid columns 3, 6 and 7 hold ProgramName, Status and Command.
        for (LONG widened : {3, 6, 7})
            if (widened < columns.GetCount()) {
                CdxDBGridColumn column = columns.GetItem(widened);
                column.SetWidth(column.GetWidth() + 20);
            }
    } catch (const _com_error& error) {
        ShowExplorerComError(error);
        return;
    } catch (CException* pError) {
        ProcMonShowException(pError);
        return;
    }

    // The first read, and the first after a failed tick, also reads who
    // holds locks and starts the tick again; otherwise the tick keeps them.
    if (m_nTimerID == 0 && ReadLockHolders())
        StartTick();
    // The lower pane follows the focused process after every refresh.
    m_strShownSpid.Empty();
    try {
        // The focused row, or row 0 when nothing is focused, feeds the lock pane. An empty grid
        // passes an empty SPID.
        if (m_Grid.GetCount() > 0) {
            CdxDBGridNode focused = m_Grid.GetSelection().GetProperty135();
            const LONG index = focused.m_lpDispatch != nullptr ? focused.GetProperty17() : 0;
            ShowLocksOf(m_Grid.GetNode(index).GetCellText(0));
        } else {
            ShowLocksOf(CString());
        }
    } catch (CException* pError) {
        ProcMonShowException(pError);
    }
}

// Refreshes m_LockedSpids. It returns FALSE, with the timer stopped, when the lock query fails.
BOOL CToolProcessListForm::ReadLockHolders()
{
    SQLDMO::_QueryResultsPtr results;
    CStringList holders;
    try {
        results = RunInMaster(kProcMonLockHolderQuery);
        const long nRows = results->GetRows();
        for (long row = 1; row <= nRows; ++row)
            holders.AddTail(static_cast<LPCTSTR>(results->GetColumnString(row, 1)));
    } catch (const _com_error& error) {
        // One box for the failure: the tick stays off until the next refresh.
        if (m_nTimerID != 0) {
            KillTimer(m_nTimerID);
            m_nTimerID = 0;
        }
        ShowExplorerComError(error);
        return FALSE;
    }
    // Holders compare trimmed, as the grid shows its cells; the grid
    // repaints only when the holders changed.
    BOOL bChanged = holders.GetCount() != m_LockedSpids.GetCount();
    POSITION posOld = m_LockedSpids.GetHeadPosition();
    for (POSITION pos = holders.GetHeadPosition(); pos != nullptr;) {
        CString& spid = holders.GetNext(pos);
        spid.Trim();
        if (!bChanged && spid != m_LockedSpids.GetNext(posOld))
            bChanged = TRUE;
    }
    // The old list is replaced whole, so a holder that is gone stops being marked at the next
    // repaint.
    m_LockedSpids.RemoveAll();
    for (POSITION pos = holders.GetHeadPosition(); pos != nullptr;)
        m_LockedSpids.AddTail(holders.GetNext(pos));
    if (bChanged && m_Grid.GetSafeHwnd() != nullptr)
        m_Grid.Invalidate();
    return TRUE;
}

void CToolProcessListForm::OnTimer(UINT_PTR nIDEvent)
{
    // Every timer event rereads only the lock holders, never the process list. A failure stops the
    // timer inside ReadLockHolders.
    ReadLockHolders();
    CFormView::OnTimer(nIDEvent);
}

void CToolProcessListForm::OnDestroy()
{
    if (m_nTimerID != 0) {
        // The timer is stopped before the window goes, so no tick arrives for a destroyed form.
        KillTimer(m_nTimerID);
        m_nTimerID = 0;
    }
    CFormView::OnDestroy();
}

void CToolProcessListForm::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    tw::servertools::StretchGridToView(*this, m_Grid);
}

void CToolProcessListForm::OnCustomDrawCell(long, float, float, float, float, LPDISPATCH pNode, LPDISPATCH,
                                            BOOL bSelected, BOOL, BOOL, BSTR*, long* pColor, LPDISPATCH,
                                            long* pFontColor, long*, BOOL* pDone)
{
    // A selected row keeps the selection's colours: the user must see which
    // process Kill will hit, lock holder or not.
    if (pNode == nullptr || m_LockedSpids.IsEmpty() || bSelected)
        return;
    try {
        CdxDBGridNode node;
        node.AttachDispatch(pNode, FALSE);
        // The SPID column is found by name on each draw, so marking does not depend on the grid's
        // column order.
        const LONG spidColumn = m_Grid.GetColumns().ColumnByName("SPID").GetIndex();
        const CString spid = node.GetCellText(spidColumn);
        // Matching is exact text. Both sides were trimmed, the cells at load and the holders at
        // read.
        if (m_LockedSpids.Find(spid) == nullptr)
            return;
        *pColor = kProcMonMarkBackground;
        *pFontColor = kProcMonMarkText;
        *pDone = TRUE;
    } catch (CException* pError) {
        // Drawing goes on unmarked; a box per drawn cell would never end.
        pError->Delete();
    }
}

void CToolProcessListForm::OnFocusedNodeChanged(LPDISPATCH pPrevious, LPDISPATCH pNew)
{
    try {
        const LONG previous = ProcMonNodeIndex(pPrevious);
        const LONG current = ProcMonNodeIndex(pNew);
        // A move that keeps the same row index does not reload the lock pane. A null node counts
        // as index 0.
        if (current == previous)
            return;
        ShowLocksOf(m_Grid.GetNode(current).GetCellText(0));
    } catch (CException* pError) {
        ProcMonShowException(pError);
    }
}

void CToolProcessListForm::ShowLocksOf(const CString& strSpid)
{
    // The pane is updated only in a CToolChildFrame whose splitter is ready. Otherwise
    // m_strShownSpid keeps its old value.
    auto* pFrame = dynamic_cast<CToolChildFrame*>(GetParentFrame());
    if (pFrame == nullptr || !pFrame->m_bSplitterReady)
        return;
    // Pane (1, 0) is the lower pane of the splitter, the one that shows lock details.
    auto* pDetail = dynamic_cast<CToolProcessDetailView*>(pFrame->m_wndSplitter.GetPane(1, 0));
    if (pDetail == nullptr)
        return;
    m_strShownSpid = strSpid;
    pDetail->ShowLockInfo(strSpid);
}

// Gives the text of one column for each selected row. After an error it gives nothing, so the
// commands then do nothing.
std::vector<CString> CToolProcessListForm::SelectedCells(long nColumn)
{
    std::vector<CString> cells;
    try {
        CdxDBGridSelection selection = m_Grid.GetSelection();
        const LONG count = selection.GetCount();
        for (LONG i = 0; i < count; ++i)
            cells.push_back(selection.GetItem(i).GetCellText(nColumn));
    } catch (CException* pError) {
        ProcMonShowException(pError);
        cells.clear();
    }
    return cells;
}

void CToolProcessListForm::OnKill()
{
    // Column 0 is SPID.
    const std::vector<CString> spids = SelectedCells(0);
    if (spids.empty())
        return;
    CString batch;
    for (const CString& spid : spids) {
        // Only a number may enter the statement.
        if (!IsSpidText(spid)) {
            AfxMessageBox("\"" + spid + "\" is not a process number.", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // All kills go in one statement. For example, SPIDs "53" and "61" give "Kill 53;Kill 61;".
        // A single non-number stops the whole batch before anything runs.
        batch += "Kill " + spid + ";";
    }
    try {
        tw::servertools::ExecuteInMaster(batch);
    } catch (const _com_error& error) {
        ShowExplorerComError(error);
    }
}

void CToolProcessListForm::OnInputBuffer()
{
    const std::vector<CString> spids = SelectedCells(0);
    if (spids.empty())
        return;
    // Only the first selected row is used.
    if (!IsSpidText(spids.front())) {
        AfxMessageBox("\"" + spids.front() + "\" is not a process number.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CInputBufferDlg dlg;
    try {
        // DBCC INPUTBUFFER returns EventType, Parameters and EventInfo. Column 3 is the statement
        // text the process last sent.
        SQLDMO::_QueryResultsPtr results = RunInMaster("DBCC INPUTBUFFER(" + spids.front() + ")");
        if (results->GetRows() >= 1)
            dlg.m_strText = static_cast<LPCTSTR>(results->GetColumnString(1, 3));
    } catch (const _com_error& error) {
        ShowExplorerComError(error);
        return;
    }
    dlg.DoModal();
}

void CToolProcessListForm::OnNetSend()
{
    // Takes the host name of the first selected row only. Unlike the SPID commands, it is not
    // checked.
    const std::vector<CString> hosts = SelectedCells(kProcMonHostColumn);
    if (hosts.empty())
        return;
    CNetSendDlg dlg;
    dlg.m_strHostName = hosts.front();
    dlg.DoModal();
}
