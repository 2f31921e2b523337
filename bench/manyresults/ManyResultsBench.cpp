// Batches of one-row SELECTs, each result a grid of its own, run with F5
// through a query window of the program on the embedded server, at several
// counts: what one result costs should not grow with how many came before
// it. The baseline is the same batch walked result by result through ADO
// directly (Execute, then NextRecordset until none), measured in the same run.
// The next batch in the same window (which first takes the results away) and
// closing a window that holds the results are timed too, and all are also
// given in CPU time, which a loaded machine does not stretch; the process's
// resident memory before the window opened, with its results and after it
// closed shows whether a closed window gives its memory back; what each
// result added to the address space, to what is resident and to what the
// bound on result memory counts shows whether the count and the process
// agree. The ratio at the
// largest count is printed last. The program's loop runs as it does for a
// user, its idle pass (menus, toolbars, panes brought up to date) after the
// messages of every result. Run with TARNWICK_DISPLAY=sdl on an X display (no
// window manager needed) to measure the desktop backend's share: painting on
// the desktop and its clipboard; each line names the display it ran on.
//
//     bench_manyresults [largest count]        (default 1,000)
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/QueryWindowDriver.h"
#include "bench/support/Resident.h"
#include "session/ResultMemory.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU milliseconds of the whole process (the window's thread and its
// workers), which other work on a loaded machine does not stretch.
double ProcessCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

std::string BatchOf(long count)
{
    std::string batch;
    for (long i = 0; i < count; ++i)
        batch += "select " + std::to_string(i) + " as n\n";
    return batch;
}

struct WindowTimes {
    double run = -1;    // the batch, from F5 until the program is idle again
    double close = -1;  // closing the window that holds its results
    double next = -1;   // a one-row batch after it in the same window
    double runCpu = 0;  // the same three in CPU time
    double closeCpu = 0;
    double nextCpu = 0;
    double mibBefore = 0;  // resident memory before the window opened,
    double mibHeld = 0;    // with the batch's results shown,
    double mibAfter = 0;   // and after the window closed
    // What the window's results added, per result: to the process's address
    // space, to what is resident, and to what the bound on result memory counts.
    double kibSpacePerResult = 0;
    double kibResidentPerResult = 0;
    double kibCountedPerResult = 0;
    double kibHeapPerResult = 0;  // and to the heap blocks in use
};

double ResidentMiB() { return double(tw::bench::ResidentBytes()) / (1024.0 * 1024.0); }

// The bytes of the heap's blocks in use, whether touched or not.
int64_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return int64_t(info.uordblks + info.hblkhd);
}

// Milliseconds for the whole batch through the window, for the batch after it
// in the same window or for closing the window afterwards; run is -1 when its
// grids are not one per result.
WindowTimes WindowMs(CMainFrame* pMainFrame, long count, bool runNext)
{
    const double mibBefore = ResidentMiB();
    CChildFrame* pWindow = tw::bench::OpenQueryWindow(pMainFrame);
    if (pWindow != nullptr) {
        // The window's logon messages are let go, so that only results are counted from here.
        tw::bench::ExecuteBatch(pWindow, "declare @nothing int");
        tw::bench::WaitForBatch(pWindow);
        tw::bench::PumpProgram();
    }
    const long spaceBefore = tw::bench::AddressSpaceBytes();
    const long residentBefore = tw::bench::ResidentBytes();
    const int64_t countedBefore = resultmemory::Held();
    const int64_t heapBefore = HeapInUse();
    if (pWindow == nullptr) {
        std::fprintf(stderr, "the query window did not connect\n");
        return {};
    }
    const std::string batch = BatchOf(count);
    const auto start = Clock::now();
    const double startCpu = ProcessCpuMs();
    tw::bench::ExecuteBatch(pWindow, batch.c_str());
    tw::bench::WaitForBatch(pWindow);
    tw::bench::PumpProgram();
    WindowTimes times;
    times.run = MsSince(start);
    times.runCpu = ProcessCpuMs() - startCpu;
    times.mibBefore = mibBefore;
    times.mibHeld = ResidentMiB();
    times.kibSpacePerResult = double(tw::bench::AddressSpaceBytes() - spaceBefore) / 1024.0 / double(count);
    times.kibResidentPerResult = double(tw::bench::ResidentBytes() - residentBefore) / 1024.0 / double(count);
    times.kibCountedPerResult = double(resultmemory::Held() - countedBefore) / 1024.0 / double(count);
    times.kibHeapPerResult = double(HeapInUse() - heapBefore) / 1024.0 / double(count);
    const int grids = pWindow->m_nGridCount;
    if (runNext) {
        const auto next = Clock::now();
        const double nextCpu = ProcessCpuMs();
        tw::bench::ExecuteBatch(pWindow, "select 1 as n");
        tw::bench::WaitForBatch(pWindow);
        tw::bench::PumpProgram();
        times.next = MsSince(next);
        times.nextCpu = ProcessCpuMs() - nextCpu;
    }
    pWindow->m_pQueryView->GetDocument()->SetModifiedFlag(FALSE);
    const auto closing = Clock::now();
    const double closingCpu = ProcessCpuMs();
    pWindow->SendMessage(WM_CLOSE);
    tw::bench::PumpProgram();
    times.close = MsSince(closing);
    times.closeCpu = ProcessCpuMs() - closingCpu;
    times.mibAfter = ResidentMiB();
    if (grids != count) {
        std::fprintf(stderr, "%ld results made %d grids\n", count, grids);
        times.run = -1;
    }
    return times;
}

