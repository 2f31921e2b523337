// What a query window shares with the threads of its batches: the fetch
// worker that reads the results (into grids, or as text), the cancel worker,
// and the provider's thread that reports the end of execution. The window
// and every worker hold it by a shared pointer, so a worker that outlives its
// window still finds it; the window's handle is cleared at teardown and the
// workers then send nothing more.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ado/AdoInterfaces.h"
#include "platform/ado/AdoErrors.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CWinThread.h"
#include "session/ResultMemory.h"

class CChildFrame;

// The batch handed to a fetch worker.
struct FetchThreadParam {
    CString strBatch;
    CChildFrame* pWindow = nullptr;
    // The grid being filled, as its control object; set by the window's
    // WM_CREATE_RESULT_GRID handler while the worker waits for it.
    IDispatchPtr pCurrentGrid;
    ADODB::_RecordsetPtr pRecordset;
    _variant_t vRecordsAffected;
};

struct QueryRunState {
    QueryRunState() = default;
    // The last holder may be a worker, letting go of the state as its run
    // ends: its thread object is then left for the thread to delete as it
    // ends, and the other worker, past its run, is waited for before its
    // object goes.
    ~QueryRunState();
    QueryRunState(const QueryRunState&) = delete;
    QueryRunState& operator=(const QueryRunState&) = delete;

    std::atomic<HWND> hWindow{nullptr};
    // The same window as an object: the workers' main window.
    std::atomic<CWnd*> pWindow{nullptr};
    // The window is going away: its handlers answer at once and workers stop.
    std::atomic<bool> bClosing{false};
    std::atomic<bool> bCancelled{false};
    std::atomic<bool> bExecuting{false};
    std::atomic<bool> bBatchCompleted{false};
    std::atomic<bool> bTextMode{false};
    std::atomic<bool> bMultipleResults{false};
    std::atomic<bool> bTransactSql{false};
    std::atomic<int> nFetchPriority{THREAD_PRIORITY_LOWEST};
    // Set once a step found the link to the server gone; the window then ends
    // its batch and reports its session closed.
    std::atomic<bool> bConnectionLost{false};
    // What the window's results hold of the memory results may take; a
    // result that reached that bound was cut and its batch stopped.
    resultmemory::Share resultMemory;
    std::atomic<bool> bResultCut{false};

    // Pause: the fetch worker waits between blocks of rows while it is set.
    std::mutex pauseMutex;
    std::condition_variable pauseChanged;
    bool bPaused = false;
    void SetPaused(bool paused);
    // Whether a fetch worker is reading the batch now (not one of an earlier batch that ended).
    bool FetchWorkerRunning();
    // Waits while paused, unless the batch is cancelled or the window closing.
    void WaitWhilePaused();
    // Also once a result was cut at the memory results may take: the batch is stopped.
    bool Stopped() const { return bCancelled.load() || bClosing.load() || bResultCut.load(); }

    // The batch whose execution started and that no worker has taken yet.
    std::mutex batchMutex;
    CString strPendingBatch;
    FetchThreadParam param;
    // The number of the window's current batch, one more for each batch it
    // starts, and the recordset of the pending batch (each batch runs on a
    // recordset of its own). The provider's end-of-execution event names its
    // recordset and the cancel worker carries the number, so an event or a
    // cancel that comes after its batch is over is told apart and ignored.
    // Both change under batchMutex.
    std::atomic<unsigned long> nBatchId{0};
    ADODB::_Recordset* pPendingRecordset = nullptr;

    // The message log of the batch and its last line, and the text of a
    // text-mode batch: written by the worker just before it sends
    // WM_APPEND_MESSAGE (its wParam: how many it wrote, when more than one),
    // read by the window in the handler.
    std::mutex textMutex;
    resultmemory::MessageLog strMessages;
    std::string strLastMessage;
    std::string strTextResult;

    ADODB::_ConnectionPtr pConnection;
    ADODB::_RecordsetPtr pRecordset;

    // The workers of the current or last batch; the window waits for them.
    std::mutex threadsMutex;
    std::unique_ptr<CWinThread> pFetchThread;
    std::unique_ptr<CWinThread> pCancelThread;

    // Appends a message line to the log ("\n\n" between), makes it the last
    // message and sends WM_APPEND_MESSAGE; nothing after a cancel.
    void WriteMessage(const std::string& text);
    // The same, uncounted against the memory results may take.
    void PutMessage(const std::string& text);
    // Written whatever the flags say.
    void AppendMessage(const std::string& text);
    void SendToWindow(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult = nullptr);
    void PostToWindow(UINT message, WPARAM wParam, LPARAM lParam);
    // The recordset of the window closed when it is open, cancelled first
    // when the batch was stopped; errors dropped.
    void CloseRecordset();
    // The Description of every error of the connection, "\n\n" between.
    std::string ProviderErrorText();
    // The text of the failure the step just taken raised: what the batch
    // printed before it is written first, so that Output keeps their order.
    std::string StepFailureText();
    // Whether the last step failed because the link to the server has gone
    // (an error of SQLState class 08): nothing more can run on the session.
    bool ConnectionBroken();
    // The messages the server sent with the step just taken (the connection's
    // errors whose SQLState is "01..."), moved into the log in one pass, each
    // counted, and shown at once; nothing once stopped. At the memory results
    // may take, or when the batch was stopped for its messages, Output says
    // that they were too many and the batch stops.
    void WriteNotes();
    // What a batch that no worker took printed before its cancel (the
    // connection's messages), kept in the log up to the memory results may
    // take. Each leaves the connection as it is kept, so none is held twice.
    // On the window's thread: answers how many were kept, the last ones of
    // the log, for it to show at once (there may be millions).
    size_t WriteNotesBeforeCancel();
    // A result reached the memory results may take: the statement is
    // cancelled on the server, as Cancel does, and Output says `why` the
    // results end there, also after a cancel.
    void StopAtMemoryBound(const ADODB::_RecordsetPtr& rs, const std::string& why);

private:
    // Moves the texts of `notes` into the log, each counted as a line as it
    // leaves the notes; `full` when one found no room (it and those after it
    // are dropped). Answers how many were kept.
    size_t LogNotes(tw::ado::TakenMessages& notes, bool& full);
};

// Starts the worker that reads the batch into grids or, in text mode, into
// text. Kept by the state; FALSE when the thread could not be made.
BOOL StartFetchThread(const std::shared_ptr<QueryRunState>& state, BOOL bTextMode);

UINT GridFetchThreadProc(LPVOID pParam);
// A worker's last word to its window, which waits for it to take its next
// batch: a post that finds no memory is tried again a while.
void PostBatchCompleted(QueryRunState& state, UINT message, WPARAM wParam, LPARAM lParam);

// What the grid worker hands its window to make a result set's columns.
struct ResultColumnsSetup {
    LPDISPATCH pGrid;
    ADODB::FieldsPtr* pFields;
    QueryRunState* pState;
    // Set when the link to the server was found gone.
    HRESULT hrLinkLost = S_OK;
    // The text of a call on the grid that failed: the fetch ends with it.
    CString strGridFailure;
};
// On the grid's thread: one column per field; a failure of the recordset is
// shown in a box and leaves the columns made so far. A link the server dropped
// shows no box: the worker says it once, in the Output pane. A failed call on
// the grid is kept in the setup for the worker, which ends the fetch with it.
void SetupResultColumns(ResultColumnsSetup& setup);
UINT TextFetchThreadProc(LPVOID pParam);

// The HRESULT's system text, as the query window shows a COM error.
CString ComErrorText(const _com_error& error);
