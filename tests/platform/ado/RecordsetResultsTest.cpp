/*
 * Tests for recordsets opened on the embedded server: how a batch's results arrive in order, how
 * values become variants, how asynchronous execution, cancellation and command timeouts behave,
 * and which connection events fire. A fixture opens the connection, attaches an event sink to it
 * and refills a three-row Parts table before each test. The sink counts ExecuteComplete calls
 * under a mutex and records which thread raised them, so tests can wait for asynchronous
 * completions and compare threads. SetUp resets the sink's count after its own statements, so each
 * test sees only the completions it causes.
 */
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "tests/platform/ado/AdoTestSupport.h"

using namespace ADODB;
using adotest::OpenEmbedded;
using adotest::Text;

namespace adoresults {

// Records what ExecuteComplete brings and on which thread; declines the
// other events as unwanted.
class EventSink final : public tw::ComObject<ConnectionEvents> {
public:
    // Messages are recorded in arrival order. When declineInfo is set, the status tells the
    // connection to stop raising this event for this sink.
    HRESULT InfoMessage(Error* error, EventStatusEnum* status, _Connection*) override
    {
        std::lock_guard lock(m_mutex);
        infoMessages.push_back(static_cast<const char*>(error->GetDescription()));
        ++infoCalls;
        if (declineInfo)
            *status = adStatusUnwantedEvent;
        return S_OK;
    }
    HRESULT BeginTransComplete(long, Error*, EventStatusEnum* s, _Connection*) override { return Unwanted(s); }
    HRESULT CommitTransComplete(Error*, EventStatusEnum* s, _Connection*) override { return Unwanted(s); }
    HRESULT RollbackTransComplete(Error*, EventStatusEnum* s, _Connection*) override { return Unwanted(s); }
    HRESULT WillExecute(BSTR*, CursorTypeEnum*, LockTypeEnum*, long*, EventStatusEnum* s, _Command*, _Recordset*,
                        _Connection*) override
    {
        return Unwanted(s);
    }
    // Every completion is recorded, even one that carries an error, and waiting threads are woken.
    // The status is left untouched, so this event stays wanted.
    HRESULT ExecuteComplete(long recordsAffected, Error* error, EventStatusEnum*, _Command*, _Recordset* recordset,
                            _Connection*) override
    {
        std::lock_guard lock(m_mutex);
        completions++;
        lastRecordsAffected = recordsAffected;
        lastHadError = error != nullptr;
        lastRecordset = recordset;
        threadId = std::this_thread::get_id();
        m_done.notify_all();
        return S_OK;
    }
    HRESULT WillConnect(BSTR*, BSTR*, BSTR*, long*, EventStatusEnum* s, _Connection*) override { return Unwanted(s); }
    HRESULT ConnectComplete(Error*, EventStatusEnum* s, _Connection*) override { return Unwanted(s); }
    HRESULT Disconnect(EventStatusEnum* s, _Connection*) override { return Unwanted(s); }

    bool WaitForCompletions(int count)
    {
        std::unique_lock lock(m_mutex);
        // Waits at most ten seconds, so a completion that never comes fails the test instead of
        // hanging it. The predicate also guards against spurious wakeups.
        return m_done.wait_for(lock, std::chrono::seconds(10), [&] { return completions >= count; });
    }

