/*
 * Stands in for the platform's thread calls on top of std::thread. Each thread that CreateThread
 * or _beginthread starts gets a ThreadObject in the kernel object table, holding its id, priority
 * and exit code; its handle becomes signaled when the thread's function ends. Threads run detached
 * through RunDetachedThread, which counts them so that the process waits for them at exit. A
 * thread created suspended waits on startSignal until ResumeThread. ExitThread unwinds a started
 * thread with a ThreadExitRequest that RunThread catches, and RunThread then runs the end hook,
 * abandons owned mutexes and marks the object finished, in that order.
 */
#include "platform/win32/kernel/Threads.h"
#include "platform/win32/kernel/ThreadEnd.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace tw {
namespace thread_detail {

// Started threads, and any other thread on its first GetCurrentThreadId, take their ids from this
// counter, so no two threads share one.
std::atomic<DWORD> g_nextThreadId{0x104};
std::atomic<ThreadEndHook> g_threadEndHook{nullptr};
// 0 means that the thread has no id yet.
thread_local DWORD t_threadId = 0;

DWORD NewThreadId()
{
    return g_nextThreadId.fetch_add(4);
}

class ThreadObject : public KernelObject {
public:
    explicit ThreadObject(DWORD id) : id(id) {}
    bool IsWaitable() const override { return true; }
    bool IsSignaled(DWORD) const override { return finished; }

    const DWORD id;
    // Atomic because SetThreadPriority and GetThreadPriority may run on other threads than the one
    // described.
    std::atomic<int> priority{THREAD_PRIORITY_NORMAL};
    // Stays 0 until the thread records its kernel id; ApplyPriority does nothing until then, and
    // RunThread applies the stored priority itself once started.
    std::atomic<pid_t> linuxTid{0};
    // Guarded by the wait lock.
    bool finished = false;
    DWORD exitCode = STILL_ACTIVE;

