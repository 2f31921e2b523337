// BEGIN TRY ... END TRY BEGIN CATCH ... END CATCH: a run-time error inside
// TRY goes to CATCH instead of the client, and the ERROR_ functions tell it.
#include "ServerFixture.h"

namespace tw::server::test {

// Tests create the procedure Failing and the table Guarded, and TearDown removes them after every
// test.
class TryCatchTest : public ServerTest {
protected:
    void TearDown() override
    {
        // Each drop is guarded by OBJECT_ID, so a test that never created the object leaves
        // nothing to remove.
        Run("IF OBJECT_ID('Failing') IS NOT NULL DROP PROCEDURE Failing");
        Run("IF OBJECT_ID('Guarded') IS NOT NULL DROP TABLE Guarded");
    }
    // The single row of the batch's last result set, as text.
    std::vector<std::string> LastRow(const BufferedSink& sink)
    {
        // An empty vector is returned when there is no result set or the last one has no rows. The
        // caller's comparison then fails rather than indexing past the end.
        std::vector<std::string> cells;
        if (sink.resultSets.empty() || sink.resultSets.back().rows.empty())
            return cells;
        // Only the first row of the last result set is read, and each cell is turned to text with
        // ToText. NULL cells therefore come back as the text "NULL".
        for (const Value& v : sink.resultSets.back().rows.front())
            cells.push_back(v.ToText());
        return cells;
    }
};

TEST_F(TryCatchTest, RunTimeErrorGoesToCatchWithItsDetails)
{
    // SELECT 1 / 0 is on the batch's second line, which is why ERROR_LINE() is expected to be 2.
    const BufferedSink sink = Run("BEGIN TRY\n"
                                  "  SELECT 1 / 0\n"
                                  "  PRINT 'not reached'\n"
                                  "END TRY\n"
                                  "BEGIN CATCH\n"
                                  "  SELECT ERROR_NUMBER(), ERROR_SEVERITY(), ERROR_STATE(), ERROR_LINE(), ERROR_MESSAGE(),\n"
                                  "         ERROR_PROCEDURE()\n"
                                  "END CATCH\n"
                                  "PRINT 'after'");
    EXPECT_FALSE(sink.HasError()) << Describe(sink);
    // ERROR_PROCEDURE() is NULL here because the error was raised in the batch itself, not in a
    // procedure.
    EXPECT_EQ(LastRow(sink), (std::vector<std::string>{"8134", "16", "1", "2", "Divide by zero error encountered.",
                                                         "NULL"}));
    bool after = false;
    // Two checks run over the messages. 'not reached' must never appear, because the rest of TRY
    // is skipped once the error occurs. 'after' must appear, because the batch goes on past END
    // CATCH.
    for (const Message& m : sink.messages) {
        EXPECT_NE(m.text, "not reached");
        after = after || m.text == "after";
    }
    EXPECT_TRUE(after);
    // Outside CATCH there is no error to tell.
    EXPECT_EQ(Query("SELECT ERROR_NUMBER(), ERROR_MESSAGE()").rows[0][0].ToText(), "NULL");
}

TEST_F(TryCatchTest, RaiserrorAndFailedChangesGoToCatch)
{
    // RAISERROR with a text instead of a number reports 50000. Its state 2 passes through
    // unchanged, and %d is filled with 42.
    const BufferedSink raised = Run("BEGIN TRY RAISERROR('Stock too low for order %d.', 16, 2, 42) END TRY\n"
                                    "BEGIN CATCH SELECT ERROR_NUMBER(), ERROR_STATE(), ERROR_MESSAGE() END CATCH");
    EXPECT_FALSE(raised.HasError()) << Describe(raised);
    EXPECT_EQ(LastRow(raised), (std::vector<std::string>{"50000", "2", "Stock too low for order 42."}));
    // An informational RAISERROR is only a message.
    const BufferedSink info = Run("BEGIN TRY RAISERROR('just saying', 10, 1) SELECT 'went on' END TRY\n"
                                  "BEGIN CATCH SELECT 'caught' END CATCH");
    // Severity 10 is below the level that transfers control, so TRY runs on and the last result
    // set is 'went on' rather than 'caught'.
    EXPECT_EQ(LastRow(info), std::vector<std::string>{"went on"});

    // The primary key and the CHECK (qty > 0) let the second insert below fail on its own while
    // the first succeeds.
    ASSERT_FALSE(Run("CREATE TABLE Guarded (id int PRIMARY KEY, qty int CHECK (qty > 0))").HasError());
    // The insert (1, 5) is kept and the insert (2, 0) breaks the CHECK. CATCH selects 547, and the
    // later COUNT(*) gives 1. A failed statement does not undo the statements before it in TRY.
    const BufferedSink change = Run("BEGIN TRY INSERT Guarded VALUES (1, 5) INSERT Guarded VALUES (2, 0) END TRY\n"
                                    "BEGIN CATCH SELECT ERROR_NUMBER() END CATCH\n"
                                    "SELECT COUNT(*) FROM Guarded");
    EXPECT_FALSE(change.HasError()) << Describe(change);
    // There are exactly two result sets: the one from CATCH and the COUNT(*). A third would mean
    // the failed insert had produced output.
    ASSERT_EQ(change.resultSets.size(), 2u);
    EXPECT_EQ(change.resultSets[0].rows[0][0].ToText(), "547");
    EXPECT_EQ(change.resultSets[1].rows[0][0].ToText(), "1");
}

TEST_F(TryCatchTest, ErrorsInsideProceduresAndNestedTriesReachTheRightCatch)
{
    // SELECT CAST('x' AS int) is on the procedure's second line. ERROR_LINE() counts within the
    // procedure, so it is 2, and ERROR_PROCEDURE() names Failing.
    ASSERT_FALSE(Run("CREATE PROCEDURE Failing AS\nSELECT CAST('x' AS int)").HasError());
    const BufferedSink fromProcedure = Run("BEGIN TRY EXEC Failing END TRY\n"
                                           "BEGIN CATCH SELECT ERROR_NUMBER(), ERROR_PROCEDURE(), ERROR_LINE() END CATCH");
    EXPECT_FALSE(fromProcedure.HasError()) << Describe(fromProcedure);
    EXPECT_EQ(LastRow(fromProcedure), (std::vector<std::string>{"245", "Failing", "2"}));

    // The inner CATCH raises a new error, so the outer CATCH sees the RAISERROR text with %d
    // filled by 8134, not the divide error itself.
    const BufferedSink nested = Run("BEGIN TRY\n"
                                    "  BEGIN TRY SELECT 1 / 0 END TRY\n"
                                    "  BEGIN CATCH RAISERROR('inner caught %d', 16, 1, 8134) END CATCH\n"
                                    "END TRY\n"
                                    "BEGIN CATCH SELECT ERROR_MESSAGE() END CATCH");
    EXPECT_FALSE(nested.HasError()) << Describe(nested);
    EXPECT_EQ(LastRow(nested), std::vector<std::string>{"inner caught 8134"});
    // From a dynamic batch too, and the session stays sound for what follows.
    const BufferedSink dynamic = Run("BEGIN TRY EXEC('SELECT 1 / 0') END TRY BEGIN CATCH SELECT ERROR_NUMBER() END CATCH\n"
                                     "SELECT LEN('still fine')");
    // The dynamic batch's error is caught by the caller's TRY. LEN('still fine') = 10 then shows
    // that the session still runs statements afterwards.
    EXPECT_FALSE(dynamic.HasError()) << Describe(dynamic);
    ASSERT_EQ(dynamic.resultSets.size(), 2u);
    EXPECT_EQ(dynamic.resultSets[0].rows[0][0].ToText(), "8134");
    EXPECT_EQ(dynamic.resultSets[1].rows[0][0].ToText(), "10");
    // An error in CATCH with no outer TRY reaches the client.
    const BufferedSink uncaught = Run("BEGIN TRY SELECT 1 / 0 END TRY BEGIN CATCH SELECT CAST('y' AS int) END CATCH");
    ASSERT_TRUE(uncaught.HasError());
    EXPECT_EQ(uncaught.FirstError()->number, 245);
}

// THROW raises its own error at level 16 and ends the batch, the callers of
// a procedure or dynamic batch that throws included; in TRY it goes to CATCH,
// and a bare THROW there raises the caught error again, number and all.
TEST_F(TryCatchTest, ThrowEndsTheBatchAndRethrowsTheCaughtError)
{
    const BufferedSink thrown = Run("SELECT 'before';\nTHROW 50001, 'boom', 1;\nSELECT 'not reached'");
    ASSERT_TRUE(thrown.HasError()) << Describe(thrown);
    const Message& error = *thrown.FirstError();
    EXPECT_EQ(error.number, 50001);
    EXPECT_EQ(error.severity, 16);
    EXPECT_EQ(error.state, 1);
    EXPECT_EQ(error.line, 2);
    EXPECT_EQ(error.text, "boom");
    // Only the result set selected before THROW exists, because the batch ends at THROW and 'not
    // reached' never runs.
    ASSERT_EQ(thrown.resultSets.size(), 1u);
    EXPECT_EQ(LastRow(thrown), std::vector<std::string>{"before"});

    // THROW sits on the procedure's third line. That is the ERROR_LINE() of 3 expected when this
    // procedure is caught below.
    ASSERT_FALSE(Run("CREATE PROCEDURE Failing AS\nSELECT 'in procedure';\nTHROW 50002, 'from the procedure', 4;\n"
                     "SELECT 'not reached'").HasError());
    const BufferedSink called = Run("EXEC Failing\nSELECT 'caller went on'");
    ASSERT_TRUE(called.HasError()) << Describe(called);
    EXPECT_EQ(called.FirstError()->number, 50002);
    EXPECT_EQ(called.FirstError()->state, 4);
    EXPECT_EQ(called.FirstError()->procedure, "Failing");
    // One result set, 'in procedure', means that the caller's SELECT 'caller went on' never ran
    // after the procedure threw.
    ASSERT_EQ(called.resultSets.size(), 1u) << Describe(called);
    // The doubled quotes are the escape for a quote inside the EXEC string. The dynamic batch
    // selects nothing before THROW, so no result set at all is expected.
    const BufferedSink dynamic = Run("EXEC('THROW 50003, ''dynamic'', 1;')\nSELECT 'caller went on'");
    ASSERT_TRUE(dynamic.HasError()) << Describe(dynamic);
    EXPECT_EQ(dynamic.FirstError()->number, 50003);
    EXPECT_TRUE(dynamic.resultSets.empty()) << Describe(dynamic);

    const BufferedSink caught = Run("BEGIN TRY EXEC Failing END TRY\n"
                                    "BEGIN CATCH SELECT ERROR_NUMBER(), ERROR_SEVERITY(), ERROR_STATE(), "
                                    "ERROR_MESSAGE(), ERROR_PROCEDURE(), ERROR_LINE() END CATCH");
    EXPECT_FALSE(caught.HasError()) << Describe(caught);
    // The caught error keeps THROW's number, its state 4 and the procedure's name and line, with
    // severity 16.
    EXPECT_EQ(LastRow(caught),
              (std::vector<std::string>{"50002", "16", "4", "from the procedure", "Failing", "3"}));

    // A bare THROW inside CATCH raises the caught divide error again, with number 8134, severity
    // 16 and its text. The PRINT before it still runs, while the final SELECT does not.
    const BufferedSink rethrown = Run("BEGIN TRY SELECT 1 / 0 END TRY\n"
                                      "BEGIN CATCH PRINT 'caught'; THROW; END CATCH\n"
                                      "SELECT 'not reached'");
    ASSERT_TRUE(rethrown.HasError()) << Describe(rethrown);
    EXPECT_EQ(rethrown.FirstError()->number, 8134);
    EXPECT_EQ(rethrown.FirstError()->severity, 16);
    EXPECT_EQ(rethrown.FirstError()->text, "Divide by zero error encountered.");
    for (const ResultSet& set : rethrown.resultSets)
        for (const std::string& row : Rows(set))
            EXPECT_NE(row, "not reached");
}

TEST_F(TryCatchTest, SyntaxIsCheckedBeforeAnythingRuns)
{
    // The three batches are TRY with no CATCH, CATCH with no END CATCH, and SELECT FROM with no
    // column list inside TRY. All three are syntax errors.
    for (const char* batch : {"PRINT 'ran' BEGIN TRY SELECT 1 END TRY", "PRINT 'ran' BEGIN TRY SELECT 1 END TRY BEGIN CATCH",
                              "PRINT 'ran' BEGIN TRY SELECT FROM END TRY BEGIN CATCH END CATCH"}) {
        const BufferedSink sink = Run(batch);
        ASSERT_TRUE(sink.HasError()) << batch;
        // Syntax errors carry severity 15 throughout these tests, unlike the run-time errors at
        // 16.
        EXPECT_EQ(sink.FirstError()->severity, 15) << batch;
        // A single message means that only the syntax error was sent and PRINT 'ran' never ran,
        // since the batch is checked before any statement starts.
        EXPECT_EQ(sink.messages.size(), 1u) << batch;
    }
    // An empty CATCH block is allowed.
    EXPECT_FALSE(Run("BEGIN TRY SELECT 1 / 0 END TRY BEGIN CATCH END CATCH").HasError());
}

} // namespace tw::server::test