    // The fields are public so the tests can read them. Code running alongside an asynchronous
    // completion must take m_mutex first.
    std::mutex m_mutex;
    std::condition_variable m_done;
    int completions = 0;
    long lastRecordsAffected = 0;
    bool lastHadError = false;
    _RecordsetPtr lastRecordset;
    std::thread::id threadId;
    std::vector<std::string> infoMessages;
    int infoCalls = 0;
    bool declineInfo = false;

private:
    static HRESULT Unwanted(EventStatusEnum* status)
    {
        *status = adStatusUnwantedEvent;
        return S_OK;
    }
};

class AdoResults : public testing::Test {
protected:
    void SetUp() override
    {
        // Detach and Attach hand the opened connection over without an extra reference.
        connection.Attach(OpenEmbedded().Detach());
        sink = new EventSink;
        // The sink is advised before the table is set up, so the setup statements below also raise
        // ExecuteComplete.
        ASSERT_EQ(S_OK, tw::com::Advise(connection, sink->GetUnknown(), IID_ConnectionEvents, &cookie));
        connection->Execute("if object_id('Parts') is not null drop table Parts", nullptr, adCmdText);
        connection->Execute("create table Parts (id int, name varchar(20), price money, added datetime, "
                            "data varbinary(4), flag bit)",
                            nullptr, adCmdText);
        connection->Execute("insert into Parts values (1, 'bolt', 1.25, '2003-04-05 10:20:30', 0x0102, 1) "
                            "insert into Parts values (2, 'nut', 0.5, '2004-01-01', null, 0) "
                            "insert into Parts values (3, null, null, null, null, null)",
                            nullptr, adCmdText);
        // The count is reset after the setup statements so tests see only their own completions.
        // The lock is needed because a completion may be raised on another thread.
        std::lock_guard lock(sink->m_mutex);
        sink->completions = 0;
    }
    void TearDown() override
    {
        // The sink is unadvised before it is released, so the connection no longer raises events
        // on it once it is gone.
        tw::com::Unadvise(connection, IID_ConnectionEvents, cookie);
        sink->Release();
    }

    _RecordsetPtr OpenStatement(const char* text, long options)
    {
        _RecordsetPtr rs("ADODB.Recordset");
        rs->Open(text, _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly, adLockReadOnly, options);
        return rs;
    }

    _ConnectionPtr connection;
    EventSink* sink = nullptr;
    DWORD cookie = 0;
};

} // namespace adoresults

using adoresults::AdoResults;

TEST_F(AdoResults, ThreeResultBatchArrivesInOrderWithOpenClosedAndEmptyShapes)
{
    // The print yields an info message, not a result, so the batch gives three results: two rows,
    // an update count, and an empty row set.
    _RecordsetPtr rs = OpenStatement("select id from Parts where id < 3 order by id; "
                                     "update Parts set name = 'x' where id >= 2; "
                                     "print 'between'; "
                                     "select id from Parts where id > 99",
                                     adCmdText);
    ASSERT_EQ(adStateOpen, rs->GetState());
    EXPECT_EQ(1, static_cast<long>(rs->GetCollect(0L)));
    rs->MoveNext();
    EXPECT_EQ(2, static_cast<long>(rs->GetCollect(0L)));
    rs->MoveNext();
    EXPECT_TRUE(rs->GetEOF());

    _variant_t affected;
    // The update matches ids 2 and 3, so two rows are affected. A statement with no rows comes
    // back as a closed recordset.
    _RecordsetPtr next = rs->NextRecordset(&affected);
    ASSERT_TRUE(next);
    EXPECT_EQ(adStateClosed, next->GetState());
    EXPECT_EQ(2, static_cast<long>(affected));

    _RecordsetPtr third = next->NextRecordset(&affected);
    ASSERT_TRUE(third);
    EXPECT_EQ(adStateOpen, third->GetState());
    EXPECT_TRUE(third->GetBOF());
    EXPECT_TRUE(third->GetEOF());
    // A select reports no affected-row count, so its count comes as -1.
    EXPECT_EQ(-1, static_cast<long>(affected));

    // No fourth result remains, so NextRecordset returns no recordset instead of throwing.
    EXPECT_FALSE(third->NextRecordset(&affected));
    ASSERT_EQ(1u, sink->infoMessages.size());
    EXPECT_EQ("between", sink->infoMessages[0]);
}