    std::mutex startMutex;
    std::condition_variable startSignal;
    // Guarded by startMutex; ResumeThread sets it and signals startSignal.
    bool startAllowed = false;
};

// A thread not started here gets an object from CurrentThreadObject on first use, outside the
// handle table.
thread_local std::shared_ptr<ThreadObject> t_self;
// True on threads started by CreateThread or _beginthread.
thread_local bool t_startedHere = false;

// Thrown by ExitThread and caught only in RunThread, so that the steps after start() still run.
struct ThreadExitRequest {
    DWORD code;
};

// Only lowers priority: normal and every higher level give nice 0. Example: THREAD_PRIORITY_LOWEST
// gives 10, and THREAD_PRIORITY_ABOVE_NORMAL gives 0, the same as normal.
int NiceFor(int priority)
{
    if (priority <= THREAD_PRIORITY_IDLE)
        return 19;
    if (priority <= THREAD_PRIORITY_LOWEST)
        return 10;
    if (priority == THREAD_PRIORITY_BELOW_NORMAL)
        return 5;
    return 0;
}

void ApplyPriority(const ThreadObject& thread)
{
    const pid_t tid = thread.linuxTid.load();
    // On Linux a thread id passed to setpriority with PRIO_PROCESS sets only that thread's nice
    // value; a failure is ignored.
    if (tid != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(tid), NiceFor(thread.priority.load()));
}

std::shared_ptr<ThreadObject> CurrentThreadObject()
{
    if (!t_self) {
        // GetCurrentThreadId assigns the thread an id first if it has none.
        t_self = std::make_shared<ThreadObject>(GetCurrentThreadId());
        t_self->linuxTid = static_cast<pid_t>(syscall(SYS_gettid));
    }
    return t_self;
}

std::shared_ptr<ThreadObject> ResolveThread(HANDLE h)
{
    // The pseudo-handle is not in the table and stands for the caller's own object.
    if (h == GetCurrentThread())
        return CurrentThreadObject();
    return LookupKernelObjectAs<ThreadObject>(h);
}

void Finish(ThreadObject& thread, DWORD code)
{
    ChangeSignalState([&] {
        thread.exitCode = code;
        thread.finished = true;
    });
}

void RunThread(std::shared_ptr<ThreadObject> self, LPTHREAD_START_ROUTINE start, LPVOID param, HANDLE autoClose)
{
    // Identity and kernel id are recorded before the suspended wait, so that a priority set
    // meanwhile is held and applied just after it.
    t_threadId = self->id;
    t_self = self;
    t_startedHere = true;
    self->linuxTid = static_cast<pid_t>(syscall(SYS_gettid));
    {
        std::unique_lock lock(self->startMutex);
        self->startSignal.wait(lock, [&] { return self->startAllowed; });
    }
    ApplyPriority(*self);
    DWORD code = 0;
    try {
        code = start(param);
    } catch (const ThreadExitRequest& request) {
        code = request.code;
    }
    // The hook runs before Finish, so a waiter wakes only after the thread's windows are gone.
    if (const ThreadEndHook hook = g_threadEndHook.load())
        hook();
    AbandonOwnedMutexes();
    Finish(*self, code);
    // Only _beginthread passes autoClose; the thread closes its own handle, and self keeps the
    // object alive until it returns.
    if (autoClose)
        CloseHandle(autoClose);
}

HANDLE StartThread(LPTHREAD_START_ROUTINE start, LPVOID param, bool suspended, bool closeWhenDone,
                   LPDWORD threadId)
{
    auto object = std::make_shared<ThreadObject>(NewThreadId());
    object->startAllowed = !suspended;
    HANDLE handle = InsertKernelObject(object);
    // Waited for as the process ends, as every thread nobody joins: one still
    // running then would use what the ending process frees.
    try {
        // The lambda holds object by shared_ptr, so the ThreadObject outlives a handle the caller
        // closes early.
        RunDetachedThread([object, start, param, autoClose = closeWhenDone ? handle : nullptr] {
            RunThread(object, start, param, autoClose);
        });
    } catch (const std::exception&) {
        // Whatever the failure, the handle is withdrawn and ERROR_NOT_ENOUGH_MEMORY is reported.
        CloseHandle(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId)
        *threadId = object->id;
    return handle;
}

struct BeginThreadArgs {
    void (*start)(void*);
    void* arg;
};

DWORD WINAPI BeginThreadTrampoline(LPVOID p)
{
    // The arguments are copied and freed before start runs, so they are freed even when start
    // leaves through ExitThread.
    BeginThreadArgs args = *static_cast<BeginThreadArgs*>(p);
    delete static_cast<BeginThreadArgs*>(p);
    args.start(args.arg);
    return 0;
}

}  // namespace thread_detail

void SetThreadEndHook(ThreadEndHook hook)
{
    thread_detail::g_threadEndHook = hook;
}

void RunThreadEndHookBeforeExit()
{
    if (const ThreadEndHook hook = thread_detail::g_threadEndHook.load())
        hook();
}

namespace {

struct DetachedThreads {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

void WaitForDetachedThreads();

// Never destroyed: a thread may still be leaving it as the process ends. The
// wait is registered with the first thread, after the objects such a thread
// uses were made, so it runs before they are destroyed.
DetachedThreads& Detached()
{
    // Function-local static initialization runs this lambda once, even when threads race to get
    // here.
    static DetachedThreads* threads = [] {
        auto* made = new DetachedThreads;
        std::atexit(WaitForDetachedThreads);
        return made;
    }();
    return *threads;
}

void WaitForDetachedThreads()
{
    constexpr auto kExitWait = std::chrono::seconds(10);
    DetachedThreads& threads = Detached();
    std::unique_lock lock(threads.mutex);
    // Waits at most 10 seconds for running to reach 0, then reports how many threads remain and
    // lets the exit go on.
    if (!threads.ended.wait_for(lock, kExitWait, [&] { return threads.running == 0; }))
        std::fprintf(stderr, "%d thread(s) still running as the process ends.\n", threads.running);
}

}  // namespace

void RunDetachedThread(std::function<void()> work)
{
    DetachedThreads& threads = Detached();
    {
        std::lock_guard lock(threads.mutex);
        // Counted before the thread exists, so an exit that races its start still waits for it.
        ++threads.running;
    }
    try {
        std::thread([&threads, work = std::move(work)]() mutable {
            work();
            // What the work held goes while the process still waits for it.
            work = nullptr;
            std::lock_guard lock(threads.mutex);
            // Only the last thread to end wakes the exit wait.
            if (--threads.running == 0)
                threads.ended.notify_all();
        }).detach();
    } catch (...) {
        // If the thread cannot be made, the count is undone and the error passes on to
        // StartThread's handler.
        std::lock_guard lock(threads.mutex);
        --threads.running;
        throw;
    }
}

}  // namespace tw

using tw::thread_detail::ThreadObject;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, LPDWORD lpThreadId)
{
    if (!lpStartAddress) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Stack size and security attributes are ignored; closeWhenDone is false, so the caller owns
    // the handle and must close it.
    return tw::thread_detail::StartThread(lpStartAddress, lpParameter, (dwCreationFlags & CREATE_SUSPENDED) != 0,
                                          false, lpThreadId);
}

