// The road a result's rows take, measured in one run over one table of five
// columns (int, two short texts, a datetime, a decimal) in the embedded server:
//   (a) the raw sqlite3_step + sqlite3_column_text loop over the table's file,
//   (b) the server's own interface with a sink that only looks at each row,
//   (c) the whole path through the program's own fetch worker: an
//       asynchronous forward-only read-only recordset, the query window's
//       connection sink starting the worker at ExecuteComplete, the worker
//       reading the rows into the grid through its wrapper, while the grid's
//       thread answers the worker as a query window does, pumps and repaints.
// (a) and (c) are each the best of five runs, taken in turn. The last lines are the figures
// that matter, (c) against (a).
//
//     bench_results [rows]        (default 1,000,000)
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/ado/AdoInterfaces.h"
#include "platform/controls/grid/GridAutomation.h"
#include "platform/controls/grid/GridRowPage.h"
#include "platform/server/Server.h"
#include "bench/results/FillResultRows.h"
#include "bench/support/CountingSink.h"
#include "bench/support/Resident.h"
#include "platform/server/SqlFunctions.h"
#include "platform/win32/kernel/Sync.h"
#include "session/ConnectionEvents.h"
#include "session/FetchThreads.h"
#include "session/QueryWindowMessages.h"
#include "session/dxDBGrid.h"

using namespace ADODB;

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kSelect = "SELECT id, name, code, added, price FROM Results";
// The program has drawn its own windows, and so loaded the text engine and
// its fonts, before a user runs a query: a short result shown first does the
// same here, so the first row's time is that of the rows, not of the fonts.
constexpr const char* kWarmUpSelect = "SELECT TOP 64 id, name, code, added, price FROM Results";

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double MsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// CPU time, which other work on the machine does not stretch as it does the
// wall clock: of this thread (a and b run on it) or of the whole process (c).
double CpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

using tw::bench::ResidentBytes;

using tw::bench::CountingSink;

// Made through the server so its catalogue knows the types, filled straight
// through SQLite: the fill is not what is measured.
bool FillTable(const std::string& databaseFile, long rows)
{
    std::string error;
    std::shared_ptr<tw::server::Server> server = tw::server::Server::Shared(&error);
    if (!server) {
        std::fprintf(stderr, "cannot open the server: %s\n", error.c_str());
        return false;
    }
    tw::server::LoginInfo login;
    login.database = tw::server::Server::kSampleDatabase;
    auto session = server->Connect(login);
    CountingSink quiet;
    session->Execute("CREATE TABLE Results (id int NOT NULL, name varchar(24) NULL, code varchar(8) NULL, "
                     "added datetime NULL, price decimal(12,2) NULL)",
                     quiet);
    return tw::bench::FillResultRows(databaseFile, "Results", rows);
}

// (a) The limit: SQLite's own loop over the same rows, every cell as text.
double RawRowsPerSecond(const std::string& databaseFile, long& textBytes, double& cpuPerRow)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(databaseFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, kSelect, -1, &statement, nullptr);
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    long rows = 0;
    textBytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < 5; ++i) {
            sqlite3_column_text(statement, i);
            textBytes += sqlite3_column_bytes(statement, i);
        }
        ++rows;
    }
    const double seconds = SecondsSince(start);
    cpuPerRow = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart) / double(rows ? rows : 1);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows / seconds;
}

// (a) again on a thread of its own at the priority the program gives its
// fetch worker, the lowest: the path's threads run below a user's own work
// by design, so this is the same loop on an equal footing with them.
double RawRowsPerSecondAtFetchPriority(const std::string& databaseFile)
{
    double rowsPerSecond = 0;
    std::thread reader([&] {
        if (!::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_LOWEST))
            return;
        long textBytes = 0;
        double cpuPerRow = 0;
        rowsPerSecond = RawRowsPerSecond(databaseFile, textBytes, cpuPerRow);
    });
    reader.join();
    if (rowsPerSecond <= 0)
        throw std::runtime_error("the raw loop could not run at the fetch worker's priority");
    return rowsPerSecond;
}