// The update touches as many rows as the select returned; with NOCOUNT on for
// the select only, its count must still come as a result of its own.
TEST_F(AdoResults, CountEqualToTheRowsBeforeItIsAResultWhenNoCountChanges)
{
    // Both the select and the update cover ids 1 and 2, so the update's count of 2 equals the
    // number of rows the select returned.
    _RecordsetPtr rs = OpenStatement("set nocount on; select id from Parts where id < 3 order by id; "
                                     "set nocount off; update Parts set name = 'y' where id < 3",
                                     adCmdText);
    ASSERT_EQ(adStateOpen, rs->GetState());
    _variant_t affected;
    _RecordsetPtr next = rs->NextRecordset(&affected);
    ASSERT_TRUE(next);
    EXPECT_EQ(adStateClosed, next->GetState());
    EXPECT_EQ(2, static_cast<long>(affected));
    EXPECT_FALSE(next->NextRecordset(&affected));
}

TEST_F(AdoResults, ValuesComeAsVariantsOfTheFieldsType)
{
    _RecordsetPtr rs = OpenStatement("select id, name, price, added, data, flag from Parts order by id", adCmdText);
    FieldsPtr fields = rs->GetFields();
    ASSERT_EQ(6, fields->GetCount());
    EXPECT_EQ(adInteger, fields->GetItem("id")->GetType());
    EXPECT_EQ(adVarChar, fields->GetItem("name")->GetType());
    // The defined size is the column's declared 20, while the actual size is the length of "bolt",
    // 4.
    EXPECT_EQ(20, fields->GetItem("name")->GetDefinedSize());
    EXPECT_EQ(4, fields->GetItem("name")->GetActualSize());
    EXPECT_EQ(adCurrency, fields->GetItem("price")->GetType());
    EXPECT_EQ(VT_I4, fields->GetItem(0L)->GetValue().vt);
    EXPECT_EQ(VT_BSTR, fields->GetItem(1L)->GetValue().vt);
    _variant_t price = fields->GetItem(2L)->GetValue();
    ASSERT_EQ(VT_CY, price.vt);
    // Currency is held as an integer scaled by 10000, so 1.25 becomes 12500.
    EXPECT_EQ(12500, price.cyVal.int64);
    _variant_t added = fields->GetItem(3L)->GetValue();
    ASSERT_EQ(VT_DATE, added.vt);
    SYSTEMTIME st{};
    VariantTimeToSystemTime(added.date, &st);
    EXPECT_EQ(2003, st.wYear);
    EXPECT_EQ(30, st.wSecond);
    _variant_t data = fields->GetItem(4L)->GetValue();
    ASSERT_EQ(VT_ARRAY | VT_UI1, data.vt);
    EXPECT_EQ(2u, data.parray->rgsabound[0].cElements);
    EXPECT_EQ(adVarBinary, fields->GetItem(4L)->GetType());
    _variant_t flag = fields->GetItem(5L)->GetValue();
    ASSERT_EQ(VT_BOOL, flag.vt);
    EXPECT_EQ(VARIANT_TRUE, flag.boolVal);
    rs->MoveNext();
    // The third row, id 3, holds only NULLs apart from its id.
    rs->MoveNext();
    EXPECT_EQ(VT_NULL, fields->GetItem("name")->GetValue().vt);
    EXPECT_THROW(fields->GetItem("nosuch"), _com_error);
}

TEST_F(AdoResults, AsyncOpenReturnsWhileExecutingAndCompletesOnAnotherThread)
{
    // Open returns while the one-second waitfor is still running, and the result is ready only
    // after ExecuteComplete has fired.
    _RecordsetPtr rs = OpenStatement("waitfor delay '00:00:01'; select 42 as answer", adAsyncExecute);
    EXPECT_EQ(adStateExecuting, rs->GetState());
    ASSERT_TRUE(sink->WaitForCompletions(1));
    EXPECT_NE(std::this_thread::get_id(), sink->threadId);
    // The completion must name the same recordset object the caller holds, not a copy.
    EXPECT_EQ(rs.GetInterfacePtr(), sink->lastRecordset.GetInterfacePtr());
    EXPECT_FALSE(sink->lastHadError);
    EXPECT_EQ(adStateOpen, rs->GetState());
    EXPECT_EQ(42, static_cast<long>(rs->GetCollect("answer")));
}

