// A statement that never ends and only sends messages (a loop of PRINT) gives
// its reader no result to take them with: the batch holds them, within the
// memory they may take, and at that bound it is cancelled and says why.
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/ado/AdoErrors.h"
#include "platform/ado/BatchCollector.h"
#include "platform/ado/MessageMemory.h"
#include "tests/platform/ado/AdoTestSupport.h"

using namespace ADODB;
using adotest::OpenEmbedded;

// What the allocator has handed out, in small blocks and in mapped ones.
size_t AllocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The process's resident memory, which every copy of a message adds to
// whichever allocator hands it out.
int64_t ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return int64_t(resident) * sysconf(_SC_PAGESIZE);
}

namespace adomessagebound {

// A small memory for held messages, counting what is taken and given back.
class SmallMessageMemory {
public:
    explicit SmallMessageMemory(int64_t bound) : m_bound(bound)
    {
        tw::ado::SetMessageMemory({[this](int64_t bytes) {
                                       int64_t held = m_held.load();
                                       do {
                                           if (held + bytes > m_bound)
                                               return false;
                                       } while (!m_held.compare_exchange_weak(held, held + bytes));
                                       return true;
                                   },
                                   [this](int64_t bytes) { m_held -= bytes; }});
    }
    ~SmallMessageMemory() { tw::ado::SetMessageMemory({}); }
    int64_t Held() const { return m_held.load(); }
    int64_t Bound() const { return m_bound; }

private:
    const int64_t m_bound;
    std::atomic<int64_t> m_held{0};
};

class AdoMessageBound : public testing::Test {
protected:
    void SetUp() override { connection.Attach(OpenEmbedded("tempdb").Detach()); }

    _RecordsetPtr OpenAsync(const char* text)
    {
        _RecordsetPtr rs("ADODB.Recordset");
        rs->Open(text, _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly, adLockReadOnly,
                 adAsyncExecute);
        return rs;
    }

