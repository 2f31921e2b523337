#include "session/BatchCancel.h"

#include "platform/win32/kernel/Sync.h"
#include "session/BatchHooks.h"
#include "session/QueryWindowMessages.h"

namespace {

struct BatchCancelArgument {
    std::shared_ptr<QueryRunState> state;
    unsigned long nBatchId = 0;
    ADODB::_RecordsetPtr pRecordset;
    BOOL bAsyncExecute = FALSE;
};

// The states in which the provider takes a Cancel.
bool CancelTakesState(long state)
{
    return state == ADODB::adStateExecuting || state == (ADODB::adStateOpen | ADODB::adStateExecuting) ||
           state == ADODB::adStateOpen || state == ADODB::adStateFetching;
}

}  // namespace

BOOL StartBatchCancel(const std::shared_ptr<QueryRunState>& state, unsigned long nBatchId,
                      const ADODB::_RecordsetPtr& pRecordset, BOOL bAsyncExecute)
{
    std::lock_guard lock(state->threadsMutex);
    // The teardown takes the workers to wait for after it marks the window
    // closing: a worker started after that would not be waited for.
    if (state->bClosing.load())
        return FALSE;
    if (state->pCancelThread && state->pCancelThread->m_hThread)
        ::WaitForSingleObject(state->pCancelThread->m_hThread, INFINITE);
    auto* argument = new BatchCancelArgument{state, nBatchId, pRecordset, bAsyncExecute};
    auto thread = std::make_unique<CWinThread>(CancelThreadProc, argument);
    thread->m_bAutoDelete = FALSE;
    // A box the worker raises belongs to its query window.
    thread->m_pMainWnd = state->pWindow.load();
    if (!thread->CreateThread(0)) {
        delete argument;
        return FALSE;
    }
    state->pCancelThread = std::move(thread);
    return TRUE;
}

UINT CancelThreadProc(LPVOID pParam)
{
    std::unique_ptr<BatchCancelArgument> argument(static_cast<BatchCancelArgument*>(pParam));
    QueryRunState& state = *argument->state;
    batchhooks::HookScope hook(batchhooks::CancelHook());
    // Marked before the interrupt, so that a worker that ends because of it
    // already sees the cancel and does not report a completion; and under the
    // lock the window takes to start its next batch, so that a late cancel
    // never marks that one.
    bool bCurrent = false;
    {
        std::lock_guard lock(state.batchMutex);
        bCurrent = state.nBatchId.load() == argument->nBatchId;
        if (bCurrent)
            state.bCancelled = true;
    }
    if (bCurrent && argument->bAsyncExecute && argument->pRecordset != nullptr) {
        batchhooks::HookScope interrupt(batchhooks::CancelInterruptHook());
        try {
            if (CancelTakesState(argument->pRecordset->GetState()))
                argument->pRecordset->Cancel();
        } catch (const _com_error&) {
        }
    }
    // A paused worker must see the cancel: the lock orders the flag before a
    // waiter's look at it, so the wake-up cannot fall between look and wait.
    {
        std::lock_guard lock(state.pauseMutex);
    }
    state.pauseChanged.notify_all();
    state.PostToWindow(WM_CANCEL_COMPLETED, 0, static_cast<LPARAM>(argument->nBatchId));
    return 0;
}
