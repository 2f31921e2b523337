/*
 * Keeps every live BatchHold in one process-wide list guarded by one mutex, with an atomic count
 * beside it so that WaitIfHeld can return without locking when no hold exists. A hold joins the
 * list when it is made and leaves it when it is destroyed. WaitIfHeld picks an unreleased hold
 * whose piece occurs in the lower-cased batch and counts the wait on it. It then polls every 5 ms,
 * dropping the lock while it sleeps, until the hold is released or gone, its bound passes or the
 * batch is cancelled.
 */
#include "platform/server/BatchHold.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace tw::server {

namespace batch_hold_detail {

// Function-local statics are built on their first call, so the mutex and the list exist whenever a
// hold or a session first reaches them.
std::mutex& HoldMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<BatchHold*>& LiveHolds()
{
    static std::vector<BatchHold*> holds;
    return holds;
}

std::atomic<int> g_liveHolds{0};

std::string LowerCopy(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace batch_hold_detail

using namespace batch_hold_detail;

// The piece is lowered once here, so each wait has to lower only the batch text.
BatchHold::BatchHold(std::string piece, int boundMs) : piece_(LowerCopy(piece)), boundMs_(boundMs)
{
    std::lock_guard lock(HoldMutex());
    LiveHolds().push_back(this);
    ++g_liveHolds;
}

// Release comes first, so a waiter that wakes sees the hold released even before the hold leaves
// the list.
BatchHold::~BatchHold()
{
    Release();
    std::lock_guard lock(HoldMutex());
    auto& live = LiveHolds();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    --g_liveHolds;
}

void BatchHold::Release() { released_ = true; }

void BatchHold::WaitIfHeld(std::string_view batch, const std::atomic<bool>& cancelled)
{
    // This read is taken without the lock; a hold made just after it does not hold this batch.
    if (g_liveHolds.load() == 0)
        return;
    const std::string lower = LowerCopy(batch);
    std::unique_lock lock(HoldMutex());
    BatchHold* hold = nullptr;
    // Every unreleased hold is checked; when several match, the one latest in the list wins.
    for (BatchHold* h : LiveHolds()) {
        if (!h->released_.load() && lower.find(h->piece_) != std::string::npos)
            hold = h;
    }
    if (hold == nullptr)
        return;
    // The count goes up under the lock, before any waiting, so Held counts a batch as soon as it
    // starts to wait.
    ++hold->held_;
    // The hold is only looked at under the lock, and only while it is still
    // in the list: its destructor leaves the list under the same lock.
    auto alive = [hold] {
        const auto& live = LiveHolds();
        return std::find(live.begin(), live.end(), hold) != live.end();
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(hold->boundMs_);
    while (alive() && !hold->released_.load() && std::chrono::steady_clock::now() < until) {
        if (cancelled.load()) {
            ++hold->cancelled_;
            return;
        }
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        lock.lock();
    }
}

} // namespace tw::server
