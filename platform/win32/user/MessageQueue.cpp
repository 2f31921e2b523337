/*
 * Keeps one message queue per thread and turns its stored and generated messages into GetMessage
 * and PeekMessage results. Queues are made lazily by Current and owned by a thread-local holder. A
 * registry maps thread ids to weak references so other threads can find a queue, and the queue
 * ends when its thread does. Every producer bumps wakeCount_ under the queue's mutex and notifies
 * wake_. Waiters sleep until that counter moves, a timer or hover is due, or the idle deadline
 * passes. A cross-thread send puts a SentMessage in the receiver's sent_; the sender waits in
 * WaitForReply while serving its own incoming sends, and Reply writes the result under the
 * sender's mutex.
 */
#include "platform/win32/user/MessageQueue.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "platform/display/Display.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/kernel/Threads.h"
#include "platform/win32/kernel/ThreadEnd.h"
#include "platform/win32/user/UserInternal.h"

namespace tw::user {

namespace message_queue_detail {

// Never destroyed: a detached thread that ends after main has returned still
// takes its queue out of the registry on its way out.
std::mutex& RegistryMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

// Holds weak references only, so the registry never keeps a queue alive; the strong reference
// lives in the owning thread's t_holder.
std::map<DWORD, std::weak_ptr<MessageQueue>>& Registry()
{
    static auto* registry = new std::map<DWORD, std::weak_ptr<MessageQueue>>;
    return *registry;
}

// Ends the queue with its thread, so threads waiting on a reply from it go on.
struct QueueHolder {
    // The only strong owner the thread itself keeps; other threads hold copies only while using
    // the queue.
    std::shared_ptr<MessageQueue> queue;
    void End()
    {
        // Moving the pointer out empties the holder first, so the hook and the destructor can both
        // call End but Shutdown runs only once.
        if (std::shared_ptr<MessageQueue> ended = std::move(queue))
            ended->Shutdown();
    }
    ~QueueHolder() { End(); }
};

// thread_local, so each thread gets its own holder and its destructor runs as that thread exits.
thread_local QueueHolder t_holder;

// A thread started by CreateThread ends its queue before a wait on it returns.
const bool g_queuesEndWithTheirThreads = (tw::SetThreadEndHook([] { t_holder.End(); }), true);

void ListenToClockOnce()
{
    // A function-local static, so the listener is added once per process. Each clock advance wakes
    // every registered queue so sleeping readers re-check timers and hover.
    static const int listener = tw::ProcessClock::AddAdvanceListener([] { MessageQueue::WakeAll(); });
    (void)listener;
}

bool IsInRange(UINT message, UINT first, UINT last)
{
    // A range of 0 to 0 means no message filter, as for GetMessage.
    if (first == 0 && last == 0)
        return true;
    return message >= first && message <= last;
}

bool IsKeyboardInput(const RawInput& input)
{
    return input.kind == RawInput::Kind::Key || input.kind == RawInput::Kind::Char;
}

bool RawInputInRange(const RawInput& input, UINT first, UINT last)
{
    if (first == 0 && last == 0)
        return true;
    if (IsKeyboardInput(input))
        return first <= WM_KEYLAST && last >= WM_KEYFIRST;
    // Moves, buttons and wheels all match when the range overlaps either the client or the
    // non-client mouse range.
    return (first <= WM_MOUSELAST && last >= WM_MOUSEFIRST) || (first <= WM_NCMBUTTONDBLCLK && last >= WM_NCMOUSEMOVE);
}

}  // namespace message_queue_detail


DWORD MessageQueue::CurrentThreadId()
{
    return ::GetCurrentThreadId();
}

std::shared_ptr<MessageQueue> MessageQueue::Current()
{
    // The first call on a thread creates and registers the queue; later calls return the same one.
    if (!message_queue_detail::t_holder.queue) {
        // Installed before any queue exists that could sleep waiting on the clock.
        message_queue_detail::ListenToClockOnce();
        message_queue_detail::t_holder.queue = std::make_shared<MessageQueue>(CurrentThreadId());
        // t_holder is per-thread and needs no lock; only the shared registry does.
        std::lock_guard lock(message_queue_detail::RegistryMutex());
        message_queue_detail::Registry()[message_queue_detail::t_holder.queue->ThreadId()] = message_queue_detail::t_holder.queue;
    }
    return message_queue_detail::t_holder.queue;
}

std::shared_ptr<MessageQueue> MessageQueue::CurrentIfAny()
{
    // Never creates a queue; returns null on a thread that has not called Current, or after the
    // thread's queue ended.
    return message_queue_detail::t_holder.queue;
}

std::shared_ptr<MessageQueue> MessageQueue::ForThread(DWORD threadId)
{
    std::lock_guard lock(message_queue_detail::RegistryMutex());
    const auto it = message_queue_detail::Registry().find(threadId);
    // Null for an unknown id, and also when the weak entry no longer locks.
    return it == message_queue_detail::Registry().end() ? nullptr : it->second.lock();
}

void MessageQueue::WakeAll()
{
    // Strong copies are gathered under the registry lock and notified after it is released, so the
    // registry lock is never held together with a queue's lock.
    std::vector<std::shared_ptr<MessageQueue>> queues;
    {
        std::lock_guard lock(message_queue_detail::RegistryMutex());
        for (auto& [id, weak] : message_queue_detail::Registry()) {
            if (auto queue = weak.lock())
                queues.push_back(queue);
        }
    }
    for (auto& queue : queues) {
        std::lock_guard lock(queue->mutex_);
        // The counter bump is what satisfies waiters' predicates; a notify alone would be filtered
        // out by them.
        ++queue->wakeCount_;
        queue->wake_.notify_all();
    }
}

bool MessageQueue::IsAlive() const
{
    std::lock_guard lock(mutex_);
    return alive_;
}

bool MessageQueue::Post(const MSG& msg)
{
    std::lock_guard lock(mutex_);
    // A queue whose thread ended refuses posts and reports false.
    if (!alive_)
        return false;
    posted_.push_back(msg);
    ++wakeCount_;
    wake_.notify_all();
    return true;
}

void MessageQueue::PostFront(const MSG& msg)
{
    std::lock_guard lock(mutex_);
    // Skips the alive_ check and places the message ahead of every posted one, so TakePosted
    // returns it next if it matches.
    posted_.push_front(msg);
    ++wakeCount_;
    wake_.notify_all();
}

void MessageQueue::PostInput(const RawInput& input)
{
    std::lock_guard lock(mutex_);
    if (!alive_)
        return;
    // Mouse moves are a state, not a stream: only the latest position counts.
    if (input.kind == RawInput::Kind::MouseMove && !input_.empty() &&
        input_.back().kind == RawInput::Kind::MouseMove && input_.back().target == input.target) {
        input_.back() = input;
    } else {
        input_.push_back(input);
    }
    ++wakeCount_;
    wake_.notify_all();
}

void MessageQueue::PostQuit(int exitCode)
{
    std::lock_guard lock(mutex_);
    // Quit is a flag, not a stored message; a second PostQuit overwrites the code, and Read
    // reports it only after posted and input messages.
    quit_ = true;
    quitCode_ = exitCode;
    ++wakeCount_;
    wake_.notify_all();
}

bool MessageQueue::PushSent(const std::shared_ptr<SentMessage>& sent)
{
    std::lock_guard lock(mutex_);
    if (!alive_)
        return false;
    sent_.push_back(sent);
    ++wakeCount_;
    wake_.notify_all();
    return true;
}

void MessageQueue::Reply(SentMessage& sent, LRESULT result)
{
    // With no sender nobody waits, so there is nothing to record.
    if (!sent.sender)
        return;
    // The sender's mutex is used because the sender reads replied and sleeps on its own condition
    // variable under that lock.
    std::lock_guard lock(sent.sender->mutex_);
    // The first reply wins, so the handler's reply and Shutdown's reply of 0 cannot both apply.
    if (sent.replied)
        return;
    sent.result = result;
    sent.replied = true;
    ++sent.sender->wakeCount_;
    sent.sender->wake_.notify_all();
}

std::shared_ptr<SentMessage> MessageQueue::PopSent()
{
    std::lock_guard lock(mutex_);
    if (sent_.empty())
        return nullptr;
    auto sent = sent_.front();
    sent_.pop_front();
    return sent;
}

bool MessageQueue::ProcessSentMessages()
{
    bool any = false;
    // Pops one entry at a time and delivers without holding mutex_, so a handler may post or send
    // to this queue. Sends that arrive during delivery are handled before the loop ends.
    while (auto sent = PopSent()) {
        DeliverSentMessage(*sent);
        any = true;
    }
    return any;
}

bool MessageQueue::WaitForReply(const std::shared_ptr<SentMessage>& sent, std::optional<uint64_t> timeoutMs)
{
    // Without a timeout the deadline is computed but not used.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs.value_or(0));
    for (;;) {
        // Serving incoming sends before sleeping lets two threads that send to each other both
        // make progress.
        ProcessSentMessages();
        std::unique_lock lock(mutex_);
        if (sent->replied)
            return true;
        // A new incoming send also ends the wait, and the loop goes back to serve it.
        auto ready = [&] { return sent->replied || !sent_.empty(); };
        if (!timeoutMs) {
            wake_.wait(lock, ready);
        } else if (!wake_.wait_until(lock, deadline, ready)) {
            return false;
        }
        if (sent->replied)
            return true;
    }
}

bool MessageQueue::Matches(UINT message, HWND msgHwnd, HWND filter, UINT first, UINT last)
{
    // A filter of -1 accepts only thread messages, whose hwnd is null.
    if (filter == reinterpret_cast<HWND>(-1) && msgHwnd)
        return false;
    // A concrete window filter needs an exact hwnd match; a null filter accepts every window.
    if (filter && filter != reinterpret_cast<HWND>(-1) && msgHwnd != filter)
        return false;
    return message_queue_detail::IsInRange(message, first, last);
}

bool MessageQueue::TakePosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove)
{
    std::lock_guard lock(mutex_);
    // Returns the oldest matching message and leaves earlier non-matching ones in place.
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (!Matches(it->message, it->hwnd, filter, first, last))
            continue;
        *msg = *it;
        if (remove)
            posted_.erase(it);
        return true;
    }
    return false;
}

