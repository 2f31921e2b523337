// The connection-events sink: only the end of an execution that the window
// still waits for starts a fetch worker; every other event is declined.
#include <gtest/gtest.h>

#include "platform/win32/kernel/DebugTrace.h"
#include "platform/win32/kernel/Sync.h"
#include "session/ConnectionEvents.h"

namespace {

using namespace ADODB;

// Which recordset the event names.
enum class EventOf { PendingBatch, EarlierBatch, Nothing };

// One scenario per row: the text of the pending batch, the cancelled and executing flags of the
// shared state, which recordset the event names, and whether a fetch worker is expected to start.
struct SinkCase {
    const char* name;
    const char* pending;
    bool cancelled;
    bool executing;
    EventOf eventOf;
    bool startsWorker;
};

TEST(ConnectionEventsSink, StartsAWorkerOnlyForTheBatchTheWindowWaitsFor)
{
    // The first row meets every condition. Each later row changes exactly one of them: an empty
    // batch, cancelled, not executing, another recordset, or no recordset. So each declined row
    // shows that this one condition alone is enough to start nothing.
    const SinkCase cases[] = {
        {"a batch waiting", "select 1", false, true, EventOf::PendingBatch, true},
        {"no pending batch (a repeated event)", "", false, true, EventOf::PendingBatch, false},
        {"cancelled before the server answered", "select 1", true, true, EventOf::PendingBatch, false},
        {"the window no longer executing", "select 1", false, false, EventOf::PendingBatch, false},
        {"the late event of an earlier batch", "select 1", false, true, EventOf::EarlierBatch, false},
        {"an event without a recordset", "select 1", false, true, EventOf::Nothing, false},
    };
    tw::ado::RegisterClasses();
    std::vector<std::string> traces;
    // The lambda holds traces by reference, so the sink is reset at the end of the test before the
    // vector is destroyed.
    tw::SetDebugTraceSink([&](const std::string& text) { traces.push_back(text); });
    for (const SinkCase& c : cases) {
        traces.clear();
        // Two distinct recordsets: in the EarlierBatch row the event names a live recordset that
        // is simply not the pending one, so only pointer identity tells them apart.
        _RecordsetPtr batchRecordset("ADODB.Recordset");
        _RecordsetPtr earlierRecordset("ADODB.Recordset");
        auto state = std::make_shared<QueryRunState>();
        state->strPendingBatch = c.pending;
        // The state keeps the raw interface pointer of the batch's recordset; the event's
        // recordset is compared with this pointer.
        state->pPendingRecordset = batchRecordset.GetInterfacePtr();
        state->bCancelled = c.cancelled;
        state->bExecuting = c.executing;
        // AddRef takes the one reference the test holds, and the Release at the end of each round
        // gives it back.
        auto* sink = new CConnectionEvents(state);
        sink->AddRef();
        _Recordset* named = c.eventOf == EventOf::PendingBatch   ? batchRecordset.GetInterfacePtr()
                            : c.eventOf == EventOf::EarlierBatch ? earlierRecordset.GetInterfacePtr()
                                                                 : nullptr;
        EventStatusEnum status = adStatusOK;
        // The arguments follow the ADO ExecuteComplete order: records affected (3), error, status,
        // command, recordset, connection. The 3 reappears as param.vRecordsAffected below.
        EXPECT_EQ(sink->ExecuteComplete(3, nullptr, &status, nullptr, named, nullptr), S_OK) << c.name;
        // The status stays adStatusOK even when the event is declined. In ADO,
        // adStatusUnwantedEvent would stop further ExecuteComplete notifications.
        EXPECT_EQ(status, adStatusOK) << c.name;
        // Every event is traced for the debugger, whatever it leads to.
        EXPECT_EQ(traces, std::vector<std::string>{"ExecuteComplete event fired.\n"}) << c.name;
        // The worker is moved out under threadsMutex, so the read does not race with a write made
        // under that lock, and the test now owns the thread object.
        std::unique_ptr<CWinThread> worker;
        {
            std::lock_guard lock(state->threadsMutex);
            worker = std::move(state->pFetchThread);
        }
        EXPECT_EQ(worker != nullptr, c.startsWorker) << c.name;
        // Waiting for the thread to end means no running code can still change the state the
        // checks below read.
        if (worker) {
            ::WaitForSingleObject(worker->m_hThread, INFINITE);
            // The batch was taken: a second event for it starts nothing.
            EXPECT_TRUE(state->strPendingBatch.IsEmpty());
            EXPECT_EQ(state->pPendingRecordset, nullptr);
            // The batch text moves into the worker's parameters. The affected count arrives as a
            // VT_I4 variant holding 3.
            EXPECT_EQ(std::string(state->param.strBatch), c.pending);
            EXPECT_EQ(state->param.vRecordsAffected.vt, VT_I4);
            EXPECT_EQ(state->param.vRecordsAffected.lVal, 3);
        } else {
            EXPECT_EQ(std::string(state->strPendingBatch), c.pending) << c.name << ": the batch stays pending";
        }
        sink->Release();
    }
    tw::SetDebugTraceSink({});
}

// InfoMessage, WillExecute and Disconnect each answer adStatusUnwantedEvent. QueryInterface
// returns the ConnectionEvents base pointer and takes a reference, which the Release after it
// returns; IDispatch is refused. The final Release returning 0 shows that the reference taken at
// creation was the last one.
TEST(ConnectionEventsSink, DeclinesEveryOtherEventAndAnswersOnlyItsInterfaces)
{
    auto* sink = new CConnectionEvents(std::make_shared<QueryRunState>());
    sink->AddRef();
    EventStatusEnum status = adStatusOK;
    sink->InfoMessage(nullptr, &status, nullptr);
    EXPECT_EQ(status, adStatusUnwantedEvent);
    status = adStatusOK;
    sink->WillExecute(nullptr, nullptr, nullptr, nullptr, &status, nullptr, nullptr, nullptr);
    EXPECT_EQ(status, adStatusUnwantedEvent);
    status = adStatusOK;
    sink->Disconnect(&status, nullptr);
    EXPECT_EQ(status, adStatusUnwantedEvent);
    void* pInterface = nullptr;
    EXPECT_EQ(sink->QueryInterface(IID_ConnectionEvents, &pInterface), S_OK);
    EXPECT_EQ(pInterface, static_cast<ConnectionEvents*>(sink));
    sink->Release();
    EXPECT_EQ(sink->QueryInterface(IID_IDispatch, &pInterface), E_NOINTERFACE);
    EXPECT_EQ(sink->Release(), 0u);
}

}  // namespace
