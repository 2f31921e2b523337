// A timed driver: prints rows per second through a forward-only recordset
// over the embedded server and through a raw sqlite3_step loop over the same
// rows, the memory a held recordset takes per row, and the time from an
// asynchronous Open to its ExecuteComplete.
//
//     bench_ado [rows]        (default 1,000,000; run in a scratch folder)
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

#include <sqlite3.h>

#include "platform/ado/AdoInterfaces.h"
#include "bench/support/Resident.h"

using namespace ADODB;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

using tw::bench::ResidentBytes;

// Ten digits crossed with themselves: one statement makes 10^k rows.
std::string FillStatement(int digits)
{
    std::string from = "Digits d0";
    std::string number = "d0.d";
    // With three digits the loop makes the tables "Digits d0, Digits d1, Digits d2" and the number
    // "((d0.d) * 10 + d1.d) * 10 + d2.d", which counts 0 to 999 over the 1,000 combinations; with
    // zero digits the loop does not run and the one Digits table gives 10 rows.
    for (int i = 1; i < digits; ++i) {
        from += ", Digits d" + std::to_string(i);
        number = "(" + number + ") * 10 + d" + std::to_string(i) + ".d";
    }
    // Every column is derived from the same number: the id itself, a name carrying it as text, a
    // ratio of it over 7, a price of its last three digits divided by 4, and a time that many
    // seconds (modulo one day) after a fixed date.
    return "insert into Big select " + number + ", 'name ' + convert(varchar(12), " + number + "), (" + number +
           ") / 7.0, convert(money, (" + number + ") % 1000) / 4, dateadd(second, (" + number +
           ") % 86400, '2003-04-05') from " + from;
}

// Counts ExecuteComplete events and keeps the time of the latest one; every other event answers
// adStatusUnwantedEvent, which asks ADO not to raise that event again.
class CompletionSink final : public tw::ComObject<ConnectionEvents> {
public:
    HRESULT InfoMessage(Error*, EventStatusEnum* s, _Connection*) override { return Unwanted(s); }
    HRESULT BeginTransComplete(long, Error*, EventStatusEnum* s, _Connection*) override { return Unwanted(s); }
    HRESULT CommitTransComplete(Error*, EventStatusEnum* s, _Connection*) override { return Unwanted(s); }
    HRESULT RollbackTransComplete(Error*, EventStatusEnum* s, _Connection*) override { return Unwanted(s); }
    HRESULT WillExecute(BSTR*, CursorTypeEnum*, LockTypeEnum*, long*, EventStatusEnum* s, _Command*, _Recordset*,
                        _Connection*) override
    {
        return Unwanted(s);
    }
    HRESULT ExecuteComplete(long, Error*, EventStatusEnum*, _Command*, _Recordset*, _Connection*) override
    {
        // The time and the count change together under the mutex, so the waiter never sees a new
        // count with an old time.
        std::lock_guard lock(m_mutex);
        m_completedAt = Clock::now();
        ++m_count;
        m_done.notify_all();
        return S_OK;
    }
    HRESULT WillConnect(BSTR*, BSTR*, BSTR*, long*, EventStatusEnum* s, _Connection*) override { return Unwanted(s); }
    HRESULT ConnectComplete(Error*, EventStatusEnum* s, _Connection*) override { return Unwanted(s); }
    HRESULT Disconnect(EventStatusEnum* s, _Connection*) override { return Unwanted(s); }

    // Blocks until at least `count` completions have arrived in all; if more arrived by then, the
    // time returned is that of the latest, not of the one numbered `count`.
    Clock::time_point WaitFor(int count)
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] { return m_count >= count; });
        return m_completedAt;
    }

private:
    static HRESULT Unwanted(EventStatusEnum* status)
    {
        *status = adStatusUnwantedEvent;
        return S_OK;
    }
    std::mutex m_mutex;
    std::condition_variable m_done;
    Clock::time_point m_completedAt;
    // Cumulative over the sink's life, so round n of a loop waits for completion n, not for a
    // fresh count of one.
    int m_count = 0;
};

void PrepareRows(_ConnectionPtr& connection, long rows)
{
    // Both tables are dropped first so a second run in the same database starts from nothing.
    connection->Execute("if object_id('Big') is not null drop table Big", nullptr, adCmdText);
    connection->Execute("if object_id('Digits') is not null drop table Digits", nullptr, adCmdText);
    connection->Execute("create table Digits (d int)", nullptr, adCmdText);
    for (int d = 0; d < 10; ++d)
        connection->Execute(("insert into Digits values (" + std::to_string(d) + ")").c_str(), nullptr, adCmdText);
    connection->Execute("create table Big (id int, name varchar(20), ratio float, price money, added datetime)",
                        nullptr, adCmdText);
    // Counts the digits needed for 10^digits to reach `rows`: 1,000,000 gives 6 (n runs 1, 10, ...
    // 100,000), 1,500 gives 4 and so 10,000 rows, and 1 gives 0 and so 10 rows.
    int digits = 0;
    for (long n = 1; n < rows; n *= 10)
        ++digits;
    connection->Execute(FillStatement(digits).c_str(), nullptr, adCmdText);
}

