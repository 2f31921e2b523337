// Forward-only read-only results stream: Open returns with the first rows
// while the provider reads ahead, a page at a time. These are the
// behaviours a reader relies on that streaming could break.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/ado/BatchCollector.h"
#include "tests/platform/ado/AdoTestSupport.h"
#include "tests/support/Instance.h"

using namespace ADODB;
using adotest::OpenEmbedded;
using adotest::Text;

namespace adostreaming {

// Many pages of rows. A test that needs the provider still waiting for a
// reader that stopped reads ten times as many (joined with Digits): more than
// the provider holds waiting.
constexpr long kRows = 20000;

class AdoStreaming : public testing::Test {
protected:
    void SetUp() override
    {
        connection.Attach(OpenEmbedded("tempdb").Detach());
        connection->PutCommandTimeout(0);
        connection->Execute("if object_id('Numbers') is not null drop table Numbers", nullptr, adCmdText);
        connection->Execute("if object_id('Digits') is not null drop table Digits", nullptr, adCmdText);
        connection->Execute("create table Digits (d int)", nullptr, adCmdText);
        connection->Execute("insert into Digits values (0) insert into Digits values (1) insert into Digits values (2) "
                            "insert into Digits values (3) insert into Digits values (4) insert into Digits values (5) "
                            "insert into Digits values (6) insert into Digits values (7) insert into Digits values (8) "
                            "insert into Digits values (9)",
                            nullptr, adCmdText);
        connection->Execute("create table Numbers (n int, label varchar(20))", nullptr, adCmdText);
        connection->Execute("insert into Numbers select a.d * 10000 + b.d * 1000 + c.d * 100 + e.d * 10 + f.d, "
                            "'row ' + convert(varchar(10), a.d * 10000 + b.d * 1000 + c.d * 100 + e.d * 10 + f.d) "
                            "from Digits a, Digits b, Digits c, Digits e, Digits f where a.d < 2",
                            nullptr, adCmdText);
    }

    _RecordsetPtr Stream(const char* text, long options = adCmdText)
    {
        _RecordsetPtr rs("ADODB.Recordset");
        rs->Open(text, _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly, adLockReadOnly, options);
        return rs;
    }

    static long ReadRows(_RecordsetPtr& rs, long most)
    {
        long read = 0;
        for (; read < most && !rs->GetEOF(); ++read)
            rs->MoveNext();
        return read;
    }

