// The string functions over values of hundreds of megabytes: they count and
// find characters in place instead of indexing every one, a value longer than
// a (max) value may be is refused as SQL Server refuses it, a build past the
// engine's memory ceiling fails (701), and a Cancel stops a long build.
#include <sqlite3.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "ServerFixture.h"
#include "platform/server/EngineMemory.h"

namespace tw::server::test {

namespace {

// 240,000,000 characters, held once by the engine: an index of its characters
// would take eight bytes a character.
constexpr const char* kLarge = "replicate(cast('abc' as varchar(max)), 80000000)";

std::string WithLarge(const char* expression)
{
    std::string text = expression;
    for (size_t at = text.find("@v"); at != std::string::npos; at = text.find("@v"))
        text.replace(at, 2, kLarge);
    return text;
}

// The address space the process has taken so far, in bytes.
int64_t AddressSpace()
{
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGE_SIZE);
}

bool WasCancelled(const BufferedSink& sink)
{
    for (const Message& m : sink.messages)
        if (m.text == "Query was cancelled by user.")
            return true;
    return false;
}

constexpr int64_t kMB = 1024 * 1024;

// What a case may take beyond what the process holds. The address checker's
// allocator never grows a block in place and keeps freed blocks a while, so a
// string built by doubling holds more at once there; an index of the value
// (some 1.9 GB) still does not fit.
#if defined(__SANITIZE_ADDRESS__)
constexpr int64_t kAllowance = 1536 * kMB;
#else
constexpr int64_t kAllowance = 1024 * kMB;
#endif

} // namespace

class LargeValueTest : public ServerTest, public ::testing::WithParamInterface<ExpressionCase> {};

// Each case runs in a child process that may take no more than 1 GB (see
// kAllowance) beyond what it holds already: the value itself fits, an index of
// it does not.
TEST_P(LargeValueTest, IsAnsweredWithoutIndexingEveryCharacter)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string statement = "SELECT " + WithLarge(GetParam().expression);
    const auto runUnderLimit = [&] {
        const rlim_t most = static_cast<rlim_t>(AddressSpace() + kAllowance);
        const rlimit limit{most, most};
        setrlimit(RLIMIT_AS, &limit);
        const std::string got = Outcome(Run(statement));
        std::fprintf(stderr, "%s\n", got.c_str());
        std::_Exit(got == GetParam().expected ? 0 : 1);
    };
    EXPECT_EXIT(runUnderLimit(), ::testing::ExitedWithCode(0), "")
        << statement << " should give " << GetParam().expected;
}

