/*
 * Stores cell text as one growing sequence of bytes addressed by 64-bit positions: the block index
 * shifted by kShift, plus the offset within the block. Append returns the position after each
 * text, and View rebuilds a text from the ends of the text before it and its own. Allocations
 * start small and double up to one block. An allocation of exactly a block comes from the shared
 * spare pages and goes back there, so Release must be told which kind it holds.
 */
#include "platform/controls/grid/GridTextStore.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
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

void FreeMemory::operator()(void* memory) const { std::free(memory); }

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

char* AllocateText(size_t bytes)
{
    // Only a request of exactly kBlock uses the spare pages; Release is built from the same test,
    // so a page goes back where it came from.
    if (bytes == GridTextStore::kBlock)
        return TakeLargePage();
    void* memory = std::malloc(bytes);
    if (memory == nullptr)
        throw std::bad_alloc();
    return static_cast<char*>(memory);
}

}  // namespace

char* TakeLargePage()
{
    {
        SparePages& spares = Spares();
        std::lock_guard lock(spares.mutex);
        if (!spares.pages.empty()) {
            void* page = spares.pages.back();
            spares.pages.pop_back();
            return static_cast<char*>(page);
        }
    }
    // When no spare waits, a fresh page is asked of the system.
    return AllocateLargePages(kLargePage);
}

void GiveBackLargePage::operator()(void* page) const
{
    if (page == nullptr)
        return;
    SparePages& spares = Spares();
    {
        std::lock_guard lock(spares.mutex);
        // At most kSpareLargePages wait; any beyond that are freed.
        if (spares.pages.size() < kSpareLargePages) {
            spares.pages.push_back(page);
            return;
        }
    }
    std::free(page);
}

size_t SpareLargePageBytes()
{
    SparePages& spares = Spares();
    std::lock_guard lock(spares.mutex);
    return spares.pages.size() * kLargePage;
}

void GridTextStore::Release::operator()(char* memory) const
{
    if (largePage)
        GiveBackLargePage()(memory);
    else
        std::free(memory);
}

uint64_t GridTextStore::Append(std::string_view text)
{
    // Empty text takes no room and answers the current end, so View of that pair is empty.
    if (text.empty())
        return end_;
    // A new allocation starts at a block boundary, so a small one never crosses into the next
    // block. A text longer than nextBytes_ gets an allocation of its own size, spread over as many
    // block slots as it spans, so it stays contiguous.
    if (text.size() > limit_ - end_) {
        // A fresh allocation at the next unused block position.
        const uint64_t start = uint64_t(blocks_.size()) << kShift;
        const size_t bytes = std::max(text.size(), nextBytes_);
        nextBytes_ = size_t(std::min<uint64_t>(kBlock, 2 * uint64_t(bytes)));
        allocations_.emplace_back(AllocateText(bytes), Release{bytes == kBlock});
        char* base = allocations_.back().get();
        for (size_t offset = 0; offset < bytes; offset += kBlock)
            blocks_.push_back(base + offset);
        allocated_ += bytes;
        end_ = start;
        limit_ = start + bytes;
    }
    std::memcpy(blocks_[end_ >> kShift] + (end_ & (kBlock - 1)), text.data(), text.size());
    end_ += text.size();
    return end_;
}

std::string_view GridTextStore::View(uint64_t previousEnd, uint64_t end) const
{
    if (end <= previousEnd)
        return {};
    // A text that did not fit after the cell before it starts the next block.
    uint64_t start = previousEnd;
    // Only a text that does not start on a block boundary and ends in a later block was placed at
    // the next allocation. For example, with previousEnd halfway into block 3 and end inside block
    // 4, the text starts at block 4's beginning.
    if ((start & (kBlock - 1)) != 0 && ((end - 1) >> kShift) != (start >> kShift))
        start = ((start >> kShift) + 1) << kShift;
    return std::string_view(blocks_[start >> kShift] + (start & (kBlock - 1)), size_t(end - start));
}

void GridTextStore::Reserve(size_t bytes)
{
    // This takes effect only before any text is stored; it sets the first allocation's size, at
    // most one block.
    if (end_ == 0 && allocations_.empty() && bytes > 0)
        nextBytes_ = size_t(std::min<uint64_t>(kBlock, bytes));
}

void GridTextStore::Clear()
{
    blocks_.clear();
    // shrink_to_fit gives back the vectors' own memory; clearing allocations_ hands each block to
    // its Release.
    blocks_.shrink_to_fit();
    allocations_.clear();
    allocations_.shrink_to_fit();
    end_ = limit_ = 0;
    allocated_ = 0;
    nextBytes_ = kFirstBytes;
}

}  // namespace tw::grid