TEST_F(AdoResults, CancelFromAnotherThreadStopsTheBatchAndKeepsTheConnection)
{
    // The 30-second wait ensures the statement is still running when the cancel reaches it.
    _RecordsetPtr rs = OpenStatement("waitfor delay '00:00:30'; select 1", adAsyncExecute);
    std::thread canceller([&] { rs->Cancel(); });
    canceller.join();
    // A cancelled execution still raises ExecuteComplete, this time with an error.
    ASSERT_TRUE(sink->WaitForCompletions(1));
    EXPECT_TRUE(sink->lastHadError);
    EXPECT_EQ(adStateClosed, rs->GetState());
    EXPECT_FALSE(rs->NextRecordset());
    _RecordsetPtr after = connection->Execute("select count(*) from Parts", nullptr, adCmdText);
    EXPECT_EQ(3, static_cast<long>(after->GetCollect(0L)));
}

// Execute hands back the first result of this batch while its waitfor still
// runs; the second recordset's Cancel must stop that recordset's own batch,
// not the earlier one, whose last insert the caller was told would run.
TEST_F(AdoResults, CancelStopsOnlyTheBatchItWasAskedFor)
{
    // This Execute returns after select 1 while the waitfor still runs, so the insert of id 5 is
    // still pending when the next statement is cancelled.
    connection->Execute("insert into Parts (id) values (4); select 1; waitfor delay '00:00:02'; "
                        "insert into Parts (id) values (5)",
                        nullptr, adCmdText);
    _RecordsetPtr rs = OpenStatement("select 2", adAsyncExecute);
    std::thread canceller([&] { rs->Cancel(); });
    canceller.join();
    // Two completions are awaited, one for the earlier batch and one for the cancelled statement.
    // A count of 2 afterwards shows that ids 4 and 5 were both inserted.
    ASSERT_TRUE(sink->WaitForCompletions(2));
    EXPECT_TRUE(sink->lastHadError);
    EXPECT_EQ(adStateClosed, rs->GetState());
    _RecordsetPtr after = connection->Execute("select count(*) from Parts where id in (4, 5)", nullptr, adCmdText);
    EXPECT_EQ(2, static_cast<long>(after->GetCollect(0L)));
}

// When nobody can read the results, Execute returns only once the whole batch
// has run: another connection sees every row it wrote.
TEST_F(AdoResults, ExecuteWhoseResultsNobodyReadsHasRunTheWholeBatch)
{
    // The batch first deletes ids above 3, so each case starts from the three setup rows and the
    // count of ids 4 and 5 is 2 each time, not 4.
    const char* batch = "delete from Parts where id > 3; insert into Parts (id) values (4); select 1; "
                        "waitfor delay '00:00:01'; insert into Parts (id) values (5)";
    const struct {
        const char* name;
        std::function<void()> execute;
    } cases[] = {
        {"without records", [&] { connection->Execute(batch, nullptr, long(adCmdText) | adExecuteNoRecords); }},
        {"no recordset asked for",
         [&] { ASSERT_EQ(S_OK, connection->raw_Execute(_bstr_t(batch), nullptr, adCmdText, nullptr)); }},
    };
    // A second connection checks that the inserts are visible outside the connection that ran
    // them.
    _ConnectionPtr other = OpenEmbedded();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.execute();
        _RecordsetPtr seen = other->Execute("select count(*) from Parts where id in (4, 5)", nullptr, adCmdText);
        EXPECT_EQ(2, static_cast<long>(seen->GetCollect(0L)));
    }
}

TEST_F(AdoResults, AsyncFailureSurfacesWhenTheReaderAsksForTheNextResult)
{
    // The missing table is reported through ExecuteComplete first. It then comes back as an
    // exception when the reader asks for the next result.
    _RecordsetPtr rs = OpenStatement("select * from NoSuchTable", adAsyncExecute);
    ASSERT_TRUE(sink->WaitForCompletions(1));
    EXPECT_TRUE(sink->lastHadError);
    EXPECT_EQ(adStateClosed, rs->GetState());
    EXPECT_THROW(rs->NextRecordset(), _com_error);
    EXPECT_EQ("Invalid object name 'NoSuchTable'.",
              std::string(static_cast<const char*>(connection->GetErrors()->GetItem(0L)->GetDescription())));
}

