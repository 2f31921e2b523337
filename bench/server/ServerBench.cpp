// Prints how fast the embedded server streams a large SELECT through its own
// interface compared with the raw sqlite3_step loop over the same table (the
// limit), how long SELECTs assigning variables row by row take, and how long
// each catalogue query of the object tree takes on the sample database.
// Run by hand: bench_server [rows]
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/FreshServer.h"
#include "platform/server/BufferedSink.h"
#include "platform/server/Server.h"
#include "platform/server/SqlFunctions.h"

using namespace tw::server;

namespace {

// Counts every row it is sent and adds up the length of each cell's text, so the whole result is
// read without being kept; RowFetched returns true for every row, and of all the other events only
// error messages do anything.
class CountingSink : public ResultSink {
public:
    int64_t rows = 0;
    int64_t bytes = 0;
    void BeginResultSet(const std::vector<ColumnInfo>&) override {}
    bool RowFetched(const Row& row) override
    {
        ++rows;
        for (const Value& v : row)
            bytes += static_cast<int64_t>(v.text.size());
        return true;
    }
    void EndResultSet() override {}
    void RowsAffected(int64_t, tw::server::RowCountOf) override {}
    // Only errors reach stderr; other messages are dropped, so a failing statement still shows up
    // without filling the output.
    void MessageReceived(const Message& m) override
    {
        if (m.IsError())
            std::fprintf(stderr, "error: %s\n", m.text.c_str());
    }
    void ReturnStatus(int) override {}
    void OutputParameter(const std::string&, const Value&) override {}
};

// Wall-clock seconds since the given steady_clock point, a clock that changes to the system time
// do not move.
double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The limit: opens the file read-only, steps through every row of Big and asks for the byte length
// of each of its five columns, then returns rows per second; 1,000,000 rows in 0.5 s gives
// 2,000,000.
double RawLoop(const std::string& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, name, amount, created, flag FROM Big", -1, &stmt, nullptr);
    // The clock starts after open and prepare, so only the stepping is timed, as only Execute is
    // timed for the server.
    const auto start = std::chrono::steady_clock::now();
    int64_t rows = 0, bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < 5; ++i)
            bytes += sqlite3_column_bytes(stmt, i);
    }
    const double seconds = Seconds(start);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    // A count that is 0, negative or not a number still gives one row, since the recursive CTE's
    // seed SELECT 1 runs before its WHERE is checked.
    const int64_t rows = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const auto work = std::filesystem::temp_directory_path() / "tarnwick-bench-server";
    // A server on a fixed work directory; when it cannot be opened the run ends with status 1.
    auto server = tw::bench::OpenFreshServer(work);
    if (!server)
        return 1;
    LoginInfo login;
    login.database = Server::kSampleDatabase;
    auto session = server->Connect(login);
    BufferedSink ddl;
    // Made through the server so its catalogue knows the types.
    session->Execute("CREATE TABLE Big (id int NOT NULL PRIMARY KEY, name varchar(40) NULL, amount money NULL, "
                     "created datetime NULL, flag bit NULL)", ddl);
    // Filled straight through SQLite: the fill is not what is measured.
    const std::string file = (work / "data/server" / (std::string(Server::kSampleDatabase) + ".db")).string();
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // The money column's check calls the server's own functions.
        SqlFunctions::Register(db, nullptr);
        // The triggers that normalise date spellings go first; the fill writes canonical dates anyway.
        sqlite3_exec(db, "DROP TRIGGER \"tw_date_Big_created_i\"; DROP TRIGGER \"tw_date_Big_created_u\"", nullptr,
                     nullptr, nullptr);
        // Row i gets name 'name i', amount i times 0.25 and flag i mod 2: row 3 is (3, 'name 3',
        // 0.75, the fixed date, 1).
        const std::string fill =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
            ") INSERT INTO Big SELECT i, 'name ' || i, i * 0.25, '2024-01-01 10:00:00.000', i % 2 FROM n";
        char* message = nullptr;
        // A failed fill is reported, but the timings still run on whatever rows the table holds.
        if (sqlite3_exec(db, fill.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
            std::fprintf(stderr, "fill failed: %s\n", message);
        sqlite3_close(db);
    }

    const double raw = RawLoop(file);
    CountingSink sink;
    const auto start = std::chrono::steady_clock::now();
    session->Execute("SELECT id, name, amount, created, flag FROM Big", sink);
    // The server's figure covers the whole Execute call, parsing and sink calls included; 600,000
    // rows/s against a raw 1,200,000 prints a ratio of 0.50.
    const double served = sink.rows / Seconds(start);
    std::printf("rows: %lld\n", static_cast<long long>(sink.rows));
    std::printf("raw sqlite3_step loop: %.0f rows/s\n", raw);
    std::printf("server interface:      %.0f rows/s\n", served);
    std::printf("ratio server/raw:      %.2f\n", served / raw);

    // A SELECT whose assignments read what it assigns works each row out in turn.
    const char* const assignments[] = {
        "DECLARE @n bigint = 0 SELECT @n = @n + id FROM Big",
        "DECLARE @s varchar(max) = '' SELECT @s = @s + name + ';' FROM Big WHERE id <= 10000 ORDER BY id DESC",
    };
    // Each assignment query runs once on the main session, and the printed text is cut to 70
    // characters.
    for (const char* text : assignments) {
        BufferedSink s;
        const auto begin = std::chrono::steady_clock::now();
        session->Execute(text, s);
        std::printf("%8.3f ms  %.70s\n", Seconds(begin) * 1000, text);
    }

    const char* const tree[] = {
        "use master;select Name,DATABASEPROPERTYEX(name,'Status') as Status from sysdatabases",
        "select name,xtype,type from sysobjects where (status > 0 and (type = 'U' or type = 'S' or type = 'TR' or "
        "type = 'K' or type = 'C' or type = 'V' or type = 'P' or type = 'RF' or type = 'X' or type = 'FN' or type = "
        "'IF' or type = 'TF' or type = 'R' or type = 'D')) or (status < 0 and type in ('C','D','F','L','K','TR'));",
        "Select name from sysobjects where parent_obj=object_id('Products') and xtype in ('C','D')",
        "Select distinct object_name(id) as name from sysdepends where depid=object_id('dbo.Orders')",
        "Select distinct object_name(depid) as name from sysdepends where id=object_id('dbo.OrderTotals')",
        "Select name From syscolumns Where id = object_id('orders')",
        "sp_sproc_columns usp_CustomerOrders",
        "SELECT name,cast(value as nvarchar(4000)) as value FROM ::fn_listextendedproperty(NULL,'user','dbo','table',"
        "'Customers',DEFAULT,DEFAULT);",
    };
    // Each catalogue query gets a session of its own and runs 200 times with a new sink each time;
    // the figure is the mean, so 200 runs in 0.1 s print 0.500 ms.
    for (const char* text : tree) {
        auto catalogue = server->Connect(login);
        const int runs = 200;
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i) {
            BufferedSink s;
            catalogue->Execute(text, s);
        }
        std::printf("%8.3f ms  %.70s\n", Seconds(begin) * 1000 / runs, text);
    }
    // The session goes before the server that made it, and both before their work directory is
    // removed.
    session.reset();
    server.reset();
    std::filesystem::remove_all(work);
    return 0;
}
