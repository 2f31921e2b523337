// A test hook on the server's speed: while a BatchHold lives, every batch a
// client sends whose text contains the hold's piece waits before it runs,
// until the hold is released, the batch is cancelled (a client giving up
// after its time-out cancels it) or a safety bound passes. It lets a test
// show how the program behaves when the server is slow to answer one
// statement, without a statement that is slow in itself.
//
// Safe from any thread. With no hold alive the sessions pay one atomic read.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace tw::server {

class BatchHold {
public:
    // `piece` is matched without case; `boundMs` ends a wait that nothing
    // else ends, so a broken time-out fails a test instead of hanging it.
    explicit BatchHold(std::string piece, int boundMs = 10000);
    ~BatchHold();
    BatchHold(const BatchHold&) = delete;
    BatchHold& operator=(const BatchHold&) = delete;

    // Lets waiting and later batches run.
    void Release();
    // Batches that waited here, and how many of them were ended by a cancel.
    int Held() const { return held_.load(); }
    int Cancelled() const { return cancelled_.load(); }

    // Called by a session as a client's batch starts to run.
    static void WaitIfHeld(std::string_view batch, const std::atomic<bool>& cancelled);

private:
    std::string piece_; // lower case
    int boundMs_;
    std::atomic<bool> released_{false};
    std::atomic<int> held_{0};
    std::atomic<int> cancelled_{0};
};

} // namespace tw::server