TEST_F(AdoResults, ErrorAfterAResultLeavesTheFirstResultReadable)
{
    _RecordsetPtr rs = OpenStatement("select id from Parts where id = 1; select * from NoSuchTable", adCmdText);
    EXPECT_EQ(1, static_cast<long>(rs->GetCollect(0L)));
    // The failing second statement surfaces only at NextRecordset, after the first result has been
    // read.
    EXPECT_THROW(rs->NextRecordset(), _com_error);
}

TEST_F(AdoResults, SynchronousOpenHasFiredExecuteCompleteWhenItReturns)
{
    // An update with no where clause touches all three rows, and the synchronous completion runs
    // on the calling thread.
    OpenStatement("update Parts set flag = 0", adCmdText);
    EXPECT_EQ(1, sink->completions);
    EXPECT_EQ(3, sink->lastRecordsAffected);
    EXPECT_EQ(std::this_thread::get_id(), sink->threadId);
}

TEST_F(AdoResults, UnwantedEventIsNotRaisedAgainForThatSink)
{
    sink->declineInfo = true;
    // The first print is delivered and declined, so the second must not reach the sink.
    OpenStatement("print 'one'", adCmdText);
    OpenStatement("print 'two'", adCmdText);
    EXPECT_EQ(1, sink->infoCalls);
}

TEST_F(AdoResults, ForwardOnlyRecordsetRefusesToMoveBackAndToBeChanged)
{
    _RecordsetPtr rs = OpenStatement("select id from Parts", adCmdText);
    EXPECT_FALSE(rs->Supports(adMovePrevious));
    EXPECT_FALSE(rs->Supports(adUpdate));
    EXPECT_THROW(rs->MovePrevious(), _com_error);
    EXPECT_THROW(rs->PutCollect(0L, 5), _com_error);
    rs->Close();
    EXPECT_EQ(adStateClosed, rs->GetState());
    // Once the recordset is closed, even reading EOF throws.
    EXPECT_THROW(rs->GetEOF(), _com_error);
}

TEST_F(AdoResults, CountAfterASelectRunWithoutCountsIsAResultOfItsOwn)
{
    // The select runs with counts off, so the count of the update that follows must still arrive
    // as its own closed result. Ids 2 and 3 give 2.
    _RecordsetPtr rs = OpenStatement("set nocount on; select id from Parts where id = 1; set nocount off; "
                                     "update Parts set flag = 1 where id >= 2",
                                     adCmdText);
    EXPECT_EQ(1, static_cast<long>(rs->GetCollect(0L)));
    _variant_t affected;
    _RecordsetPtr next = rs->NextRecordset(&affected);
    ASSERT_TRUE(next);
    EXPECT_EQ(adStateClosed, next->GetState());
    EXPECT_EQ(2, static_cast<long>(affected));
}

TEST_F(AdoResults, BatchLongerThanTheCommandTimeoutFailsAsExpired)
{
    // A one-second command timeout cuts off the 20-second wait.
    connection->PutCommandTimeout(1);
    EXPECT_THROW(OpenStatement("waitfor delay '00:00:20'; select 1", adCmdText), _com_error);
    EXPECT_EQ("Query timeout expired",
              std::string(static_cast<const char*>(connection->GetErrors()->GetItem(0L)->GetDescription())));
    // Zero removes the command timeout. The next statement shows the connection still works after
    // the timeout and that the table is intact.
    connection->PutCommandTimeout(0);
    EXPECT_EQ(3, static_cast<long>(connection->Execute("select count(*) from Parts", nullptr, adCmdText)
                                       ->GetCollect(0L)));
}
