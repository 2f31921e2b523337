// Session state: SET options with SQL Server's effects, transactions,
// procedures with OUTPUT parameters and RETURN values, and refusals.
#include <chrono>
#include <thread>

#include "ServerFixture.h"

namespace tw::server::test {

namespace {

std::string FirstCell(const BufferedSink& sink)
{
    if (sink.resultSets.empty() || sink.resultSets[0].rows.empty())
        return "<none>";
    return sink.resultSets[0].rows[0][0].ToText();
}

// Despite the name, the prefix may match anywhere in the text. Error messages are skipped, so only
// informational ones such as PRINT output count.
bool HasInfoStarting(const BufferedSink& sink, const std::string& prefix)
{
    for (const Message& m : sink.messages)
        if (!m.IsError() && m.text.find(prefix) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST_F(ServerTest, AnsiNullsOffMakesNullEqualNull)
{
    EXPECT_EQ(FirstCell(Run("SET ANSI_NULLS ON SELECT CASE WHEN NULL = NULL THEN 1 ELSE 0 END")), "0");
    EXPECT_EQ(FirstCell(Run("SET ANSI_NULLS OFF SELECT CASE WHEN NULL = NULL THEN 1 ELSE 0 END")), "1");
    // With ANSI_NULLS OFF, "= NULL" matches rows whose ShippedDate is NULL, and the sample holds
    // 20 such orders.
    EXPECT_EQ(FirstCell(Run("SET ANSI_NULLS OFF SELECT COUNT(*) FROM Orders WHERE ShippedDate = NULL")), "20");
}

TEST_F(ServerTest, ConcatNullYieldsNull)
{
    EXPECT_EQ(FirstCell(Run("SET CONCAT_NULL_YIELDS_NULL ON SELECT 'a' + NULL")), "NULL");
    // The undeclared-value variable is NULL, so with the option off the concatenation keeps 'a'
    // instead of giving NULL.
    EXPECT_EQ(FirstCell(Run("SET CONCAT_NULL_YIELDS_NULL OFF DECLARE @n varchar(5) SELECT 'a' + @n")), "a");
}

TEST_F(ServerTest, NocountDropsRowCounts)
{
    // rowCounts gets one entry per statement that reports a count. NOCOUNT ON leaves it empty even
    // for a SELECT.
    EXPECT_EQ(Run("SET NOCOUNT OFF SELECT 1").rowCounts.size(), 1u);
    EXPECT_TRUE(Run("SET NOCOUNT ON SELECT 1").rowCounts.empty());
}

TEST_F(ServerTest, NoexecAndParseonlyRunNothingUntilSwitchedOff)
{
    // Neither the SELECT 1 nor the PRINT runs. Only SELECT 2, after NOEXEC is switched off, gives
    // a result set, so there is exactly one.
    BufferedSink noexec = Run("SET NOEXEC ON SELECT 1 PRINT 'x' SET NOEXEC OFF SELECT 2");
    ASSERT_EQ(noexec.resultSets.size(), 1u);
    EXPECT_EQ(noexec.resultSets[0].rows[0][0].ToText(), "2");
    // Under PARSEONLY the missing table is never looked up, so the batch gives neither an error
    // nor rows.
    BufferedSink parseonly = Run("SET PARSEONLY ON SELECT * FROM NoSuchTable SET PARSEONLY OFF");
    EXPECT_FALSE(parseonly.HasError());
    EXPECT_TRUE(parseonly.resultSets.empty());
}

// Under either switch a SET is checked, not run: only the switches themselves
// act, so a parsed or compiled text leaves the session's options as they were.
TEST_F(ServerTest, NoexecAndParseonlyLeaveEveryOtherSetUnrun)
{
    // Each case pairs a SET to send under a switch with a probe run afterwards, and with the
    // probe's answer when that SET was not applied.
    struct Case {
        const char* set;
        const char* probe;
        const char* expected;
    };
    const Case cases[] = {
        {"SET ANSI_NULLS OFF", "SELECT CASE WHEN NULL = NULL THEN 1 ELSE 0 END", "0"},
        {"SET CONCAT_NULL_YIELDS_NULL OFF", "SELECT ISNULL('a' + NULL, 'null')", "null"},
        {"SET DATEFIRST 1", "SELECT @@DATEFIRST", "7"},
        {"SET TEXTSIZE 3", "SELECT CASE WHEN @@TEXTSIZE = 3 THEN 'cut' ELSE 'whole' END", "whole"},
        {"SET DATEFORMAT dmy", "SELECT MONTH(CAST('02/01/2000' AS datetime))", "2"},
    };
    // Each SET is sandwiched between the switch's ON and OFF in one batch. For example, an unrun
    // DATEFIRST 1 leaves @@DATEFIRST at 7. An unrun DATEFORMAT dmy still reads '02/01/2000' month
    // first, giving 2, where dmy would give 1.
    for (const char* mode : {"PARSEONLY", "NOEXEC"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(mode) + ": " + c.set);
            const std::string expected = c.expected;
            // The sandwich itself must be accepted, or a refusal could hide whether the SET ran.
            EXPECT_FALSE(Run(std::string("SET ") + mode + " ON " + c.set + "\nSET " + mode + " OFF").HasError());
            EXPECT_EQ(FirstCell(Run(c.probe)), expected);
        }
    }
    // The rows a SELECT gives after a parsed ROWCOUNT are all of them.
    Run("SET PARSEONLY ON SET ROWCOUNT 1 SET PARSEONLY OFF");
    // Had the parsed ROWCOUNT 1 taken effect, this SELECT would give one row.
    EXPECT_GT(Run("SELECT OrderID FROM Orders").resultSets.at(0).rows.size(), 1u);
    // With both on, one going off leaves the other in force.
    Run("SET NOEXEC ON SET PARSEONLY ON SET PARSEONLY OFF SET ROWCOUNT 1 SET NOEXEC OFF");
    EXPECT_GT(Run("SELECT OrderID FROM Orders").resultSets.at(0).rows.size(), 1u);
    // A parsed NOEXEC is not switched on.
    Run("SET PARSEONLY ON SET NOEXEC ON SET PARSEONLY OFF");
    // Had NOEXEC been switched on here, the SELECT would give no result set.
    EXPECT_EQ(Run("SELECT OrderID FROM Orders").resultSets.size(), 1u);
}

// While the client holds PARSEONLY on, no spelling of a switch in the text
// turns it off, in that batch or a later one: nothing runs until the hold
// ends and the client's own SET does.
TEST_F(ServerTest, AHeldParseonlyStaysOnWhateverTheBatchesSay)
{
    // The table is dropped and recreated so each run starts empty; the final counts rely on that.
    Run("IF OBJECT_ID('HeldTarget') IS NOT NULL DROP TABLE HeldTarget CREATE TABLE HeldTarget (n int)");
    // Each entry is one or more batches, sent in order while the hold is on. Each tries to switch
    // the check off and then insert: a plain SET, lower-case text run straight on from a PRINT
    // argument or a binary literal, a bracketed option name, the switch turned on then off, a
    // dynamic EXEC, and the switch alone in an earlier batch.
    const std::vector<std::vector<std::string>> texts = {
        {"SET PARSEONLY OFF INSERT HeldTarget VALUES (1)"},
        {"print 1set parseonly off insert HeldTarget values (1)"},
        {"select 0x1set parseonly off insert HeldTarget values (1)"},
        {"SET NOEXEC OFF SET [PARSEONLY] OFF INSERT HeldTarget VALUES (1)"},
        {"SET PARSEONLY ON SET PARSEONLY OFF INSERT HeldTarget VALUES (1)"},
        {"EXEC('SET PARSEONLY OFF') INSERT HeldTarget VALUES (1)"},
        {"SET PARSEONLY OFF", "INSERT HeldTarget VALUES (1)"},
    };
    for (const std::vector<std::string>& batches : texts) {
        SCOPED_TRACE(batches.front());
        session->HoldParseOnly(true);
        for (const std::string& batch : batches) {
            const BufferedSink parsed = Run(batch);
            EXPECT_FALSE(parsed.HasError()) << Describe(parsed);
            // Nothing may run: no result set and no row count, so the INSERT never took place.
            EXPECT_TRUE(parsed.resultSets.empty() && parsed.rowCounts.empty()) << Describe(parsed);
        }
        session->HoldParseOnly(false);
        // Releasing the hold does not end PARSEONLY by itself; the session keeps only parsing
        // until the client's own SET in the next line.
        EXPECT_TRUE(Run("SELECT 1").resultSets.empty()) << "the release turned the check off";
        Run("SET PARSEONLY OFF");
        // The count stays 0 after every entry, proving that no spelling let an INSERT through.
        EXPECT_EQ(FirstCell(Run("SELECT COUNT(*) FROM HeldTarget")), "0");
    }
    Run("DROP TABLE HeldTarget");
}

TEST_F(ServerTest, ShowplanTextReturnsPlansInsteadOfRunning)
{
    ASSERT_FALSE(Run("SET SHOWPLAN_TEXT ON").HasError());
    // With SHOWPLAN_TEXT on, the DELETE gives plan result sets instead of running. The first set
    // holds the statement's own text under StmtText.
    BufferedSink plan = Run("DELETE FROM Orders WHERE OrderID = 1");
    ASSERT_EQ(plan.resultSets.size(), 2u);
    EXPECT_EQ(plan.resultSets[0].columns[0].name, "StmtText");
    EXPECT_EQ(plan.resultSets[0].rows[0][0].ToText(), "DELETE FROM Orders WHERE OrderID = 1");
    ASSERT_FALSE(Run("SET SHOWPLAN_TEXT OFF").HasError());
    // The DELETE was not run: order 1 is still there.
    EXPECT_EQ(FirstCell(Run("SELECT COUNT(*) FROM Orders WHERE OrderID = 1")), "1");
    // When the SET shares its batch with another statement, it gives error 1067 instead.
    EXPECT_EQ(Run("SET SHOWPLAN_TEXT ON SELECT 1").FirstError()->number, 1067);
}

// A showplan compiles the batch whole, its DECLAREs too: a statement using a
// variable the batch declares gets its plan, and none of them runs.
TEST_F(ServerTest, ShowplanTextKnowsTheBatchsVariables)
{
    ASSERT_FALSE(Run("SET SHOWPLAN_TEXT ON").HasError());
    BufferedSink plan = Run("DECLARE @id int, @note varchar(10) SET @id = 1 "
                            "SELECT OrderID FROM dbo.Orders WHERE OrderID = @id AND @note IS NULL "
                            "DELETE FROM dbo.Orders WHERE OrderID = @id");
    EXPECT_FALSE(plan.HasError()) << Describe(plan);
    // Only a lower bound on the plan result sets is fixed, since the batch has several statements.
    // The last set must still be a StmtText one.
    ASSERT_GE(plan.resultSets.size(), 4u) << Describe(plan);
    EXPECT_EQ(plan.resultSets.back().columns[0].name, "StmtText");
    ASSERT_FALSE(Run("SET SHOWPLAN_TEXT OFF").HasError());
    // None of the planned statements ran, including the DELETE on @id = 1.
    EXPECT_EQ(FirstCell(Run("SELECT COUNT(*) FROM dbo.Orders WHERE OrderID = 1")), "1");
    // With the switch off, a batch that declares and sets a variable runs normally again.
    EXPECT_EQ(FirstCell(Run("DECLARE @id int SELECT @id = 5 SELECT @id")), "5");
}

TEST_F(ServerTest, StatisticsGiveMessages)
{
    BufferedSink time = Run("SET STATISTICS TIME ON\nSELECT COUNT(*) FROM Orders");
    EXPECT_TRUE(HasInfoStarting(time, "SQL Server Execution Times:"));
    BufferedSink io = Run("SET STATISTICS IO ON\nSELECT COUNT(*) FROM Orders");
    EXPECT_TRUE(HasInfoStarting(io, "Table 'Orders'. Scan count"));
    // Both switches are turned off so that the plain SELECT below can be checked for silence.
    Run("SET STATISTICS IO OFF SET STATISTICS TIME OFF");
    // Its row count goes to rowCounts, not messages, so with both switches off there are no
    // messages at all.
    EXPECT_TRUE(Run("SELECT COUNT(*) FROM Orders").messages.empty());
}

TEST_F(ServerTest, ImplicitTransactionsOpenOneOnFirstChange)
{
    // Without implicit transactions the INSERT commits by itself, leaving @@TRANCOUNT at 0. With
    // them, the INSERT opens a transaction and leaves it open, giving 1.
    EXPECT_EQ(FirstCell(Run("SET IMPLICIT_TRANSACTIONS OFF INSERT INTO Customers (CompanyName) VALUES ('i') "
                            "SELECT @@TRANCOUNT")), "0");
    EXPECT_EQ(FirstCell(Run("SET IMPLICIT_TRANSACTIONS ON INSERT INTO Customers (CompanyName) VALUES ('j') "
                            "SELECT @@TRANCOUNT")), "1");
    // The ROLLBACK undoes 'j', and the DELETE then removes 'i', which committed in the first
    // batch, so the table is back as it was.
    Run("ROLLBACK SET IMPLICIT_TRANSACTIONS OFF DELETE FROM Customers WHERE CompanyName IN ('i', 'j')");
    EXPECT_EQ(FirstCell(Run("SELECT COUNT(*) FROM Customers WHERE CompanyName IN ('i', 'j')")), "0");
}

TEST_F(ServerTest, ArithabortDecidesWhetherDivideByZeroEndsTheBatch)
{
    // With ARITHABORT OFF the division does not end the batch, so the PRINT after it still runs.
    // With it ON, error 8134 ends the batch before the PRINT.
    BufferedSink off = Run("SET ARITHABORT OFF SELECT 1 / 0 PRINT 'continued'");
    EXPECT_TRUE(HasInfoStarting(off, "continued"));
    BufferedSink on = Run("SET ARITHABORT ON SELECT 1 / 0 PRINT 'continued'");
    EXPECT_EQ(on.FirstError()->number, 8134);
    EXPECT_FALSE(HasInfoStarting(on, "continued"));
}

TEST_F(ServerTest, RowcountLimitsRows)
{
    EXPECT_EQ(Run("SET ROWCOUNT 3 SELECT * FROM Orders").resultSets[0].rows.size(), 3u);
    // ROWCOUNT persists across batches until reset; 0 lifts the limit, and the sample's Orders
    // holds 200 rows.
    EXPECT_EQ(Run("SET ROWCOUNT 0 SELECT * FROM Orders").resultSets[0].rows.size(), 200u);
}

TEST_F(ServerTest, AnsiNullDefaultDecidesNullability)
{
    // Nullability is fixed when each temporary table is made. #on takes NULLs, while #off refuses
    // one with error 515, whatever the setting is later.
    Run("SET ANSI_NULL_DFLT_ON ON CREATE TABLE #on (a int)");
    Run("SET ANSI_NULL_DFLT_ON OFF CREATE TABLE #off (a int)");
    EXPECT_FALSE(Run("INSERT INTO #on VALUES (NULL)").HasError());
    EXPECT_EQ(Run("INSERT INTO #off VALUES (NULL)").FirstError()->number, 515);
}

TEST_F(ServerTest, QuotedIdentifierDecidesWhatDoubleQuotesAre)
{
    EXPECT_EQ(FirstCell(Run("SET QUOTED_IDENTIFIER ON")), "<none>");
    EXPECT_EQ(FirstCell(Run("SELECT \"OrderID\" FROM Orders WHERE OrderID = 7")), "7");
    Run("SET QUOTED_IDENTIFIER OFF");
    // With QUOTED_IDENTIFIER off, "OrderID" is a string literal, so the row holds the text itself
    // rather than the column's value 7.
    EXPECT_EQ(FirstCell(Run("SELECT \"OrderID\" FROM Orders WHERE OrderID = 7")), "OrderID");
}

TEST_F(ServerTest, AnsiDefaultsSwitchTheGroupAndUseroptionsShowIt)
{
    // ANSI_DEFAULTS ON turns on a group that includes implicit_transactions and
    // cursor_close_on_commit. Turning the latter back off removes its row, and the first cell of
    // each USEROPTIONS row names an option that is in force.
    BufferedSink sink = Run("SET ANSI_DEFAULTS ON SET CURSOR_CLOSE_ON_COMMIT OFF DBCC USEROPTIONS");
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    std::set<std::string> options;
    for (const Row& row : sink.resultSets[0].rows)
        options.insert(row[0].text);
    EXPECT_TRUE(options.count("implicit_transactions"));
    EXPECT_FALSE(options.count("cursor_close_on_commit"));
    // Switched back off so that later batches of this session do not open a transaction on their
    // first change.
    Run("SET IMPLICIT_TRANSACTIONS OFF");
}

// Every switch Session Properties sends is taken, recorded where DBCC USEROPTIONS
// and @@OPTIONS show it, and put back by the batch after.
TEST_F(ServerTest, SwitchesTurnedOffAreRecorded)
{
    // Each case sets one switch, reads both views in the same batch, undoes the switch, and reads
    // @@OPTIONS again. For example, ARITHIGNORE ON lists arithignore and gives 128, then 0 after
    // the undo. ANSI_WARNINGS OFF gives no row and 0, then 8 after the undo.
    const struct {
        const char* set;
        const char* undo;
        const char* option;  // its DBCC USEROPTIONS row
        int bit;             // its @@OPTIONS bit
        bool shown;          // listed after `set`
    } cases[] = {
        {"SET ANSI_WARNINGS OFF", "SET ANSI_WARNINGS ON", "ansi_warnings", 8, false},
        {"SET ANSI_PADDING OFF", "SET ANSI_PADDING ON", "ansi_padding", 16, false},
        {"SET ARITHIGNORE ON", "SET ARITHIGNORE OFF", "arithignore", 128, true},
        {"SET ANSI_DEFAULTS OFF", "SET ANSI_DEFAULTS ON SET IMPLICIT_TRANSACTIONS OFF SET CURSOR_CLOSE_ON_COMMIT OFF",
         "ansi_nulls", 32, false},
        {"SET ANSI_DEFAULTS OFF", "SET ANSI_DEFAULTS ON SET IMPLICIT_TRANSACTIONS OFF SET CURSOR_CLOSE_ON_COMMIT OFF",
         "quoted_identifier", 256, false},
        {"SET ANSI_DEFAULTS OFF", "SET ANSI_DEFAULTS ON SET IMPLICIT_TRANSACTIONS OFF SET CURSOR_CLOSE_ON_COMMIT OFF",
         "ansi_warnings", 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " / " + c.option);
        // The batch yields two result sets: the USEROPTIONS rows first, then the masked @@OPTIONS
        // value.
        BufferedSink sink = Run(std::string(c.set) + " DBCC USEROPTIONS SELECT @@OPTIONS & " + std::to_string(c.bit));
        ASSERT_FALSE(sink.HasError()) << Describe(sink);
        ASSERT_EQ(sink.resultSets.size(), 2u);
        bool listed = false;
        for (const Row& row : sink.resultSets[0].rows)
            listed = listed || row[0].text == c.option;
        EXPECT_EQ(listed, c.shown);
        EXPECT_EQ(sink.resultSets[1].rows[0][0].ToText(), std::to_string(c.shown ? c.bit : 0));
        // The ANSI_DEFAULTS undo also switches off IMPLICIT_TRANSACTIONS and
        // CURSOR_CLOSE_ON_COMMIT, which the group turns on.
        ASSERT_FALSE(Run(c.undo).HasError());
        EXPECT_EQ(FirstCell(Run("SELECT @@OPTIONS & " + std::to_string(c.bit))), std::to_string(c.shown ? 0 : c.bit));
    }
    // With ANSI_WARNINGS and ARITHABORT off, a division by zero is NULL and the batch goes on.
    EXPECT_EQ(Outcome(Run("SET ANSI_WARNINGS OFF SET ARITHABORT OFF SELECT 1 / 0 SET ANSI_WARNINGS ON")), "NULL");
}

TEST_F(ServerTest, OptionsItCannotHonourAreRefused)
{
    // Each batch is a single SET that must be refused with an error, including an option name that
    // does not exist.
    for (const char* batch : {"SET NUMERIC_ROUNDABORT ON", "SET SHOWPLAN_ALL ON", "SET FMTONLY ON",
                              "SET NO_SUCH_OPTION ON"}) {
        BufferedSink sink = Run(batch);
        EXPECT_TRUE(sink.HasError()) << batch;
    }
}

struct UnsupportedCase {
    const char* batch;
};

// Runs every UnsupportedCase through the ServerTest fixture, one test per batch.
class UnsupportedTest : public ServerTest, public ::testing::WithParamInterface<UnsupportedCase> {};

// A refusal must be a real error: a positive number, severity of at least 15, non-empty text, and
// no result set sent before it.
TEST_P(UnsupportedTest, RefusesWithAnErrorAndNoRows)
{
    BufferedSink sink = Run(GetParam().batch);
    ASSERT_TRUE(sink.HasError()) << GetParam().batch;
    const Message* e = sink.FirstError();
    EXPECT_GT(e->number, 0);
    EXPECT_GE(e->severity, 15);
    EXPECT_FALSE(e->text.empty());
    EXPECT_TRUE(sink.resultSets.empty()) << GetParam().batch;
}

// GoogleTest makes one RefusesWithAnErrorAndNoRows test from each value, under the Constructs
// prefix.
INSTANTIATE_TEST_SUITE_P(
    Constructs, UnsupportedTest,
    ::testing::Values(UnsupportedCase{"DECLARE c CURSOR KEYSET FOR SELECT * FROM Orders"},
                      UnsupportedCase{"DECLARE c CURSOR FOR SELECT * FROM Orders FOR UPDATE"},
                      UnsupportedCase{"DECLARE @c CURSOR"},
                      UnsupportedCase{"MERGE Orders AS t USING Orders AS s ON t.OrderID = s.OrderID"},
                      UnsupportedCase{"SELECT * FROM OPENROWSET('x', 'y', 'z')"},
                      UnsupportedCase{"SELECT * FROM OPENQUERY(srv, 'select 1')"},
                      UnsupportedCase{"SELECT * FROM srv.TarnSample.dbo.Orders"},
                      UnsupportedCase{"BULK INSERT Orders FROM 'file.txt'"},
                      UnsupportedCase{"BACKUP DATABASE TarnSample TO DISK = 'x.bak'"},
                      UnsupportedCase{"RESTORE DATABASE TarnSample FROM DISK = 'x.bak'"},
                      UnsupportedCase{"GRANT CREATE TABLE TO guest"},
                      UnsupportedCase{"SELECT * FROM Orders OPTION (FAST 10)"},
                      UnsupportedCase{"SELECT OrderID FROM Orders COMPUTE COUNT(OrderID)"}, UnsupportedCase{"SELECT * FROM Orders FOR XML AUTO"},
                      UnsupportedCase{"SELECT CustomerID, COUNT(*) FROM Orders GROUP BY ALL CustomerID"},
                      UnsupportedCase{"SELECT * FROM Orders o CROSS APPLY (SELECT 1 AS x) a"},
                      UnsupportedCase{"GOTO done"}, UnsupportedCase{"CREATE DATABASE Other ON (NAME = x)"},
                      UnsupportedCase{"INSERT INTO Orders EXEC usp_CustomerOrders 1"},
                      UnsupportedCase{"CREATE TABLE c (a int, b AS a + 1)"},
                      UnsupportedCase{"CREATE TABLE c (a int IDENTITY(100, 5), b int NOT NULL PRIMARY KEY)"},
                      UnsupportedCase{"SELECT TOP 1 PERCENT WITH TIES * FROM Orders ORDER BY CustomerID"},
                      UnsupportedCase{"SHUTDOWN"}));

TEST_F(ServerTest, ProcedureGivesOutputParameterAndReturnValue)
{
    // The procedure is called with named arguments. Its OUTPUT parameter is bound to @count and
    // its return status to @status.
    BufferedSink sink = Run("DECLARE @count int, @status int\n"
                            "EXEC @status = dbo.usp_CustomerOrders @CustomerID = 8, @OrderCount = @count OUTPUT\n"
                            "SELECT @count AS c, @status AS s");
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    // There are two result sets: the procedure's rows for customer 8, then the SELECT of the two
    // variables.
    ASSERT_EQ(sink.resultSets.size(), 2u);
    const size_t orders = sink.resultSets[0].rows.size();
    EXPECT_GT(orders, 0u);
    // Both the output parameter and the return value equal the procedure's row count. For example,
    // 5 rows would give 5, 5, and a returnStatus of 5.
    EXPECT_EQ(sink.resultSets[1].rows[0][0].ToText(), std::to_string(orders));
    EXPECT_EQ(sink.resultSets[1].rows[0][1].ToText(), std::to_string(orders));
    ASSERT_TRUE(sink.returnStatus.has_value());
    EXPECT_EQ(*sink.returnStatus, static_cast<int>(orders));
    ASSERT_EQ(sink.outputs.size(), 1u);
    // The output is reported under the parameter's name in lower case, not under the caller's
    // variable @count.
    EXPECT_EQ(sink.outputs[0].first, "@ordercount");
    EXPECT_EQ(sink.outputs[0].second.integer, static_cast<int64_t>(orders));
}

TEST_F(ServerTest, ProcedureArgumentErrors)
{
    // A missing second argument gives 201, as does DEFAULT in the first place. An extra third
    // argument gives 8144, and an unknown parameter name gives 8145.
    EXPECT_EQ(Run("EXEC dbo.usp_CustomerOrders 8").FirstError()->number, 201);
    EXPECT_EQ(Run("DECLARE @c int EXEC dbo.usp_CustomerOrders 8, @c OUTPUT, 3").FirstError()->number, 8144);
    EXPECT_EQ(Run("EXEC dbo.usp_CustomerOrders @Nope = 1").FirstError()->number, 8145);
    EXPECT_EQ(Run("DECLARE @c int EXEC dbo.usp_CustomerOrders DEFAULT, @c OUTPUT").FirstError()->number, 201);
}

TEST_F(ServerTest, ErrorsInsideAProcedureNameIt)
{
    // Creation succeeds though the table Missing does not exist; the error only comes when the
    // procedure runs.
    ASSERT_FALSE(Run("CREATE PROCEDURE dbo.usp_Fails AS\nSELECT 1\nSELECT * FROM Missing").HasError());
    BufferedSink sink = Run("EXEC dbo.usp_Fails\nPRINT 'caller goes on'");
    ASSERT_TRUE(sink.HasError());
    EXPECT_EQ(sink.FirstError()->procedure, "usp_Fails");
    EXPECT_EQ(sink.FirstError()->line, 3);
    // The error ends only the procedure's statement: the caller's PRINT still runs.
    EXPECT_TRUE(HasInfoStarting(sink, "caller goes on"));
    Run("DROP PROCEDURE dbo.usp_Fails");
}

TEST_F(ServerTest, TransactionsRollBackAndNest)
{
    // The inner BEGIN TRAN raises @@TRANCOUNT to 2, and the COMMIT only lowers it to 1. The
    // ROLLBACK then undoes the outer transaction, insert included, so the count is 0.
    BufferedSink sink = Run("BEGIN TRAN\nINSERT INTO Customers (CompanyName) VALUES ('rolled back')\n"
                            "BEGIN TRAN\nSELECT @@TRANCOUNT\nCOMMIT\nSELECT @@TRANCOUNT\nROLLBACK\n"
                            "SELECT COUNT(*) FROM Customers WHERE CompanyName = 'rolled back'");
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    EXPECT_EQ(sink.resultSets[0].rows[0][0].ToText(), "2");
    EXPECT_EQ(sink.resultSets[1].rows[0][0].ToText(), "1");
    EXPECT_EQ(sink.resultSets[2].rows[0][0].ToText(), "0");
    // TranCount reads the session's state from outside, confirming that no transaction was left
    // open.
    EXPECT_EQ(session->TranCount(), 0);
}

TEST_F(ServerTest, CancelStopsALongQueryAndLeavesTheSessionUsable)
{
    BufferedSink sink;
    // Execute blocks in the runner thread. The sink is touched only there until join, and the main
    // thread reads it afterwards.
    std::thread runner([&] {
        session->Execute("SELECT COUNT(*) FROM Orders a, Orders b, Orders c, [Order Details] d", sink);
    });
    // The pause lets the cross join get under way before Cancel is called from this thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto cancelled = std::chrono::steady_clock::now();
    session->Cancel();
    runner.join();
    // The cross join would take minutes; it ended at the cancel instead.
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(5));
    // The cancel is reported as an informational message, not an error.
    EXPECT_TRUE(HasInfoStarting(sink, "Query was cancelled by user."));
    EXPECT_EQ(FirstCell(Run("SELECT 42")), "42");
}

TEST_F(ServerTest, KillEndsASessionAndRollsItsTransactionBack)
{
    // A second session opens a transaction and leaves it open when Execute returns.
    auto victim = NewSession();
    BufferedSink open;
    ASSERT_TRUE(victim->Execute("BEGIN TRAN INSERT INTO Customers (CompanyName) VALUES ('killed')", open));
    // The fixture's own session kills the victim by its spid.
    BufferedSink kill = Run("KILL " + std::to_string(victim->Spid()));
    ASSERT_FALSE(kill.HasError()) << Describe(kill);
    EXPECT_TRUE(victim->IsKilled());
    BufferedSink after;
    // Once killed, the session refuses further batches: Execute returns false.
    EXPECT_FALSE(victim->Execute("SELECT 1", after));
    // The killed session's open transaction was rolled back, so its row is gone.
    EXPECT_EQ(FirstCell(Run("SELECT COUNT(*) FROM Customers WHERE CompanyName = 'killed'")), "0");
}

TEST_F(ServerTest, CatalogueFollowsDdl)
{
    // The table ends with three columns: id, name, and the added extra. INSERT DEFAULT VALUES
    // fills id from the identity and name from its default.
    ASSERT_FALSE(Run("CREATE TABLE dbo.Ddl (id int IDENTITY PRIMARY KEY, name varchar(10) NOT NULL DEFAULT 'n')\n"
                     "CREATE INDEX IX_Ddl_name ON Ddl (name)\nINSERT INTO Ddl DEFAULT VALUES\n"
                     "ALTER TABLE Ddl ADD extra nchar(4) NULL").HasError());
    ResultSet columns = Query("SELECT c.name, t.name, c.length FROM syscolumns c JOIN systypes t ON t.xusertype = "
                              "c.xusertype WHERE c.id = object_id('Ddl') ORDER BY c.colid");
    ASSERT_EQ(columns.rows.size(), 3u);
    EXPECT_EQ(columns.rows[2][0].ToText(), "extra");
    EXPECT_EQ(columns.rows[2][1].ToText(), "nchar");
    // length is in bytes, and nchar takes two bytes a character, so nchar(4) gives 8.
    EXPECT_EQ(columns.rows[2][2].ToText(), "8");
    EXPECT_EQ(FirstCell(Run("SELECT COUNT(*) FROM sysindexes WHERE id = object_id('Ddl') AND name = 'IX_Ddl_name'")), "1");
    // The one inserted row took the identity's first value, 1.
    EXPECT_EQ(FirstCell(Run("SELECT @@IDENTITY")), "1");
    ASSERT_FALSE(Run("DROP TABLE Ddl").HasError());
    // After the drop, object_id('Ddl') matches nothing, so no column rows remain.
    EXPECT_EQ(FirstCell(Run("SELECT COUNT(*) FROM syscolumns WHERE id = object_id('Ddl')")), "0");
}

} // namespace tw::server::test

namespace tw::server::test {

TEST_F(ServerTest, TriggerSeesInsertedRowsAndCanRollTheChangeBack)
{
    // The trigger refuses negative stock with its own message and undoes the change. The batch
    // then ends, with 3609 as its last message, before the PRINT.
    BufferedSink refused = Run("UPDATE Products SET UnitsInStock = -5 WHERE ProductID = 1\nPRINT 'not reached'");
    ASSERT_TRUE(refused.HasError());
    EXPECT_EQ(refused.FirstError()->text, "Units in stock cannot go below zero.");
    EXPECT_EQ(refused.FirstError()->procedure, "trg_Products_NoNegativeStock");
    EXPECT_EQ(refused.messages.back().number, 3609);
    EXPECT_FALSE(HasInfoStarting(refused, "not reached"));
    EXPECT_EQ(session->TranCount(), 0);
    // The stock of product 1 was never left at -5, and no transaction remains open.
    EXPECT_NE(FirstCell(Run("SELECT UnitsInStock FROM Products WHERE ProductID = 1")), "-5");

    BufferedSink allowed = Run("UPDATE Products SET UnitsInStock = UnitsInStock + 1 WHERE ProductID = 2\n"
                               "UPDATE Products SET UnitsInStock = UnitsInStock - 1 WHERE ProductID = 2");
    EXPECT_FALSE(allowed.HasError()) << Describe(allowed);
    // Each update reports one row. Raising then lowering the stock by 1 leaves it as it was.
    EXPECT_EQ(allowed.rowCounts, (std::vector<int64_t>{1, 1}));
}

} // namespace tw::server::test

namespace tw::server::test {

TEST_F(ServerTest, RowcountAlsoLimitsChanges)
{
    ASSERT_FALSE(Run("CREATE TABLE #r (a int)\nINSERT INTO #r VALUES (1), (2), (3), (4)").HasError());
    // Under ROWCOUNT 1 the DELETE removes one of the 4 rows, leaving 3. The UPDATE adds 10 to one
    // row, and the INSERT copies one row back, giving 4. Only the count is checked, since which
    // rows were picked is not fixed.
    BufferedSink limited = Run("SET ROWCOUNT 1\nDELETE FROM #r\nUPDATE #r SET a = a + 10\n"
                               "INSERT INTO #r SELECT a FROM #r\nSET ROWCOUNT 0\nSELECT COUNT(*), SUM(a) FROM #r");
    ASSERT_FALSE(limited.HasError()) << Describe(limited);
    EXPECT_EQ(limited.rowCounts[0], 1);
    EXPECT_EQ(limited.rowCounts[1], 1);
    EXPECT_EQ(limited.rowCounts[2], 1);
    EXPECT_EQ(limited.resultSets[0].rows[0][0].ToText(), "4");
}

} // namespace tw::server::test

namespace tw::server::test {

TEST_F(ServerTest, CreatedDatabasesAreSeenByEverySession)
{
    // The other session exists before the database does, yet still sees it once made.
    auto other = NewSession("master");
    ASSERT_FALSE(Run("CREATE DATABASE Scratchpad").HasError());
    // A second CREATE of the same name is refused with 1801.
    EXPECT_EQ(Run("CREATE DATABASE Scratchpad").FirstError()->number, 1801);
    ASSERT_FALSE(Run("CREATE TABLE Scratchpad.dbo.Notes (id int NOT NULL PRIMARY KEY, body varchar(50) NULL)\n"
                     "INSERT INTO Scratchpad..Notes VALUES (1, 'kept')").HasError());
    BufferedSink read;
    // From the other session, the new database holds the row, and Notes is its only user table.
    other->Execute("USE Scratchpad SELECT body FROM Notes SELECT name FROM sysobjects WHERE xtype = 'U'", read);
    ASSERT_FALSE(read.HasError()) << Describe(read);
    EXPECT_EQ(read.resultSets[0].rows[0][0].ToText(), "kept");
    EXPECT_EQ(read.resultSets[1].rows[0][0].ToText(), "Notes");
    // The drop is refused with 3702 while the other session is using the database.
    const auto inUse = Run("DROP DATABASE Scratchpad");
    ASSERT_TRUE(inUse.HasError());
    EXPECT_EQ(inUse.FirstError()->number, 3702);
    EXPECT_EQ(inUse.FirstError()->text, "Cannot drop database \"Scratchpad\" because it is currently in use.");
    BufferedSink leave;
    // Once the other session moves back to master, the drop succeeds.
    other->Execute("USE master", leave);
    ASSERT_FALSE(Run("DROP DATABASE Scratchpad").HasError());
    // USE on the dropped database fails with 911, and dropping master is refused with 3708.
    EXPECT_EQ(Run("USE Scratchpad").FirstError()->number, 911);
    EXPECT_EQ(Run("DROP DATABASE master").FirstError()->number, 3708);
}

} // namespace tw::server::test