    // Waits for the batch to end by itself. An endless one shows by growing,
    // not by taking long (a checked build runs it many times slower): past a
    // growth no bound under test allows, it is cancelled so the test ends
    // failing instead of taking the machine's memory.
    static bool EndsBySelf(const _RecordsetPtr& rs)
    {
        constexpr int64_t kEndlessGrowth = int64_t(1) << 30;
        const int64_t before = ResidentBytes();
        while (rs->GetState() & adStateExecuting) {
            if (ResidentBytes() - before > kEndlessGrowth) {
                rs->Cancel();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    bool ErrorsHold(HRESULT number)
    {
        ErrorsPtr errors = connection->GetErrors();
        for (long i = 0; i < errors->GetCount(); ++i)
            if (errors->GetItem(_variant_t(i))->GetNumber() == long(number))
                return true;
        return false;
    }

    _ConnectionPtr connection;
};

} // namespace adomessagebound

using adomessagebound::AdoMessageBound;
using adomessagebound::SmallMessageMemory;

// What the collector holds stays within the bound however many messages come;
// it cancels the statement once, and the reader finds the messages before the
// bound, then the failure; what it held is given back as the reader takes it.
TEST(BatchCollectorMessages, HoldWithinTheBoundThenCancelAndFail)
{
    SmallMessageMemory memory(64 * 1024);
    tw::ado::BatchCollector collector("test", nullptr, tw::ado::BatchCollector::Mode::Streamed);
    int cancels = 0;
    collector.SetStatementCanceller([&] { ++cancels; });
    tw::server::Message print;
    print.severity = 0;
    print.text = "x";
    for (int i = 0; i < 100000; ++i) {
        collector.MessageReceived(print);
        ASSERT_LE(collector.HeldMessageBytes(), memory.Bound()) << "after " << i + 1 << " messages";
    }
    EXPECT_EQ(1, cancels);
    EXPECT_TRUE(collector.MessagesTooMany());
    collector.FinishBatch();
    tw::ado::ResultItem item;
    ASSERT_TRUE(collector.NextItem(item));
    EXPECT_EQ(tw::ado::ResultItem::Kind::Failure, item.kind);
    EXPECT_FALSE(item.notes.empty());
    EXPECT_EQ("x", item.notes.back().text);
    ASSERT_EQ(1u, item.errors.size());
    EXPECT_EQ(tw::ado::kMessagesTooMany, item.errors.front().hr);
    EXPECT_FALSE(collector.NextItem(item));
    EXPECT_EQ(0, collector.HeldMessageBytes());
    EXPECT_EQ(0, memory.Held());
}

// What the collector counts for the messages it holds is what they take
// from the allocator, no less and no more, whatever their length (sanitizer
// builds keep their own books and show nothing here).
TEST(BatchCollectorMessages, HeldMessagesCountAtTheirRealSize)
{
    for (const size_t length : {size_t(1), size_t(40), size_t(8000)}) {
        SCOPED_TRACE(length);
        SmallMessageMemory memory(int64_t(1) << 40);
        auto collector = std::make_unique<tw::ado::BatchCollector>("Microsoft OLE DB Provider for SQL Server", nullptr,
                                                                   tw::ado::BatchCollector::Mode::Streamed);
        tw::server::Message print;
        print.severity = 0;
        print.text = std::string(length, 'x');
        const size_t before = AllocatedBytes();
        for (int i = 0; i < 10000; ++i)
            collector->MessageReceived(print);
        const size_t after = AllocatedBytes();
        const int64_t taken = int64_t(after) - int64_t(before);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        EXPECT_GE(collector->HeldMessageBytes(), taken);
#else
        // Within what the blocks freed by the case before, reused here, leave unused.
        EXPECT_NEAR(collector->HeldMessageBytes(), taken, taken / 32 + 4096);
#endif
        collector.reset();
        EXPECT_EQ(0, memory.Held());
    }
}

// The messages a batch hands to the connection's Errors move there: they are
// not held twice, once by the batch and once by Errors, at the bound.
TEST(BatchCollectorMessages, ErrorsTakeTheMessagesHandedOverWithoutACopy)
{
    SmallMessageMemory memory(int64_t(1) << 40);
    tw::ado::ErrorsCollection errors;
    std::vector<tw::ado::ProviderMessage> messages(1000, tw::ado::ProviderMessage{
                                                             0, 0, 0, "01000", "source", std::string(8000, 'x')});
    const size_t before = AllocatedBytes();
    errors.Replace(std::move(messages));
    const int64_t grown = int64_t(AllocatedBytes()) - int64_t(before);
    EXPECT_LT(grown, 1000 * 1000) << "the texts, 8 MB, were copied";
    EXPECT_GT(memory.Held(), 1000 * 8000) << "what Errors hold counts";
}

// Each road a message takes: PRINT, a note by RAISERROR, an error that does
// not end the batch. The statement is stopped on the server, the failure
// says why, the memory comes back and the connection runs its next batch.
TEST_F(AdoMessageBound, AnEndlessStatementOfMessagesStopsAtTheBoundAndSaysSo)
{
    for (const char* statement : {"while 1=1 print 'x'", "while 1=1 raiserror('x', 0, 1)",
                                  "while 1=1 raiserror('x', 16, 1)"}) {
        SCOPED_TRACE(statement);
        SmallMessageMemory memory(256 * 1024);
        _RecordsetPtr rs = OpenAsync(statement);
        ASSERT_TRUE(EndsBySelf(rs));
        EXPECT_TRUE(ErrorsHold(tw::ado::kMessagesTooMany));
        try {
            while (rs != nullptr && (rs = rs->NextRecordset(nullptr)) != nullptr) {
            }
        } catch (const _com_error&) {
        }
        rs = nullptr;
        EXPECT_GT(connection->GetErrors()->GetCount(), 1) << "the messages before the bound are shown";
        EXPECT_GT(memory.Held(), 0) << "what shows them counts";
        _RecordsetPtr after = connection->Execute("select 42", nullptr, adCmdText);
        EXPECT_EQ(42, static_cast<long>(after->GetCollect(0L)));
        EXPECT_EQ(0, memory.Held());
    }
}

// Cancel stops such a loop at once, below the bound, as the user's own cancel.
TEST_F(AdoMessageBound, CancelStopsAnEndlessStatementOfMessages)
{
    SmallMessageMemory memory(int64_t(1) << 40);
    _RecordsetPtr rs = OpenAsync("while 1=1 print 'x'");
    while (memory.Held() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::thread canceller([&] { rs->Cancel(); });
    canceller.join();
    EXPECT_EQ(adStateClosed, rs->GetState());
    EXPECT_FALSE(ErrorsHold(tw::ado::kMessagesTooMany));
    rs = nullptr;
    _RecordsetPtr after = connection->Execute("select 42", nullptr, adCmdText);
    EXPECT_EQ(42, static_cast<long>(after->GetCollect(0L)));
}

namespace adomessagebound {

// Memory that runs out: past `bound` a take throws, as a failed allocation
// in the middle of a batch does.
class FailingMessageMemory {
public:
    explicit FailingMessageMemory(int64_t bound) : m_bound(bound)
    {
        tw::ado::SetMessageMemory({[this](int64_t bytes) {
                                       if (m_held.load() + bytes > m_bound)
                                           throw std::bad_alloc();
                                       m_held += bytes;
                                       return true;
                                   },
                                   [this](int64_t bytes) { m_held -= bytes; }});
    }
    ~FailingMessageMemory() { tw::ado::SetMessageMemory({}); }
    int64_t Held() const { return m_held.load(); }

private:
    const int64_t m_bound;
    std::atomic<int64_t> m_held{0};
};

constexpr const char* kOutOfMemoryText =
    "There is insufficient system memory in resource pool 'default' to run this query.";

} // namespace adomessagebound

// A failed allocation while a batch runs, whether it is read as it goes or
// kept whole: the batch ends with SQL Server's 701, nothing leaves the
// thread that ran it, and the connection runs its next batch.
TEST_F(AdoMessageBound, MemoryRunningOutEndsTheBatchWithInsufficientMemory)
{
    using adomessagebound::FailingMessageMemory;
    using adomessagebound::kOutOfMemoryText;
    for (const bool async : {true, false}) {
        SCOPED_TRACE(async ? "read as it goes" : "kept whole");
        std::string said;
        {
            FailingMessageMemory memory(64 * 1024);
            _RecordsetPtr rs;
            try {
                if (async) {
                    rs = OpenAsync("while 1=1 print 'x'");
                    ASSERT_TRUE(EndsBySelf(rs));
                    while (rs != nullptr && (rs = rs->NextRecordset(nullptr)) != nullptr) {
                    }
                } else {
                    rs = connection->Execute("while 1=1 print 'x'", nullptr, adCmdText);
                }
            } catch (const _com_error& error) {
                said = static_cast<const char*>(error.Description());
            }
            rs = nullptr;
            EXPECT_NE(std::string::npos, said.find(kOutOfMemoryText)) << said;
            ErrorsPtr errors = connection->GetErrors();
            bool found = false;
            for (long i = 0; i < errors->GetCount(); ++i)
                found = found || errors->GetItem(_variant_t(i))->GetNativeError() == 701;
            EXPECT_TRUE(found);
            _RecordsetPtr after = connection->Execute("select 42", nullptr, adCmdText);
            EXPECT_EQ(42, static_cast<long>(after->GetCollect(0L)));
            EXPECT_EQ(0, memory.Held());
        }
    }
}

// Long messages printed for ever, stopped at the bound: what the stopped batch
// holds for its reader and what Errors show are the same messages, held once,
// and the reader still finds them all in Errors.
TEST_F(AdoMessageBound, LongMessagesStoppedAtTheBoundAreHeldOnce)
{
    constexpr int64_t kBound = 16 * 1024 * 1024;
    SmallMessageMemory memory(kBound);
    const size_t before = AllocatedBytes();
    _RecordsetPtr rs = OpenAsync("while 1=1 print replicate('x', 8000)");
    ASSERT_TRUE(EndsBySelf(rs));
    const int64_t held = int64_t(AllocatedBytes()) - int64_t(before);
    EXPECT_LT(held, kBound + kBound / 4) << "bytes held after the stop, for a bound of " << kBound;
    const long shown = connection->GetErrors()->GetCount();
    EXPECT_GT(shown, 1000);
    try {
        while (rs != nullptr && (rs = rs->NextRecordset(nullptr)) != nullptr) {
        }
    } catch (const _com_error&) {
    }
    rs = nullptr;
    EXPECT_EQ(shown, connection->GetErrors()->GetCount()) << "the reader meets the same messages";
    EXPECT_TRUE(ErrorsHold(tw::ado::kMessagesTooMany));
}

// What a batch printed before its Cancel, whether it then waits or goes on
// printing, is its output: the connection's Errors hold those lines, in the
// order they came, once the cancel has returned.
TEST_F(AdoMessageBound, CancelLeavesWhatTheBatchPrintedInErrors)
{
    struct Case {
        const char* statement;
        std::vector<std::string> first;
    };
    for (const Case& c : {Case{"print 'first'; print 'second'; waitfor delay '00:10:00'", {"first", "second"}},
                          Case{"while 1=1 print 'x'", {"x", "x"}}}) {
        SCOPED_TRACE(c.statement);
        SmallMessageMemory memory(int64_t(1) << 40);
        _RecordsetPtr rs = OpenAsync(c.statement);
        tw::ado::ProviderMessage note{0, 0, 0, "01000", "ADODB.Recordset", "second"};
        while (memory.Held() < 2 * tw::ado::BatchCollector::BytesFor(note))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::thread canceller([&] { rs->Cancel(); });
        canceller.join();
        std::vector<std::string> notes;
        ErrorsPtr errors = connection->GetErrors();
        for (long i = 0; i < errors->GetCount(); ++i) {
            ErrorPtr error = errors->GetItem(_variant_t(i));
            if (std::string(static_cast<const char*>(error->GetSQLState())) == "01000")
                notes.push_back(static_cast<const char*>(error->GetDescription()));
        }
        ASSERT_GE(notes.size(), 2u);
        EXPECT_EQ(c.first, std::vector<std::string>(notes.begin(), notes.begin() + 2));
        rs = nullptr;
        errors = nullptr;
        _RecordsetPtr after = connection->Execute("select 42", nullptr, adCmdText);
        EXPECT_EQ(42, static_cast<long>(after->GetCollect(0L)));
    }
}