// A press, release or move goes where the capture is when the thread reads
// it, or else to the window under it as that window is then, as the platform
// binds mouse messages: a capture let go or taken, or a box enabled or
// disabled, after the display handed it on (by an earlier click read in
// between) decides.
HWND MessageQueue::MouseTargetNow(const RawInput& input, HWND target) const
{
    // Keys are bound by TakeInput, and the wheel keeps the target it arrived with.
    if (message_queue_detail::IsKeyboardInput(input) || input.kind == RawInput::Kind::MouseWheel)
        return target;
    const auto ours = [&](HWND hwnd) {
        // A capture or hit window counts only if this thread owns it; otherwise the arrival target
        // is kept.
        return hwnd && GetWindowThreadProcessId(hwnd, nullptr) == threadId_ ? hwnd : nullptr;
    };
    if (HWND capture = ours(GetCapture()))
        return capture;
    if (HWND under = ours(WindowUnderPoint(input.pt, nullptr)))
        return under;
    return target;
}

bool MessageQueue::TakeInput(MSG* msg, HWND filter, UINT first, UINT last, bool remove, bool* ate)
{
    namespace d = message_queue_detail;
    for (;;) {
        // Read before taking the queue's lock: finding the focus takes the window tree's.
        const HWND keyTarget = KeyboardInputTarget(threadId_);
        // Keyboard input goes to the current focus when there is one, or else to its arrival
        // target; mouse input keeps its arrival target while matching.
        const auto boundTarget = [&](const RawInput& in) {
            return d::IsKeyboardInput(in) && keyTarget ? keyTarget : in.target;
        };
        RawInput input;
        RawInput unbound;
        {
            std::lock_guard lock(mutex_);
            auto it = std::find_if(input_.begin(), input_.end(), [&](const RawInput& in) {
                return d::RawInputInRange(in, first, last) &&
                       (!filter || filter == reinterpret_cast<HWND>(-1) ? filter == nullptr
                                                                         : boundTarget(in) == filter);
            });
            if (it == input_.end())
                return false;
            // The entry leaves the queue under the lock, which is then released because binding
            // and translation query the window tree.
            unbound = *it;
            input_.erase(it);
        }
        input = unbound;
        input.target = boundTarget(unbound);
        // Only unfiltered reads rebind mouse input to the capture or the window under the point; a
        // filtered read keeps the target it matched on.
        if (!filter || filter == reinterpret_cast<HWND>(-1))
            input.target = MouseTargetNow(unbound, input.target);
        MSG translated{};
        // A false result means the input produced no message. ate tells Read to rescan instead of
        // falling through to quit, paint and timers.
        if (!TranslateRawInput(input, &translated, remove)) {
            *ate = true;
            continue;
        }
        if (!remove) {
            std::lock_guard lock(mutex_);
            input_.push_front(unbound);  // bound again when it is taken for good
        }
        *msg = translated;
        return true;
    }
}

