// How far a run-time error reaches, as SQL Server has it: a value that cannot
// be converted ends the batch (an open transaction stays open), while a key,
// a NULL, a constraint or a divide by zero ends only its statement; XACT_ABORT
// ON ends the batch and rolls back for both, and a TRY block hands both to its
// CATCH block, after which the batch goes on. Caught inside a transaction, an
// error that would end the batch (or any error under XACT_ABORT) leaves the
// transaction uncommittable: XACT_STATE() is -1 in CATCH, and the end of the
// batch rolls it back with 3998.
#include <tuple>

#include "ServerFixture.h"

namespace tw::server::test {

struct ReachCase {
    const char* name;
    // One statement, on table #reach (a int PRIMARY KEY, b int NOT NULL, c int CHECK (c > 0)), table #dated
    // (d datetime) or procedure dbo.ReachDated (@d datetime).
    const char* failing;
    int number;
    bool endsBatch; // without XACT_ABORT and outside TRY
};

enum class Around { Nothing, Transaction, XactAbort, Try, Procedure, DynamicBatch, TryInTransaction, XactAbortTry };

class ErrorReachTest : public ServerTest, public ::testing::WithParamInterface<std::tuple<ReachCase, Around>> {
protected:
    void TearDown() override
    {
        if (session) {
            Run("IF @@TRANCOUNT > 0 ROLLBACK SET XACT_ABORT OFF");
            Run("IF OBJECT_ID('dbo.ReachProc') IS NOT NULL DROP PROCEDURE dbo.ReachProc");
            Run("IF OBJECT_ID('dbo.ReachDated') IS NOT NULL DROP PROCEDURE dbo.ReachDated");
        }
        ServerTest::TearDown();
    }
};

std::string Doubled(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        out += c;
        if (c == '\'')
            out += c;
    }
    return out;
}

std::vector<std::string> Printed(const BufferedSink& sink)
{
    std::vector<std::string> printed;
    for (const Message& m : sink.messages)
        if (m.severity == 0 && m.number == 0)
            printed.push_back(m.text);
    return printed;
}

TEST_P(ErrorReachTest, TheNextStatementRunsOnlyWhereSqlServerRunsIt)
{
    const ReachCase& c = std::get<0>(GetParam());
    const Around around = std::get<1>(GetParam());
    ASSERT_FALSE(Run("CREATE TABLE #reach (a int PRIMARY KEY, b int NOT NULL, c int CHECK (c > 0)) "
                     "INSERT #reach VALUES (1, 1, 1) "
                     "CREATE TABLE #dated (d datetime) INSERT #dated VALUES ('20010101')").HasError());
    ASSERT_FALSE(Run("CREATE PROCEDURE dbo.ReachDated @d datetime AS PRINT 'dated'").HasError());
    // Right after the failed statement @@ERROR holds its number; after a call, the call's own.
    const bool called = around == Around::Procedure || around == Around::DynamicBatch;
    const std::string wentOn = called ? "PRINT 'went on'" : "PRINT 'went on ' + CAST(@@ERROR AS varchar)";
    const std::string failing = c.failing;
    std::string batch;
    switch (around) {
    case Around::Nothing: batch = failing + "\n" + wentOn; break;
    case Around::Transaction: batch = "BEGIN TRAN\n" + failing + "\n" + wentOn; break;
    case Around::XactAbort: batch = "SET XACT_ABORT ON\nBEGIN TRAN\n" + failing + "\n" + wentOn; break;
    case Around::Try:
        batch = "BEGIN TRY\n" + failing + "\n" + wentOn +
                "\nEND TRY\nBEGIN CATCH\nPRINT 'caught ' + CAST(ERROR_NUMBER() AS varchar)\nEND CATCH\nPRINT 'after'";
        break;
    case Around::Procedure:
        ASSERT_FALSE(Run("CREATE PROCEDURE dbo.ReachProc AS\n" + failing + "\nPRINT 'in the procedure'").HasError());
        batch = "EXEC dbo.ReachProc\n" + wentOn;
        break;
    case Around::DynamicBatch: batch = "EXEC('" + Doubled(failing) + "')\n" + wentOn; break;
    case Around::TryInTransaction:
    case Around::XactAbortTry:
        batch = std::string(around == Around::XactAbortTry ? "SET XACT_ABORT ON\n" : "") + "BEGIN TRAN\n" +
                "INSERT #reach VALUES (5, 5, 5)\nBEGIN TRY\n" + failing + "\n" + wentOn +
                "\nEND TRY\nBEGIN CATCH\nPRINT 'caught ' + CAST(ERROR_NUMBER() AS varchar) + ' state ' + "
                "CAST(XACT_STATE() AS varchar)\nEND CATCH\nPRINT 'after'";
        break;
    }
    const BufferedSink sink = Run(batch);
    const std::vector<std::string> printed = Printed(sink);
    const std::string number = std::to_string(c.number);
    std::vector<std::string> expected;
    // Caught inside a transaction, the error leaves it uncommittable when it would end the batch.
    const bool doomed =
        around == Around::XactAbortTry || (around == Around::TryInTransaction && c.endsBatch);
    if (around == Around::Try) {
        EXPECT_FALSE(sink.HasError()) << Describe(sink);
        expected = {"caught " + number, "after"};
    } else if (around == Around::TryInTransaction || around == Around::XactAbortTry) {
        expected = {"caught " + number + " state " + (doomed ? "-1" : "1"), "after"};
        if (doomed) {
            ASSERT_TRUE(sink.HasError()) << Describe(sink);
            const Message& last = sink.messages.back();
            EXPECT_EQ(std::to_string(last.number) + " " + std::to_string(last.severity) + " " +
                          std::to_string(last.state) + " " + last.text,
                      "3998 16 1 Uncommittable transaction is detected at the end of the batch. The transaction is "
                      "rolled back.")
                << Describe(sink);
        } else {
            EXPECT_FALSE(sink.HasError()) << Describe(sink);
        }
    } else {
        ASSERT_TRUE(sink.HasError()) << Describe(sink);
        EXPECT_EQ(sink.FirstError()->number, c.number) << Describe(sink);
        const bool endsBatch = c.endsBatch || around == Around::XactAbort;
        if (around == Around::Procedure && !c.endsBatch)
            expected.push_back("in the procedure");
        if (!endsBatch)
            expected.push_back(called ? "went on" : "went on " + number);
    }
    EXPECT_EQ(printed, expected) << Describe(sink);
    // What the next batch finds: the transaction open unless XACT_ABORT or
    // the end of the batch rolled it back, and nothing a rolled back one wrote.
    const bool open = around == Around::Transaction || (around == Around::TryInTransaction && !doomed);
    EXPECT_EQ(Outcome(Run("SELECT @@TRANCOUNT")), open ? "1" : "0");
    EXPECT_EQ(Outcome(Run("SELECT COUNT(*) FROM #reach")), open && around == Around::TryInTransaction ? "2" : "1");
}