INSTANTIATE_TEST_SUITE_P(Strings, LargeValueTest,
                         ::testing::Values(ExpressionCase{"len(@v)", "240000000"},
                                           ExpressionCase{"datalength(@v)", "240000000"},
                                           ExpressionCase{"right(@v, 4)", "cabc"},
                                           ExpressionCase{"left(@v, 4)", "abca"},
                                           ExpressionCase{"substring(@v, 239999998, 5)", "abc"},
                                           ExpressionCase{"charindex('CA', @v, 239999990)", "239999991"},
                                           ExpressionCase{"len(reverse(@v))", "240000000"},
                                           ExpressionCase{"right(reverse(@v), 2)", "ba"},
                                           ExpressionCase{"len(stuff(@v, 239999999, 1, 'xy'))", "240000001"},
                                           ExpressionCase{"right(stuff(@v, 239999999, 1, 'xy'), 3)", "xyc"},
                                           ExpressionCase{"len(replace(@v, 'BC', 'd'))", "160000000"}),
                         [](const ::testing::TestParamInfo<ExpressionCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

// Characters of two and three bytes in values many words long: the walks that
// count and find characters a word at a time land on every one of them, and a
// search ignores the case of the letters it passes.
#define TW_UNIT "REPLICATE(NCHAR(233) + NCHAR(26085) + N'a', "
#define TW_E "\xC3\xA9"
#define TW_J "\xE6\x97\xA5"
INSTANTIATE_TEST_SUITE_P(
    WideCharacters, ExpressionTest,
    ::testing::Values(ExpressionCase{"LEN(" TW_UNIT "10))", "30"},
                      ExpressionCase{"LEN(" TW_UNIT "10) + N'   ')", "30"},
                      ExpressionCase{"SUBSTRING(" TW_UNIT "10), 29, 2)", TW_J "a"},
                      ExpressionCase{"SUBSTRING(" TW_UNIT "4), 8, 100)", TW_J "a" TW_E TW_J "a"},
                      ExpressionCase{"LEFT(" TW_UNIT "10), 7)", TW_E TW_J "a" TW_E TW_J "a" TW_E},
                      ExpressionCase{"RIGHT(" TW_UNIT "10), 4)", "a" TW_E TW_J "a"},
                      ExpressionCase{"CHARINDEX(N'A', " TW_UNIT "10), 20)", "21"},
                      ExpressionCase{"CHARINDEX(NCHAR(26085) + N'A', " TW_UNIT "10), 4)", "5"},
                      ExpressionCase{"CHARINDEX(N'aB', " TW_UNIT "10))", "0"},
                      ExpressionCase{"REVERSE(" TW_UNIT "3))", "a" TW_J TW_E "a" TW_J TW_E "a" TW_J TW_E},
                      ExpressionCase{"STUFF(" TW_UNIT "4), 10, 2, N'XY')",
                                     TW_E TW_J "a" TW_E TW_J "a" TW_E TW_J "a" "XY" "a"},
                      ExpressionCase{"REPLACE(REPLICATE(NCHAR(233) + NCHAR(26085) + N'ab', 3), N'AB', N'-')",
                                     TW_E TW_J "-" TW_E TW_J "-" TW_E TW_J "-"}));
#undef TW_UNIT
#undef TW_E
#undef TW_J

// A value past 2,147,483,647 bytes is refused before it is built; so is one the
// engine's memory ceiling cannot hold. The session goes on.
INSTANTIATE_TEST_SUITE_P(
    TooLarge, StatementTest,
    ::testing::Values(
        StatementCase{"SELECT len(replicate(replicate(cast('x' as varchar(max)), 100000), 30000))",
                      "7119 Attempting to grow LOB beyond maximum allowed size of 2147483647 bytes."},
        StatementCase{"SELECT len(replicate(cast('ab' as varchar(max)), 1100000000))",
                      "7119 Attempting to grow LOB beyond maximum allowed size of 2147483647 bytes."},
        StatementCase{"DECLARE @v varchar(max) = replicate(cast('ab' as varchar(max)), 2000000000) SELECT len(@v)",
                      "7119 Attempting to grow LOB beyond maximum allowed size of 2147483647 bytes."},
        // Not (max): cut at 8,000 bytes, however many copies are asked for.
        StatementCase{"SELECT len(replicate('ab', 2000000000))", "8000"}),
    StatementCaseName);

TEST_F(ServerTest, StringBuildPastTheMemoryCeilingFails)
{
    BufferedSink sink;
    {
        const int64_t ceiling = engine_memory::SetCeiling(sqlite3_memory_used() + 64 * kMB);
        sink = Run("SELECT len(replicate(cast('abcd' as varchar(max)), 50000000))");
        engine_memory::SetCeiling(ceiling);
    }
    EXPECT_EQ(Outcome(sink), "701 There is insufficient system memory in resource pool 'default' to run this query.");
    EXPECT_EQ(Outcome(Run("SELECT len(replicate(cast('abcd' as varchar(max)), 1000))")), "4000");
}

class LongBuildCancelTest : public ServerTest, public ::testing::WithParamInterface<const char*> {};

// The Cancel lands while the function builds its value: the statement stops
// there with the Cancel's message and no row, and the session goes on.
TEST_P(LongBuildCancelTest, StopsAtTheCancel)
{
    BufferedSink sink;
    std::atomic<bool> done{false};
    const int64_t before = sqlite3_memory_used();
    std::thread runner([&] {
        session->Execute(GetParam(), sink);
        done = true;
    });
    // Waits until the engine holds the value being worked on.
    bool started = false;
    for (int waited = 0; !done && !started && waited < 60000; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        started = sqlite3_memory_used() > before + 100 * kMB;
    }
    session->Cancel();
    runner.join();
    EXPECT_TRUE(started) << Describe(sink);
    EXPECT_TRUE(WasCancelled(sink)) << Describe(sink);
    size_t rows = 0;
    for (const ResultSet& set : sink.resultSets)
        rows += set.rows.size();
    EXPECT_EQ(rows, 0u) << "the function ran on to its result: " << Outcome(sink);
    EXPECT_EQ(Outcome(Run("SELECT 1 + 1")), "2");
}

INSTANTIATE_TEST_SUITE_P(
    Functions, LongBuildCancelTest,
    ::testing::Values(
        "SELECT len(replicate(replicate(cast('x' as varchar(max)), 100000), 9000))",
        // A small value, each of its million characters replaced by 900.
        "SELECT len(replace(replicate(cast('a' as varchar(max)), 1000000), 'a', "
        "replicate(cast('x' as varchar(max)), 900)))"),
    [](const ::testing::TestParamInfo<const char*>& info) { return "case" + std::to_string(info.index); });

} // namespace tw::server::test
