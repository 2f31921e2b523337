// The messages of a batch reach the client in the order its statements ran,
// and a statement that an error ends is followed by "The statement has been
// terminated." (3621, level 0) where SQL Server sends it.
#include "ServerFixture.h"

namespace tw::server::test {

struct MessagesCase {
    const char* batch;
    std::vector<std::string> messages; // "number level text", in order
};

namespace {

std::vector<std::string> MessagesOf(const BufferedSink& sink)
{
    std::vector<std::string> got;
    for (const Message& m : sink.messages)
        got.push_back(std::to_string(m.number) + " " + std::to_string(m.severity) + " " + m.text);
    return got;
}

const std::string kDivide = "8134 16 Divide by zero error encountered.";
const std::string kTerminated = "3621 0 The statement has been terminated.";

} // namespace

class StatementMessages : public ServerTest, public ::testing::WithParamInterface<MessagesCase> {};

TEST_P(StatementMessages, ComeInTheOrderTheStatementsRan)
{
    const MessagesCase& c = GetParam();
    Run("set nocount on");
    EXPECT_EQ(MessagesOf(Run(c.batch)), c.messages) << c.batch;
}

INSTANTIATE_TEST_SUITE_P(
    Batches, StatementMessages,
    ::testing::Values(
        // An error in a query is not followed by 3621.
        MessagesCase{"select 1/0; print 'z1'; select 1/0; print 'z2'", {kDivide, "0 0 z1", kDivide, "0 0 z2"}},
        MessagesCase{"create table #u (a int constraint pk_u primary key) insert #u values (1) "
                     "insert #u values (1) print 'z1' insert #u values (1) print 'z2' drop table #u",
                     {"2627 14 Violation of PRIMARY KEY constraint 'pk_u'. Cannot insert duplicate key in object "
                      "'dbo.#u'. The duplicate key value is (1).",
                      kTerminated, "0 0 z1",
                      "2627 14 Violation of PRIMARY KEY constraint 'pk_u'. Cannot insert duplicate key in object "
                      "'dbo.#u'. The duplicate key value is (1).",
                      kTerminated, "0 0 z2"}},
        MessagesCase{"create table #v (a int) create unique index ix_v on #v (a) insert #v values (1) "
                     "insert #v values (1) print 'z1' drop table #v",
                     {"2601 14 Cannot insert duplicate key row in object 'dbo.#v' with unique index 'ix_v'. "
                      "The duplicate key value is (1).", kTerminated,
                      "0 0 z1"}},
        MessagesCase{"create table #w (a int) insert #w values (1) insert #w values (1) "
                     "create unique index ix_w on #w (a) print 'z1' drop table #w",
                     {"1505 16 The CREATE UNIQUE INDEX statement terminated because a duplicate key was found for "
                      "the object name 'dbo.#w' and the index name 'ix_w'. The duplicate key value is (1).",
                      kTerminated, "0 0 z1"}},
        MessagesCase{"create table #n (a int not null) insert #n values (null) print 'z1' drop table #n",
                     {"515 16 Cannot insert the value NULL into column 'a', table 'tempdb.dbo.#n'; column does not "
                      "allow nulls. INSERT fails.",
                      kTerminated, "0 0 z1"}},
        // An UPDATE is named as such, and a table with its database and owner.
        MessagesCase{"create table #m (a int not null) insert #m values (1) update #m set a = null print 'z1' "
                     "drop table #m",
                     {"515 16 Cannot insert the value NULL into column 'a', table 'tempdb.dbo.#m'; column does not "
                      "allow nulls. UPDATE fails.",
                      kTerminated, "0 0 z1"}},
        MessagesCase{"create table NullKept (a int not null) insert NullKept values (1) update NullKept set a = null "
                     "print 'z1' drop table NullKept",
                     {"515 16 Cannot insert the value NULL into column 'a', table 'TarnSample.dbo.NullKept'; column "
                      "does not allow nulls. UPDATE fails.",
                      kTerminated, "0 0 z1"}},
        MessagesCase{"create table #c (a int constraint ck_c check (a > 0)) insert #c values (0) print 'z1' "
                     "drop table #c",
                     {"547 16 The INSERT statement conflicted with the CHECK constraint \"ck_c\". The conflict occurred in "
                      "database \"tempdb\", table \"dbo.#c\", column 'a'.",
                      kTerminated, "0 0 z1"}},
        MessagesCase{"create table #s (a varchar(2)) insert #s values ('abc') print 'z1' drop table #s",
                     {"8152 16 String or binary data would be truncated.", kTerminated, "0 0 z1"}},
        // Caught, the error is the handler's: nothing more is sent.
        MessagesCase{"create table #t (a int not null) begin try insert #t values (null) end try "
                     "begin catch print 'caught' end catch drop table #t",
                     {"0 0 caught"}}));

// An error names the line of the batch it was found on: a syntax error the
// line where reading stopped (the last token's when the batch ended too
// soon), a run-time error its statement's.
TEST_F(ServerTest, AnErrorNamesTheLineItWasFoundOn)
{
    const struct {
        const char* batch;
        const char* first; // the first error: "Line n: text"
    } cases[] = {
        {"select 1 +", "Line 1: Incorrect syntax near '+'."},
        {"select 1\n\nselect * from\n", "Line 3: Incorrect syntax near 'from'."},
        {"select 1\nselect 2 ,, 3\nselect 4", "Line 2: Incorrect syntax near ','."},
        {"select 1\nselect 2\nselect 3 +", "Line 3: Incorrect syntax near '+'."},
        {"-- a note\n/* two\nlines */\n\nselect 1 +\n\n", "Line 5: Incorrect syntax near '+'."},
        {"select 'a\nb\nc'\nselect 2 +\n", "Line 4: Incorrect syntax near '+'."},
        {"select 1\ncreate table #lines (a int,\n b int,)\n", "Line 3: Incorrect syntax near ')'."},
        {"select 1\nif 1 = 1\nbegin\n  select 2\n  select 3 * * 4\nend", "Line 5: Incorrect syntax near '*'."},
        // Run-time errors keep their statement's line:
        {"select 1\n\nselect 1 / 0", "Line 3: Divide by zero error encountered."},
    };
    for (const auto& c : cases) {
        const BufferedSink sink = Run(c.batch);
        ASSERT_TRUE(sink.HasError()) << c.batch;
        const Message& error = *sink.FirstError();
        EXPECT_EQ("Line " + std::to_string(error.line) + ": " + error.text, c.first) << c.batch;
    }
}

} // namespace tw::server::test
