#include "platform/server/EngineMemory.h"
#include "platform/win32/kernel/MemoryAllowed.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>

namespace tw::server::engine_memory {

namespace {

thread_local const std::atomic<bool>* t_cancelled = nullptr;
thread_local bool t_compiling = false;
thread_local bool t_refused = false; // an allocation of the compiling was refused for a Cancel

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

RunningBatch::RunningBatch(const std::atomic<bool>& cancelled) : outer_(t_cancelled)
{
    t_cancelled = &cancelled;
    t_refused = false;
}
RunningBatch::~RunningBatch() { t_cancelled = outer_; }

Compiling::Compiling() : outer_(t_compiling)
{
    if (!outer_)
        t_refused = false;
    t_compiling = true;
}
Compiling::~Compiling() { t_compiling = outer_; }

int Prepare(sqlite3* db, const std::string& sql, sqlite3_stmt** stmt, unsigned flags)
{
    Compiling compiling;
    return sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), flags, stmt, nullptr);
}

bool Compiling::StoppedByCancel() { return t_refused; }

} // namespace tw::server::engine_memory