double RecordsetRowsPerSecond(_ConnectionPtr& connection, long rows, long& counted, long& bytesPerRow)
{
    // Resident memory is read before Open and again after the walk, while the recordset is still
    // open, so the growth is what the held recordset takes.
    const long before = ResidentBytes();
    const auto start = Clock::now();
    _RecordsetPtr rs("ADODB.Recordset");
    rs->Open(("select top " + std::to_string(rows) + " id, name, ratio, price, added from Big").c_str(),
             _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly, adLockReadOnly, adCmdText);
    const double openSeconds = SecondsSince(start);
    counted = 0;
    double checksum = 0;
    // All five columns are read on every row; only values that arrive as 4-byte integers add to
    // the checksum, which is printed.
    for (; !rs->GetEOF(); rs->MoveNext()) {
        for (long i = 0; i < 5; ++i) {
            _variant_t value = rs->GetCollect(i);
            if (value.vt == VT_I4)
                checksum += value.lVal;
        }
        ++counted;
    }
    const double seconds = SecondsSince(start);
    // With no rows the figure is 0 rather than a division by zero.
    bytesPerRow = counted ? (ResidentBytes() - before) / counted : 0;
    rs->Close();
    std::printf("  (checksum %.0f; Open %.2f s, walk %.2f s)\n", checksum, openSeconds, seconds - openSeconds);
    // The rate is over Open and the walk together, so the query's execution counts in it.
    return counted / seconds;
}

double RawSqliteRowsPerSecond(long rows)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // The table is built in memory with a recursive query of a fixed 1,000,000 rows, whatever
    // `rows` is; the limit below only cuts it down.
    sqlite3_exec(db,
                 "create table Big (id int, name text, ratio real, price numeric, added text);"
                 "with recursive n(i) as (select 0 union all select i + 1 from n where i + 1 < 1000000) "
                 "insert into Big select i, 'name ' || i, i / 7.0, (i % 1000) / 4.0, "
                 "datetime('2003-04-05', '+' || (i % 86400) || ' seconds') from n;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    const std::string text = "select id, name, ratio, price, added from Big limit " + std::to_string(rows);
    sqlite3_prepare_v2(db, text.c_str(), -1, &statement, nullptr);
    // Timing starts after the statement is prepared, so only the step loop is measured here.
    const auto start = Clock::now();
    long counted = 0;
    double checksum = 0;
    // Numbers are read by type; the two text columns add their byte lengths, so each row's text is
    // fetched too.
    while (sqlite3_step(statement) == SQLITE_ROW) {
        checksum += sqlite3_column_int(statement, 0);
        checksum += sqlite3_column_bytes(statement, 1);
        checksum += sqlite3_column_double(statement, 2);
        checksum += sqlite3_column_double(statement, 3);
        checksum += sqlite3_column_bytes(statement, 4);
        ++counted;
    }
    const double seconds = SecondsSince(start);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    std::printf("  (raw checksum %.0f)\n", checksum);
    return counted / seconds;
}

double AsyncOpenToCompleteMs(_ConnectionPtr& connection, int rounds)
{
    auto* sink = new CompletionSink;
    DWORD cookie = 0;
    // Registers the sink for the connection's events; the cookie is what Unadvise needs to remove
    // it again.
    tw::com::Advise(connection, sink->GetUnknown(), IID_ConnectionEvents, &cookie);
    double total = 0;
    for (int round = 1; round <= rounds; ++round) {
        _RecordsetPtr rs("ADODB.Recordset");
        const auto start = Clock::now();
        // With adAsyncExecute, Open returns before the query is done; the end of the interval is
        // the ExecuteComplete time the sink recorded.
        rs->Open("select top 10 id, name from Big", _variant_t(static_cast<IDispatch*>(connection)),
                 adOpenForwardOnly, adLockReadOnly, adAsyncExecute);
        // Rounds are numbered from 1 to match the sink's cumulative count.
        const auto completed = sink->WaitFor(round);
        total += std::chrono::duration<double, std::milli>(completed - start).count();
    }
    // The sink is removed from the connection before its reference is released.
    tw::com::Unadvise(connection, IID_ConnectionEvents, cookie);
    sink->Release();
    return total / rounds;
}

} // namespace

int main(int argc, char** argv)
{
    // An argument that is not a number reads as 0 rows, which still prepares 10 rows.
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    // Comes before any object is made from a ProgID below.
    tw::ado::RegisterClasses();
    _ConnectionPtr connection("ADODB.Connection");
    connection->Open("Provider=SQLOLEDB.1;Data Source=(embedded);Initial Catalog=tempdb", "", "", -1);
    try {
        const auto prepare = Clock::now();
        PrepareRows(connection, rows);
        std::printf("prepared %ld rows in %.1f s\n", rows, SecondsSince(prepare));
        long counted = 0, bytesPerRow = 0;
        const double adoRate = RecordsetRowsPerSecond(connection, rows, counted, bytesPerRow);
        const double rawRate = RawSqliteRowsPerSecond(rows);
        std::printf("forward-only recordset: %ld rows, %.0f rows/s\n", counted, adoRate);
        std::printf("raw sqlite3_step loop:  %.0f rows/s\n", rawRate);
        std::printf("ratio raw/recordset:    %.1f\n", rawRate / adoRate);
        std::printf("memory held per row:    %ld bytes\n", bytesPerRow);
        // The 50 rounds passed here are the 50 the label prints.
        std::printf("async Open to ExecuteComplete: %.3f ms (mean of 50)\n", AsyncOpenToCompleteMs(connection, 50));
    } catch (const _com_error& error) {
        std::fprintf(stderr, "failed: %s\n", static_cast<const char*>(error.Description()));
        return 1;
    }
    return 0;
}
