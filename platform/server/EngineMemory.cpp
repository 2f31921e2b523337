#include "platform/server/EngineMemory.h"
#include "platform/win32/kernel/MemoryAllowed.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/server/SqlError.h"

namespace tw::server::engine_memory {

namespace {

thread_local const std::atomic<bool>* t_cancelled = nullptr;
thread_local bool t_compiling = false;
thread_local bool t_refused = false; // an allocation of the compiling was refused for a Cancel
// The running batch's session, lock time-out and wait for a table; no time-out: no wait.
thread_local int t_spid = 0;
thread_local const int* t_lockTimeout = nullptr;
thread_local std::atomic<int64_t>* t_tableWaitSince = nullptr;
thread_local std::atomic<int>* t_tempdbTransaction = nullptr;

sqlite3_mem_methods g_engine{}; // the engine's own allocator, which ours hands on to

bool Refused()
{
    if (t_compiling && t_cancelled != nullptr && t_cancelled->load(std::memory_order_relaxed))
        t_refused = true;
    return t_refused && t_compiling;
}

void* Malloc(int bytes) { return Refused() ? nullptr : g_engine.xMalloc(bytes); }
void Free(void* p) { g_engine.xFree(p); }
void* Realloc(void* p, int bytes) { return Refused() ? nullptr : g_engine.xRealloc(p, bytes); }
int Size(void* p) { return g_engine.xSize(p); }
int Roundup(int bytes) { return g_engine.xRoundup(bytes); }
int Init(void* data) { return g_engine.xInit(data); }
void Shutdown(void* data) { g_engine.xShutdown(data); }

} // namespace

int64_t CeilingFor(int64_t allowedBytes)
{
    // A quarter of what the process may have: the program, its windows and
    // the other programs keep the rest. At least 512 MB, which any statement
    // a person runs stays far below (tempdb's rows are held in it too), yet
    // never more than half; and no more than 8 GB, which no statement of
    // ours has a use for.
    constexpr int64_t kMB = 1024 * 1024;
    if (allowedBytes <= 0)
        return 1024 * kMB;
    return std::min(std::clamp<int64_t>(allowedBytes / 4, 512 * kMB, 8192 * kMB), allowedBytes / 2);
}

bool Configure()
{
    static bool configured = [] {
        sqlite3_mem_methods ours{};
        bool watched = sqlite3_config(SQLITE_CONFIG_GETMALLOC, &g_engine) == SQLITE_OK && g_engine.xMalloc;
        if (watched) {
            ours = g_engine;
            ours.xMalloc = Malloc;
            ours.xFree = Free;
            ours.xRealloc = Realloc;
            ours.xSize = Size;
            ours.xRoundup = Roundup;
            ours.xInit = Init;
            ours.xShutdown = Shutdown;
            watched = sqlite3_config(SQLITE_CONFIG_MALLOC, &ours) == SQLITE_OK;
        }
        sqlite3_hard_heap_limit64(CeilingFor(tw::ProcessMemoryAllowed()));
        return watched;
    }();
    return configured;
}

int64_t Ceiling() { return sqlite3_hard_heap_limit64(-1); }

int64_t SetCeiling(int64_t bytes) { return sqlite3_hard_heap_limit64(bytes); }

RunningBatch::RunningBatch(const std::atomic<bool>& cancelled)
    : outer_(t_cancelled), outerSpid_(t_spid), outerLockTimeout_(t_lockTimeout), outerWaitSince_(t_tableWaitSince),
      outerTempdbTransaction_(t_tempdbTransaction)
{
    t_cancelled = &cancelled;
    t_refused = false;
}
RunningBatch::RunningBatch(const std::atomic<bool>& cancelled, int spid, const int& lockTimeoutMs,
                           std::atomic<int64_t>& tableWaitSince, std::atomic<int>& tempdbTransaction)
    : RunningBatch(cancelled)
{
    t_spid = spid;
    t_lockTimeout = &lockTimeoutMs;
    t_tableWaitSince = &tableWaitSince;
    t_tempdbTransaction = &tempdbTransaction;
}

RunningBatch::~RunningBatch()
{
    t_cancelled = outer_;
    t_spid = outerSpid_;
    t_lockTimeout = outerLockTimeout_;
    t_tableWaitSince = outerWaitSince_;
    t_tempdbTransaction = outerTempdbTransaction_;
}

Compiling::Compiling() : outer_(t_compiling)
{
    if (!outer_)
        t_refused = false;
    t_compiling = true;
}
Compiling::~Compiling() { t_compiling = outer_; }

namespace {

bool HeldByAnother(sqlite3* db) { return sqlite3_extended_errcode(db) == SQLITE_LOCKED_SHAREDCACHE; }

// Told by the engine, on the thread of the statement that held the table,
// once it let go.
struct Unlocked {
    std::mutex mutex;
    std::condition_variable done;
    bool fired = false;
};

void OnUnlocked(void** args, int count)
{
    for (int i = 0; i < count; ++i) {
        auto* unlocked = static_cast<Unlocked*>(args[i]);
        std::lock_guard lock(unlocked->mutex);
        unlocked->fired = true;
        unlocked->done.notify_all();
    }
}

int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Waits until the statement that holds what `db` was refused has ended; the
// wait counts from `start`, the statement's first refusal.
void AwaitUnlocked(sqlite3* db, int64_t start)
{
    Unlocked unlocked;
    if (sqlite3_unlock_notify(db, OnUnlocked, &unlocked) != SQLITE_OK)
        throw SqlError(1205, 13, "Transaction (Process ID " + std::to_string(t_spid) +
                                     ") was deadlocked on lock resources with another process and has been chosen "
                                     "as the deadlock victim. Rerun the transaction.",
                       SqlError::Scope::Batch, 51);
    t_tableWaitSince->store(start);
    bool cancelled = false;
    bool timedOut = false;
    {
        std::unique_lock lock(unlocked.mutex);
        while (!unlocked.fired && !cancelled && !timedOut) {
            // Short slices so that a Cancel or KILL is seen promptly.
            unlocked.done.wait_for(lock, std::chrono::milliseconds(10));
            cancelled = t_cancelled != nullptr && t_cancelled->load();
            timedOut = *t_lockTimeout >= 0 && SteadyMs() - start >= *t_lockTimeout;
        }
        if (unlocked.fired)
            cancelled = timedOut = false;
    }
    t_tableWaitSince->store(0);
    if (!cancelled && !timedOut)
        return;
    // Outside our own lock: the engine calls OnUnlocked holding its own.
    sqlite3_unlock_notify(db, nullptr, nullptr);
    if (cancelled)
        throw SqlError(0, 0, "Query was cancelled by user.", SqlError::Scope::Batch);
    throw SqlError(1222, 16, "Lock request time out period exceeded.", SqlError::Scope::Statement, 51);
}

} // namespace

int Prepare(sqlite3* db, const std::string& sql, sqlite3_stmt** stmt, unsigned flags)
{
    const int64_t start = SteadyMs();
    for (;;) {
        int rc;
        {
            Compiling compiling;
            rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), flags, stmt, nullptr);
        }
        if (rc == SQLITE_OK || !HeldByAnother(db) || t_lockTimeout == nullptr)
            return rc;
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
        AwaitUnlocked(db, start);
    }
}

int Step(sqlite3_stmt* stmt)
{
    sqlite3* db = sqlite3_db_handle(stmt);
    int64_t start = 0;
    for (;;) {
        // A statement takes its transaction at its first step and may end it
        // with its last: what others see of it changes only then.
        const bool first = !sqlite3_stmt_busy(stmt);
        const int rc = sqlite3_step(stmt);
        if (t_tempdbTransaction != nullptr && (first || rc != SQLITE_ROW))
            t_tempdbTransaction->store(std::max(sqlite3_txn_state(db, "tempdb"), 0));
        if ((rc & 0xff) != SQLITE_LOCKED || !HeldByAnother(db) || t_lockTimeout == nullptr)
            return rc;
        if (start == 0)
            start = SteadyMs();
        AwaitUnlocked(db, start);
        // The engine takes a statement's table locks before its first row or
        // change, so the refused statement has done nothing yet: it starts again.
        sqlite3_reset(stmt);
    }
}

bool Compiling::StoppedByCancel() { return t_refused; }

} // namespace tw::server::engine_memory