uintptr_t _beginthread(void (*start_address)(void*), unsigned, void* arglist)
{
    // -1 is the failure value, both here and when the thread cannot start.
    if (!start_address)
        return static_cast<uintptr_t>(-1);
    auto* args = new tw::thread_detail::BeginThreadArgs{start_address, arglist};
    HANDLE h = tw::thread_detail::StartThread(tw::thread_detail::BeginThreadTrampoline, args, false, true, nullptr);
    if (!h) {
        delete args;
        return static_cast<uintptr_t>(-1);
    }
    return reinterpret_cast<uintptr_t>(h);
}

DWORD ResumeThread(HANDLE hThread)
{
    auto thread = tw::thread_detail::ResolveThread(hThread);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    // Returns 1 for a thread still held at start and 0 otherwise; SuspendThread is refused, so no
    // count ever goes above one.
    DWORD previous = 0;
    {
        std::lock_guard lock(thread->startMutex);
        if (!thread->startAllowed) {
            previous = 1;
            thread->startAllowed = true;
        }
    }
    // Notified after the lock is released, so the woken thread does not block on it at once.
    thread->startSignal.notify_all();
    return previous;
}

DWORD SuspendThread(HANDLE)
{
    SetLastError(ERROR_NOT_SUPPORTED);
    return static_cast<DWORD>(-1);
}

BOOL TerminateThread(HANDLE, DWORD)
{
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

void ExitThread(DWORD dwExitCode)
{
    // Only threads started here have RunThread's catch; any other thread ends through
    // pthread_exit, which skips Finish.
    if (tw::thread_detail::t_startedHere)
        throw tw::thread_detail::ThreadExitRequest{dwExitCode};
    pthread_exit(nullptr);
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode)
{
    auto thread = tw::thread_detail::ResolveThread(hThread);
    if (!thread || !lpExitCode) {
        SetLastError(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Read under the wait lock; it stays STILL_ACTIVE until Finish sets it.
    tw::WithWaitLock([&] { *lpExitCode = thread->exitCode; });
    return TRUE;
}

DWORD GetCurrentThreadId()
{
    auto& id = tw::thread_detail::t_threadId;
    // Threads not started here get their id on their first call.
    if (id == 0)
        id = tw::thread_detail::NewThreadId();
    return id;
}

HANDLE GetCurrentThread()
{
    // A fixed pseudo-handle that ResolveThread recognises; it is never in the table, so closing it
    // is not needed.
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));
}

BOOL SetThreadPriority(HANDLE hThread, int nPriority)
{
    auto thread = tw::thread_detail::ResolveThread(hThread);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Accepts IDLE, TIME_CRITICAL and the range from LOWEST to HIGHEST; any other value is refused
    // and leaves the priority unchanged.
    const bool known = nPriority == THREAD_PRIORITY_IDLE || nPriority == THREAD_PRIORITY_TIME_CRITICAL ||
                       (nPriority >= THREAD_PRIORITY_LOWEST && nPriority <= THREAD_PRIORITY_HIGHEST);
    if (!known) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    thread->priority = nPriority;
    tw::thread_detail::ApplyPriority(*thread);
    return TRUE;
}

int GetThreadPriority(HANDLE hThread)
{
    auto thread = tw::thread_detail::ResolveThread(hThread);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    return thread->priority.load();
}

void Sleep(DWORD dwMilliseconds)
{
    // A zero wait only gives up the rest of the time slice.
    if (dwMilliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    if (dwMilliseconds == INFINITE) {
        // INFINITE never returns; it sleeps a day at a time.
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(24));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

BOOL SwitchToThread()
{
    std::this_thread::yield();
    return TRUE;
}
