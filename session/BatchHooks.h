// Points at which a query window's batch threads can be held, so that the
// tests can force an order between the provider's end-of-execution event, the
// cancel worker, the window's close and the next batch. The program sets none.
#pragma once

#include <functional>

namespace batchhooks {

// `arrived` runs first on the thread and may block it; `done` runs when the
// thread has dealt with what it came for.
struct ThreadHook {
    std::function<void()> arrived;
    std::function<void()> done;
};

// Around the connection events' ExecuteComplete.
void SetExecuteCompleteHook(ThreadHook hook);
// Around the cancel worker's run.
void SetCancelHook(ThreadHook hook);
// Around the cancel worker's interrupt of its recordset, after it marked the batch cancelled.
void SetCancelInterruptHook(ThreadHook hook);

ThreadHook ExecuteCompleteHook();
ThreadHook CancelHook();
ThreadHook CancelInterruptHook();

// Runs a copy of a hook's `arrived` now and its `done` when it goes, so a
// test may set another hook meanwhile.
class HookScope {
public:
    explicit HookScope(ThreadHook hook);
    ~HookScope();
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

private:
    ThreadHook m_hook;
};

}  // namespace batchhooks
