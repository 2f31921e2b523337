// Every cursor kind streams: Open returns with the first rows while the
// provider waits for the reader to take more. A scrollable or updatable
// cursor keeps every row and fills in behind the reader; whatever needs the
// whole result (counting, the last row, a new row) takes the rest in first.
// A recordset let go part-way, and a Command.Cancel, free the session at once.
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ado/RowStream.h"
#include "tests/platform/ado/AdoTestSupport.h"

using namespace ADODB;
using adotest::OpenEmbedded;

namespace adocursorstream {

// Far more rows than the provider reads ahead of a reader that stops.
constexpr long kCursorRows = 100000;
// Carried by each row of a result the provider must wait with: numbers
// alone, one cell a row, would all fit within its bound in bytes, and the
// batch would run on without the reader.
constexpr const char* kWideColumn = "replicate('w', 100) as wide";
static_assert(kCursorRows * (2 * sizeof(tw::ado::PageCell) + 100) > 4 * tw::ado::RowStream::kWaitingBytes,
              "the rows pass the provider's bound long before their end");
constexpr const char* kDatabase = "TarnSample";

long Number(const _variant_t& value) { return static_cast<long>(value); }

class StreamingCursor : public testing::Test {
protected:
    void SetUp() override
    {
        connection.Attach(OpenEmbedded(kDatabase).Detach());
        connection->PutCommandTimeout(0);
        Run("if object_id('StreamedRows') is not null drop table StreamedRows");
        Run("if object_id('Tens') is not null drop table Tens");
        Run("if object_id('Marks') is not null drop table Marks");
        Run("create table Tens (t int)");
        for (int t = 0; t < 10; ++t)
            Run(("insert into Tens values (" + std::to_string(t) + ")").c_str());
        Run("create table Marks (m int)");
        Run("create table StreamedRows (n int primary key, label varchar(20))");
        Run("insert into StreamedRows select a.t * 10000 + b.t * 1000 + c.t * 100 + d.t * 10 + e.t, 'n' "
            "from Tens a, Tens b, Tens c, Tens d, Tens e");
    }

    void Run(const char* text) { connection->Execute(text, nullptr, adCmdText); }

    // Asked on a connection of its own, so the answer never waits for ours.
    long MarksSeenElsewhere(int mark)
    {
        if (!observer)
            observer = OpenEmbedded(kDatabase);
        const std::string text = "select count(*) from Marks where m = " + std::to_string(mark);
        return Number(observer->Execute(text.c_str(), nullptr, adCmdText)->GetCollect(0L));
    }

    _RecordsetPtr Open(const char* text, CursorTypeEnum cursor, LockTypeEnum lock)
    {
        _RecordsetPtr rs("ADODB.Recordset");
        rs->Open(text, _variant_t(static_cast<IDispatch*>(connection)), cursor, lock, adCmdText);
        return rs;
    }

