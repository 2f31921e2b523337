/*
 * A mutex-guarded deque carries events from pushing threads to the window layer. Push appends and
 * notifies waiters, TryPop removes from the front and counts ends, and WaitForEvent blocks until
 * an event or a Wake arrives.
 */
#include "platform/display/InputQueue.h"

#include <chrono>

namespace tw::display {

void InputQueue::Push(InputEvent event)
{
    std::function<void()> listener;
    {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        // The listener is copied under the lock and called after it is released, so a listener
        // that calls back into this queue does not deadlock on the non-recursive mutex.
        listener = pushListener_;
    }
    ready_.notify_all();
    if (listener)
        listener();
}

bool InputQueue::TryPop(InputEvent& out)
{
    std::lock_guard lock(mutex_);
    if (events_.empty())
        return false;
    out = std::move(events_.front());
    events_.pop_front();
    // The bool adds 0 or 1, so each key release, button release or wheel turn counts once.
    endsTaken_ += out.kind == InputKind::KeyUp || out.kind == InputKind::ButtonUp || out.kind == InputKind::Wheel;
    return true;
}

uint64_t InputQueue::EndsTaken() const
{
    std::lock_guard lock(mutex_);
    return endsTaken_;
}

bool InputQueue::WaitForEvent(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    // A negative timeout becomes 0, so the call answers at once with the queue's state.
    ready_.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                    [this] { return !events_.empty() || woken_; });
    // Clearing woken_ lets one Wake end one wait; a Wake before any wait makes the next wait
    // return at once.
    woken_ = false;
    return !events_.empty();
}

void InputQueue::Wake()
{
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    ready_.notify_all();
}

bool InputQueue::Empty() const
{
    std::lock_guard lock(mutex_);
    return events_.empty();
}

void InputQueue::Clear()
{
    std::lock_guard lock(mutex_);
    // endsTaken_ and woken_ are kept; only pending events are dropped.
    events_.clear();
}

void InputQueue::SetPushListener(std::function<void()> listener)
{
    std::lock_guard lock(mutex_);
    pushListener_ = std::move(listener);
}

}  // namespace tw::display
