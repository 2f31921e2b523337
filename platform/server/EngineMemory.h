// The engine's memory: a ceiling no statement can pass, so that a statement
// that would fill the machine fails (701) instead of taking the program down
// with it, and a Cancel that reaches a statement still being compiled.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace tw::server::engine_memory {

// Puts the engine under its ceiling and its allocations under watch; once per
// process, before the engine's first use. False when the engine had started
// already and could not be configured (the ceiling is still set).
bool Configure();

// The ceiling for the engine in a process that may have `allowedBytes`
// (the machine's memory, or its limits where lower).
int64_t CeilingFor(int64_t allowedBytes);

// The ceiling in force, in bytes; and a new one (returns the old). A ceiling
// applies to all sessions of the process together.
int64_t Ceiling();
int64_t SetCeiling(int64_t bytes);

// The session a thread runs a batch of, for as long as it lives: its Cancel
// (and KILL) stops a statement being compiled there, and a wait for a table
// of tempdb (see Step), which its lock time-out bounds too. While it waits,
// `tableWaitSince` holds when the wait began (ms of the steady clock; 0 not waiting).
// `tempdbTransaction` follows the connection's transaction on tempdb as its
// statements start and end (SessionState::tempdbTransaction).
class RunningBatch {
public:
    explicit RunningBatch(const std::atomic<bool>& cancelled);
    RunningBatch(const std::atomic<bool>& cancelled, int spid, const int& lockTimeoutMs,
                 std::atomic<int64_t>& tableWaitSince, std::atomic<int>& tempdbTransaction);
    ~RunningBatch();
    RunningBatch(const RunningBatch&) = delete;
    RunningBatch& operator=(const RunningBatch&) = delete;

private:
    const std::atomic<bool>* outer_;
    int outerSpid_;
    const int* outerLockTimeout_;
    std::atomic<int64_t>* outerWaitSince_;
    std::atomic<int>* outerTempdbTransaction_;
};

// While it lives, the engine compiles a statement on this thread: once the
// batch is cancelled each allocation the engine asks for fails, which ends
// the compiling at once (the engine checks for an interrupt only while it runs).
class Compiling {
public:
    Compiling();
    ~Compiling();
    Compiling(const Compiling&) = delete;
    Compiling& operator=(const Compiling&) = delete;
    // Whether the last compiling on this thread was stopped by a Cancel (its
    // failure for want of memory is the Cancel's, not a shortage).
    static bool StoppedByCancel();

private:
    bool outer_;
};

// sqlite3_prepare_v3 of the whole of `sql`, as a Compiling.
int Prepare(sqlite3* db, const std::string& sql, sqlite3_stmt** stmt, unsigned flags = 0);

// sqlite3_step. tempdb is one store shared by every session, whose tables the
// engine locks whole for a statement's length: a statement refused for
// another session's hold on one waits until that statement ends, as the
// server's own locks wait, and runs then. Prepare waits alike (a table being
// made or dropped). Throws SqlError 1222 when the running batch's lock
// time-out passes, 1205 when the two would wait for each other, and the
// Cancel's error when the batch is cancelled.
int Step(sqlite3_stmt* stmt);

} // namespace tw::server::engine_memory
