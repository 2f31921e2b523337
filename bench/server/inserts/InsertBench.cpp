// Prints how long the embedded server takes to run a script of single-row
// INSERTs inside one transaction, against SQLite running the same inserts
// in the same run (the raw baseline). Run by hand: bench_server_inserts [rows]
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/FreshServer.h"
#include "platform/server/BufferedSink.h"
#include "platform/server/Server.h"

using namespace tw::server;

namespace {

// Wall-clock seconds from `since` to now, taken on the steady clock so a change to the system time
// during a run cannot shift the figure.
double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The thread's own CPU time: on a machine shared with other work the wall
// clock also counts the time others took.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Whole seconds plus nanoseconds scaled down; for example tv_sec 2 and tv_nsec 500000000 give
    // 2.5.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One measurement: wall and CPU seconds taken from the same starting point.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

std::string InsertScript(int rows)
{
    std::string script;
    // Row 1's line is 64 characters and each extra digit in the id adds 3 (it appears three
    // times), so row 100000 needs 79; 80 a row covers ids up to six digits without regrowing.
    script.reserve(static_cast<size_t>(rows) * 80);
    // Row i gets id i, name 'name i' and amount i.25; for example row 3 gives (3, 'name 3', 3.25).
    for (int i = 1; i <= rows; ++i)
        script += "INSERT INTO Bulk (id, name, amount) VALUES (" + std::to_string(i) + ", 'name " + std::to_string(i) +
                  "', " + std::to_string(i) + ".25);\n";
    return script;
}

Timing RawSqlite(const std::filesystem::path& folder, const std::string& inserts)
{
    sqlite3* db = nullptr;
    sqlite3_open((folder / "raw.db").string().c_str(), &db);
    // The table is made before the clock starts, so only the inserts are timed; amount is
    // numeric(12,2) here where the server's table uses money.
    sqlite3_exec(db, "CREATE TABLE Bulk (id int NOT NULL PRIMARY KEY, name varchar(40), amount numeric(12,2))",
                 nullptr, nullptr, nullptr);
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    char* message = nullptr;
    // The whole script goes in one BEGIN/COMMIT, as the server's run is one transaction, so both
    // pay for a single commit rather than one per row.
    if (sqlite3_exec(db, ("BEGIN;\n" + inserts + "COMMIT;").c_str(), nullptr, nullptr, &message) != SQLITE_OK)
        std::fprintf(stderr, "sqlite: %s\n", message);
    // Read before the close, so closing the database stays outside the figure.
    const Timing timing{Seconds(start), CpuSeconds() - cpu};
    sqlite3_close(db);
    return timing;
}

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const auto work = std::filesystem::temp_directory_path() / "tarnwick-bench-inserts";
    auto server = tw::bench::OpenFreshServer(work);
    if (!server)
        return 1;
    LoginInfo login;
    login.database = Server::kSampleDatabase;
    auto session = server->Connect(login);
    BufferedSink ddl;
    session->Execute("CREATE TABLE Bulk (id int NOT NULL PRIMARY KEY, name varchar(40) NULL, amount money NULL)", ddl);
    const std::string inserts = InsertScript(rows);

    // The raw run goes first, on the same script text the server gets, and that text is built once
    // outside both timings.
    const Timing raw = RawSqlite(work, inserts);
    BufferedSink sink;
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    // SET NOCOUNT ON keeps the server from reporting a row count for every INSERT.
    session->Execute("SET NOCOUNT ON\nBEGIN TRANSACTION\n" + inserts + "COMMIT TRANSACTION", sink);
    const Timing served{Seconds(start), CpuSeconds() - cpu};
    // Only the first error is shown; the timing above is still printed.
    if (sink.HasError())
        std::fprintf(stderr, "error: %s\n", sink.FirstError()->text.c_str());
    BufferedSink count;
    session->Execute("SELECT COUNT(*) FROM Bulk", count);
    // The count is the first cell of the first row of the first result.
    std::printf("rows inserted:          %s of %d\n", count.resultSets.at(0).rows.at(0).at(0).ToText().c_str(), rows);
    std::printf("raw SQLite, same text:  %.3f s wall, %.3f s CPU (%.1f us a row)\n", raw.wall, raw.cpu,
                raw.cpu * 1e6 / rows);
    std::printf("embedded server:        %.3f s wall, %.3f s CPU (%.1f us a row)\n", served.wall, served.cpu,
                served.cpu * 1e6 / rows);
    // Above 1 means the server is slower; for example 0.9 s served against 0.3 s raw prints 3.00.
    std::printf("ratio server/raw, wall: %.2f\n", served.wall / raw.wall);
    std::printf("ratio server/raw, CPU:  %.2f\n", served.cpu / raw.cpu);
    // The session and then the server are closed before their folder is removed.
    session.reset();
    server.reset();
    std::filesystem::remove_all(work);
    return 0;
}
