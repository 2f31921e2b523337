// Storage for a dataset's cells that never moves what it holds. A result of
// millions of rows grows these while the grid's thread also paints; a buffer
// that doubled would copy everything it held at each step (tens of megabytes
// at once, a visible stall). Both grow by fixed-size blocks instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tw::grid {

// Memory for `bytes`, a whole number of large pages, aligned to one, with
// the system asked to back it by large pages: one fault per 2 MiB instead of
// one per 4 KiB page, which for a grid of millions of rows was most of the
// time taken to store them. The request is advice: where large pages are
// not to be had the memory is the same, only slower to touch first.
char* AllocateLargePages(size_t bytes);
constexpr size_t kLargePage = size_t(2) << 20;
struct FreeMemory {
    void operator()(void* memory) const;
};

// One large page, from those grids gave back when one waits: a page of a
// result just cleared or closed is filled by the next without the system
// clearing fresh memory for it, which on a loaded machine costs far more
// than writing the page. At most kSpareLargePages wait; the rest are freed.
char* TakeLargePage();
struct GiveBackLargePage {
    void operator()(void* page) const;
};
constexpr size_t kSpareLargePages = 32;
// What the spare pages hold, for measuring.
size_t SpareLargePageBytes();

// An append-only array: a vector while it is small, then blocks of a large
// page each.
template <class T>
class SegmentedArray {
public:
    static constexpr size_t kHead = size_t(1) << 16;
    static constexpr size_t kBlock = kLargePage / sizeof(T);

    void push_back(T value)
    {
        if (blocks_.empty() && head_.size() < kHead) {
            head_.push_back(value);
            return;
        }
        if (inBlocks_ % kBlock == 0)
            blocks_.emplace_back(reinterpret_cast<T*>(TakeLargePage()));
        blocks_.back().get()[inBlocks_ % kBlock] = value;
        ++inBlocks_;
    }
    const T& operator[](size_t i) const
    {
        return i < kHead ? head_[i] : blocks_[(i - kHead) / kBlock].get()[(i - kHead) % kBlock];
    }
    size_t size() const { return head_.size() + inBlocks_; }
    bool empty() const { return head_.empty(); }
    size_t capacity() const { return head_.capacity() + blocks_.size() * kBlock; }
    void reserve(size_t count) { head_.reserve(count < kHead ? count : kHead); }
    // Gives back the small vector's unused room when it is more than a quarter of its size.
    void ShrinkLoose()
    {
        if (blocks_.empty() && head_.capacity() - head_.size() > head_.size() / 4)
            head_.shrink_to_fit();
    }
    void clear()
    {
        head_.clear();
        head_.shrink_to_fit();
        blocks_.clear();
        blocks_.shrink_to_fit();
        inBlocks_ = 0;
    }

private:
    static_assert(kLargePage % sizeof(T) == 0 && (kBlock & (kBlock - 1)) == 0);
    std::vector<T> head_;
    std::vector<std::unique_ptr<T, GiveBackLargePage>> blocks_;
    size_t inBlocks_ = 0;
};

// Cell text packed end to end. Offsets are positions in a space cut into
// blocks of a large page, one allocation per block position: allocations
// start small and double up to a block, so a small grid holds little; a
// whole block is a large page. A cell never
// straddles two allocations: a text that does not fit the rest of one starts
// the next block position, and a text longer than a block gets one
// allocation spanning as many positions as it needs. A cell is known by the
// end of the cell before it and its own end.
class GridTextStore {
public:
    static constexpr unsigned kShift = 21;
    static_assert((uint64_t(1) << kShift) == kLargePage);
    static constexpr uint64_t kBlock = uint64_t(1) << kShift;

    // Answers the end offset of the text just stored.
    uint64_t Append(std::string_view text);
    // The text of the cell that ended at `end`, after a cell that ended at `previousEnd`.
    std::string_view View(uint64_t previousEnd, uint64_t end) const;
    uint64_t End() const { return end_; }
    // Sizes the first allocation, before anything is stored.
    void Reserve(size_t bytes);
    size_t BytesAllocated() const { return allocated_; }
    void Clear();

private:
    // Per block position, where its bytes are.
    std::vector<char*> blocks_;
    // An allocation of exactly a large page goes back to the spares.
    struct Release {
        bool largePage = false;
        void operator()(char* memory) const;
    };
    std::vector<std::unique_ptr<char, Release>> allocations_;
    uint64_t end_ = 0;   // the end of the text stored so far
    uint64_t limit_ = 0; // the end of the allocation `end_` is in
    size_t allocated_ = 0;
    size_t nextBytes_ = kFirstBytes;
    static constexpr size_t kFirstBytes = 4096;
};

}  // namespace tw::grid
