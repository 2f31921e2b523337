// A session killed from another one while its batch runs and a reader walks
// what it produced: wherever the reader is, it meets one failure, the link
// the server dropped, the connection is closed by then, and nothing hangs.
// The moment of the kill is set by ordering with the server: a batch held
// before it starts, a result whose first rows come at once and whose scan
// then goes on far longer than any test, a wait between two results.
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "platform/server/BatchHold.h"
#include "tests/platform/ado/AdoTestSupport.h"

using namespace ADODB;
using adotest::OpenEmbedded;

namespace adokilled {

constexpr const char* kLinkGone = "The connection was closed by the server.";
constexpr const char* kScan = "select n from KillRows";
// A hundred rows among a thousand million combinations: the first come soon
// (a page of them within a moment), then the server scans on for a long time.
constexpr const char* kSlowScan = "select c.n from KillRows a, KillRows b, KillRows c "
                                  "where a.n * 1000000 + b.n * 1000 + c.n < 100";
constexpr const char* kTwoResults = "select n from KillRows where n < 10 waitfor delay '00:00:30' select 1";

// Polls `done` for up to ten seconds.
bool WaitUntil(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string Description(const _com_error& error)
{
    return error.Description().length() ? static_cast<const char*>(error.Description()) : std::string();
}

// Where the reader is when the kill comes.
enum class Point {
    BeforeTheFirstRow,     // Open waits for the batch, held before it starts
    RowsArrivedUnread,     // the reader stopped part-way through rows that have arrived
    ReadingOn,             // the reader reads on, waiting for rows as the scan finds them
    BetweenResults,        // the first result read whole, the next not asked for yet
    InNextRecordset,       // the reader waits in NextRecordset for the next result
};

struct KillCase {
    const char* what;
    Point point;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.what; }

class AdoKilledSession : public testing::TestWithParam<KillCase> {
protected:
    void SetUp() override
    {
        connection = OpenEmbedded("TarnSample");
        connection->PutCommandTimeout(0);
        connection->Execute("if object_id('KillRows') is not null drop table KillRows", nullptr, adCmdText);
        connection->Execute("create table KillRows (n int)", nullptr, adCmdText);
        connection->Execute("create table #d (d int) insert into #d values (0) insert into #d values (1) "
                            "insert into #d values (2) insert into #d values (3) insert into #d values (4) "
                            "insert into #d values (5) insert into #d values (6) insert into #d values (7) "
                            "insert into #d values (8) insert into #d values (9) "
                            "insert into KillRows select a.d * 100 + b.d * 10 + c.d from #d a, #d b, #d c "
                            "order by 1 drop table #d",
                            nullptr, adCmdText);
        spid = static_cast<long>(connection->Execute("select @@spid", nullptr, adCmdText)->GetCollect(0L));
        killer = OpenEmbedded("TarnSample");
    }

    void Kill() { killer->Execute(("kill " + std::to_string(spid)).c_str(), nullptr, adCmdText); }

    _RecordsetPtr Open(const char* batch)
    {
        _RecordsetPtr rs("ADODB.Recordset");
        rs->Open(batch, _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly, adLockReadOnly,
                 adCmdText);
        return rs;
    }

    // Reads on to the end of the result or to a failure, counting the rows;
    // the failure's description, or "" at the end.
    static std::string ReadOn(const _RecordsetPtr& rs, std::atomic<long>& read)
    {
        try {
            for (; !rs->GetEOF(); rs->MoveNext())
                ++read;
        } catch (const _com_error& e) {
            return Description(e);
        }
        return {};
    }

    // The description of the failure `step` met, or "".
    static std::string Failing(const std::function<void()>& step)
    {
        try {
            step();
        } catch (const _com_error& e) {
            return Description(e);
        }
        return {};
    }

    // Kills the session once `underWay` holds while `call` runs; its failure.
    std::string KillWhile(std::future<std::string> call, const std::function<bool()>& underWay)
    {
        EXPECT_TRUE(WaitUntil(underWay));
        Kill();
        EXPECT_EQ(call.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "still waiting";
        return call.get();
    }

    std::string KillAt(Point point, _RecordsetPtr& rs);

    // The failure the reader met, and what the connection says about it.
    void ExpectTheLinkGone(const std::string& failure)
    {
        EXPECT_EQ(failure, kLinkGone);
        EXPECT_EQ(connection->GetState(), adStateClosed);
        ErrorsPtr errors = connection->GetErrors();
        ASSERT_EQ(errors->GetCount(), 1);
        EXPECT_EQ(std::string(static_cast<const char*>(errors->GetItem(0L)->GetDescription())), kLinkGone);
        EXPECT_EQ(std::string(static_cast<const char*>(errors->GetItem(0L)->GetSQLState())), "08S01");
    }

    // A recordset of the dropped link is closed, and every later call says why.
    void ExpectClosedForGood(const _RecordsetPtr& rs)
    {
        EXPECT_EQ(rs->GetState(), adStateClosed);
        std::atomic<long> read{0};
        EXPECT_EQ(ReadOn(rs, read), kLinkGone);
        EXPECT_EQ(read.load(), 0);
        EXPECT_EQ(Failing([&] { rs->NextRecordset(); }), kLinkGone);
        ASSERT_EQ(connection->GetErrors()->GetCount(), 1);
    }

    _ConnectionPtr connection;
    _ConnectionPtr killer;
    long spid = 0;
};

// Runs the batch, kills the session at `point` and answers the failure the
// reader met; `rs` is the recordset being read, if Open gave one.
std::string AdoKilledSession::KillAt(Point point, _RecordsetPtr& rs)
{
    auto start = [](std::function<std::string()> call) { return std::async(std::launch::async, std::move(call)); };
    switch (point) {
    case Point::BeforeTheFirstRow: {
        tw::server::BatchHold hold(kScan);
        return KillWhile(start([&] { return Failing([&] { Open(kScan); }); }), [&] { return hold.Held() > 0; });
    }
    case Point::RowsArrivedUnread: {
        rs = Open(kSlowScan);
        for (long i = 0; i < 10; ++i)
            rs->MoveNext();
        Kill();
        EXPECT_TRUE(WaitUntil([&] { return connection->GetState() == adStateClosed; }));
        std::atomic<long> read{0};
        const std::string failure = ReadOn(rs, read);
        EXPECT_EQ(read.load(), 0) << "rows of a dropped link are not read after it dropped";
        return failure;
    }
    case Point::ReadingOn: {
        rs = Open(kSlowScan);
        std::atomic<long> read{0};
        return KillWhile(start([&] { return ReadOn(rs, read); }), [&] { return read.load() >= 10; });
    }
    case Point::BetweenResults: {
        rs = Open(kTwoResults);
        std::atomic<long> read{0};
        EXPECT_EQ(ReadOn(rs, read), "");
        EXPECT_EQ(read.load(), 10);
        Kill();
        EXPECT_TRUE(WaitUntil([&] { return connection->GetState() == adStateClosed; }));
        return Failing([&] { rs->NextRecordset(); });
    }
    case Point::InNextRecordset: {
        rs = Open(kTwoResults);
        std::atomic<long> read{0};
        EXPECT_EQ(ReadOn(rs, read), "");
        std::atomic<bool> asking{false};
        return KillWhile(start([&] {
                             asking = true;
                             return Failing([&] { rs->NextRecordset(); });
                         }),
                         [&] { return asking.load(); });
    }
    }
    return {};
}

TEST_P(AdoKilledSession, TheReaderMeetsTheDroppedLinkOnce)
{
    _RecordsetPtr rs;
    const std::string failure = Failing([&] {
        const std::string met = KillAt(GetParam().point, rs);
        ExpectTheLinkGone(met);
    });
    ASSERT_EQ(failure, "") << "the test's own steps failed";
    if (rs)
        ExpectClosedForGood(rs);
}

// The connection reads closed only once the link's end has reached its
// recordsets: a reader that looks the moment it does reads no row more.
// Looked at without a pause, many times over, as a reader on a busy machine
// may come to look at any moment.
TEST_F(AdoKilledSession, TheCloseIsSeenOnlyOnceTheRowsAreGone)
{
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        if (round > 0) {
            connection = OpenEmbedded("TarnSample");
            connection->PutCommandTimeout(0);
            spid = static_cast<long>(connection->Execute("select @@spid", nullptr, adCmdText)->GetCollect(0L));
        }
        _RecordsetPtr rs = Open(kSlowScan);
        for (long i = 0; i < 10; ++i)
            rs->MoveNext();
        Kill();
        while (connection->GetState() != adStateClosed) {
        }
        std::atomic<long> read{0};
        EXPECT_EQ(ReadOn(rs, read), kLinkGone);
        ASSERT_EQ(read.load(), 0) << "rows of a dropped link are not read once the connection reads closed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, AdoKilledSession,
    testing::Values(KillCase{"BeforeTheFirstRow", Point::BeforeTheFirstRow},
                    KillCase{"RowsArrivedUnread", Point::RowsArrivedUnread},
                    KillCase{"ReadingOn", Point::ReadingOn},
                    KillCase{"BetweenResults", Point::BetweenResults},
                    KillCase{"InNextRecordset", Point::InNextRecordset}),
    [](const testing::TestParamInfo<KillCase>& info) { return std::string(info.param.what); });

} // namespace adokilled
