// The provider's thread of a streamed result, on its own: the embedded
// server reads a table of five columns (int, two short texts, a datetime, a
// decimal) into the provider's collector, which copies each row's cells into
// pages handed over to a reader on another thread; the reader makes the
// records' values from them, as a recordset does, and gives the pages back.
// Figures are CPU time per row of each thread, which other work on a shared
// machine stretches less than the wall clock, against SQLite's own loop over
// the same rows and against the server's own work for them (a sink that only
// counts the cells), both measured in the same run; the last lines are the
// ratios.
//
//     bench_provider [rows] [rounds]        (default 1,000,000 and 3)
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench/results/FillResultRows.h"
#include "bench/support/CountingSink.h"
#include "platform/ado/BatchCollector.h"
#include "platform/server/BufferedSink.h"
#include "platform/server/Server.h"

namespace {

constexpr const char* kSelect = "SELECT id, name, code, added, price FROM Results";

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

std::unique_ptr<tw::server::Session> Connect()
{
    tw::server::LoginInfo login;
    login.database = tw::server::Server::kSampleDatabase;
    return tw::server::Server::Shared()->Connect(login);
}

// SQLite's own loop over the same rows, every cell read as text.
double RawCpuPerRow(const std::string& databaseFile)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(databaseFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, kSelect, -1, &statement, nullptr);
    const double start = ThreadCpuSeconds();
    long rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < 5; ++i)
            sqlite3_column_text(statement, i);
        ++rows;
    }
    const double spent = ThreadCpuSeconds() - start;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return spent / double(std::max(rows, 1L));
}

// The server's own work for the same rows, on this thread: a sink that takes
// the cells as views, as the provider's collector does, and only counts them.
// What the streamed provider's thread spends beyond this is the collector's.
double ServerCpuPerRow()
{
    auto session = Connect();
    tw::bench::CountingSink sink(true);
    const double start = ThreadCpuSeconds();
    session->Execute(kSelect, sink);
    return (ThreadCpuSeconds() - start) / double(std::max(sink.rows, 1L));
}

struct StreamFigures {
    long rows = 0;
    double providerCpuPerRow = 0;
    double readerCpuPerRow = 0;
};

// The provider's thread runs the batch into a streamed collector; this
// thread reads the pages as a recordset would and gives them back.
StreamFigures MeasureStream()
{
    auto session = Connect();
    tw::ado::BatchCollector collector("bench", nullptr, tw::ado::BatchCollector::Mode::Streamed);
    double providerCpu = 0;
    std::thread provider([&] {
        const double start = ThreadCpuSeconds();
        session->Execute(kSelect, collector);
        collector.FinishBatch();
        providerCpu = ThreadCpuSeconds() - start;
    });
    const double readerStart = ThreadCpuSeconds();
    StreamFigures figures;
    tw::ado::ResultItem item;
    double checksum = 0;
    while (collector.NextItem(item)) {
        if (!item.stream)
            continue;
        std::vector<tw::ado::Record> page;
        while (item.stream->Next(page)) {
            figures.rows += long(page.size());
            checksum += page.back().values[0].lVal;
        }
    }
    const double readerCpu = ThreadCpuSeconds() - readerStart;
    provider.join();
    const double rows = double(std::max(figures.rows, 1L));
    figures.providerCpuPerRow = providerCpu / rows;
    figures.readerCpuPerRow = readerCpu / rows;
    if (checksum < 0)
        std::printf("checksum %.0f\n", checksum);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const auto home = std::filesystem::temp_directory_path() / ("tarnwick-bench-provider-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    setenv("TARNWICK_HOME", home.c_str(), 1);
    const std::string file =
        (home / "data/server" / (std::string(tw::server::Server::kSampleDatabase) + ".db")).string();
    int status = 0;
    {
        auto session = Connect();
        tw::server::BufferedSink created;
        session->Execute("CREATE TABLE Results (id int NOT NULL, name varchar(24) NULL, code varchar(8) NULL, "
                         "added datetime NULL, price decimal(12,2) NULL)",
                         created);
    }
    if (!tw::bench::FillResultRows(file, "Results", rows)) {
        status = 1;
    } else {
        // The best of a few rounds of each: the least disturbed by others.
        double raw = 1e9;
        double served = 1e9;
        StreamFigures best;
        best.providerCpuPerRow = 1e9;
        for (int round = 0; round < rounds; ++round) {
            raw = std::min(raw, RawCpuPerRow(file));
            served = std::min(served, ServerCpuPerRow());
            const StreamFigures figures = MeasureStream();
            if (figures.providerCpuPerRow < best.providerCpuPerRow)
                best = figures;
        }
        std::printf("rows: %ld (%ld streamed), best of %d rounds\n", rows, best.rows, rounds);
        std::printf("cpu per row us: raw %.3f, the server alone (cells as views) %.3f\n", raw * 1e6,
                    served * 1e6);
        std::printf("cpu per row us, streamed: provider's thread %.3f, reader's thread %.3f\n",
                    best.providerCpuPerRow * 1e6, best.readerCpuPerRow * 1e6);
        std::printf("cpu ratio provider/server alone: %.2f\n", best.providerCpuPerRow / served);
        std::printf("cpu ratio provider/raw: %.2f\n", best.providerCpuPerRow / raw);
    }
    std::filesystem::remove_all(home);
    return status;
}