bool MessageQueue::TakeTimer(MSG* msg, HWND filter, UINT first, UINT last, bool remove)
{
    // The clock is read before the queue's lock is taken.
    const uint64_t now = tw::ProcessClock::NowMs();
    std::lock_guard lock(mutex_);
    Timer* earliest = nullptr;
    for (Timer& timer : timers_) {
        // Of the due timers that match, the one with the earliest due time wins.
        if (timer.due > now || !Matches(WM_TIMER, timer.hwnd, filter, first, last))
            continue;
        if (!earliest || timer.due < earliest->due)
            earliest = &timer;
    }
    if (!earliest)
        return false;
    *msg = MSG{earliest->hwnd, WM_TIMER, earliest->id, reinterpret_cast<LPARAM>(earliest->proc),
               static_cast<DWORD>(now), {}};
    // Coalesced: however late the read, one message, and the next one elapse after it.
    if (remove)
        earliest->due = now + earliest->elapse;
    return true;
}

bool MessageQueue::TakeHover(MSG* msg, HWND filter, UINT first, UINT last, bool remove)
{
    const uint64_t now = tw::ProcessClock::NowMs();
    std::lock_guard lock(mutex_);
    // Hover fires only while TME_HOVER is requested, a window is set and the hover time has come.
    if (!(tracking_.flags & TME_HOVER) || !tracking_.hwnd || tracking_.hoverDue > now)
        return false;
    const UINT message = (tracking_.flags & TME_NONCLIENT) ? 0x02A0 /* WM_NCMOUSEHOVER */ : WM_MOUSEHOVER;
    if (!Matches(message, tracking_.hwnd, filter, first, last))
        return false;
    *msg = MSG{tracking_.hwnd, message, 0, MAKELPARAM(tracking_.hoverPoint.x, tracking_.hoverPoint.y),
               static_cast<DWORD>(now), {}};
    if (remove)
        tracking_.flags &= ~TME_HOVER;  // hover fires once per request
    return true;
}

