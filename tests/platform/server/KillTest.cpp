// KILL ends a session before it returns: its transaction rolled back, its
// locks released, gone from sysprocesses; its connection's next call fails.
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include "ServerFixture.h"

namespace tw::server::test {

namespace {

std::string Scalar(const BufferedSink& sink)
{
    if (sink.resultSets.empty() || sink.resultSets[0].rows.empty())
        return "(none: " + Describe(sink) + ")";
    return sink.resultSets[0].rows[0][0].ToText();
}

} // namespace

class KillTest : public ServerTest {
protected:
    // What the server still shows of `spid` once KILL has returned: its
    // sysprocesses rows, its locks and the rows its transaction wrote.
    std::string Traces(int spid)
    {
        const std::string id = std::to_string(spid);
        return Scalar(Run("SELECT (SELECT count(*) FROM master..sysprocesses WHERE spid = " + id + ") + "
                          "(SELECT count(*) FROM master..syslockinfo WHERE req_spid = " + id + ") + "
                          "(SELECT count(*) FROM Customers WHERE CompanyName = 'killed')"));
    }
};

// Statements a victim was left with: each leaves nothing behind once KILL returns.
struct VictimCase {
    const char* batch;    // run by the victim before the KILL
    bool runsDuringKill;  // still running when the KILL comes
};

class KillVictimTest : public KillTest, public ::testing::WithParamInterface<VictimCase> {};

TEST_P(KillVictimTest, KillReturnsOnlyOnceTheSessionHasEnded)
{
    std::unique_ptr<Session> victim = NewSession();
    const int spid = victim->Spid();
    BufferedSink victimSink;
    std::future<bool> running;
    if (GetParam().runsDuringKill) {
        running = std::async(std::launch::async, [&] { return victim->Execute(GetParam().batch, victimSink); });
        // Until the victim holds its row lock and is waiting.
        for (int i = 0; i < 500 && Scalar(Run("SELECT count(*) FROM master..syslockinfo WHERE rsc_type = 7 AND "
                                              "req_spid = " + std::to_string(spid))) == "0";
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } else {
        ASSERT_TRUE(victim->Execute(GetParam().batch, victimSink)) << Describe(victimSink);
    }
    const BufferedSink kill = Run("KILL " + std::to_string(spid));
    ASSERT_FALSE(kill.HasError()) << Describe(kill);
    EXPECT_EQ(Traces(spid), "0");
    // The process monitor's Refresh lists the sessions by sp_who: the victim is gone there too.
    for (const char* who : {"EXEC sp_who", "EXEC sp_who2"}) {
        const BufferedSink listed = Run(who);
        ASSERT_FALSE(listed.HasError()) << Describe(listed);
        for (const Row& row : listed.resultSets.at(0).rows)
            EXPECT_NE(row[0].ToText(), std::to_string(spid)) << who;
    }
    if (running.valid()) {
        ASSERT_EQ(running.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        running.get();
    }
    BufferedSink after;
    EXPECT_FALSE(victim->Execute("SELECT 1", after));
    ASSERT_NE(after.FirstError(), nullptr);
    EXPECT_EQ(after.FirstError()->severity, 20);
    // Its spid is free: KILL finds nothing there now.
    EXPECT_EQ(Run("KILL " + std::to_string(spid)).FirstError()->number, 6106);
}

INSTANTIATE_TEST_SUITE_P(
    Victims, KillVictimTest,
    ::testing::Values(VictimCase{"SELECT 1", false},
                      VictimCase{"BEGIN TRAN INSERT INTO Customers (CompanyName) VALUES ('killed')", false},
                      VictimCase{"BEGIN TRAN INSERT INTO Customers (CompanyName) VALUES ('killed') "
                                 "WAITFOR DELAY '00:00:30'",
                                 true}),
    [](const ::testing::TestParamInfo<VictimCase>& info) { return "case" + std::to_string(info.index); });

struct KillCase {
    const char* target; // "self" for the session's own spid
    const char* outcome;
};

class KillRefusalTest : public KillTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillRefusalTest, RefusesWhatItCannotKill)
{
    const std::string target = std::string(GetParam().target) == "self" ? std::to_string(session->Spid())
                                                                         : GetParam().target;
    EXPECT_EQ(Outcome(Run("KILL " + target)), GetParam().outcome);
    EXPECT_FALSE(session->IsKilled());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, KillRefusalTest,
    ::testing::Values(KillCase{"self", "6104 Cannot use KILL to kill your own process."},
                      KillCase{"32000", "6106 Process ID 32000 is not an active process ID."},
                      KillCase{"0", "6112 Process ID 0 is not a valid process ID. Choose a number between 1 and "
                                    "32767."}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(KillTest, AWriterBlockedByTheVictimGoesOnOnceKillReturns)
{
    std::unique_ptr<Session> victim = NewSession();
    BufferedSink open;
    ASSERT_TRUE(victim->Execute("BEGIN TRAN UPDATE Customers SET Phone = 'x' WHERE CustomerID = 1", open))
        << Describe(open);
    std::unique_ptr<Session> waiter = NewSession();
    BufferedSink waited;
    auto pending = std::async(std::launch::async, [&] {
        return waiter->Execute("UPDATE Customers SET Phone = Phone WHERE CustomerID = 1", waited);
    });
    ASSERT_TRUE(WaitUntilBlocked(*session, waiter->Spid(), victim->Spid(), pending)) << Describe(waited);
    ASSERT_FALSE(Run("KILL " + std::to_string(victim->Spid())).HasError());
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(pending.get()) << Describe(waited);
    EXPECT_NE(Scalar(Run("SELECT Phone FROM Customers WHERE CustomerID = 1")), "x");
}

// A client that stops reading rows holds its batch where no interrupt reaches:
// KILL gives up waiting after a while, and the session ends once the client reads on.
TEST_F(KillTest, ASessionBlockedOnItsClientEndsWhenTheClientReadsOn)
{
    class StalledClient : public BufferedSink {
    public:
        bool RowFetched(const Row& row) override
        {
            std::unique_lock lock(mutex);
            reached = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
            return BufferedSink::RowFetched(row);
        }
        std::mutex mutex;
        std::condition_variable changed;
        bool reached = false;
        bool released = false;
    } client;
    std::unique_ptr<Session> victim = NewSession();
    const int spid = victim->Spid();
    auto running = std::async(std::launch::async, [&] { return victim->Execute("SELECT * FROM Orders", client); });
    {
        std::unique_lock lock(client.mutex);
        ASSERT_TRUE(client.changed.wait_for(lock, std::chrono::seconds(10), [&] { return client.reached; }));
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Run("KILL " + std::to_string(spid)).HasError());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    {
        std::lock_guard lock(client.mutex);
        client.released = true;
    }
    client.changed.notify_all();
    ASSERT_EQ(running.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    running.get();
    EXPECT_EQ(Traces(spid), "0");
}

} // namespace tw::server::test
