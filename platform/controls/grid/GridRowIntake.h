// Rows appended from a thread other than the grid window's. A fetch worker
// appends row after row; handing each one to the window's thread and waiting
// for it would cost a thread switch per row. Rows are written here instead,
// on the worker's thread, into pages laid out as the grid's dataset keeps
// them; the window's thread, before it does anything else with the grid,
// links the rows that arrived into the dataset where they lie. The two sides
// share no lock: a row is published by an atomic count, a full page by an
// atomic link.
// The window's thread takes what has arrived in blocks: it is woken once when
// rows start to wait and takes them a few milliseconds later, all at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "platform/com/ComSupport.h"
#include "platform/controls/grid/GridDataset.h"
#include "platform/controls/grid/GridRowBlock.h"
#include "platform/controls/grid/GridRowPage.h"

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
        // Changes when the grid drops its rows: the rows that come next
        // start a page of their own, small again.
        uint32_t clears = 0;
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
    // The window's thread: hands the waiting rows, oldest first, to
    // `take(page, first, count)` as runs of rows of one page, each page's
    // rows as written for its number of fields; answers how many rows.
    template <class TakeRun>
    size_t Drain(TakeRun&& take);

private:
    // A page in the order the producer filled them.
    struct Link {
        RowPageRef page; // none for the first link, which holds no rows
        std::atomic<Link*> next{nullptr};
    };
    // Whether rows of up to `cells` cells fit the grid as last published.
    bool ShapeFits(size_t cells, uint64_t shape) const;
    // Caller holds producerMutex_: the page a row of this size goes to, a
    // new one when the last is full or was started for another shape.
    GridRowPage* PageFor(size_t textBytes, uint64_t shape);

    std::atomic<uint64_t> shape_{0};
    // Producers take turns (several threads may append to one grid); the
    // window's thread never takes this lock.
    std::mutex producerMutex_;
    Link* tail_;
    // Pages start small, so a short result holds little, and double up to a
    // large page, which comes from the spares of results given back: the
    // memory is made ready on the producer's thread.
    size_t nextPageBytes_;
    uint64_t tailShape_ = 0; // the shape the last page was started for
    // The window's thread (or, without a window, the caller) is the consumer.
    std::mutex consumerMutex_;
    Link* head_;
    size_t consumed_ = 0; // rows of head_ already taken
    std::atomic<bool> wakePosted_{false};
};

template <class TakeRun>
size_t GridRowIntake::Drain(TakeRun&& take)
{
    std::lock_guard lock(consumerMutex_);
    size_t taken = 0;
    for (;;) {
        Link* link = head_;
        // The link is read before the count: a page linked onward is complete.
        Link* next = link->next.load(std::memory_order_acquire);
        const size_t rows = link->page ? link->page->Rows() : 0;
        if (rows > consumed_) {
            take(*link->page, consumed_, rows - consumed_);
            taken += rows - consumed_;
            consumed_ = rows;
        }
        if (next == nullptr)
            break;
        head_ = next;
        consumed_ = 0;
        delete link;
    }
    return taken;
}

}  // namespace tw::grid