    _ConnectionPtr connection;
    _ConnectionPtr observer;
};

struct CursorKind {
    CursorTypeEnum cursor;
    LockTypeEnum lock;
    const char* name;
};

constexpr CursorKind kScrollable[] = {
    {adOpenStatic, adLockReadOnly, "static read-only"},
    {adOpenKeyset, adLockReadOnly, "keyset read-only"},
    {adOpenKeyset, adLockOptimistic, "keyset optimistic"},
    {adOpenStatic, adLockBatchOptimistic, "static batch-optimistic"},
    {adOpenForwardOnly, adLockOptimistic, "forward-only optimistic"},
};

// Open comes back while the batch's next statement has not run yet (the
// provider waits for the reader); the rows then arrive once each, in order,
// and the batch goes on to its end.
TEST_F(StreamingCursor, OpenReturnsWithTheFirstRowsAndTheRestFillsInBehind)
{
    for (const CursorKind& kind : kScrollable) {
        SCOPED_TRACE(kind.name);
        Run("delete from Marks");
        const std::string text =
            std::string("select n, ") + kWideColumn + " from StreamedRows order by n; insert into Marks values (1)";
        _RecordsetPtr rs = Open(text.c_str(), kind.cursor, kind.lock);
        ASSERT_EQ(adStateOpen, rs->GetState());
        EXPECT_FALSE(rs->GetBOF());
        EXPECT_EQ(0, MarksSeenElsewhere(1));
        long expected = 0;
        for (; !rs->GetEOF(); rs->MoveNext()) {
            ASSERT_EQ(expected, Number(rs->GetCollect(0L)));
            ++expected;
        }
        EXPECT_EQ(kCursorRows, expected);
        EXPECT_EQ(kCursorRows, rs->GetRecordCount());
        _variant_t affected;
        _RecordsetPtr next = rs->NextRecordset(&affected);
        ASSERT_TRUE(next);
        EXPECT_EQ(1, Number(affected));
        EXPECT_EQ(1, MarksSeenElsewhere(1));
    }
}

// What needs rows not read yet takes them in, wherever the reader is.
TEST_F(StreamingCursor, MovesThatNeedRowsNotReadYetTakeThemIn)
{
    _RecordsetPtr rs = Open("select n from StreamedRows order by n", adOpenKeyset, adLockReadOnly);
    rs->PutAbsolutePosition(15001);
    EXPECT_EQ(15000, Number(rs->GetCollect(0L)));
    const _variant_t mark = rs->GetBookmark();
    rs->MoveFirst();
    EXPECT_EQ(0, Number(rs->GetCollect(0L)));
    rs->PutBookmark(mark);
    EXPECT_EQ(15000, Number(rs->GetCollect(0L)));
    rs->MoveLast();
    EXPECT_EQ(kCursorRows - 1, Number(rs->GetCollect(0L)));
    rs->MovePrevious();
    EXPECT_EQ(kCursorRows - 2, Number(rs->GetCollect(0L)));
    EXPECT_EQ(kCursorRows - 1, rs->GetAbsolutePosition());

    _RecordsetPtr other = Open("select n from StreamedRows order by n", adOpenStatic, adLockReadOnly);
    EXPECT_EQ(kCursorRows, other->GetRecordCount());
    EXPECT_EQ(0, Number(other->GetCollect(0L)));
    other->Move(kCursorRows - 1);
    EXPECT_EQ(kCursorRows - 1, Number(other->GetCollect(0L)));
}

// A new record goes after the last row of the whole result, with a bookmark
// of its own, and is written through while the rest had still to arrive.
TEST_F(StreamingCursor, AddNewWhileRowsArriveGoesAfterTheLastRow)
{
    _RecordsetPtr rs = Open("select n, label from StreamedRows order by n", adOpenKeyset, adLockOptimistic);
    const _variant_t first = rs->GetBookmark();
    rs->AddNew();
    rs->PutCollect(0L, _variant_t(long(kCursorRows)));
    rs->PutCollect(1L, _variant_t("added"));
    rs->Update();
    const _variant_t added = rs->GetBookmark();
    EXPECT_NE(Number(first), Number(added));
    EXPECT_EQ(kCursorRows + 1, rs->GetRecordCount());
    rs->MovePrevious();
    EXPECT_EQ(kCursorRows - 1, Number(rs->GetCollect(0L)));
    rs->PutBookmark(first);
    EXPECT_EQ(0, Number(rs->GetCollect(0L)));
    EXPECT_EQ(1, Number(connection->Execute("select count(*) from StreamedRows where label = 'added'", nullptr,
                                            adCmdText)
                            ->GetCollect(0L)));
}

// The rows before a failing one are read; its error comes at the move onto
// it, and the rows read stay for a scrollable cursor.
TEST_F(StreamingCursor, ARowThatFailsRaisesItsErrorAtTheMoveOntoIt)
{
    _RecordsetPtr rs = Open("select n, 10 / (n - 7000) from StreamedRows order by n", adOpenStatic, adLockReadOnly);
    const adotest::ReadToEnd reading = adotest::ReadUntilFailure(rs);
    EXPECT_TRUE(reading.failed);
    EXPECT_EQ(7000, reading.read);
    EXPECT_EQ("Divide by zero error encountered.", adotest::FirstError(connection));
    rs->MoveFirst();
    EXPECT_EQ(0, Number(rs->GetCollect(0L)));
    EXPECT_EQ(5, Number(connection->Execute("select 5", nullptr, adCmdText)->GetCollect(0L)));
}

TEST_F(StreamingCursor, NextRecordsetAfterAScrollableResultReadInPart)
{
    _RecordsetPtr rs = Open("select n from StreamedRows; select 42 as answer", adOpenStatic, adLockReadOnly);
    rs->Move(100);
    _RecordsetPtr next = rs->NextRecordset();
    ASSERT_TRUE(next);
    EXPECT_EQ(42, Number(next->GetCollect("answer")));
    EXPECT_FALSE(rs->NextRecordset());
}

// A recordset let go part-way stops taking rows; the batch's later statements
// still run, and the connection serves the next command at once.
TEST_F(StreamingCursor, ARecordsetLetGoPartWayLetsTheBatchFinish)
{
    for (const CursorKind& kind : {CursorKind{adOpenForwardOnly, adLockReadOnly, "forward-only"}, kScrollable[2]}) {
        SCOPED_TRACE(kind.name);
        Run("delete from Marks");
        {
            _RecordsetPtr rs = Open("select a.n from StreamedRows a, Tens b; insert into Marks values (2)",
                                    kind.cursor, kind.lock);
            rs->Move(10);
            EXPECT_EQ(0, MarksSeenElsewhere(2));
        }
        EXPECT_EQ(1, Number(connection->Execute("select count(*) from Marks where m = 2", nullptr, adCmdText)
                                ->GetCollect(0L)));
    }
}

// Command.Cancel stops a result being streamed, whichever thread reads it:
// the reader meets the end, without an error, after no more than the page it
// already had, and the session runs the next command.
TEST_F(StreamingCursor, CommandCancelStopsAStreamBeingRead)
{
    constexpr long kOnePage = 1024;
    _CommandPtr command("ADODB.Command");
    command->PutRefActiveConnection(connection);
    command->PutCommandText("select a.n from StreamedRows a, Tens b, Tens c");
    _RecordsetPtr rs = command->Execute(nullptr, nullptr, adCmdText);
    std::atomic<long> read{0};
    std::atomic<bool> failed{false};
    std::thread reader([&] {
        try {
            for (; !rs->GetEOF(); rs->MoveNext())
                ++read;
        } catch (const _com_error&) {
            failed = true;
        }
    });
    while (read.load() < 10)
        std::this_thread::yield();
    command->Cancel();
    const long atCancel = read.load();
    reader.join();
    EXPECT_FALSE(failed);
    EXPECT_LE(read.load() - atCancel, kOnePage);
    EXPECT_EQ(7, Number(connection->Execute("select 7", nullptr, adCmdText)->GetCollect(0L)));
    // Nothing running: a cancel changes nothing.
    command->Cancel();
    EXPECT_EQ(8, Number(connection->Execute("select 8", nullptr, adCmdText)->GetCollect(0L)));
}

} // namespace adocursorstream
