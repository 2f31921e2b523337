// Rows appended from a thread other than the grid window's. A fetch worker
// appends row after row; handing each one to the window's thread and waiting
// for it would cost a thread switch per row. Rows are packed here instead,
// into chunks the worker fills and the window's thread empties, in order,
// before it does anything else with the grid. The two sides share no lock:
// a row is published by an atomic count, a full chunk by an atomic link.
// The window's thread takes what has arrived in blocks: it is woken once when
// rows start to wait and takes them a few milliseconds later, all at once.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "platform/com/ComSupport.h"
#include "platform/controls/grid/GridDataset.h"
#include "platform/controls/grid/GridRowBlock.h"

namespace tw::grid {

class GridRowIntake {
public:
    GridRowIntake();
    ~GridRowIntake();
    GridRowIntake(const GridRowIntake&) = delete;
    GridRowIntake& operator=(const GridRowIntake&) = delete;

    // What a row must fit to be taken here: the window's thread states it
    // after each call it runs, so the caller's checks see the grid as it was.
    struct Shape {
        bool open = false;
        bool bound = false;
        int fieldCount = 0;
    };
    void Publish(const Shape& shape);

    enum class Offer { Taken, Refused };
    // Any thread but the window's: packs a one-dimensional array of VARIANTs,
    // each a string, null or empty. Refused when the grid would refuse the
    // row or a value needs the ordinary conversion; then nothing was taken.
    Offer Take(const VARIANT& record);
    // The same for every row of a block, all or none: refused when the grid
    // would refuse one of them.
    Offer TakeBlock(const PackedRowBlock& block);

    // Rows wait that the window's thread has not taken yet.
    bool Pending();
    // One wake-up message at a time: a worker that took a row posts one only
    // when ClaimWake answers true; the window's thread calls WakeHandled just
    // before it takes the rows, so a row taken after that brings a new one.
    bool ClaimWake() { return !wakePosted_.exchange(true, std::memory_order_acq_rel); }
    void WakeHandled() { wakePosted_.store(false, std::memory_order_release); }
    // The window's thread: hands each waiting row, as packed cells, to
    // `append`, oldest first; answers how many.
    template <class Append>
    size_t Drain(Append&& append);

private:
    // One allocation holding the rows' cell ends, the rows' ends and their text.
    struct Chunk {
        Chunk(size_t textBytes, size_t cells, size_t rows);
        std::unique_ptr<uint32_t[]> memory;
        uint32_t* cellEnds; // per cell the end of its text, the top bit marking null
        uint32_t* rowEnds;  // per row the end of its cells
        char* text;
        size_t textCapacity, cellCapacity, rowCapacity;
        // Filled by the producer alone.
        size_t textUsed = 0;
        size_t cellsUsed = 0;
        // Rows complete and visible to the window's thread.
        std::atomic<uint32_t> rows{0};
        // Set once the producer has moved on to the next chunk.
        std::atomic<Chunk*> next{nullptr};
        bool Fits(size_t textBytes, size_t cells) const
        {
            return textUsed + textBytes <= textCapacity && cellsUsed + cells <= cellCapacity &&
                   rows.load(std::memory_order_relaxed) < rowCapacity;
        }
    };
    static constexpr uint32_t kNull = PackedCells::kNull;
    // A chunk of the usual size, taken back from the spare slot when one waits there.
    Chunk* NewChunk(size_t textBytes, size_t cells);
    void Recycle(Chunk* chunk);
    // Whether rows of up to `cells` cells fit the grid as last published.
    bool ShapeFits(size_t cells) const;
    // Caller holds producerMutex_: the chunk a row of this size goes to.
    Chunk* ChunkFor(size_t textBytes, size_t cells);
    // Caller holds producerMutex_: the cells packed since the last row end a
    // row, which the window's thread may take from now on.
    static void PublishRow(Chunk* chunk);

    std::atomic<uint64_t> shape_{0};
    // Producers take turns (several threads may append to one grid); the
    // window's thread never takes this lock.
    std::mutex producerMutex_;
    Chunk* tail_;
    // The window's thread (or, without a window, the caller) is the consumer.
    std::mutex consumerMutex_;
    Chunk* head_;
    uint32_t consumed_ = 0; // rows of head_ already taken
    // Chunks of the usual size emptied by the window's thread, for the
    // producer to fill again: a chunk made anew costs a page fault for every
    // few kilobytes it holds, and a fast producer fills several between two
    // takes of the window's thread.
    static constexpr size_t kSpareChunks = 4;
    std::array<std::atomic<Chunk*>, kSpareChunks> spares_{};
    std::atomic<bool> wakePosted_{false};
};

template <class Append>
size_t GridRowIntake::Drain(Append&& append)
{
    std::lock_guard lock(consumerMutex_);
    size_t taken = 0;
    for (;;) {
        Chunk* chunk = head_;
        // The link is read before the count: a chunk linked onward is complete.
        Chunk* next = chunk->next.load(std::memory_order_acquire);
        const uint32_t rows = chunk->rows.load(std::memory_order_acquire);
        for (uint32_t row = consumed_; row < rows; ++row) {
            const uint32_t firstCell = row == 0 ? 0 : chunk->rowEnds[row - 1];
            const uint32_t textStart = firstCell == 0 ? 0 : chunk->cellEnds[firstCell - 1] & ~kNull;
            PackedCells cells;
            cells.text = chunk->text;
            cells.ends = chunk->cellEnds + firstCell;
            cells.count = chunk->rowEnds[row] - firstCell;
            cells.start = textStart;
            append(cells);
        }
        taken += rows - consumed_;
        consumed_ = rows;
        if (next == nullptr)
            break;
        head_ = next;
        consumed_ = 0;
        Recycle(chunk);
    }
    return taken;
}

}  // namespace tw::grid
