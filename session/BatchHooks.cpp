/*
 * Keeps three process-wide hooks behind one mutex. Setters move a hook in; getters return a copy
 * under the lock, so a thread may keep working with its copy while a test sets another. HookScope
 * runs a copy's arrived at construction and its done at destruction, each skipped when empty;
 * since the program sets none, nothing runs.
 */
#include "session/BatchHooks.h"

#include <mutex>

namespace batchhooks {

namespace {

std::mutex g_batchHooksMutex;
ThreadHook g_executeCompleteHook;
ThreadHook g_cancelHook;
ThreadHook g_cancelInterruptHook;

}  // namespace

void SetExecuteCompleteHook(ThreadHook hook)
{
    std::lock_guard lock(g_batchHooksMutex);
    g_executeCompleteHook = std::move(hook);
}

void SetCancelHook(ThreadHook hook)
{
    std::lock_guard lock(g_batchHooksMutex);
    g_cancelHook = std::move(hook);
}

void SetCancelInterruptHook(ThreadHook hook)
{
    std::lock_guard lock(g_batchHooksMutex);
    g_cancelInterruptHook = std::move(hook);
}

ThreadHook ExecuteCompleteHook()
{
    std::lock_guard lock(g_batchHooksMutex);
    return g_executeCompleteHook;
}

ThreadHook CancelHook()
{
    std::lock_guard lock(g_batchHooksMutex);
    return g_cancelHook;
}

ThreadHook CancelInterruptHook()
{
    std::lock_guard lock(g_batchHooksMutex);
    return g_cancelInterruptHook;
}

HookScope::HookScope(ThreadHook hook) : m_hook(std::move(hook))
{
    if (m_hook.arrived)
        m_hook.arrived();
}

HookScope::~HookScope()
{
    if (m_hook.done)
        m_hook.done();
}

}  // namespace batchhooks
