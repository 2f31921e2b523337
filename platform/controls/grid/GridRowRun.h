// A stretch of rows, as the selection holds them and the copy and delete walk them.
#pragma once

namespace tw::grid {

// Rows first..last, walked from first (first may be above last).
struct RowRun {
    int first = 0;
    int last = 0;

    int Low() const { return first <= last ? first : last; }
    int High() const { return first <= last ? last : first; }
    int Step() const { return first <= last ? 1 : -1; }
    int Size() const { return High() - Low() + 1; }
    bool operator==(const RowRun&) const = default;
};

// Calls f(row) for every row of the runs, each walked from its first row.
template <class Runs, class F>
void ForEachRow(const Runs& runs, F f)
{
    for (const RowRun& run : runs)
        for (int row = run.first;; row += run.Step()) {
            f(row);
            if (row == run.last)
                break;
        }
}

}  // namespace tw::grid