    _ConnectionPtr connection;
};

TEST_F(AdoStreaming, EveryRowArrivesOnceAndInOrder)
{
    _RecordsetPtr rs = Stream("select n, label from Numbers order by n");
    EXPECT_FALSE(rs->GetBOF());
    long expected = 0;
    for (; !rs->GetEOF(); rs->MoveNext()) {
        ASSERT_EQ(expected, static_cast<long>(rs->GetFields()->GetItem(0L)->GetValue()));
        ASSERT_EQ("row " + std::to_string(expected), Text(rs->GetCollect(1L)));
        ++expected;
    }
    EXPECT_EQ(kRows, expected);
    EXPECT_FALSE(rs->GetBOF());
    EXPECT_THROW(rs->MoveNext(), _com_error);
    EXPECT_FALSE(rs->NextRecordset());
}

// Counting or saving a result read in part takes in the rest of it; the rows
// before the reader are gone from a forward-only result.
TEST_F(AdoStreaming, RecordCountAnswersForTheWholeResultWherever_theReaderIs)
{
    _RecordsetPtr rs = Stream("select n from Numbers order by n");
    ASSERT_EQ(3000, ReadRows(rs, 3000));
    EXPECT_EQ(kRows, rs->GetRecordCount());
    EXPECT_EQ(3001, rs->GetAbsolutePosition());
    EXPECT_EQ(3000, static_cast<long>(rs->GetCollect(0L)));
    EXPECT_EQ(kRows - 3000, ReadRows(rs, kRows));
    EXPECT_THROW(rs->MoveFirst(), _com_error);
}

TEST_F(AdoStreaming, MoveSkipsAcrossPages)
{
    _RecordsetPtr rs = Stream("select n from Numbers order by n");
    rs->Move(5000);
    EXPECT_EQ(5000, static_cast<long>(rs->GetCollect(0L)));
    rs->Move(kRows);
    EXPECT_TRUE(rs->GetEOF());
}

// The rows before the failing one are read; the failure comes at the move
// onto it, and the Errors collection holds the server's text.
TEST_F(AdoStreaming, ARowThatFailsRaisesItsErrorAtTheMoveOntoIt)
{
    _RecordsetPtr rs = Stream("select n, 10 / (n - 7000) from Numbers");
    const adotest::ReadToEnd reading = adotest::ReadUntilFailure(rs);
    EXPECT_TRUE(reading.failed);
    EXPECT_EQ(7000, reading.read);
    EXPECT_EQ("Divide by zero error encountered.", adotest::FirstError(connection));
    EXPECT_EQ(5, static_cast<long>(connection->Execute("select 5", nullptr, adCmdText)->GetCollect(0L)));
}

TEST_F(AdoStreaming, NextRecordsetAfterAResultReadInPartGivesTheNextResult)
{
    _RecordsetPtr rs = Stream("select n from Numbers; update Digits set d = d where d < 3; select 42 as answer");
    ASSERT_EQ(100, ReadRows(rs, 100));
    _variant_t affected;
    _RecordsetPtr next = rs->NextRecordset(&affected);
    ASSERT_TRUE(next);
    EXPECT_EQ(adStateClosed, next->GetState());
    EXPECT_EQ(3, static_cast<long>(affected));
    next = rs->NextRecordset(&affected);
    ASSERT_TRUE(next);
    EXPECT_EQ(42, static_cast<long>(next->GetCollect("answer")));
    EXPECT_FALSE(rs->NextRecordset());
}

// The connection serves another command while a result is still being read:
// the rest of that result is held for its reader meanwhile.
TEST_F(AdoStreaming, AnotherCommandOnTheConnectionWhileAResultIsReadInPart)
{
    // More rows than the provider reads ahead, so it is still waiting.
    _RecordsetPtr rs = Stream("select a.n * 10 + b.d from Numbers a, Digits b order by 1");
    ASSERT_EQ(10, ReadRows(rs, 10));
    _RecordsetPtr count = connection->Execute("select count(*) from Numbers", nullptr, adCmdText);
    EXPECT_EQ(kRows, static_cast<long>(count->GetCollect(0L)));
    EXPECT_EQ(10, static_cast<long>(rs->GetCollect(0L)));
    long expected = 10;
    for (; !rs->GetEOF(); rs->MoveNext())
        ASSERT_EQ(expected++, static_cast<long>(rs->GetCollect(0L)));
    EXPECT_EQ(10 * kRows, expected);
}

// Cancel and Close stop a result whose provider waits for a reader that no
// longer reads, and the connection goes on serving.
TEST_F(AdoStreaming, CancelOrCloseStopsAStreamAndTheConnectionIsUsedAgain)
{
    for (bool cancel : {true, false}) {
        _RecordsetPtr rs = Stream("select a.n from Numbers a, Digits b");
        ASSERT_EQ(50, ReadRows(rs, 50));
        if (cancel) {
            std::thread canceller([&] { rs->Cancel(); });
            canceller.join();
            ReadRows(rs, 20L * kRows);
        }
        rs->Close();
        _RecordsetPtr again = Stream("select count(*) from Digits");
        EXPECT_EQ(10, static_cast<long>(again->GetCollect(0L))) << (cancel ? "cancel" : "close");
    }
}

// A Cancel, of the recordset or of a command on its connection, stops the
// batch before it gives up the rows the server waits to hand over: no later
// statement of the batch runs, even when the server goes on at once once the
// rows are given up (the hook holds the cancelling thread until the session
// has nothing more to run).
TEST_F(AdoStreaming, CancelRunsNoLaterStatementOfTheBatch)
{
    connection->Execute("if object_id('CancelMarks') is not null drop table CancelMarks", nullptr, adCmdText);
    connection->Execute("create table CancelMarks (n int)", nullptr, adCmdText);
    const long spid = static_cast<long>(connection->Execute("select @@spid", nullptr, adCmdText)->GetCollect(0L));
    _ConnectionPtr side = OpenEmbedded("master");
    int held = 0;
    tw::ado::BatchCollector::SetAbandonedHookForTesting([&] {
        ++held;
        const std::string query = "select status from sysprocesses where spid = " + std::to_string(spid);
        for (int tries = 0; tries < 1000; ++tries) {
            if (Text(side->Execute(query.c_str(), nullptr, adCmdText)->GetCollect(0L)).rfind("sleeping", 0) == 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    for (const char* how : {"recordset", "command"}) {
        const std::string batch = "select a.n from Numbers a, Digits b\ninsert into CancelMarks values (1)";
        _CommandPtr command("ADODB.Command");
        _RecordsetPtr rs;
        if (std::string(how) == "command") {
            command->PutRefActiveConnection(connection);
            command->PutCommandText(batch.c_str());
            rs = command->Execute(nullptr, nullptr, adCmdText);
        } else {
            rs = Stream(batch.c_str());
        }
        ASSERT_EQ(50, ReadRows(rs, 50)) << how;
        std::thread canceller([&] {
            if (std::string(how) == "command")
                command->Cancel();
            else
                rs->Cancel();
        });
        canceller.join();
        rs->Close();
        EXPECT_EQ(0, static_cast<long>(connection->Execute("select count(*) from CancelMarks", nullptr, adCmdText)
                                           ->GetCollect(0L)))
            << how;
    }
    tw::ado::BatchCollector::SetAbandonedHookForTesting({});
    EXPECT_GE(held, 2);
}

// A cancel reaches a reader waiting for the next page from another thread.
TEST_F(AdoStreaming, CancelWakesAReaderWaitingForRows)
{
    _RecordsetPtr rs = Stream("select n from Numbers; waitfor delay '00:00:30'; select 1");
    ASSERT_EQ(kRows, ReadRows(rs, kRows));
    std::atomic<bool> waiting{true};
    std::thread reader([&] {
        try {
            rs->NextRecordset();
        } catch (const _com_error&) {
        }
        waiting = false;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    rs->Cancel();
    reader.join();
    EXPECT_FALSE(waiting);
    EXPECT_EQ(10, static_cast<long>(connection->Execute("select count(*) from Digits", nullptr, adCmdText)
                                        ->GetCollect(0L)));
}

// KILL from another session ends the stream with an error where the reader
// meets it, and the connection is closed by the server.
TEST_F(AdoStreaming, KillEndsAStreamBeingRead)
{
    const long spid = static_cast<long>(connection->Execute("select @@spid", nullptr, adCmdText)->GetCollect(0L));
    // Far more rows than a reader gets through before the KILL lands, even on a busy machine.
    _RecordsetPtr rs = Stream("select a.n from Numbers a, Digits b, Digits c");
    ASSERT_EQ(50, ReadRows(rs, 50));
    _ConnectionPtr other = OpenEmbedded("master");
    std::thread killer([&] { other->Execute(("kill " + std::to_string(spid)).c_str(), nullptr, adCmdText); });
    long read = 0;
    bool failed = false;
    try {
        read = ReadRows(rs, 200L * kRows);
    } catch (const _com_error&) {
        failed = true;
    }
    killer.join();
    EXPECT_TRUE(failed || read < 100 * kRows - 50);
    EXPECT_THROW(connection->Execute("select 1", nullptr, adCmdText), _com_error);
}

// KILL of a session whose batch works on the server: the batch fails as a
// link the server dropped, not as a cancel, and the connection is closed.
TEST_F(AdoStreaming, KillOfABatchAtWorkClosesTheConnection)
{
    const long spid = static_cast<long>(connection->Execute("select @@spid", nullptr, adCmdText)->GetCollect(0L));
    _ConnectionPtr other = OpenEmbedded("master");
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other->Execute(("kill " + std::to_string(spid)).c_str(), nullptr, adCmdText);
    });
    std::string error;
    try {
        connection->Execute("waitfor delay '00:00:20' select 1", nullptr, adCmdText);
    } catch (const _com_error& e) {
        error = static_cast<const char*>(e.Description());
    }
    killer.join();
    EXPECT_EQ(error, "The connection was closed by the server.");
    EXPECT_EQ(connection->GetState(), adStateClosed);
}

// Rows found reach the reader while the server goes on scanning without
// finding more: here a hundred at once, then a join of a great many pairs
// none of which matches. The reader gets all hundred, not only the first
// page, long before the scan ends.
TEST_F(AdoStreaming, RowsFoundReachTheReaderWhileTheScanGoesOnFindingNone)
{
    _RecordsetPtr rs = Stream("select n from Numbers where n < 100 union all "
                              "select a.n from Numbers a, Numbers b where a.n + b.n < 0");
    std::atomic<long> read{0};
    std::atomic<bool> done{false};
    std::thread reader([&] {
        try {
            // No move past the hundredth row: there is none to wait for.
            while (!rs->GetEOF() && ++read < 100)
                rs->MoveNext();
        } catch (const _com_error&) {
        }
        done = true;
    });
    // A bound for a loaded machine; the rows come in milliseconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const long readBeforeCancel = read;
    rs->Cancel();
    reader.join();
    EXPECT_EQ(100, readBeforeCancel);
}

// A batch of endless small results runs only a little ahead of a reader
// that stops reading, as a server waits for a client that does not read: it
// does not make results nobody takes until memory runs out (a busy machine
// slows the reader, never the server). Reading again lets it go on, every
// result arriving in turn, and a cancel ends it while it waits.
TEST_F(AdoStreaming, EndlessResultsWaitForAReaderThatStopsReading)
{
    // The marks live in a database kept on disk: there a reader and the
    // batch writing beside it do not stop each other.
    _ConnectionPtr side = OpenEmbedded("master");
    side->Execute("if object_id('Marks') is not null drop table Marks", nullptr, adCmdText);
    side->Execute("create table Marks (n int)", nullptr, adCmdText);
    const auto marks = [&] {
        return static_cast<long>(side->Execute("select count(*) from Marks", nullptr, adCmdText)->GetCollect(0L));
    };
    std::mutex mutex;
    int held = 0;
    tw::ado::BatchCollector::SetHeldHookForTesting([&] {
        std::lock_guard lock(mutex);
        ++held;
    });
    const auto heldTimes = [&] {
        std::lock_guard lock(mutex);
        return held;
    };
    _RecordsetPtr rs = Stream("while 1=1 begin insert into master.dbo.Marks values (1) select 1 as one end");
    // Far more than it may run ahead: past that it did not wait.
    constexpr long kRunaway = 50 * long(tw::ado::BatchCollector::kItemsAhead);
    long made = 0;
    while (heldTimes() == 0 && (made = marks()) <= kRunaway)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    made = marks();
    EXPECT_GE(heldTimes(), 1) << "it never waited for the reader; it made " << made;
    // Each turn makes a count and a result: both wait for the reader.
    EXPECT_LE(made, long(tw::ado::BatchCollector::kItemsAhead) + 1);
    long results = 0;
    for (_RecordsetPtr next = rs; next && results < 4 * long(tw::ado::BatchCollector::kItemsAhead);
         next = rs->NextRecordset(nullptr)) {
        if (next->GetState() != adStateOpen)
            continue;
        ASSERT_EQ(1, static_cast<long>(next->GetCollect(0L))) << results;
        ++results;
    }
    EXPECT_EQ(4 * long(tw::ado::BatchCollector::kItemsAhead), results);
    EXPECT_GE(marks(), results);
    // The cancel, from another thread as the window's is, closes the result.
    std::thread canceller([&] { rs->Cancel(); });
    canceller.join();
    EXPECT_EQ(adStateClosed, rs->GetState());
    tw::ado::BatchCollector::SetHeldHookForTesting({});
    EXPECT_EQ(10, static_cast<long>(connection->Execute("select count(*) from Digits", nullptr, adCmdText)
                                        ->GetCollect(0L)));
}

TEST_F(AdoStreaming, AsyncOpenCompletesWithTheFirstRows)
{
    _RecordsetPtr rs = Stream("select a.n from Numbers a, Digits b", adAsyncExecute);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (rs->GetState() == adStateExecuting && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(adStateOpen, rs->GetState());
    EXPECT_FALSE(rs->GetBOF());
    EXPECT_EQ(10 * kRows, ReadRows(rs, 20L * kRows));
}

// Another instance's orders: its process ends while a batch it let go of
// unclosed still runs on the batch's own thread, which then holds the last
// reference to the connection.
constexpr char kEndingWithABatch[] = "TW_ADO_ENDING_WITH_A_BATCH";
std::atomic<bool> g_objectsGone{false};

// Made before anything else of the instance: its end marks where, in the
// process's end, the objects made later are gone.
struct ObjectsGoneMark {
    ~ObjectsGoneMark() { g_objectsGone = true; }
};

// Let go of by the connection as it goes.
class EndWatchingSink final : public adotest::RecordingSink {
protected:
    ~EndWatchingSink() override
    {
        if (!g_objectsGone)
            return;
        std::fputs("a batch's thread let go of its connection after the process's objects were gone\n", stderr);
        std::_Exit(3);
    }
};

TEST(AdoStreamingOtherInstance, EndsWhileABatchStillRuns)
{
    if (!std::getenv(kEndingWithABatch))
        GTEST_SKIP() << "run by the ending test";
    // The end pauses once the objects are gone, long enough for the batch to end.
    std::atexit([] { std::this_thread::sleep_for(std::chrono::seconds(2)); });
    static ObjectsGoneMark mark;
    _ConnectionPtr connection = OpenEmbedded("master");
    auto* sink = new EndWatchingSink;
    DWORD cookie = 0;
    tw::com::Advise(connection, sink->GetUnknown(), IID_ConnectionEvents, &cookie);
    sink->Release();
    _RecordsetPtr rs = connection->Execute("select 1 as n waitfor delay '00:00:00.500'", nullptr, adCmdText);
    ASSERT_FALSE(rs->GetEOF());
}

TEST(AdoStreamingEnding, AProcessEndingWhileABatchStillRunsEndsCleanly)
{
    EXPECT_EQ(tw::test::RunInstance("AdoStreamingOtherInstance.EndsWhileABatchStillRuns", {{kEndingWithABatch, "1"}}),
              0);
}

} // namespace adostreaming