std::string ReachCaseName(const ::testing::TestParamInfo<std::tuple<ReachCase, Around>>& info)
{
    static const char* const arounds[] = {"Alone",  "InTransaction",      "XactAbort",        "InTry",
                                          "InProcedure", "InExec", "InTryInTransaction", "XactAbortInTry"};
    return std::string(std::get<0>(info.param).name) + "_" + arounds[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorReachTest,
    ::testing::Combine(
        ::testing::Values(
            // End the batch:
            ReachCase{"ConvertToInt", "SELECT CONVERT(int, 'x')", 245, true},
            ReachCase{"StoreIntoInt", "INSERT #reach VALUES (2, 'many', 1)", 245, true},
            ReachCase{"CompareWithInt", "SELECT * FROM #reach WHERE 'x' = a", 245, true},
            ReachCase{"ConvertToDate", "SELECT CONVERT(datetime, 'x')", 241, true},
            ReachCase{"ConvertToDecimal", "SELECT CONVERT(decimal(5, 2), 'x')", 8114, true},
            ReachCase{"ConvertToFloat", "SELECT CONVERT(float, 'x')", 8114, true},
            ReachCase{"ConvertToMoney", "SELECT CONVERT(money, 'x')", 235, true},
            ReachCase{"SetMoney", "DECLARE @m money SET @m = 'x'", 235, true},
            ReachCase{"StoreIntoDate", "DECLARE @d datetime SELECT @d = 'never'", 241, true},
            ReachCase{"ConvertToUniqueidentifier", "SELECT CONVERT(uniqueidentifier, 'x')", 8169, true},
            // A date's form whose parts are out of range (30 February), on each road a value takes to a datetime.
            ReachCase{"ConvertToDateOutOfRange", "SELECT CONVERT(datetime, '02/30/2001')", 242, true},
            ReachCase{"SetDateOutOfRange", "DECLARE @d datetime SET @d = '13/01/2001'", 242, true},
            ReachCase{"InsertDateOutOfRange", "INSERT #dated VALUES ('02/30/2001')", 242, true},
            ReachCase{"UpdateDateOutOfRange", "UPDATE #dated SET d = '02/30/2001'", 242, true},
            ReachCase{"CompareWithDateOutOfRange", "SELECT * FROM #dated WHERE d = '02/30/2001'", 242, true},
            ReachCase{"DateFunctionOutOfRange", "SELECT DATEADD(day, 1, '02/30/2001')", 242, true},
            ReachCase{"DateParameterOutOfRange", "EXEC dbo.ReachDated '02/30/2001'", 242, true},
            ReachCase{"SmallDateOutOfRange", "SELECT CAST('2079-06-07' AS smalldatetime)", 296, true},
            // End their statement only:
            ReachCase{"DivideByZero", "SELECT 1 / 0", 8134, false},
            ReachCase{"Overflow", "SELECT CONVERT(decimal(3, 1), 1000)", 8115, false},
            ReachCase{"DateAddOverflow", "SELECT DATEADD(day, 1, CAST('9999-12-31' AS datetime))", 517, false},
            ReachCase{"DateDiffOverflow", "SELECT DATEDIFF(ms, '1753-01-01', '9999-12-31')", 535, false},
            ReachCase{"Null", "INSERT #reach VALUES (2, NULL, 1)", 515, false},
            ReachCase{"DuplicateKey", "INSERT #reach VALUES (1, 1, 1)", 2627, false},
            ReachCase{"Check", "INSERT #reach VALUES (2, 1, -1)", 547, false}),
        ::testing::Values(Around::Nothing, Around::Transaction, Around::XactAbort, Around::Try, Around::Procedure,
                          Around::DynamicBatch, Around::TryInTransaction, Around::XactAbortTry)),
    ReachCaseName);

} // namespace tw::server::test
