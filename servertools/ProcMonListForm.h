// The Process Monitor's upper pane: the server's processes in a grid, the
// rows of processes that hold locks marked, a five-second tick that re-reads
// who holds locks, and the Kill, Input Buffer, Net Send and Refresh commands.
#pragma once

#include <vector>

#include "platform/com/ComError.h"
#include "platform/dmo/DmoInterfaces.h"
#include "platform/mfc/CFormView.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/CStringList.h"
#include "platform/mfc/OleEventSink.h"
#include "platform/mfc/afxmsg.h"
#include "session/dxDBGrid.h"
#include "session/ToolPaneToolBar.h"

// The monitor's commands, on its toolbar and in both panes.
constexpr UINT ID_PROCESS_KILL = 40142;
constexpr UINT ID_PROCESS_REFRESH = 40143;
constexpr UINT ID_PROCESS_INPUTBUFFER = 40148;
constexpr UINT ID_PROCESS_NETSEND = 40149;
constexpr UINT_PTR PROCMON_TIMER_ID = 1;

// The window caption and the building title of the monitor's document.
constexpr const char* kProcMonCaption = "Process Monitor";

class CToolProcessListForm : public CFormView {
    DECLARE_DYNCREATE(CToolProcessListForm)
public:
    enum { IDD = 237 };
    CToolProcessListForm();
    ~CToolProcessListForm() override;

    void OnInitialUpdate() override;

    // Re-reads the process list into the grid, then the lock holders and the
    // lower pane; restarts a tick that a failure had stopped.
    void FillProcessGrid();
    void OnKill();
    void OnInputBuffer();
    void OnNetSend();

    CStatic m_wndToolBarPlace;
    CdxDBGrid m_Grid;
    CToolPaneToolBar m_wndToolBar;
    UINT_PTR m_nTimerID = 0;
    UINT m_nTimerInterval = 5000;
    // The SPIDs of the processes holding locks, as the server wrote them.
    CStringList m_LockedSpids;

    // The SPID shown in the lower pane, empty before the first.
    CString m_strShownSpid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    void OnFocusedNodeChanged(LPDISPATCH pPrevious, LPDISPATCH pNew);
    void OnCustomDrawCell(long nColumn, float fLeft, float fTop, float fRight, float fBottom, LPDISPATCH pNode,
                          LPDISPATCH pColumn, BOOL bSelected, BOOL bFocused, BOOL bGridFocused, BSTR* pText,
                          long* pColor, LPDISPATCH pFont, long* pFontColor, long* pAlignment, BOOL* pDone);
    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()

private:
    // Reads who holds locks; FALSE after a failure, which it has shown.
    BOOL ReadLockHolders();
    // The SPIDs of the selected rows, in selection order.
    std::vector<CString> SelectedCells(long nColumn);
    // Shows the locks of the SPID in the lower pane.
    void ShowLocksOf(const CString& strSpid);
    void StartTick();
};

namespace tw::servertools {

// Runs the statement in the main frame's "master" database with results,
// kept in the main frame's m_QueryResults; a failure raises its COM error.
SQLDMO::_QueryResultsPtr RunInMaster(const CString& strStatement);
// Runs the statement in "master" without results; a failure raises its COM error.
void ExecuteInMaster(const CString& strStatement);
// TRUE when the text is a process number: digits only, nothing else.
BOOL IsSpidText(const CString& strSpid);
// Keeps the grid's left and top edges and moves its right and bottom edges
// to the view's. The grid scrolls its own rows and columns, so the form
// itself is given nothing to scroll, however small its pane.
void StretchGridToView(CScrollView& view, CdxDBGrid& grid);
// Appends the texts as one record; a record the grid refuses is reported in
// a box owned by the owner, and the fill goes on.
void AppendTextRecord(CdxDBGridDataset& dataset, const std::vector<CString>& cells, CWnd& owner);

}  // namespace tw::servertools
