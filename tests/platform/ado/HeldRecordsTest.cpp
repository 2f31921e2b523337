// A reader of a long result takes the rows the recordset holds a run at a
// time (PeekHeldRecords) and moves past them in one call (MoveNextRecords).
// The runs must give every row once and in order over many pages, a last
// short run included; a row that cannot be read fails the move onto it, after
// the rows before it; a cancel ends the rows without an error; and the calls
// fail where their one-row counterparts fail.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/ado/AdoRecordset.h"
#include "tests/platform/ado/AdoTestSupport.h"

using namespace ADODB;
using adotest::OpenEmbedded;

namespace adoheldrecords {

constexpr const char* kDatabase = "TarnSample";
// Several of the provider's pages, and not a whole number of them.
constexpr long kRows = 5000;

tw::ado::RecordsetObject& Object(const _RecordsetPtr& rs)
{
    auto* object = dynamic_cast<tw::ado::RecordsetObject*>(rs.GetInterfacePtr());
    if (object == nullptr)
        throw std::runtime_error("not a recordset of ours");
    return *object;
}

struct HeldRun {
    const tw::ado::Record* records = nullptr;
    long count = 0;
};

HeldRun Peek(const _RecordsetPtr& rs)
{
    HeldRun run;
    EXPECT_EQ(Object(rs).PeekHeldRecords(&run.records, &run.count), S_OK);
    return run;
}

struct Reading {
    std::vector<long> numbers;
    std::vector<long> runs;
    HRESULT failure = S_OK;
};

// Reads the first column of every row, `step` rows a move at most.
Reading ReadInRuns(const _RecordsetPtr& rs, long step)
{
    Reading reading;
    for (;;) {
        const HeldRun run = Peek(rs);
        if (run.count == 0)
            break;
        reading.runs.push_back(run.count);
        const long taken = std::min(run.count, step);
        for (long i = 0; i < taken; ++i)
            reading.numbers.push_back(run.records[i].values[0].lVal);
        if (FAILED(reading.failure = Object(rs).MoveNextRecords(taken)))
            break;
    }
    return reading;
}

class HeldRecords : public testing::Test {
protected:
    void SetUp() override
    {
        connection = OpenEmbedded(kDatabase);
        connection->PutCommandTimeout(0);
        Run("if object_id('HeldRows') is not null drop table HeldRows");
        Run("if object_id('HeldDigits') is not null drop table HeldDigits");
        Run("create table HeldDigits (t int)");
        for (int t = 0; t < 10; ++t)
            Run(("insert into HeldDigits values (" + std::to_string(t) + ")").c_str());
        Run("create table HeldRows (n int primary key, label varchar(20))");
        Run("insert into HeldRows select n, 'row ' + cast(n as varchar(10)) from (select a.t * 1000 + b.t * 100 + "
            "c.t * 10 + d.t as n from HeldDigits a, HeldDigits b, HeldDigits c, HeldDigits d) s where n < 5000");
    }

    void Run(const char* text) { connection->Execute(text, nullptr, adCmdText); }

    _RecordsetPtr Open(const char* text, CursorTypeEnum cursor = adOpenForwardOnly,
                       LockTypeEnum lock = adLockReadOnly)
    {
        _RecordsetPtr rs("ADODB.Recordset");
        rs->Open(text, _variant_t(static_cast<IDispatch*>(connection)), cursor, lock, adCmdText);
        return rs;
    }