// (b) The server's interface, with a sink that reads each cell's text.
double ServerRowsPerSecond(double& cpuPerRow)
{
    CountingSink sink;
    tw::server::LoginInfo login;
    login.database = tw::server::Server::kSampleDatabase;
    auto session = tw::server::Server::Shared()->Connect(login);
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    session->Execute(kSelect, sink);
    cpuPerRow = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart) / double(sink.rows ? sink.rows : 1);
    return sink.rows / SecondsSince(start);
}

// The query window's part in (c): the program's own fetch worker is started
// by the program's connection sink and sends this window what it sends a
// query window; the window answers as the query window does (a new result
// grid is the one grid made here) and notes the end of the batch.
class ResultsFrame : public CWnd {
public:
    std::shared_ptr<QueryRunState> state;
    CdxDBGrid* grid = nullptr;
    bool completed = false;
    bool failed = false;
    Clock::time_point finished;
    // Taken as the batch starts, as the query window takes it: the pages of
    // the result it cleared wait for this one's rows until the batch is over.
    std::unique_ptr<tw::grid::SpareLargePagesHold> sparePagesHold;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_SETUP_RESULT_COLUMNS:
            // The worker has the grid's columns made on this thread, as the
            // query window makes them; unanswered, the grid has no fields.
            SetupResultColumns(*reinterpret_cast<ResultColumnsSetup*>(lParam));
            return 0;
        case WM_DELETE_RESULT_GRIDS:
        case WM_SHOW_RESULT_GRID:
        case WM_APPEND_MESSAGE:
            return 0;
        case WM_CREATE_RESULT_GRID: {
            IDispatchPtr control;
            if (IUnknown* unknown = grid->GetControlUnknown())
                control = unknown;
            std::lock_guard lock(state->batchMutex);
            state->param.pCurrentGrid = control;
            return control == nullptr ? -1 : 0;
        }
        case WM_BATCH_COMPLETED:
            finished = Clock::now();
            failed = wParam != 0;
            completed = true;
            state->bExecuting = false;
            sparePagesHold.reset();
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

// The text the grid holds, as the worker made it from the rows.
long GridTextBytes(const tw::grid::GridDataset& dataset)
{
    long bytes = 0;
    for (int row = 0; row < dataset.RowCount(); ++row)
        for (int field = 0; field < dataset.FieldCount(); ++field)
            bytes += static_cast<long>(dataset.Text(row, field).size());
    return bytes;
}

struct PathFigures {
    double rowsPerSecond = 0;
    double cpuPerRow = 0;
    double windowCpuPerRow = 0;
    double firstShownMs = -1;
    double slowestRepaintMs = 0;
    int slowestRepaint = 0; // which one, counted from 1
    double repaintMs = 0;
    int repaints = 0;
    long rows = 0;
    long textBytes = 0;
    long residentGrowth = 0;
    size_t gridBytes = 0;
};

// A result still shown: its window and grid.
struct ShownResult {
    std::unique_ptr<ResultsFrame> frame = std::make_unique<ResultsFrame>();
    std::unique_ptr<CdxDBGrid> grid = std::make_unique<CdxDBGrid>();
    ~ShownResult()
    {
        if (grid->GetSafeHwnd())
            grid->DestroyWindow();
        if (frame->GetSafeHwnd())
            frame->DestroyWindow();
    }
};

// (c) The grid's thread is this one: it makes the grid, opens the batch and
// pumps (painting as rows arrive) until the worker is done. With `shown`
// holding a result, the batch starts by clearing it, as a query run again in
// its window does, and the new result is left there in its place.
PathFigures MeasurePath(const char* select = kSelect, std::unique_ptr<ShownResult>* shown = nullptr)
{
    PathFigures figures;
    auto result = std::make_unique<ShownResult>();
    ResultsFrame& frame = *result->frame;
    frame.CreateEx(0, AfxRegisterWndClass(0), "Results", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 600, nullptr,
                   nullptr);
    CdxDBGrid& grid = *result->grid;
    if (!grid.Create(nullptr, "ResultGrid", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &frame, 1))
        throw std::runtime_error("cannot create the grid");
    grid.SetDatasetType(1);
    auto* control = dynamic_cast<tw::grid::GridControlObject*>(grid.GetControlUnknown());
    auto state = std::make_shared<QueryRunState>();
    frame.state = state;
    frame.grid = &grid;

    _ConnectionPtr connection("ADODB.Connection");
    connection->Open("Provider=SQLOLEDB.1;Data Source=(embedded);Initial Catalog=TarnSample", "", "", -1);
    connection->PutCommandTimeout(0);
    DWORD cookie = 0;
    tw::com::Advise(connection, static_cast<IUnknown*>(new CConnectionEvents(state)), IID_ConnectionEvents,
                    &cookie);

    const long residentBefore = ResidentBytes();
    _RecordsetPtr rs("ADODB.Recordset");
    state->hWindow = frame.GetSafeHwnd();
    state->pConnection = connection;
    state->pRecordset = rs;
    state->bMultipleResults = true;
    state->bTransactSql = true;
    {
        std::lock_guard lock(state->batchMutex);
        state->strPendingBatch = select;
        // The connection's sink starts a worker only for the batch's own recordset.
        state->pPendingRecordset = rs.GetInterfacePtr();
    }
    state->bExecuting = true;
    if (shown != nullptr && *shown != nullptr) {
        frame.sparePagesHold = std::make_unique<tw::grid::SpareLargePagesHold>();
        shown->reset();
    }
    const auto started = Clock::now();
    const double cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double windowCpuStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    rs->Open(select, _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly, adLockReadOnly,
             adAsyncExecute);
    MSG message;
    while (!frame.completed && GetMessage(&message, nullptr, 0, 0) > 0) {
        const bool gridPaint = message.message == WM_PAINT && message.hwnd == grid.GetSafeHwnd();
        const bool hasRows = control->Model()->Dataset().RowCount() > 0;
        const auto before = Clock::now();
        DispatchMessage(&message);
        if (!gridPaint)
            continue;
        const auto after = Clock::now();
        ++figures.repaints;
        if (MsBetween(before, after) > figures.slowestRepaintMs) {
            figures.slowestRepaintMs = MsBetween(before, after);
            figures.slowestRepaint = figures.repaints;
        }
        figures.repaintMs += MsBetween(before, after);
        if (hasRows && figures.firstShownMs < 0)
            figures.firstShownMs = MsBetween(started, after);
    }
    {
        std::lock_guard lock(state->threadsMutex);
        if (state->pFetchThread && state->pFetchThread->m_hThread)
            ::WaitForSingleObject(state->pFetchThread->m_hThread, INFINITE);
    }
    const double cpuSpent = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    const double windowCpuSpent = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - windowCpuStart;
    UpdateWindow(grid.GetSafeHwnd());
    const std::string failure = frame.failed ? state->strMessages.Text() : std::string();
    const tw::grid::GridDataset& dataset = control->Model()->Dataset();
    figures.rows = dataset.RowCount();
    figures.cpuPerRow = cpuSpent / double(figures.rows ? figures.rows : 1);
    figures.windowCpuPerRow = windowCpuSpent / double(figures.rows ? figures.rows : 1);
    figures.rowsPerSecond = figures.rows / std::chrono::duration<double>(frame.finished - started).count();
    figures.residentGrowth = ResidentBytes() - residentBefore;
    figures.gridBytes = dataset.BytesUsed();
    figures.textBytes = GridTextBytes(dataset);
    if (rs->GetState() != adStateClosed)
        rs->Close();
    state->pRecordset = nullptr;
    state->param.pRecordset = nullptr;
    state->param.pCurrentGrid = nullptr;
    tw::com::Unadvise(connection, IID_ConnectionEvents, cookie);
    state->pConnection = nullptr;
    connection->Close();
    state->hWindow = nullptr;
    if (shown != nullptr)
        *shown = std::move(result);
    result.reset();
    if (!failure.empty())
        throw std::runtime_error("the fetch failed: " + failure);
    return figures;
}

// How long a cancel takes to stop a streaming forward-only read that has only
// begun, and whether the connection answers a query afterwards. The cancel
// returns once the execution has ended, so its call is the latency.
struct CancelFigures {
    double cancelMs = -1;
    long rowsAfter = 0;
    bool usableAfter = false;
};

CancelFigures MeasureCancel()
{
    CancelFigures figures;
    _ConnectionPtr connection("ADODB.Connection");
    connection->Open("Provider=SQLOLEDB.1;Data Source=(embedded);Initial Catalog=TarnSample", "", "", -1);
    connection->PutCommandTimeout(0);
    _RecordsetPtr rs("ADODB.Recordset");
    rs->Open(kSelect, _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly, adLockReadOnly,
             adCmdText);
    for (int i = 0; i < 100 && !rs->GetEOF(); ++i)
        rs->MoveNext();
    const auto before = Clock::now();
    rs->Cancel();
    // The stop counts only once the reader sees the end: rows it can still
    // read (the window fetched before the cancel) are part of the latency.
    try {
        while (rs->GetState() == adStateOpen && !rs->GetEOF()) {
            rs->MoveNext();
            ++figures.rowsAfter;
        }
    } catch (const _com_error&) {
    }
    figures.cancelMs = MsBetween(before, Clock::now());
    if (rs->GetState() != adStateClosed)
        rs->Close();
    _RecordsetPtr check = connection->Execute("SELECT 1", nullptr, adCmdText);
    figures.usableAfter = check->GetState() == adStateOpen && !check->GetEOF();
    check->Close();
    connection->Close();
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    setenv("TARNWICK_DISPLAY", "headless", 0);
    const auto home = std::filesystem::temp_directory_path() / ("tarnwick-bench-results-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    setenv("TARNWICK_HOME", home.c_str(), 1);
    const std::string file =
        (home / "data/server" / (std::string(tw::server::Server::kSampleDatabase) + ".db")).string();
    tw::ado::RegisterClasses();
    tw::grid::RegisterClasses();
    int status = 0;
    try {
        if (!FillTable(file, rows))
            throw std::runtime_error("the table could not be filled");
        long rawTextBytes = 0;
        double rawCpu = 0, servedCpu = 0;
        const double served = ServerRowsPerSecond(servedCpu);
        const double rawAtFetchPriority = RawRowsPerSecondAtFetchPriority(file);
        const PathFigures cold = MeasurePath(kWarmUpSelect);
        // Both speeds swing between runs on a shared machine (the file's
        // pages just written, the machine's other work, on a virtual machine
        // even a busy neighbouring processor): each is the best of five runs,
        // the raw loop's and the path's taken in turn so that both meet the
        // same spells of the machine.
        constexpr int kRuns = 5;
        double rawRuns[kRuns] = {};
        PathFigures pathRuns[kRuns];
        std::unique_ptr<ShownResult> inWindow;
        size_t largePagesAgain = 0;
        for (int run = 0; run < kRuns; ++run) {
            double cpu = 0;
            rawRuns[run] = RawRowsPerSecond(file, rawTextBytes, cpu);
            if (run == 0 || cpu < rawCpu)
                rawCpu = cpu;
            // After the first, the same result again, as when a query is run
            // again in its window: the pages the grid before gave back are
            // filled again.
            const size_t largePagesBefore = tw::grid::LargePagesMade();
            pathRuns[run] = MeasurePath(kSelect, &inWindow);
            if (run == 1)
                largePagesAgain = tw::grid::LargePagesMade() - largePagesBefore;
        }
        const double raw = *std::max_element(std::begin(rawRuns), std::end(rawRuns));
        const PathFigures& path = pathRuns[0];
        const PathFigures& again = pathRuns[1];
        double bestPath = 0;
        std::string rawList, pathList;
        bool allRows = true;
        for (int run = 0; run < kRuns; ++run) {
            bestPath = std::max(bestPath, pathRuns[run].rowsPerSecond);
            allRows = allRows && pathRuns[run].rows == rows;
            rawList += (run ? ", " : "") + std::to_string(long(rawRuns[run]));
            pathList += (run ? ", " : "") + std::to_string(long(pathRuns[run].rowsPerSecond));
        }
        inWindow.reset();
        const CancelFigures cancel = MeasureCancel();
        if (cold.rows != std::min(rows, 64L) || !allRows)
            throw std::runtime_error("the grid holds " + std::to_string(path.rows) + " rows of " +
                                     std::to_string(rows));
        const long shown = path.rows ? path.rows : 1;
        std::printf("rows: %ld (%ld through the path)\n", rows, path.rows);
        std::printf("(a) raw sqlite3_step + column_text: %.0f rows/s (runs: %s)\n", raw, rawList.c_str());
        std::printf("(b) server interface:               %.0f rows/s (%.2f of raw)\n", served, served / raw);
        std::printf("(c) recordset to grid:              %.0f rows/s (runs: %s)\n", bestPath, pathList.c_str());
        std::printf("repaints while rows arrived: %d, slowest %.1f ms (number %d), all %.0f ms\n", path.repaints,
                    path.slowestRepaintMs, path.slowestRepaint, path.repaintMs);
        std::printf("grid bytes per row: %.1f; process growth per row: %.1f\n", double(path.gridBytes) / shown,
                    double(path.residentGrowth) / shown);
        std::printf("cancel while streaming ms: %.1f (%ld rows read after it; session usable after: %s)\n",
                    cancel.cancelMs, cancel.rowsAfter, cancel.usableAfter ? "yes" : "no");
        std::printf("cpu per row us: raw %.2f, server %.2f, path (all threads) %.2f\n", rawCpu * 1e6,
                    servedCpu * 1e6, path.cpuPerRow * 1e6);
        std::printf("cpu per row us of the path: window thread %.2f, the provider's and worker's threads %.2f\n",
                    path.windowCpuPerRow * 1e6, (path.cpuPerRow - path.windowCpuPerRow) * 1e6);
        std::printf("cpu per row us, the same result run again: %.2f (%.0f rows/s); large pages asked of the "
                    "system for it: %zu\n",
                    again.cpuPerRow * 1e6, again.rowsPerSecond, largePagesAgain);
        std::printf("cpu ratio server/raw: %.2f; path/raw: %.2f\n", rawCpu / servedCpu, rawCpu / path.cpuPerRow);
        std::printf("bytes held per row: %.0f\n", double(std::max<long>(path.residentGrowth, 0)) / shown);
        std::printf("text bytes per row: %.0f\n", double(path.textBytes) / shown);
        std::printf("first row shown ms, the process's first text drawn: %.0f\n", cold.firstShownMs);
        std::printf("first row shown ms: %.0f\n", path.firstShownMs);
        std::printf("ratio server/raw: %.2f\n", served / raw);
        std::printf("(a) at the fetch worker's priority (lowest): %.0f rows/s; ratio path/raw at equal priority: %.2f\n",
                    rawAtFetchPriority, bestPath / rawAtFetchPriority);
        std::printf("ratio path/raw: %.2f\n", bestPath / raw);
    } catch (const _com_error& error) {
        std::fprintf(stderr, "failed: %s\n", static_cast<const char*>(error.Description()));
        status = 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "failed: %s\n", error.what());
        status = 1;
    }
    std::filesystem::remove_all(home);
    return status;
}
