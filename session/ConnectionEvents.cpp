/*
 * Receives the ADO connection's events for a query window and turns the completion of a pending
 * batch into a fetch on a worker thread. The sink is reference counted and deletes itself at its
 * last Release. It shares QueryRunState with the window, and the state's batchMutex guards the
 * pending batch. Every event but ExecuteComplete reports itself as unwanted.
 */
#include "session/ConnectionEvents.h"

#include "platform/win32/kernel/DebugTrace.h"
#include "session/BatchHooks.h"
#include "session/QueryWindowMessages.h"

using namespace ADODB;

// Holding the shared_ptr keeps the run state alive for as long as the sink exists, even after the
// window lets go of the state.
CConnectionEvents::CConnectionEvents(std::shared_ptr<QueryRunState> state) : m_state(std::move(state)) {}

HRESULT CConnectionEvents::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    // Only IUnknown and ConnectionEvents are served, and the returned pointer carries a reference
    // of its own.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ConnectionEvents)) {
        *ppv = static_cast<ConnectionEvents*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CConnectionEvents::AddRef() { return ULONG(++m_cRef); }

ULONG CConnectionEvents::Release()
{
    const long count = --m_cRef;
    if (count == 0) {
        delete this;
        return 0;
    }
    return ULONG(count);
}

HRESULT CConnectionEvents::Unwanted(EventStatusEnum* adStatus)
{
    // Setting adStatusUnwantedEvent asks ADO not to raise that event again for this sink. A null
    // status pointer is left alone.
    if (adStatus)
        *adStatus = adStatusUnwantedEvent;
    return S_OK;
}

HRESULT CConnectionEvents::InfoMessage(Error*, EventStatusEnum* adStatus, _Connection*)
{
    return Unwanted(adStatus);
}

HRESULT CConnectionEvents::BeginTransComplete(long, Error*, EventStatusEnum* adStatus, _Connection*)
{
    return Unwanted(adStatus);
}

HRESULT CConnectionEvents::CommitTransComplete(Error*, EventStatusEnum* adStatus, _Connection*)
{
    return Unwanted(adStatus);
}

HRESULT CConnectionEvents::RollbackTransComplete(Error*, EventStatusEnum* adStatus, _Connection*)
{
    return Unwanted(adStatus);
}

HRESULT CConnectionEvents::WillExecute(BSTR*, CursorTypeEnum*, LockTypeEnum*, long*, EventStatusEnum* adStatus,
                                       _Command*, _Recordset*, _Connection*)
{
    return Unwanted(adStatus);
}

HRESULT CConnectionEvents::WillConnect(BSTR*, BSTR*, BSTR*, long*, EventStatusEnum* adStatus, _Connection*)
{
    return Unwanted(adStatus);
}

HRESULT CConnectionEvents::ConnectComplete(Error*, EventStatusEnum* adStatus, _Connection*)
{
    return Unwanted(adStatus);
}

HRESULT CConnectionEvents::Disconnect(EventStatusEnum* adStatus, _Connection*) { return Unwanted(adStatus); }

HRESULT CConnectionEvents::ExecuteComplete(long RecordsAffected, Error*, EventStatusEnum*, _Command*,
                                           _Recordset* pRecordset, _Connection*)
{
    OutputDebugString("ExecuteComplete event fired.\n");
    batchhooks::HookScope hook(batchhooks::ExecuteCompleteHook());
    QueryRunState& state = *m_state;
    BOOL bTextMode = FALSE;
    {
        // Everything that decides whether this event starts a fetch is read and changed under
        // batchMutex, so the pending batch is taken by one event only.
        std::lock_guard lock(state.batchMutex);
        // Only the event of the pending batch's own recordset hands it to a
        // worker: the event of an earlier batch (one the window completed when
        // it was cancelled, say) may come after the next batch has started.
        if (state.strPendingBatch.IsEmpty() || pRecordset == nullptr || pRecordset != state.pPendingRecordset ||
            state.bCancelled.load() || !state.bExecuting.load() || state.bClosing.load())
            return S_OK;
        // Taken, so that a repeated event for the same batch starts nothing.
        state.param.strBatch = state.strPendingBatch;
        state.strPendingBatch.Empty();
        state.pPendingRecordset = nullptr;
        state.param.pRecordset = _RecordsetPtr(pRecordset);
        // The mode is read once under the lock, so the thread that is started and any failure
        // message that is posted both use the same mode.
        bTextMode = state.bTextMode.load();
        if (!bTextMode) {
            // In grid mode the worker starts without a current grid and with the count of rows the
            // batch affected.
            state.param.pCurrentGrid = nullptr;
            state.param.vRecordsAffected = _variant_t(static_cast<LONG>(RecordsAffected));
        }
    }
    // The thread is started outside the lock. When the window is closing, a failed start posts
    // nothing.
    if (!StartFetchThread(m_state, bTextMode) && !state.bClosing.load()) {
        // The batch was taken from the window: it is completed here, as failed.
        state.WriteMessage("The fetch thread could not be started.");
        state.PostToWindow(bTextMode ? WM_TEXT_BATCH_COMPLETED : WM_BATCH_COMPLETED, 1, -1);
    }
    return S_OK;
}
