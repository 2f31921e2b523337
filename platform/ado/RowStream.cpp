#include "platform/ado/RowStream.h"

namespace tw::ado {

bool RowStream::Push(std::vector<Record> page, size_t bytes)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] {
        return abandoned_ || unbound_ || (pages_.size() < kWaitingPages && waitingBytes_ < kWaitingBytes);
    });
    if (abandoned_)
        return false;
    waitingBytes_ += bytes;
    pages_.push_back({std::move(page), bytes});
    changed_.notify_all();
    return true;
}

void RowStream::Finish(std::vector<ProviderMessage> errors)
{
    std::lock_guard lock(mutex_);
    if (finished_)
        return;
    finished_ = true;
    errors_ = std::move(errors);
    changed_.notify_all();
}

bool RowStream::Next(std::vector<Record>& page)
{
    std::vector<Record> spent = std::move(page);
    page.clear();
    std::vector<Spent> unused;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pages_.empty() || finished_ || abandoned_; });
    // Only a provider still producing takes rows back, pages of no great
    // size and only as many as the bounds leave room for: the rest are
    // freed here, on the reader's thread.
    const bool withinBounds =
        pages_.size() + spent_.size() < kWaitingPages && waitingBytes_ + spentBytes_ < kWaitingBytes;
    const bool withinReserve =
        spent_.size() < kSpentReservePages && spentBytes_ + readingBytes_ <= kSpentReserveBytes;
    if (!spent.empty() && !finished_ && !abandoned_ && readingBytes_ <= kSpentPageBytes &&
        (withinBounds || withinReserve)) {
        spent_.push_back({std::move(spent), readingBytes_});
        spentBytes_ += readingBytes_;
    }
    // Pages kept for a provider that has finished are of no more use.
    if (finished_ && !spent_.empty()) {
        unused.swap(spent_);
        spentBytes_ = 0;
    }
    if (pages_.empty()) {
        readingBytes_ = 0;
        lock.unlock();
        return false;
    }
    page = std::move(pages_.front().rows);
    readingBytes_ = pages_.front().bytes;
    waitingBytes_ -= readingBytes_;
    pages_.pop_front();
    changed_.notify_all();
    return true;
}

bool RowStream::TakeSpentPage(std::vector<Record>& page)
{
    std::lock_guard lock(mutex_);
    if (spent_.empty())
        return false;
    page.swap(spent_.back().rows);
    spentBytes_ -= spent_.back().bytes;
    spent_.pop_back();
    return true;
}

void RowStream::WaitForFirst()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pages_.empty() || finished_ || abandoned_; });
}

void RowStream::Unbind()
{
    std::lock_guard lock(mutex_);
    unbound_ = true;
    changed_.notify_all();
}

std::vector<ProviderMessage> RowStream::TakeErrors()
{
    std::lock_guard lock(mutex_);
    return std::move(errors_);
}

void RowStream::Abandon()
{
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    pages_.clear();
    waitingBytes_ = 0;
    spent_.clear();
    spentBytes_ = 0;
    changed_.notify_all();
}

} // namespace tw::ado
