// The query window: an MDI child with its own ADO session, the editor tabs
// above and the result tabs below, a status bar of its own, and the workers
// that run its batches. Execution is asynchronous: the connection's events
// sink starts a fetch worker when the server has answered, and the worker
// reports back by window messages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ado/AdoInterfaces.h"
#include "platform/controls/grid/GridRowPage.h"
#include "platform/mfc/CObList.h"
#include "platform/mfc/CSplitterWnd.h"
#include "session/FetchThreads.h"
#include "session/QueryWindowMessages.h"
#include "session/SessionOptions.h"
#include "session/SqlBatchSplitter.h"
#include "ui/commandbars/KtvPStatusBar.h"
#include "ui/frames/KtvPMDIChildWnd.h"

class CConnectionEvents;
class CVelQryView;
class CVelQryResultView;
class CVelQryCommandView;
class CVelQryEditModeView;
class CKtvPEditCtrl;
class CCmdUI;

class CChildFrame : public CKtvPMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    // The Result menu's commands act on the result in front also while the
    // keys are in the editor above it.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The window's document, also while no view of it is active (the last
    // result tab gone with nothing in its place): closing still asks to save.
    CDocument* GetActiveDocument() override;

    CChildFrame();
    ~CChildFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void ActivateFrame(int nCmdShow = -1) override;

    // --- connection --------------------------------------------------------------------------
    // Opens the window's session; FALSE when it did not open (the caller
    // destroys the window). A null string asks the profile loader.
    BOOL Connect(LPCTSTR lpszConnectString, LPVOID pUnused = nullptr, LPCTSTR lpszDatabase = nullptr);
    BOOL ReadConnectionProperties(LPCTSTR lpszDatabase);
    HRESULT AdviseConnectionEvents();
    HRESULT UnadviseConnectionEvents();
    BOOL UseDatabase(LPCTSTR lpszDatabase);
    BOOL FillDatabaseCombo();
    BOOL SyncCurrentDatabase();
    // Follows the database the session is in after a batch; TRUE when it moved.
    BOOL RefreshCurrentDatabase();
    CString GetProviderErrorText();
    CString GetComErrorText(const _com_error& error);

    // --- batches -----------------------------------------------------------------------------
    void OnQueryExecute();
    BOOL OpenBatch(const CString& strBatch);
    void CloseRecordset();
    void ResetResults();
    // A new text in the window: the results, messages and panes of the old
    // one go, and the window shows what a new window shows.
    void ShowNoResults();
    // The result pane: which grid of the result tabs is in front, its rows and columns.
    void ShowResultGridInfo();
    // The status after the Edit-Mode rows were asked for: how the read ended, and the rows shown.
    void ShowEditModeReadEnded(const CVelQryEditModeView* pView);
    // A result grid shows a new number of rows: the result pane counts them now.
    void OnResultRowsShown();
    void CancelBatch();
    void RunPendingCloseAction();
    void UpdateExecTime();

    LRESULT OnBatchCompleted(WPARAM wParam, LPARAM lParam);
    LRESULT CompleteTextBatch(WPARAM wParam, LPARAM lParam);
    LRESULT OnCancelCompleted(WPARAM wParam, LPARAM lParam);
    LRESULT OnCreateResultGrid(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowResultGrid(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetupResultColumns(WPARAM wParam, LPARAM lParam);
    LRESULT OnAppendMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeleteResultGrids(WPARAM wParam, LPARAM lParam);
    // Takes every result tab away, the Edit-Mode grid's included unless its
    // rows are kept beside a batch's results.
    void RemoveResultTabs();
    // The result pane shows what the editor tab in front ran: the Edit-Mode
    // tab its rows, kept beside a later batch, the Batch and Command tabs
    // that batch's results.
    void ShowResultsOfEditorTab();

    // What the window shares with its workers.
    QueryRunState& RunState() { return *m_pRun; }
    const std::shared_ptr<QueryRunState>& SharedRunState() const { return m_pRun; }
    // The text a text-mode batch collected, the messages of the last batch.
    CString GetTextResult();
    CString GetMessages();
    // Whether the log holds a message, without joining it: a long log
    // joined would be held twice.
    BOOL HasMessages();

    // Members, as the window keeps them.
    CSplitterWnd m_wndSplitter;
    BOOL m_bSplitterReady = FALSE;
    CKtvPStatusBar m_wndStatusBar;
    CVelQryView* m_pQueryView = nullptr;
    CVelQryResultView* m_pResultView = nullptr;
    ADODB::_ConnectionPtr m_pConnection;
    ADODB::_CommandPtr m_pCommand;
    ADODB::_RecordsetPtr m_pRecordset;
    BOOL m_bDisconnectAllAfterBatch = FALSE;
    BOOL m_bCloseAppAfterBatch = FALSE;
    BOOL m_bTransactSql = FALSE;
    BOOL m_bMultipleResults = FALSE;
    BOOL m_bJetDatabase = FALSE;
    BOOL m_bPaused = FALSE;
    int m_nLineColPane = 3;
    BOOL m_bAsyncExecute = TRUE;
    int m_nGridCount = 0;
    BOOL m_bTextMode = FALSE;
    int m_nExecTimePane = 1;
    CString m_strExecTime = "Exec time: 00:00:00";
    BOOL m_bCancelling = FALSE;
    CString m_strStatus = "Ready";
    BOOL m_bBatchCompleted = FALSE;
    int m_nFetchPriority = THREAD_PRIORITY_LOWEST;
    CString m_strDataSource;
    int m_nResultInfoPane = 2;
    CString m_strDbmsName;
    CString m_strConnectString;
    long m_nConnectionState = 0;
    CString m_strProviderName;
    BOOL m_bCancelled = FALSE;
    BOOL m_bExecuting = FALSE;
    CString m_strCurrentDatabase;
    CPtrList m_GridWindows{10};
    CString m_strResultInfo = "Result: 0 Row";
    BOOL m_bForceLogon = FALSE;
    // The next logon asked is a retry of one the server refused.
    BOOL m_bRetryLogon = FALSE;
    CVelQryCommandView* m_pConsoleView = nullptr;
    int m_nConsoleMode = 0;
    BOOL m_bTransactionMode = FALSE;
    // How long a closing window waits for each of its workers, and for a
    // cancelled batch to end.
    static constexpr DWORD kWorkerWaitMs = 30000;
    BOOL m_bCloseAfterBatch = FALSE;
    // A close waits for the batch it has cancelled.
    BOOL m_bStoppingToClose = FALSE;
    CConnectionEvents* m_pEventsSink = nullptr;
    DWORD m_dwAdviseCookie = 0xFFFFFFFF;
    int m_nCacheSize = 100;
    int m_nQueryTimeOut = 0;
    UINT_PTR m_nTimerId = 0;
    DWORD m_dwStartTick = 0;
    // While a batch is paused its elapsed time stands still at the tick the pause began.
    BOOL m_bExecClockHeld = FALSE;
    DWORD m_dwHeldTick = 0;
    void HoldExecClock(BOOL bHold);

    // The limits the connect applies to the two settings.
    static int ClampQueryTimeOut(int nValue) { return nValue < 0 || nValue > 99999 ? 0 : nValue; }
    static int ClampCacheSize(int nValue) { return nValue < 1 || nValue > 999999 ? 100 : nValue; }
    // "Exec time: hh:mm:ss" for the whole seconds elapsed; whole days are dropped.
    static CString FormatExecTime(DWORD dwElapsedMs);

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void OnClose();
    void OnDestroy();
    void OnUpdateStatusPane(CCmdUI* pCmdUI);
    void OnUpdateExecTimePane(CCmdUI* pCmdUI);
    void OnUpdateResultInfoPane(CCmdUI* pCmdUI);
    void OnUpdateLineColumnPane(CCmdUI* pCmdUI);

    void OnQueryCancel();
    void OnQueryPause();
    void OnUpdateQueryPause(CCmdUI* pCmdUI);
    void OnQueryParse();
    void OnTransactionBegin();
    void OnTransactionCommit();
    void OnTransactionRollback();
    void OnUpdateTransactionBegin(CCmdUI* pCmdUI);
    void OnUpdateTransactionEnd(CCmdUI* pCmdUI);
    void OnUpdateAlways(CCmdUI* pCmdUI);
    void OnUpdateSelectDatabase(CCmdUI* pCmdUI);
    void OnUpdateNewQueryWindow(CCmdUI* pCmdUI);
    void OnFileNewQueryWindow();
    void OnDatabaseComboChange();
    LRESULT OnQueryWindowActivate(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

public:
    // The current-database box shows this window's database and list; while
    // a batch runs (the session is the batch's) the name alone, the list
    // following when the batch has completed.
    void ShowDatabaseInBox();
    // The server closed the window's session (killed, say): it runs nothing
    // more, and the status pane and the database box say so.
    void MarkSessionClosed();
    // Whether the batches of the last run may have made, dropped or renamed objects.
    BOOL ScriptMayChangeCatalogue() const;
    // Whether this window is the main window's active child: only it owns the box.
    BOOL IsActiveQueryWindow();
    // A close of several windows asks every window first what needs no
    // stopped batch (AskBeforeClose: its Edit-Mode work, its text, an idle
    // window's transaction; Yes saves at once), then sends each WM_CLOSE,
    // which acts on the answers kept and asks none of them again. FALSE when
    // the user kept the window.
    BOOL AskBeforeClose();
    // The answers of a close that did not go on are not kept for a later one.
    void ForgetCloseAnswers();
    // The Edit-Mode rows were said Yes to while another window of the close
    // held their database: they are saved when that window has gone.
    BOOL SavesRowsAfterOthers() const { return m_closeAnswers.bGiven && m_closeAnswers.bSaveRowsAfterOthers; }
    // The session number of the window's connection; 0 while a batch runs or
    // when it is not open.
    long ConnectionSession();
    // A cancel asked for and not yet carried out: a close waits for it.
    BOOL IsCancelUnderWay() const;
    // A new query window on this window's connection and database (through
    // the logon when this one's session is not open), holding the file when
    // one is named: its document, or null when none opened.
    CDocument* OpenWindowBeside(LPCTSTR lpszPathName);

protected:
    BOOL m_bFillBoxAfterBatch = FALSE;

private:
    // The text and the kind of the active editor tab ("BatchEdit", "CMDEdit",
    // "EditMode"), empty when there is none.
    CString ActiveEditorKind(CView** ppView = nullptr);
    // The active editor tab becomes the frame's active view and takes the
    // keys, so its commands (Select All, Comment) follow them.
    void GiveKeysToEditor();
    void ShowStatus(LPCTSTR lpszText);
    void ShowPaneText(int nPane, const CString& strText);
    // The width a status pane needs to show the text whole.
    int StatusTextWidth(LPCTSTR lpszText);
    void SetStatusOfMainFrame(LPCTSTR lpszText);
    // Stops the workers: releases a pause, cancels, closes the connection and
    // waits for both threads while answering what they send.
    void StopWorkers();
    // One Output row per line of each message, all put in one pass.
    void ShowMessages(const std::vector<std::string>& messages);
    // The last `count` messages of the batch's log, in Output.
    void ShowLoggedMessages(size_t count);
    void AddOutputRows(const std::vector<CString>& rows);
    void ShowLastMessage();
    void SetLastMessage(const CString& strText, BOOL bAppendToLog);
    // A statement of the window run to its end on its recordset, for commit and
    // rollback: its messages or its error go to the Output pane.
    BOOL RunStatementNow(const CString& strStatement);
    int AskAboutOpenTransaction(long& nOpen);
    // The window's session is open on a server where a transaction can be left open.
    BOOL CanHoldTransaction();
    void StopBatchToClose();
    // After a stop that did not end the batch: whether the user lets the window close all the same.
    BOOL CloseWithBatchRunning();
    BOOL IsLastFrameOf(CDocument* pDocument);
    // What a close has been told before the batch is stopped.
    struct CloseAnswers {
        BOOL bGiven = FALSE;
        // The transaction's answer; 0 while it is still to be asked, once the batch has stopped.
        int nTransaction = 0;
        long nOpen = 0;
        BOOL bSaveRowsAfterOthers = FALSE;
    };
    CloseAnswers m_closeAnswers;
    // Stops the batch, asks about the transaction when it is still to be
    // asked, ends it as answered and closes the window.
    void CloseAsAnswered(const CloseAnswers& answers);
    void EndTransaction(const CString& strStatement);
    // Commit and Rollback while a batch runs: told, and nothing changes.
    BOOL RefuseWhileExecuting();
    BOOL ActiveTransactionCount(long& nCount);
    void TidyConsole();
    // The text of a text-mode batch, read-only in a result tab of its own.
    void ShowTextResult();

    std::shared_ptr<QueryRunState> m_pRun;
    BOOL m_bTornDown = FALSE;
    // From the start of a batch to its end: the pages of the results it
    // cleared are filled by its own.
    std::unique_ptr<tw::grid::SpareLargePagesHold> m_pSparePagesHold;

    // --- a script of several batches: its GO lines cut it, and each batch
    // runs on the session when the one before has completed --------------------------------------
    // Opens the batch on a recordset of its own; FALSE after a failure, told in Output.
    BOOL OpenBatchOnly(const CString& strBatch);
    // TRUE when the next batch of the script was started instead of completing.
    BOOL ContinueScript(BOOL bFailed);
    // The next batch to run, counting a batch's repeats; FALSE after the last.
    BOOL NextScriptBatch(CString& strBatch);
    void NoteScriptFailure();
    std::vector<SqlBatch> m_ScriptBatches;
    size_t m_nScriptBatch = 0;   // the batch running now
    int m_nScriptRun = 0;        // its run, from 1, for a counted GO
    int m_nScriptStarted = 0;    // the batches started by this Execute
    BOOL m_bScriptFailed = FALSE;

public:
    // --- the editors' completion names ---------------------------------------------------------
    // After the window's database changed: the main frame's completion lists
    // are built for it, then the name maps of the Command, Batch and
    // Edit-Mode editors.
    void RefreshEditorNames();
    // A line of the window's own in the Output pane.
    void TellInOutput(const CString& strText);
    // TRUE, and told in the Output pane, when the text holds a NUL character:
    // no batch can carry one to the server, whose text would end there unseen.
    // lpszNotDone says what is then not done ("nothing was run").
    BOOL RefusedForNul(const CString& strText, LPCTSTR lpszNotDone);
    // --- session options and Select Database (ChildFrameSession.cpp) ---------------------------
public:
    // The SET options this window's session runs with, starting from the
    // main frame's values when the window opens.
    CSessionOptions m_SessionOptions = CSessionOptions::OfMainWindow();
    // Sends the changes from the record to `wanted` to this window's session,
    // SHOWPLAN_TEXT last in a batch of its own. The record takes what the
    // session took; on a refusal strError holds the server's message.
    BOOL ApplySessionOptions(const CSessionOptions& wanted, CString& strError);
    // Moves the session to the database as a choice in the database box does;
    // on failure strError says why and nothing changes.
    BOOL SwitchToDatabase(const CString& strDatabase, CString& strError);

protected:
    // Query/Select Database: the select-database dialog over this window.
    void OnSelectDatabase();

public:
    // The options the session runs with now, as the server lists them, into
    // the record; those it does not list keep the record's values, or start
    // off on a new session. FALSE (the record unchanged) while a batch runs,
    // and, with the reason in pstrUnreadable, when the server lists nothing
    // (NOEXEC or PARSEONLY on in the session).
    BOOL ReadSessionOptions(BOOL bNewSession = FALSE, CString* pstrUnreadable = nullptr);

private:
    // FALSE, with the reason, while a batch runs or the session is not open.
    BOOL SessionIdle(CString& strError);
    BOOL ExecuteOnSession(const CString& strText, CString& strError);
    // Query/Parse on the window's own session, in its database: raises the
    // server's _com_error for a text it refuses, the server's words then in
    // strServerError; FALSE with the reason when the session cannot take it now.
    BOOL ParseOnSession(const CString& strText, CString& strRefusal, CString& strServerError);

    // --- the profile save after a logon (session/ProfileSave.cpp) -------------------------------
public:
    // Stores a profile for a connection the logon road made and logs the
    // main window's server-management object in to the same server: 1 done,
    // 2 try once more, 0 failed (told to the user).
    int SaveConnectionProfile(LPCTSTR lpszConnectString);
    // Raises the _com_error of the server-management login.
    void LoginDmoServer(const _bstr_t& server, const _bstr_t& login, const _bstr_t& password, BOOL bIntegrated);

    // --- the edit-mode grid ---------------------------------------------------------------------
    // Execute on the Edit-Mode tab: the result tabs go and one "EditGrid" tab
    // opens the text's rows for editing on a connection of its own.
    void OpenEditMode(const CString& strText);
    CVelQryEditModeView* GetEditModeGrid();
    // Before the Edit-Mode rows go (a new Execute, the window's close): unsaved
    // changes are asked about. Yes saves them, No lets them go; FALSE when the
    // user cancelled or the save was refused, and nothing may go on.
    BOOL SaveOrDropEditModeRows();
    // The same for a close: in a close of several windows, a save refused
    // because another window of that close holds the database is not told;
    // bSaveLater says it is to be saved once that window has been closed.
    BOOL SaveOrDropEditModeRowsToClose(BOOL& bSaveLater);
    // The same before a batch of the Batch or Command tab: a save refused for
    // the window's own open transaction lets the batch run (it may be the
    // COMMIT that ends it) and keeps the rows, unsaved, in their tab.
    BOOL SaveOrKeepEditModeRowsForBatch();
    // Asks whether to save the Edit-Mode rows' changes, naming the window by
    // its title when asked to: IDYES, IDNO (also when there is nothing to
    // save) or IDCANCEL; nothing is done yet.
    int AskAboutEditModeRows(BOOL bNameWindow = FALSE);
    // The text of the Edit-Mode editor is no part of the window's script:
    // before the window closes, a change made since the text was last run is
    // asked about. Yes writes it to a file the user names, No lets it go;
    // FALSE when the user cancelled or the file was not written (told), and
    // the window stays.
    BOOL SaveOrDropEditModeText();

private:
    CKtvPEditCtrl* EditModeEditor();
    // Takes away every result tab but the given view's (none: all of them).
    void RemoveResultTabsBut(CView* pKept);
    // The Edit-Mode rows stay beside the batch's results (see SaveOrKeepEditModeRowsForBatch).
    BOOL m_bKeepEditModeRows = FALSE;
};
