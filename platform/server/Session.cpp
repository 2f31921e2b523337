#include "platform/server/Session.h"

#include <sqlite3.h>

#include <utility>

#include "platform/server/BatchHold.h"
#include "platform/server/BatchRecorder.h"
#include "platform/server/Catalog.h"
#include "platform/server/EngineMemory.h"
#include "platform/server/Executor.h"
#include "platform/server/Logins.h"
#include "platform/server/SqliteStatement.h"
#include "platform/server/Server.h"
#include "platform/server/ServerState.h"
#include "platform/server/SessionState.h"

namespace tw::server {

Session::Session(std::unique_ptr<SessionState> state) : state_(std::move(state))
{
    // sqlite3_interrupt only reaches a statement already stepping; a Cancel
    // that lands while the next one is being prepared is caught here instead.
    // The same check tells the batch's sink that the server is still at work.
    sqlite3_progress_handler(
        state_->db, 1000,
        [](void* session) {
            auto* s = static_cast<SessionState*>(session);
            if (s->workingSink != nullptr)
                s->workingSink->StillWorking();
            return s->cancelled.load() ? 1 : 0;
        },
        state_.get());
}

Session::~Session()
{
    // A session KILL ended has given up its transaction, locks and spid already.
    if (state_->server->UnregisterSession(state_.get())) {
        if (state_->tranCount > 0)
            sqlite3_exec(state_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        state_->server->locks.ReleaseAll(state_->spid);
    }
    SqliteStatement::Close(state_->db);
}

namespace session_detail {

// What a killed connection's next call gets.
void ReportKilled(ResultSink& sink)
{
    Message m;
    m.number = 0;
    m.severity = 20;
    m.server = Server::kServerName;
    m.text = "A severe error occurred on the current command. The results, if any, should be discarded.";
    sink.MessageReceived(m);
}

// Counts the batch as starting from the call of Execute until it runs, so that
// a Cancel in between is kept for it.
class StartingBatch {
public:
    explicit StartingBatch(SessionState& s) : s_(s)
    {
        std::lock_guard lock(s_.cancelMutex);
        ++s_.startingBatches;
    }
    ~StartingBatch()
    {
        if (!started_)
            Leave();
    }
    StartingBatch(const StartingBatch&) = delete;
    StartingBatch& operator=(const StartingBatch&) = delete;

    // Marks the batch running, taking any Cancel that came while it was starting.
    void Start()
    {
        std::lock_guard lock(s_.cancelMutex);
        --s_.startingBatches;
        started_ = true;
        s_.cancelled = s_.cancelPending;
        s_.cancelPending = false;
        s_.running = true;
    }

private:
    void Leave()
    {
        std::lock_guard lock(s_.cancelMutex);
        if (--s_.startingBatches == 0)
            s_.cancelPending = false;
    }
    SessionState& s_;
    bool started_ = false;
};

} // namespace session_detail

bool Session::Execute(std::string_view batch, ResultSink& sink)
{
    SessionState& s = *state_;
    if (s.fromClient && BatchRecorder::Active())
        BatchRecorder::Note({s.spid, s.login, s.program, s.Info(&SessionState::databaseShown), std::string(batch)});
    session_detail::StartingBatch starting(s);
    if (s.killed) {
        session_detail::ReportKilled(sink);
        return false;
    }
    std::lock_guard<std::mutex> running(s.executeMutex);
    starting.Start();
    if (s.killed) {
        // Killed while it waited to start: the KILL waits for this session to end.
        s.server->EndKilledSession(s);
        session_detail::ReportKilled(sink);
        std::lock_guard lock(s.cancelMutex);
        s.running = false;
        return false;
    }
    if (s.fromClient)
        BatchHold::WaitIfHeld(batch, s.cancelled);
    s.SetInfo(&SessionState::lastBatch, Logins::Shown(batch));
    s.SetInfo(&SessionState::lastBatchTime, Catalog::Now());
    s.SetInfo(&SessionState::status, "runnable");
    s.SetInfo(&SessionState::command, "SELECT");
    s.frames.assign(1, {});
    Executor executor(s, sink);
    const engine_memory::RunningBatch watched(s.cancelled, s.spid, s.options.lockTimeout, s.tableWaitSince,
                                              s.tempdbTransaction);
    ResultSink* const outerSink = std::exchange(s.workingSink, &sink);
    bool ok = executor.RunClientBatch(batch);
    s.workingSink = outerSink;
    if (s.killed)
        s.server->EndKilledSession(s);
    else if (s.tranCount == 0)
        s.server->locks.ReleaseAll(s.spid);
    else
        s.server->locks.ReleaseStatementLocks(s.spid);
    if (!s.killed)
        s.NoteTempdbTransaction();
    s.SetInfo(&SessionState::status, "sleeping");
    s.SetInfo(&SessionState::command, "AWAITING COMMAND");
    {
        // A Cancel after this point finds no batch and must not reach the next one.
        std::lock_guard lock(s.cancelMutex);
        s.running = false;
        s.cancelled = false;
    }
    return ok;
}

bool Session::ExecuteWhole(std::string_view batch, ResultSink& sink)
{
    SessionOptions& o = state_->options;
    const SessionOptions kept = o;
    o.rowCount = 0;
    o.noCount = o.noExec = o.parseOnly = o.showplanText = false;
    const bool ok = Execute(batch, sink);
    o.rowCount = kept.rowCount;
    o.noCount = kept.noCount;
    o.noExec = kept.noExec;
    o.parseOnly = kept.parseOnly;
    o.showplanText = kept.showplanText;
    return ok;
}

void Session::HoldParseOnly(bool hold)
{
    std::lock_guard<std::mutex> idle(state_->executeMutex);
    state_->parseOnlyHeld = hold;
    if (hold)
        state_->options.parseOnly = true;
}

void Session::Cancel()
{
    SessionState& s = *state_;
    std::lock_guard lock(s.cancelMutex);
    if (s.running) {
        s.cancelled = true;
        sqlite3_interrupt(s.db);
        return;
    }
    if (s.startingBatches > 0)
        s.cancelPending = true;
}

bool Session::IsExecuting() const
{
    std::lock_guard lock(state_->cancelMutex);
    return state_->running || state_->startingBatches > 0;
}

int Session::Spid() const { return state_->spid; }
std::string Session::CurrentDatabase() const { return state_->Info(&SessionState::databaseShown); }
int Session::TranCount() const { return state_->tranCount; }
std::string Session::Login() const { return state_->login; }
bool Session::IsKilled() const { return state_->killed; }

} // namespace tw::server
