// The query window's slow cases, run with F5 in a window of the program on
// the embedded server:
//   - a one-row result of many columns against one of six (the baseline,
//     measured in the same run: the ratio, printed last, should be near 1);
//   - Cancel after Pause and resume while a long fetch streams rows: from the
//     command to the idle window, against Cancel of the same fetch streaming
//     without a pause (the baseline, measured in the same run);
//   - the process's resident memory after that cancelled fetch, and after the
//     next batch's result has replaced its rows.
//
//     bench_querycolumns [columns]        (default 200)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include "bench/support/QueryWindowDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string SelectOfColumns(int columns)
{
    std::string batch = "select ";
    for (int i = 1; i <= columns; ++i)
        batch += (i > 1 ? ", " : "") + std::to_string(i) + " as c" + std::to_string(i);
    return batch;
}

double RunMilliseconds(CChildFrame* pWindow, const std::string& batch)
{
    const auto start = Clock::now();
    tw::bench::ExecuteBatch(pWindow, batch.c_str());
    tw::bench::WaitForBatch(pWindow);
    tw::bench::PumpProgram();
    return MillisecondsSince(start);
}

// The best of several runs of each batch, taken in turns, so that a slow
// moment of a busy machine neither counts nor falls on one batch only.
std::pair<double, double> BestOfTurns(CChildFrame* pWindow, const std::string& first, const std::string& second,
                                      int turns)
{
    double bestFirst = 1e300, bestSecond = 1e300;
    for (int i = 0; i < turns; ++i) {
        bestFirst = std::min(bestFirst, RunMilliseconds(pWindow, first));
        bestSecond = std::min(bestSecond, RunMilliseconds(pWindow, second));
    }
    return {bestFirst, bestSecond};
}

// Pumps the program for about the given time.
void PumpFor(int milliseconds)
{
    const auto start = Clock::now();
    while (MillisecondsSince(start) < milliseconds) {
        tw::bench::PumpProgram();
        usleep(5000);
    }
}

// The long fetch far longer than the run, cancelled once it has shown rows;
// paused and resumed before the cancel when `pauseFirst`. Answers the time
// from the Cancel command to the idle window and the rows fetched by then.
std::pair<double, long> CancelStreamingFetch(CChildFrame* pWindow, bool pauseFirst)
{
    tw::bench::ExecuteBatch(pWindow, "select a.d, b.d, c.d, e.d, f.d, g.d, h.d, i.d from Digits a, Digits b, "
                                     "Digits c, Digits e, Digits f, Digits g, Digits h, Digits i");
    while (pWindow->m_bExecuting && tw::bench::GridRows(pWindow) < 200000)
        tw::bench::PumpProgram();
    if (pauseFirst) {
        pWindow->SendMessage(WM_COMMAND, ID_QUERY_PAUSE);
        PumpFor(3000);
        pWindow->SendMessage(WM_COMMAND, ID_QUERY_PAUSE);
    }
    PumpFor(500);
    const long rowsBeforeCancel = tw::bench::GridRows(pWindow);
    const auto cancelStart = Clock::now();
    pWindow->SendMessage(WM_COMMAND, ID_QUERY_CANCEL);
    tw::bench::WaitForBatch(pWindow);
    const double cancelMs = MillisecondsSince(cancelStart);
    tw::bench::PumpProgram();
    return {cancelMs, rowsBeforeCancel};
}

}  // namespace

int main(int argc, char** argv)
{
    const int columns = argc > 1 ? std::max(7, std::atoi(argv[1])) : 200;
    CMainFrame* pMainFrame = nullptr;
    CChildFrame* pWindow = tw::bench::StartProgramWithQueryWindow("querycolumns", pMainFrame);
    if (pWindow == nullptr)
        return 1;
    std::string digits = "create table Digits (d int)\n";
    for (int d = 0; d < 10; ++d)
        digits += "insert into Digits values (" + std::to_string(d) + ")\n";
    tw::bench::ExecuteBatch(pWindow, digits.c_str());
    tw::bench::WaitForBatch(pWindow);

    const auto [narrowMs, wideMs] = BestOfTurns(pWindow, SelectOfColumns(6), SelectOfColumns(columns), 15);

    const auto [plainCancelMs, rowsBeforePlainCancel] = CancelStreamingFetch(pWindow, false);
    const auto [cancelMs, rowsBeforeCancel] = CancelStreamingFetch(pWindow, true);
    const size_t cancelledGridBytes = tw::bench::GridBytes(pWindow);
    const double cancelledMb = ResidentMegabytes();

    tw::bench::ExecuteBatch(pWindow, "select 1 as one");
    tw::bench::WaitForBatch(pWindow);
    PumpFor(200);
    const double nextMb = ResidentMegabytes();
    const size_t nextGridBytes = tw::bench::GridBytes(pWindow);

    tw::bench::CloseQueryWindowAndEnd(pMainFrame, pWindow, "querycolumns");

    std::printf("cancel while streaming (baseline, same run), %ld rows fetched, command to idle window: %.1f ms\n",
                rowsBeforePlainCancel, plainCancelMs);
    std::printf("cancel after pause and resume, %ld rows fetched, command to idle window: %.1f ms\n",
                rowsBeforeCancel, cancelMs);
    std::printf("after the cancelled fetch: grid bytes %zu, resident %.1f MB\n", cancelledGridBytes, cancelledMb);
    std::printf("after the next batch: grid bytes %zu, resident %.1f MB\n", nextGridBytes, nextMb);
    std::printf("one row of 6 columns (baseline, same run): %.1f ms\n", narrowMs);
    std::printf("one row of %d columns: %.1f ms\n", columns, wideMs);
    std::printf("ratio cancel after pause and resume / cancel while streaming: %.2f\n", cancelMs / plainCancelMs);
    std::printf("ratio %d columns / 6 columns: %.2f\n", columns, wideMs / narrowMs);
    return 0;
}