    _ConnectionPtr connection;
};

// Whole runs, runs taken in part, one row at a time: the same rows in order.
TEST_F(HeldRecords, RunsGiveEveryRowOnceInOrderToTheLastShortRun)
{
    for (const long step : {kRows, 300L, 1L}) {
        SCOPED_TRACE("at most " + std::to_string(step) + " rows a move");
        _RecordsetPtr rs = Open("select n, label from HeldRows order by n");
        const Reading reading = ReadInRuns(rs, step);
        EXPECT_EQ(reading.failure, S_OK);
        ASSERT_EQ(long(reading.numbers.size()), kRows);
        for (long n = 0; n < kRows; ++n)
            ASSERT_EQ(reading.numbers[size_t(n)], n);
        // A run never reaches past the rows held: the first page is short, and
        // the last run ends with the result.
        ASSERT_GE(reading.runs.size(), 2u);
        EXPECT_LE(reading.runs.front(), 64);
        EXPECT_TRUE(rs->GetEOF());
        // Past the end there is nothing to move onto, as for MoveNext.
        EXPECT_EQ(Object(rs).MoveNextRecords(1), tw::ado::AdoHresult(adErrNoCurrentRecord));
        rs->Close();
    }
}

// The run is the recordset's own current record onwards, which the Fields
// read: a move of part of a run leaves the recordset on the next one.
TEST_F(HeldRecords, ARunStartsAtTheCurrentRecordAndAMoveLeavesItOnTheNext)
{
    _RecordsetPtr rs = Open("select n, label from HeldRows order by n");
    rs->MoveNext();
    HeldRun run = Peek(rs);
    ASSERT_GE(run.count, 10);
    EXPECT_EQ(run.records[0].values[0].lVal, 1);
    EXPECT_EQ(adotest::Text(run.records[0].values[1]), "row 1");
    ASSERT_EQ(Object(rs).MoveNextRecords(9), S_OK);
    EXPECT_EQ(static_cast<long>(rs->GetCollect(0L)), 10);
    run = Peek(rs);
    EXPECT_EQ(run.records[0].values[0].lVal, 10);
    rs->Close();
    // A closed recordset has no rows to give.
    EXPECT_EQ(Object(rs).PeekHeldRecords(&run.records, &run.count), tw::ado::AdoHresult(adErrObjectClosed));
    EXPECT_EQ(Object(rs).MoveNextRecords(1), tw::ado::AdoHresult(adErrObjectClosed));
}

// The rows before a failing one are read; the move onto it fails with its
// error, as MoveNext does, and the session runs the next command.
TEST_F(HeldRecords, ARowThatFailsFailsTheMoveOntoItAfterTheRowsBefore)
{
    _RecordsetPtr rs = Open("select n, 10 / (n - 3000) from HeldRows order by n");
    const Reading reading = ReadInRuns(rs, kRows);
    EXPECT_TRUE(FAILED(reading.failure));
    ASSERT_EQ(long(reading.numbers.size()), 3000);
    EXPECT_EQ(reading.numbers.back(), 2999);
    EXPECT_EQ("Divide by zero error encountered.", adotest::FirstError(connection));
    EXPECT_EQ(5L, static_cast<long>(connection->Execute("select 5", nullptr, adCmdText)->GetCollect(0L)));
}

// A cancel from another thread while the reader is in the middle of its
// runs: the reader meets the end without an error, within a page of rows.
TEST_F(HeldRecords, ACancelEndsTheRunsWithoutAnError)
{
    constexpr long kOnePage = 1024;
    _CommandPtr command("ADODB.Command");
    command->PutRefActiveConnection(connection);
    command->PutCommandText("select a.n from HeldRows a, HeldDigits b, HeldDigits c");
    _RecordsetPtr rs = command->Execute(nullptr, nullptr, adCmdText);
    std::atomic<long> read{0};
    std::atomic<HRESULT> failure{S_OK};
    std::thread reader([&] {
        for (;;) {
            const tw::ado::Record* records = nullptr;
            long count = 0;
            HRESULT hr = Object(rs).PeekHeldRecords(&records, &count);
            if (SUCCEEDED(hr) && count == 0)
                return;
            // Half a run at a time, so the cancel comes mid-run too.
            const long taken = SUCCEEDED(hr) ? std::max(count / 2, 1L) : 0;
            // Read once peeked: the move past them may take the next page,
            // which a cancel made meanwhile leaves to be read whole.
            read += taken;
            if (SUCCEEDED(hr))
                hr = Object(rs).MoveNextRecords(taken);
            if (FAILED(hr)) {
                failure = hr;
                return;
            }
        }
    });
    while (read.load() < 10)
        std::this_thread::yield();
    command->Cancel();
    const long atCancel = read.load();
    reader.join();
    EXPECT_EQ(failure.load(), S_OK);
    EXPECT_LE(read.load() - atCancel, kOnePage);
    EXPECT_LT(read.load(), kRows * 100);
    EXPECT_EQ(7L, static_cast<long>(connection->Execute("select 7", nullptr, adCmdText)->GetCollect(0L)));
}

// A run of a scrollable cursor ends before a deleted record, which the move
// steps over as MoveNext does.
TEST_F(HeldRecords, ARunEndsBeforeADeletedRecordAndTheMoveStepsOverIt)
{
    _RecordsetPtr rs = Open("select n, label from HeldRows where n < 6 order by n", adOpenStatic,
                            adLockBatchOptimistic);
    rs->Move(2);
    rs->Delete(adAffectCurrent);
    rs->MoveFirst();
    HeldRun run = Peek(rs);
    ASSERT_EQ(run.count, 2);
    EXPECT_EQ(run.records[1].values[0].lVal, 1);
    ASSERT_EQ(Object(rs).MoveNextRecords(2), S_OK);
    EXPECT_EQ(static_cast<long>(rs->GetCollect(0L)), 3);
    run = Peek(rs);
    EXPECT_EQ(run.count, 3);
    ASSERT_EQ(Object(rs).MoveNextRecords(3), S_OK);
    EXPECT_TRUE(rs->GetEOF());
    EXPECT_EQ(Peek(rs).count, 0);
    rs->CancelBatch(adAffectAll);
    rs->Close();
}

}  // namespace adoheldrecords
