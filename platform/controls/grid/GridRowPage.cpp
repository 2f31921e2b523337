#include "platform/controls/grid/GridRowPage.h"

#include "platform/win32/kernel/HeapTrim.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace tw::grid {

char* AllocateLargePages(size_t bytes)
{
    void* memory = std::aligned_alloc(kLargePage, bytes);
    if (memory == nullptr)
        throw std::bad_alloc();
    // Advice only: without large pages the memory still serves. The pages
    // are also asked for all at once, here, which costs far less than the
    // fault at first touch of each: the block is about to be filled anyway.
    madvise(memory, bytes, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    madvise(memory, bytes, MADV_POPULATE_WRITE);
#endif
    return static_cast<char*>(memory);
}

namespace {

struct SparePages {
    SparePages() { pages.reserve(kSpareLargePages); }
    std::mutex mutex;
    std::vector<void*> pages;
    ~SparePages()
    {
        for (void* page : pages)
            std::free(page);
    }
};

SparePages& Spares()
{
    static SparePages spares;
    return spares;
}

// Large pages given back since the heap was last told to hand memory back.
// Only a grid that held large pages leaves enough behind to be worth the
// trim, which walks the whole heap: a batch of thousands of small results
// must not pay it for every grid it closes.
std::atomic<size_t> largePagesGivenBack{0};

// The SpareLargePagesHold objects alive.
std::atomic<int> spareHolds{0};

std::atomic<size_t> largePagesMade{0};

// Makes the next large page ahead, on a thread of its own, while the rows
// fill the one before: fresh memory from the system is cleared as it is
// backed, which costs the thread that touches it first more than writing
// the rows into it. One page waits made at a time, and only once the spare
// pages have run out; it counts as taken from the system when a grid takes it.
class PageMaker {
public:
    static PageMaker& Instance()
    {
        // Lives as long as the process: its thread may still be at work when
        // static objects go.
        static PageMaker* maker = new PageMaker;
        return *maker;
    }

    // A page is wanted soon: one is made unless one waits or is being made.
    void Ask()
    {
        {
            std::lock_guard lock(mutex_);
            if (asked_ || ready_ != nullptr)
                return;
            asked_ = true;
            if (!thread_.joinable())
                thread_ = std::thread([this] { Run(); });
        }
        changed_.notify_one();
    }
    // The page made ahead, or null when none waits.
    char* Take()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(ready_, nullptr);
    }
    // No page is wanted any more: the one waiting is freed, and the one
    // being made is freed when made.
    void Withdraw()
    {
        char* page = nullptr;
        {
            std::lock_guard lock(mutex_);
            asked_ = false;
            ++withdrawals_;
            page = std::exchange(ready_, nullptr);
        }
        std::free(page);
    }

private:
    void Run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return asked_; });
            const uint64_t withdrawals = withdrawals_;
            lock.unlock();
            char* page = nullptr;
            try {
                page = AllocateLargePages(kLargePage);
            } catch (const std::bad_alloc&) {
                // The thread that needs the page asks the system itself.
            }
            lock.lock();
            asked_ = false;
            if (withdrawals_ != withdrawals || ready_ != nullptr)
                std::free(std::exchange(page, nullptr));
            ready_ = ready_ != nullptr ? ready_ : page;
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool asked_ = false;
    char* ready_ = nullptr;
    uint64_t withdrawals_ = 0;
    std::thread thread_;
};

}  // namespace

char* TakeLargePage()
{
    {
        SparePages& spares = Spares();
        std::unique_lock lock(spares.mutex);
        if (!spares.pages.empty()) {
            void* page = spares.pages.back();
            spares.pages.pop_back();
            const bool lastSpare = spares.pages.empty();
            lock.unlock();
            // A grid still growing takes its next page soon.
            if (lastSpare)
                PageMaker::Instance().Ask();
            return static_cast<char*>(page);
        }
    }
    char* page = PageMaker::Instance().Take();
    if (page == nullptr)
        page = AllocateLargePages(kLargePage);
    largePagesMade.fetch_add(1, std::memory_order_relaxed);
    PageMaker::Instance().Ask();
    return page;
}