uint64_t MessageQueue::NextDeadlineLocked() const
{
    // UINT64_MAX means nothing is scheduled; WaitLocked then has no timer deadline.
    uint64_t next = UINT64_MAX;
    for (const Timer& timer : timers_)
        next = std::min(next, timer.due);
    if ((tracking_.flags & TME_HOVER) && tracking_.hwnd)
        next = std::min(next, tracking_.hoverDue);
    return next;
}

void MessageQueue::WaitLocked(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready)
{
    // IdleDeadline and MaxRealWaitMs run with the queue's lock released; the lock is retaken
    // before timers and tracking are read.
    lock.unlock();
    const uint64_t idleDeadline = IdleDeadline();
    const int maxRealWait = MaxRealWaitMs();
    lock.lock();
    const uint64_t deadline = std::min(NextDeadlineLocked(), idleDeadline);
    std::chrono::milliseconds limit = std::chrono::milliseconds::max();
    // A frozen clock only moves by Advance, whose listener wakes us.
    if (deadline != UINT64_MAX && !tw::ProcessClock::IsFrozen()) {
        const uint64_t now = tw::ProcessClock::NowMs();
        // A deadline already reached returns at once, so Read's loop generates the due timer or
        // hover.
        if (deadline <= now)
            return;
        limit = std::chrono::milliseconds(deadline - now);
    }
    // A negative value means no cap on real waiting time.
    if (maxRealWait >= 0)
        limit = std::min(limit, std::chrono::milliseconds(maxRealWait));
    // No deadline and no cap: sleep until wakeCount_ moves.
    if (limit == std::chrono::milliseconds::max())
        wake_.wait(lock, ready);
    else
        wake_.wait_for(lock, limit, ready);
}

