// The Edit-Mode result tab: the rows of a query in a data grid the user edits,
// appends to and deletes from. It reads and writes through a connection of its
// own beside the query window's, and nothing reaches the server before Save.
#pragma once

#include "platform/ado/AdoInterfaces.h"
#include "platform/mfc/CFormView.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/OleEventSink.h"
#include "session/LockHolders.h"
#include "session/dxDBGrid.h"
#include "session/ToolPaneToolBar.h"

#include <map>
#include <memory>
#include <vector>

class CCmdUI;
class CChildFrame;
class CEditModeRowsBudget;

// The grid's toolbar. Its buttons take their states from the view that owns
// it, not from the query window's active view: the grid stays editable
// while the user types in another editor tab.
class CEditModeToolBar : public CToolPaneToolBar {
protected:
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CVelQryEditModeView : public CFormView {
    DECLARE_DYNCREATE(CVelQryEditModeView)
public:
    enum { IDD = 200, IDC_TOOLBAR_FRAME = 1050, IDC_TOOLBAR = 9109, IDC_GRID = 9110, IDR_TOOLBAR = 141 };
    // The grid's own commands; the moves, Go To and the exports share the Result menu's ids.
    enum { ID_EDIT_NEW_ROW = 32855, ID_EDIT_SAVE = 32856, ID_EDIT_DELETE = 32857, ID_EDIT_REFRESH = 32858 };

    CVelQryEditModeView();
    ~CVelQryEditModeView() override;

    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The grid says when the number of rows it shows changed: the query
    // window's status bar counts them again.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Opens the text's rows for editing. A failure (a refused query, a
    // statement that returns no rows) is told in a message box and leaves the
    // grid with the rows it showed, if any; the answer is TRUE either way.
    BOOL OpenForEdit(LPCTSTR lpszText);

    // The question asked before Delete with no row selected empties the grid.
    static CString DeleteAllQuestion(long nRows);

    // Whether the grid holds edits, new rows or deletes not saved yet; a
    // cell still being typed is stored into its row first.
    BOOL HasUnsavedChanges();
    // Save: the changes go to the server. A refusal is shown in a box and
    // the changes stay in the grid; FALSE then.
    // A save refused because one of the windows in pWaitFor holds the
    // database or table is not told (HeldByWindow names that window).
    BOOL SaveChanges(const std::vector<HWND>* pWaitFor = nullptr);
    // The other query window of the program whose open transaction refused the last save or read; null when none.
    HWND HeldByWindow() const { return m_hHeldByWindow; }
    // The last save was refused because the query window's own connection
    // (a transaction its Batch tab left open) holds what it writes.
    BOOL RefusedForWindowsOwnTransaction() const { return m_bRefusedForWindowsOwn; }

    // The rows and columns the grid shows now; 0 while none are open.
    LONG RowCount();
    LONG ColumnCount();
    // Output says so when rows were read again since it last looked and
    // stopped at the memory results may take.
    void TellIfRowsCut();

    CStatic m_wndToolbarFrame;
    CdxDBGrid m_wndGrid;
    CEditModeToolBar m_wndToolBar;
    // The view's own connection, closed when the view goes; null while no
    // rows are open for editing.
    ADODB::_ConnectionPtr m_pConnection;
    // Why the rows open cannot be written back ("come from more than one
    // table"); empty while they can. Such rows are shown read-only.
    CString m_strReadOnlyReason;
    // The table the rows are written back to, as the query names it; empty
    // when there is none.
    CString m_strTable;
    // The text whose rows were asked for last, and whether another
    // session's lock kept them from being read: Refresh reads them then.
    CString m_strOpenedText;
    BOOL m_bReadLockedOut = FALSE;
    // The last read of the rows failed (their open, or Refresh): the server
    // refused the text or it could not be run. A statement that ran and
    // returned no rows is no failure.
    BOOL m_bOpenFailed = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT nType, int cx, int cy);
    // The form holds no keys itself: its grid takes them, as a dialog hands
    // its focus on to its control.
    void OnSetFocus(CWnd* pOldWnd);
    void OnDestroy();
    LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    void OnNewRow();
    void OnSave();
    void OnDelete();
    void OnRefresh();
    void OnMove(UINT nID);
    void OnGoTo();
    void OnExport(UINT nID);
    void OnUpdateMove(CCmdUI* pCmdUI);
    void OnUpdateExport(CCmdUI* pCmdUI);
    void OnUpdateChange(CCmdUI* pCmdUI);
    // A text a cell is left or saved with; one its column's type cannot take
    // is refused, and the user is told which column and type it is.
    void OnGridValidate(LPDISPATCH pColumn, BSTR* pText, VARIANT_BOOL* pAccept);
    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()

private:
    void CloseConnection();
    // How a refusal for a lock is worded: the rows could not be read, or nothing was saved.
    using LockedWords = CString (*)(const lockholders::LockHolder&, const CString& strTable,
                                    const CString& strDatabase);
    // What the box says when the rows' connection found the table or its
    // database held by another session: that session, as the table
    // designer's save names it. Empty when the last call did not wait for a
    // lock or no session holds one.
    CString LockedText(LockedWords pLockedText);
    // Names the holder when the session is the connection of one of the program's query windows.
    void NameHolderWindow(lockholders::LockHolder& holder);
    // The box of a failure: the lock's words when there are any, else the failure's own.
    void ShowFailure(const CString& strFailure, const CString& strLocked);
    // Rows the recordset cannot write back: every column read-only, and told in Output.
    void KeepReadOnly(ADODB::_Recordset* pRecordset, LPCTSTR lpszText, CChildFrame* pFrame);
    // The grid's columns made to show the recordset's fields as it has them
    // now, and their types kept; TRUE when the columns were made again.
    BOOL TakeFieldsOf(ADODB::_Recordset* pRecordset);
    void KeepUnwritableColumnsReadOnly(ADODB::_Recordset* pRecordset, LPCTSTR lpszText);
    // The table's columns it fills itself (identity, computed, timestamp), as it names them.
    std::vector<CString> ColumnsTheTableFills(const CString& strTable);
    // Why the rows of this table cannot be changed when it is a view (of more
    // than one table, or any view on the embedded server); empty otherwise.
    CString WhyViewIsReadOnly(const CString& strTable, BOOL bEmbeddedServer);
    // Runs a grid call; a failure is shown with the server's or the control's text.
    template <class Call>
    void GridCall(Call call);

    // What the rows read take, counted with the window's results; and the
    // reads of rows already told about in Output.
    std::shared_ptr<CEditModeRowsBudget> m_pRowsBudget;
    int m_nReadsTold = 0;
    // The type of each field by its name, to name it when a value is refused.
    std::map<CString, CString> m_fieldTypes;
    // Asking whether there is anything to save refuses a bad text quietly:
    // the user is told when the answer tries to save it.
    BOOL m_bRefuseQuietly = FALSE;
    BOOL m_bValueRefused = FALSE;
    BOOL m_bRefusedForWindowsOwn = FALSE;
    HWND m_hHeldByWindow = nullptr;
};
