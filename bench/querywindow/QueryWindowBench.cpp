// Rows through the whole query window: F5's command on a batch that selects
// a table of five columns (int, two short texts, a datetime, a decimal) of the
// embedded server, the connection's events sink, the grid fetch worker and
// the grid, while the window's thread pumps and repaints; against the raw
// sqlite3_step + sqlite3_column_text loop over the same table's file, measured
// in the same run. The ratio is printed last.
//
//     bench_querywindow [rows]        (default 1,000,000)
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/MainFrame.h"
#include "app/TarnwickApp.h"
#include "bench/support/QueryWindowDriver.h"
#include "platform/server/Server.h"
#include "bench/results/FillResultRows.h"
#include "platform/server/SqlFunctions.h"
#include "platform/win32/resource/ResourceLoader.h"

namespace {

using tw::bench::GridBytes;
using tw::bench::GridRows;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr const char* kSelect = "SELECT id, name, code, added, price FROM BenchRows";
constexpr const char* kConnection = tw::bench::kBenchConnection;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// CPU time, which other work on the machine does not stretch as it does the
// wall clock: of this thread (the raw loop runs on it) or of the whole
// process (the window's run takes several threads).
double CpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Made through the server so that its catalogue knows the types, filled
// straight through SQLite: the fill is not what is measured.
bool FillTable(long rows, std::string& databaseFile)
{
    tw::server::LoginInfo login;
    login.database = tw::server::Server::kSampleDatabase;
    std::string error;
    auto server = tw::server::Server::Shared(&error);
    if (!server) {
        std::fprintf(stderr, "cannot open the server: %s\n", error.c_str());
        return false;
    }
    ADODB::_ConnectionPtr connection("ADODB.Connection");
    connection->Open(kConnection, "", "", -1);
    connection->Execute("CREATE TABLE BenchRows (id int NOT NULL, name varchar(24) NULL, code varchar(8) NULL, "
                        "added datetime NULL, price decimal(12,2) NULL)",
                        nullptr, ADODB::adCmdText | ADODB::adExecuteNoRecords);
    connection->Close();
    databaseFile = (fs::current_path() / "data" / "server" / "TarnSample.db").string();
    if (!fs::exists(databaseFile)) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::current_path() / "data"))
            if (entry.path().filename().string().rfind("TarnSample", 0) == 0)
                databaseFile = entry.path().string();
    }
    return tw::bench::FillResultRows(databaseFile, "BenchRows", rows);
}

// The raw step rate: SQLite's own loop over the same rows, every cell as text.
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

struct WindowFigures {
    double rowsPerSecond = 0;
    double cpuPerRow = 0;
    long rows = 0;
    size_t gridBytes = 0;
    double cancelMs = -1;
    bool ok = false;
};

WindowFigures MeasureWindow(CMainFrame* pMainFrame)
{
    WindowFigures figures;
    CChildFrame* pWindow = tw::bench::OpenQueryWindow(pMainFrame);
    if (pWindow == nullptr) {
        std::fprintf(stderr, "the query window did not connect\n");
        return figures;
    }
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    tw::bench::ExecuteBatch(pWindow, kSelect);
    // Waiting for messages rather than asking again and again: asking takes a
    // core that the worker and the server need.
    tw::bench::WaitForBatch(pWindow);
    figures.rowsPerSecond = GridRows(pWindow) / SecondsSince(start);
    figures.rows = GridRows(pWindow);
    figures.cpuPerRow = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart) / double(figures.rows ? figures.rows : 1);
    figures.gridBytes = GridBytes(pWindow);

    // A cancel while rows arrive: from the command to the window being idle.
    tw::bench::ExecuteBatch(pWindow, kSelect);
    while (pWindow->m_bExecuting && GridRows(pWindow) == 0)
        tw::bench::PumpProgram();
    const auto cancelStart = Clock::now();
    pWindow->SendMessage(WM_COMMAND, ID_QUERY_CANCEL);
    while (pWindow->m_bExecuting)
        tw::bench::PumpProgram();
    figures.cancelMs = std::chrono::duration<double, std::milli>(Clock::now() - cancelStart).count();
    figures.ok = true;
    pWindow->m_pQueryView->GetDocument()->SetModifiedFlag(FALSE);
    pWindow->SendMessage(WM_CLOSE);
    tw::bench::PumpProgram();
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    CMainFrame* pMainFrame = tw::bench::StartProgram("querywindow");
    if (pMainFrame == nullptr)
        return 1;

    std::string databaseFile;
    if (!FillTable(rows, databaseFile))
        return 1;
    long textBytes = 0;
    double rawCpu = 0;
    const WindowFigures window = MeasureWindow(pMainFrame);
    const double raw = RawRowsPerSecond(databaseFile, textBytes, rawCpu);
    tw::bench::EndProgram(pMainFrame, "querywindow");
    if (!window.ok)
        return 1;
    std::printf("rows through the query window: %ld\n", window.rows);
    std::printf("grid bytes held: %zu (rows' text: %ld, %.2f times)\n", window.gridBytes, textBytes,
                double(window.gridBytes) / double(textBytes ? textBytes : 1));
    std::printf("cancel while rows arrive, command to idle window: %.1f ms\n", window.cancelMs);
    std::printf("query window: %.0f rows/s\n", window.rowsPerSecond);
    std::printf("raw sqlite3_step (baseline, same run): %.0f rows/s\n", raw);
    std::printf("cpu per row us: raw %.2f, query window (all threads) %.2f\n", rawCpu * 1e6, window.cpuPerRow * 1e6);
    std::printf("ratio query window / raw step: %.2f\n", window.rowsPerSecond / raw);
    return 0;
}