// Milliseconds for the same batch through ADO, every result's row read.
double AdoMs(long count)
{
    const std::string batch = BatchOf(count);
    ADODB::_ConnectionPtr connection("ADODB.Connection");
    connection->Open(tw::bench::kBenchConnection, "", "", -1);
    const auto start = Clock::now();
    long results = 0;
    ADODB::_RecordsetPtr rs = connection->Execute(batch.c_str(), nullptr, ADODB::adCmdText);
    while (rs != nullptr) {
        if (rs->GetState() == ADODB::adStateOpen) {
            ++results;
            while (!rs->GetEOF()) {
                _variant_t value = rs->GetFields()->GetItem(0L)->GetValue();
                rs->MoveNext();
            }
        }
        _variant_t affected;
        rs = rs->NextRecordset(&affected);
    }
    const double ms = MsSince(start);
    connection->Close();
    if (results != count) {
        std::fprintf(stderr, "ADO walked %ld results of %ld\n", results, count);
        return -1;
    }
    return ms;
}

int Run(long largest)
{
    CMainFrame* pMainFrame = tw::bench::StartProgram("manyresults");
    if (pMainFrame == nullptr)
        return 1;
    std::vector<long> counts;
    for (long count = largest / 4; count < largest; count *= 2)
        counts.push_back(count);
    counts.push_back(largest);
    double window = -1, ado = -1;
    const char* display = std::getenv("TARNWICK_DISPLAY");
    for (long count : counts) {
        const WindowTimes times = WindowMs(pMainFrame, count, false);
        const WindowTimes next = WindowMs(pMainFrame, count, true);
        window = times.run;
        ado = AdoMs(count);
        if (window < 0 || ado < 0)
            break;
        std::printf("%5ld results (%s): query window %.0f ms (%.2f ms per result; CPU %.2f ms per result), closed in %.0f ms"
                    " (%.3f ms per result; CPU %.3f ms per result), ADO %.0f ms (%.3f ms per result)\n",
                    count, display, window, window / count, times.runCpu / count, times.close, times.close / count,
                    times.closeCpu / count, ado, ado / count);
        std::printf("%5ld results (%s): resident memory before the window %.1f MiB, with its results %.1f MiB,"
                    " after it closed %.1f MiB\n",
                    count, display, times.mibBefore, times.mibHeld, times.mibAfter);
        std::printf("%5ld results (%s): each result added %.1f KiB of address space, %.1f KiB resident, %.1f KiB of"
                    " heap blocks, and %.1f KiB counted against the bound on result memory\n",
                    count, display, times.kibSpacePerResult, times.kibResidentPerResult, times.kibHeapPerResult,
                    times.kibCountedPerResult);
        std::printf("%5ld results (%s): the next batch in the window %.0f ms (%.3f ms per result; CPU %.3f ms per"
                    " result)\n",
                    count, display, next.next, next.next / count, next.nextCpu / count);
    }
    tw::bench::EndProgram(pMainFrame, "manyresults");
    if (window < 0 || ado < 0)
        return 1;
    std::printf("ratio query window / ADO at %ld results: %.1f\n", largest, window / ado);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    static long largest = argc > 1 ? std::atol(argv[1]) : 1000;
    return tw::bench::RunReportingServerErrors([] { return Run(largest); });
}