void GiveBackLargePage::operator()(void* page) const
{
    if (page == nullptr)
        return;
    largePagesGivenBack.fetch_add(1, std::memory_order_relaxed);
    SparePages& spares = Spares();
    {
        std::lock_guard lock(spares.mutex);
        if (spares.pages.size() < kSpareLargePages) {
            spares.pages.push_back(page);
            return;
        }
    }
    std::free(page);
}

void FreeSpareLargePages()
{
    if (spareHolds.load(std::memory_order_acquire) > 0)
        return;
    PageMaker::Instance().Withdraw();
    std::vector<void*> pages;
    {
        SparePages& spares = Spares();
        std::lock_guard lock(spares.mutex);
        pages.swap(spares.pages);
        spares.pages.reserve(kSpareLargePages);
    }
    for (void* page : pages)
        std::free(page);
    // The rows' smaller pages were freed into the heap of the thread that
    // made them; the heap keeps what is freed unless told to hand it back.
    if (largePagesGivenBack.exchange(0, std::memory_order_relaxed) > 0)
        tw::TrimHeapSoon();
}

SpareLargePagesHold::SpareLargePagesHold() { spareHolds.fetch_add(1, std::memory_order_acq_rel); }

SpareLargePagesHold::~SpareLargePagesHold()
{
    if (spareHolds.fetch_sub(1, std::memory_order_acq_rel) == 1)
        FreeSpareLargePages();
}

size_t LargePagesMade() { return largePagesMade.load(std::memory_order_relaxed); }

size_t SpareLargePageBytes()
{
    SparePages& spares = Spares();
    std::lock_guard lock(spares.mutex);
    return spares.pages.size() * kLargePage;
}

GridRowPage* GridRowPage::Make(size_t bytes, size_t fields)
{
    if (bytes == kLargePage)
        return new GridRowPage(TakeLargePage(), bytes, fields, true);
    char* memory = static_cast<char*>(std::malloc(bytes));
    if (memory == nullptr)
        throw std::bad_alloc();
    return new GridRowPage(memory, bytes, fields, false);
}

GridRowPage::GridRowPage(char* memory, size_t bytes, size_t fields, bool largePage)
    : memory_(memory), capacity_(bytes), fields_(fields), recordBytes_(RecordBytes(fields)), largePage_(largePage)
{
}

GridRowPage::~GridRowPage()
{
    if (largePage_)
        GiveBackLargePage()(memory_);
    else
        std::free(memory_);
}

void GridRowPage::Release()
{
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

char* GridRowPage::BeginRow(size_t textBytes)
{
    record_ = memory_ + capacity_ - (written_ + 1) * recordBytes_;
    rowText_ = textBytes;
    cellsSet_ = 0;
    uint32_t start;
    if (textBytes >= kShortRow) {
        // A long row's 31-bit ends lie just before its text, aligned for reading.
        textUsed_ = (textUsed_ + 3) & ~size_t(3);
        start = uint32_t(textUsed_) | kNull;
        wideEnds_ = memory_ + textUsed_;
        textUsed_ += 4 * fields_;
    } else {
        start = uint32_t(textUsed_);
        wideEnds_ = nullptr;
    }
    std::memcpy(record_, &start, 4);
    char* text = memory_ + textUsed_;
    textUsed_ += textBytes;
    return text;
}

void GridRowPage::EndRow()
{
    for (size_t cell = cellsSet_; cell < fields_; ++cell)
        SetCellEnd(cell, uint32_t(rowText_), true);
    ++written_;
}

void GridRowPage::ShrinkToFit()
{
    const size_t records = written_ * recordBytes_;
    const size_t bytes = textUsed_ + records;
    if (bytes == capacity_)
        return;
    char* memory = static_cast<char*>(std::malloc(bytes == 0 ? 1 : bytes));
    if (memory == nullptr)
        throw std::bad_alloc();
    std::memcpy(memory, memory_, textUsed_);
    std::memcpy(memory + textUsed_, memory_ + capacity_ - records, records);
    if (largePage_)
        GiveBackLargePage()(memory_);
    else
        std::free(memory_);
    memory_ = memory;
    capacity_ = bytes;
    largePage_ = false;
}

}  // namespace tw::grid