bool MessageQueue::Read(MSG* msg, HWND filter, UINT first, UINT last, UINT removeFlags, bool wait)
{
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    for (;;) {
        uint64_t seen;
        {
            std::lock_guard lock(mutex_);
            // The snapshot is taken before scanning, so anything posted during the scan changes
            // wakeCount_ and the later wait returns at once instead of missing it.
            seen = wakeCount_;
        }
        // Order of precedence: sent, posted, input, quit, paint, then timers and hover.
        ProcessSentMessages();
        IdleWork(false);
        if (TakePosted(msg, filter, first, last, remove))
            return true;
        bool ate = false;
        if (TakeInput(msg, filter, first, last, remove, &ate))
            return true;
        if (ate)
            continue;  // more input may be waiting behind what was eaten
        {
            std::lock_guard lock(mutex_);
            if (quit_) {
                // A peek without PM_REMOVE leaves the quit flag set.
                if (remove)
                    quit_ = false;
                // A program that could not write the screenshot it was asked for ends with an error.
                const int code = quitCode_ == 0 && tw::display::Display::ScreenshotFailed() ? 1 : quitCode_;
                *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(code), 0,
                           static_cast<DWORD>(tw::ProcessClock::NowMs()), {}};
                return true;
            }
        }
        // Paint is generated, never stored, and only when WM_PAINT is in range and the filter is
        // not the thread-messages-only value.
        if (message_queue_detail::IsInRange(WM_PAINT, first, last) && filter != reinterpret_cast<HWND>(-1)) {
            if (HWND hwnd = FindWindowToPaint(threadId_, filter)) {
                *msg = MSG{hwnd, WM_PAINT, 0, 0, static_cast<DWORD>(tw::ProcessClock::NowMs()), {}};
                return true;
            }
        }
        if (TakeTimer(msg, filter, first, last, remove) || TakeHover(msg, filter, first, last, remove))
            return true;
        if (!wait)
            return false;
        // Idle work is passed true only just before blocking.
        IdleWork(true);
        std::unique_lock lock(mutex_);
        WaitLocked(lock, [&] { return wakeCount_ != seen; });
    }
}

void MessageQueue::WaitForNewMessage()
{
    std::unique_lock lock(mutex_);
    // Returns at once if any stored message or quit is pending; timers are covered by WaitLocked's
    // deadline instead.
    if (!sent_.empty() || !posted_.empty() || !input_.empty() || quit_)
        return;
    const uint64_t seen = wakeCount_;
    WaitLocked(lock, [&] { return wakeCount_ != seen; });
}

DWORD MessageQueue::Status(UINT flags)
{
    const uint64_t now = tw::ProcessClock::NowMs();
    // Asked before taking mutex_, since finding a window to paint looks at other threads' windows.
    const bool paint = FindWindowToPaint(threadId_, nullptr) != nullptr;
    std::lock_guard lock(mutex_);
    DWORD status = paint ? QS_PAINT : 0;
    if (!sent_.empty())
        status |= QS_SENDMESSAGE;
    // A pending quit is reported as a posted message.
    if (!posted_.empty() || quit_)
        status |= QS_POSTMESSAGE;
    for (const RawInput& in : input_) {
        if (message_queue_detail::IsKeyboardInput(in))
            status |= QS_KEY;
        else if (in.kind == RawInput::Kind::MouseMove)
            status |= QS_MOUSEMOVE;
        else
            status |= QS_MOUSEBUTTON;
    }
    // Only timers already due count.
    if (std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.due <= now; }))
        status |= QS_TIMER;
    // Only the bits the caller asked for are returned.
    return status & flags;
}

