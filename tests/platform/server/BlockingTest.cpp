// Sessions and locks: a writer's exclusive lock blocks readers until its
// transaction ends, other sessions see who blocks whom, KILL releases the
// blocked reader, and a deadlock ends one victim with error 1205.
#include <chrono>
#include <future>
#include <thread>

#include "ServerFixture.h"

namespace tw::server::test {

namespace {

std::string Cell(const BufferedSink& sink, size_t row, const std::string& column)
{
    if (sink.resultSets.empty())
        return "<no result>";
    const ResultSet& r = sink.resultSets.back();
    const int index = r.ColumnIndex(column);
    if (index < 0 || row >= r.rows.size())
        return "<none>";
    return r.rows[row][index].ToText();
}

// Runs a batch that must succeed in the session: a test's tables set up.
void Prepare(Session& session, const std::string& batch)
{
    BufferedSink done;
    session.Execute(batch, done);
    ASSERT_FALSE(done.HasError()) << Describe(done);
}

// Holds its batch at the first row until let go: the reading statement stays
// open on its table meanwhile, as under a client that reads slowly.
class HeldAtFirstRow : public BufferedSink {
public:
    std::promise<void> reached;
    std::promise<void> letGo;

    bool RowFetched(const Row& row) override
    {
        if (first_) {
            first_ = false;
            reached.set_value();
            letGo.get_future().wait();
        }
        return BufferedSink::RowFetched(row);
    }

private:
    bool first_ = true;
};

} // namespace

// Every session's tempdb is one store: a session writing a table another is
// still reading waits for the reader, bounded by its LOCK_TIMEOUT, as for
// any lock.
TEST_F(ServerTest, AWriterOfATempdbTableWaitsUntilItsReaderIsDone)
{
    auto reader = NewSession("tempdb");
    auto writer = NewSession("tempdb");
    auto watcher = NewSession("master");
    ASSERT_NO_FATAL_FAILURE(Prepare(*reader, "IF OBJECT_ID('Shared') IS NOT NULL DROP TABLE Shared "
                                             "CREATE TABLE Shared (n int) INSERT Shared VALUES (1) INSERT Shared VALUES (2)"));
    HeldAtFirstRow read;
    auto reading = std::async(std::launch::async, [&] { return reader->Execute("SELECT n FROM Shared ORDER BY n", read); });
    read.reached.get_future().wait();

    BufferedSink timedOut;
    writer->Execute("SET LOCK_TIMEOUT 100 INSERT Shared VALUES (3)", timedOut);
    ASSERT_TRUE(timedOut.HasError());
    EXPECT_EQ(timedOut.FirstError()->number, 1222) << Describe(timedOut);
    EXPECT_EQ(timedOut.FirstError()->text, "Lock request time out period exceeded.");

    BufferedSink written;
    auto writing = std::async(std::launch::async, [&] {
        return writer->Execute("SET LOCK_TIMEOUT -1 INSERT Shared VALUES (4)", written);
    });
    const bool blocked = WaitUntilBlocked(*watcher, writer->Spid(), reader->Spid(), writing);
    read.letGo.set_value();
    EXPECT_TRUE(blocked) << Describe(written);
    EXPECT_TRUE(reading.get()) << Describe(read);
    ASSERT_EQ(read.resultSets.size(), 1u);
    EXPECT_EQ(Rows(read.resultSets[0]), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(writing.get()) << Describe(written);
    BufferedSink after;
    writer->Execute("SELECT n FROM Shared ORDER BY n DROP TABLE Shared", after);
    EXPECT_EQ(Outcome(after), "1;2;4");
}

// A session waiting for a tempdb table is shown blocked by the session whose
// transaction holds the table, idle or not, and never by another session
// that merely runs a batch meanwhile (whom the user might then kill).
TEST_F(ServerTest, AWaiterForATempdbTableIsShownBlockedByTheSessionHoldingIt)
{
    // First, so that it would come first among the sessions running a batch.
    auto bystander = NewSession();
    auto holder = NewSession("tempdb");
    auto waiter = NewSession("tempdb");
    auto watcher = NewSession("master");
    ASSERT_NO_FATAL_FAILURE(Prepare(*holder, "IF OBJECT_ID('Shared') IS NOT NULL DROP TABLE Shared "
                                             "IF OBJECT_ID('Other') IS NOT NULL DROP TABLE Other "
                                             "CREATE TABLE Shared (n int) INSERT Shared VALUES (1) CREATE TABLE Other (n int)"));
    BufferedSink waited;
    auto busy = std::async(std::launch::async, [&] { return bystander->Execute("WAITFOR DELAY '00:02:00'", waited); });

    const struct {
        const char* held;    // left open in the holder's transaction
        const char* waiting; // what the waiter then runs
    } cases[] = {
        {"SELECT n FROM Shared", "INSERT Shared VALUES (2)"}, // a writer waiting on a reader's transaction
        {"INSERT Other VALUES (1)", "INSERT Shared VALUES (2)"}, // the store's one writer
        {"INSERT Other VALUES (1)", "SELECT n FROM Other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " / " + c.waiting);
        BufferedSink held;
        holder->Execute(std::string("BEGIN TRANSACTION ") + c.held, held);
        ASSERT_FALSE(held.HasError()) << Describe(held);
        BufferedSink written;
        auto waiting = std::async(std::launch::async, [&] {
            return waiter->Execute(std::string("SET LOCK_TIMEOUT 5000 ") + c.waiting, written);
        });
        EXPECT_TRUE(WaitUntilBlocked(*watcher, waiter->Spid(), holder->Spid(), waiting)) << Describe(written);
        BufferedSink ended;
        holder->Execute("ROLLBACK", ended);
        EXPECT_TRUE(waiting.get()) << Describe(written);
        BufferedSink undone;
        waiter->Execute("DELETE Shared WHERE n = 2", undone);
    }
    bystander->Cancel();
    busy.get();
    BufferedSink dropped;
    holder->Execute("DROP TABLE Shared DROP TABLE Other", dropped);
}

TEST_F(ServerTest, KillOfABlockingWriterReleasesTheReaderWithRolledBackData)
{
    auto writer = NewSession();
    auto reader = NewSession();
    auto watcher = NewSession("master");
    const std::string before = Query("SELECT Freight FROM Orders WHERE OrderID = 3").rows[0][0].ToText();

    BufferedSink update;
    ASSERT_TRUE(writer->Execute("BEGIN TRAN UPDATE Orders SET Freight = 999 WHERE OrderID = 3", update));

    BufferedSink read;
    auto pending = std::async(std::launch::async, [&] {
        return reader->Execute("SELECT Freight FROM Orders WHERE OrderID = 3", read);
    });
    ASSERT_TRUE(WaitUntilBlocked(*watcher, reader->Spid(), writer->Spid(), pending)) << Describe(read);

    BufferedSink processes;
    watcher->Execute("SELECT blocked, rtrim(lastwaittype) AS lastwaittype FROM sysprocesses WHERE spid = " + std::to_string(reader->Spid()),
                     processes);
    EXPECT_EQ(Cell(processes, 0, "blocked"), std::to_string(writer->Spid())) << Describe(processes);
    EXPECT_EQ(Cell(processes, 0, "lastwaittype"), "LCK_M_S");

    // The writer holds the row exclusively (a key of the clustered index) and the table with intent.
    BufferedSink locks;
    watcher->Execute("SELECT rsc_type, req_mode, req_status FROM syslockinfo WHERE rsc_type IN (5, 7, 9) AND "
                     "rsc_objid = object_id('TarnSample..Orders') AND req_spid = " + std::to_string(writer->Spid()) +
                         " ORDER BY rsc_type",
                     locks);
    EXPECT_EQ(Cell(locks, 0, "rsc_type"), "5");
    EXPECT_EQ(Cell(locks, 0, "req_mode"), "8");
    EXPECT_EQ(Cell(locks, 1, "rsc_type"), "7");
    EXPECT_EQ(Cell(locks, 1, "req_mode"), "5");
    EXPECT_EQ(Cell(locks, 1, "req_status"), "1");

    BufferedSink kill;
    watcher->Execute("KILL " + std::to_string(writer->Spid()), kill);
    ASSERT_FALSE(kill.HasError()) << Describe(kill);
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(pending.get()) << Describe(read);
    ASSERT_FALSE(read.resultSets.empty());
    EXPECT_EQ(read.resultSets[0].rows[0][0].ToText(), before);
}

TEST_F(ServerTest, LockTimeoutEndsTheWait)
{
    auto writer = NewSession();
    BufferedSink update;
    ASSERT_TRUE(writer->Execute("BEGIN TRAN UPDATE Products SET UnitsInStock = UnitsInStock WHERE ProductID = 1",
                                update));
    BufferedSink read = Run("SET LOCK_TIMEOUT 50 SELECT * FROM Products");
    ASSERT_TRUE(read.HasError());
    EXPECT_EQ(read.FirstError()->number, 1222);
    BufferedSink end;
    writer->Execute("ROLLBACK", end);
    EXPECT_FALSE(Run("SET LOCK_TIMEOUT -1 SELECT COUNT(*) FROM Products").HasError());
}

TEST_F(ServerTest, DeadlockEndsOneVictimWith1205)
{
    auto first = NewSession();
    auto second = NewSession();
    BufferedSink a, b;
    ASSERT_TRUE(first->Execute("BEGIN TRAN UPDATE Customers SET Phone = Phone WHERE CustomerID = 1", a)) << Describe(a);
    ASSERT_TRUE(second->Execute("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ BEGIN TRAN "
                                "SELECT COUNT(*) FROM Orders", b)) << Describe(b);
    // The second waits for the first's write; the first then needs what the second reads.
    BufferedSink secondWaits;
    auto pending = std::async(std::launch::async, [&] {
        return second->Execute("UPDATE Customers SET Phone = Phone WHERE CustomerID = 2", secondWaits);
    });
    ASSERT_TRUE(WaitUntilBlocked(*NewSession("master"), second->Spid(), first->Spid(), pending)) << Describe(secondWaits);
    BufferedSink closesCycle;
    first->Execute("UPDATE Orders SET Freight = Freight WHERE OrderID = 1", closesCycle);
    ASSERT_TRUE(closesCycle.HasError());
    EXPECT_EQ(closesCycle.FirstError()->number, 1205);
    EXPECT_EQ(first->TranCount(), 0);
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(pending.get()) << Describe(secondWaits);
    BufferedSink end;
    second->Execute("ROLLBACK SET TRANSACTION ISOLATION LEVEL READ COMMITTED", end);
}

} // namespace tw::server::test
