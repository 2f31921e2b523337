// The memory the rows of query results may take, all query windows together:
// a share of what the process may have, as the embedded server's ceiling is.
// A result that would pass it is cut there (its fetch stops and its statement
// is cancelled) instead of the rows taking the machine and the program with
// every window in it.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace resultmemory {

// The bound for a process that may have `allowedBytes`.
int64_t BoundFor(int64_t allowedBytes);
// The bound in force, in bytes, and what results hold now.
int64_t Bound();
int64_t Held();
// For tests: the bound `bytes` from now on, 0 for the usual one again; answers
// the one before. A desktop test sets it through TARNWICK_TEST_RESULT_BYTES.
int64_t SetBoundForTesting(int64_t bytes);
// What Output says of a result cut at the bound with `shown` of its rows.
std::string CutText(long shown);
// What Output says when a batch's results, each in a grid of its own, or its
// messages ("results", "messages") reach it.
std::string TooManyText(const char* what);
// What Output says, in two lines, when a batch's results reach it before any
// row of the batch is shown: the results of other windows hold the memory.
std::string NoneKeptText();
// What a result's grid takes beside its rows: its view, tab, grid window,
// control, model and first page of rows, as the heap gives them (about
// 12 to 15 KB a grid, headless and on a display alike, of which about 10 KB
// are resident; bench_manyresults prints the figures). A batch of endless
// one-row results stops at the bound by it, not when the address space is
// spent, and not long before either.
constexpr int64_t kResultGridBytes = 16 * 1024;
// What a message takes where it is kept: in the batch's log, and in
// Output, one row for each of its lines.
int64_t MessageBytes(const std::string& text);

// A batch's message log: each message kept by itself, joined with a blank
// line between when read. One string grown message by message would double
// into a block twice its size, holding both while it moves.
class MessageLog {
public:
    // True when no message or only empty ones were written.
    bool empty() const;
    void clear() { m_parts.clear(); }
    void Append(std::string text) { m_parts.push_back(std::move(text)); }
    // The messages written, each by itself.
    size_t size() const { return m_parts.size(); }
    const std::string& operator[](size_t i) const { return m_parts[i]; }
    MessageLog& operator=(const std::string& text)
    {
        m_parts.assign(1, text);
        return *this;
    }
    std::string Text() const;

private:
    std::deque<std::string> m_parts;
};

// What one query window's results hold: given back when the window drops
// them (its next batch, its Edit-Mode rows, its closing).
class Share {
public:
    Share() = default;
    ~Share() { GiveBack(); }
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;

    // Takes `bytes` when all results together stay within the bound; false,
    // taking nothing, when they would not.
    bool Take(int64_t bytes);
    // What may still be taken, for a caller that takes part of what it has.
    static int64_t Room();
    void GiveBack();
    int64_t Held() const { return held_.load(); }

private:
    std::atomic<int64_t> held_{0};
};

}  // namespace resultmemory