void MessageQueue::Wake()
{
    std::lock_guard lock(mutex_);
    ++wakeCount_;
    wake_.notify_all();
}

UINT_PTR MessageQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    // The platform raises too-small periods to its minimum.
    elapse = std::max<UINT>(elapse, 10);
    std::lock_guard lock(mutex_);
    if (!hwnd) {
        // A thread timer reuses an entry only for a nonzero id that matches an existing one.
        // Otherwise it gets a fresh id from the counter, so two calls with id 0 return 1 and then
        // 2.
        auto existing = std::find_if(timers_.begin(), timers_.end(),
                                     [&](const Timer& t) { return !t.hwnd && t.id == id && id != 0; });
        if (existing == timers_.end()) {
            id = nextThreadTimerId_++;
            timers_.push_back(Timer{nullptr, id, elapse, 0, proc});
            existing = timers_.end() - 1;
        }
        existing->elapse = elapse;
        existing->proc = proc;
        // Setting an existing timer again restarts its period from now.
        existing->due = tw::ProcessClock::NowMs() + elapse;
        // Wakes sleepers so they recompute their deadline with this timer included.
        ++wakeCount_;
        wake_.notify_all();
        return id;
    }
    auto existing =
        std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (existing == timers_.end()) {
        timers_.push_back(Timer{hwnd, id, elapse, 0, proc});
        existing = timers_.end() - 1;
    }
    existing->elapse = elapse;
    existing->proc = proc;
    existing->due = tw::ProcessClock::NowMs() + elapse;
    ++wakeCount_;
    wake_.notify_all();
    // Window timers keep the caller's id; an id of 0 is stored as 0 but returned as 1.
    return id == 0 ? 1 : id;
}

bool MessageQueue::KillTimer(HWND hwnd, UINT_PTR id)
{
    std::lock_guard lock(mutex_);
    // erase_if returns the number of entries removed, so true means the timer existed.
    const auto removed = std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    // A WM_TIMER already read but not yet handled stays valid only while the timer exists.
    std::erase_if(posted_, [&](const MSG& m) { return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id; });
    return removed > 0;
}

void MessageQueue::KillTimersOf(HWND hwnd)
{
    std::lock_guard lock(mutex_);
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

bool MessageQueue::IsTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc)
{
    std::lock_guard lock(mutex_);
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && t.proc == proc; });
}

void MessageQueue::SetTracking(const MouseTracking& tracking)
{
    std::lock_guard lock(mutex_);
    // Replaces the whole request, and wakes sleepers so their deadline takes the new hover time
    // into account.
    tracking_ = tracking;
    ++wakeCount_;
    wake_.notify_all();
}

MouseTracking MessageQueue::Tracking()
{
    std::lock_guard lock(mutex_);
    return tracking_;
}

void MessageQueue::DropPostedFor(HWND hwnd)
{
    std::lock_guard lock(mutex_);
    // Thread messages, whose hwnd is null, are removed only when hwnd is null.
    std::erase_if(posted_, [&](const MSG& m) { return m.hwnd == hwnd; });
    // Keys stay: they go to whichever window has the focus when they are read.
    std::erase_if(input_, [&](const RawInput& in) {
        return !message_queue_detail::IsKeyboardInput(in) && in.target == hwnd;
    });
    // Timers and mouse tracking of the window go along with its messages.
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
    if (tracking_.hwnd == hwnd)
        tracking_ = MouseTracking{};
}

void MessageQueue::Shutdown()
{
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
        std::lock_guard lock(mutex_);
        // alive_ is cleared under the same lock that swaps sent_ out, so any later Post or
        // PushSent fails instead of landing in a queue no one reads.
        alive_ = false;
        pending.swap(sent_);
    }
    for (auto& sent : pending)
        Reply(*sent, 0);
    // The registry entry is erased last, after the thread's windows are forgotten; ForThread
    // returns null for this thread only after that.
    ForgetThreadWindows(threadId_);
    std::lock_guard lock(message_queue_detail::RegistryMutex());
    message_queue_detail::Registry().erase(threadId_);
}

}  // namespace tw::user
