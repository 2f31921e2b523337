// A transaction an error left uncommittable: a value that cannot be converted
// (or any error under XACT_ABORT) caught by a CATCH block inside it. It can
// still be read in and rolled back, but a COMMIT or a write is refused with
// 3930, and a batch that ends with it still open rolls it back with 3998.
// Nothing it wrote stays.
#include "ServerFixture.h"

namespace tw::server::test {

namespace {

// What a batch answered, in order: each result row ("a|b"), each error as
// "number severity state text"; "; " between them.
std::string TransactionAnswer(const BufferedSink& sink)
{
    std::string answer;
    const auto add = [&answer](const std::string& piece) { answer += (answer.empty() ? "" : "; ") + piece; };
    for (const BufferedSink::Event& e : sink.events) {
        if (e.kind == BufferedSink::EventKind::ResultSet) {
            for (const std::string& row : Rows(sink.resultSets[e.index]))
                add(row);
        } else if (e.kind == BufferedSink::EventKind::Message && sink.messages[e.index].IsError()) {
            const Message& m = sink.messages[e.index];
            add(std::to_string(m.number) + " " + std::to_string(m.severity) + " " + std::to_string(m.state) + " " +
                m.text);
        }
    }
    return answer;
}

const char* const kWriteRefused = "3930 16 1 The current transaction cannot be committed and cannot support operations "
                             "that write to the log file. Roll back the transaction.";
const char* const kDoomedRolledBack =
    "3998 16 1 Uncommittable transaction is detected at the end of the batch. The transaction is rolled back.";

} // namespace

class DoomedTransactionTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_FALSE(Run("CREATE TABLE dbo.Ledger (id int PRIMARY KEY, note varchar(20))").HasError());
    }
    void TearDown() override
    {
        Run("IF @@TRANCOUNT > 0 ROLLBACK SET XACT_ABORT OFF");
        Run("IF OBJECT_ID('dbo.Ledger') IS NOT NULL DROP TABLE dbo.Ledger");
        Run("IF OBJECT_ID('dbo.LedgerPost') IS NOT NULL DROP PROCEDURE dbo.LedgerPost");
        ServerTest::TearDown();
    }
    // What the next batch finds: no transaction, and none of the rows.
    void ExpectNothingKept()
    {
        EXPECT_EQ(TransactionAnswer(Run("SELECT @@TRANCOUNT, XACT_STATE(), COUNT(*) FROM dbo.Ledger")), "0|0|0");
    }
};

TEST_F(DoomedTransactionTest, CatchReadsButCannotCommitAndTheBatchEndRollsItBack)
{
    const BufferedSink sink = Run("BEGIN TRAN\n"
                                  "INSERT dbo.Ledger VALUES (1, 'first')\n"
                                  "BEGIN TRY\n"
                                  "  UPDATE dbo.Ledger SET note = 'second' WHERE id = 1\n"
                                  "  SELECT CONVERT(int, 'x')\n"
                                  "END TRY\n"
                                  "BEGIN CATCH\n"
                                  "  SELECT ERROR_NUMBER(), XACT_STATE(), @@TRANCOUNT\n"
                                  "  SELECT note FROM dbo.Ledger\n"
                                  "  COMMIT\n"
                                  "  SELECT 'went on', XACT_STATE()\n"
                                  "END CATCH\n");
    EXPECT_EQ(TransactionAnswer(sink), std::string("245|-1|1; second; ") + kWriteRefused + "; went on|-1; " + kDoomedRolledBack);
    // The refusal is told at the COMMIT's line, the roll back at the batch's first.
    for (const Message& m : sink.messages) {
        if (m.number == 3930) {
            EXPECT_EQ(m.line, 10);
        } else if (m.number == 3998) {
            EXPECT_EQ(m.line, 1);
        }
    }
    ExpectNothingKept();
}

TEST_F(DoomedTransactionTest, RollbackInCatchEndsItAndWorkGoesOn)
{
    const BufferedSink sink = Run("BEGIN TRAN\n"
                                  "INSERT dbo.Ledger VALUES (1, 'first')\n"
                                  "BEGIN TRY SELECT CONVERT(datetime, 'never') END TRY\n"
                                  "BEGIN CATCH\n"
                                  "  IF XACT_STATE() = -1 ROLLBACK\n"
                                  "  SELECT XACT_STATE(), @@TRANCOUNT\n"
                                  "END CATCH\n"
                                  "INSERT dbo.Ledger VALUES (2, 'after')\n"
                                  "SELECT id FROM dbo.Ledger");
    EXPECT_EQ(TransactionAnswer(sink), "0|0; 2");
    EXPECT_EQ(TransactionAnswer(Run("SELECT id, note FROM dbo.Ledger")), "2|after");
}

TEST_F(DoomedTransactionTest, ConversionErrorInACalledProcedureDoomsTheCallersTransaction)
{
    ASSERT_FALSE(Run("CREATE PROCEDURE dbo.LedgerPost AS\n"
                     "INSERT dbo.Ledger VALUES (7, 'in procedure')\n"
                     "DECLARE @m money SET @m = 'lots'")
                     .HasError());
    const BufferedSink sink = Run("BEGIN TRAN\n"
                                  "BEGIN TRY EXEC dbo.LedgerPost END TRY\n"
                                  "BEGIN CATCH SELECT ERROR_NUMBER(), ERROR_PROCEDURE(), XACT_STATE() END CATCH");
    EXPECT_EQ(TransactionAnswer(sink), std::string("235|LedgerPost|-1; ") + kDoomedRolledBack);
    ExpectNothingKept();
}

// Under XACT_ABORT every error caught inside the transaction leaves it
// uncommittable, one that alone would end only its statement too; what
// RAISERROR raises does not.
TEST_F(DoomedTransactionTest, XactAbortDoomsEveryCaughtErrorButRaiserror)
{
    const BufferedSink divided = Run("SET XACT_ABORT ON\n"
                                     "BEGIN TRAN\n"
                                     "INSERT dbo.Ledger VALUES (1, 'first')\n"
                                     "BEGIN TRY INSERT dbo.Ledger VALUES (1, 'again') END TRY\n"
                                     "BEGIN CATCH SELECT ERROR_NUMBER(), XACT_STATE() END CATCH");
    EXPECT_EQ(TransactionAnswer(divided), std::string("2627|-1; ") + kDoomedRolledBack);
    ExpectNothingKept();

    const BufferedSink raised = Run("SET XACT_ABORT ON\n"
                                    "BEGIN TRAN\n"
                                    "INSERT dbo.Ledger VALUES (1, 'first')\n"
                                    "BEGIN TRY RAISERROR('refused', 16, 1) END TRY\n"
                                    "BEGIN CATCH SELECT ERROR_NUMBER(), XACT_STATE() END CATCH\n"
                                    "COMMIT");
    EXPECT_EQ(TransactionAnswer(raised), "50000|1");
    EXPECT_EQ(TransactionAnswer(Run("SELECT @@TRANCOUNT, COUNT(*) FROM dbo.Ledger")), "0|1");
}

// THROW ends the batch: outside TRY the transaction stays open unless
// XACT_ABORT rolls it back; caught inside one, the transaction is left
// uncommittable under XACT_ABORT only, unlike RAISERROR's.
TEST_F(DoomedTransactionTest, ThrowEndsTheBatchAndDoomsUnderXactAbortOnly)
{
    const BufferedSink open = Run("BEGIN TRAN\n"
                                  "INSERT dbo.Ledger VALUES (1, 'first');\n"
                                  "THROW 50001, 'boom', 1;\n"
                                  "SELECT 'not reached'");
    EXPECT_EQ(TransactionAnswer(open), "50001 16 1 boom");
    EXPECT_EQ(TransactionAnswer(Run("SELECT @@TRANCOUNT, XACT_STATE(), COUNT(*) FROM dbo.Ledger")), "1|1|1");
    Run("ROLLBACK");

    const BufferedSink aborted = Run("SET XACT_ABORT ON\n"
                                     "BEGIN TRAN\n"
                                     "INSERT dbo.Ledger VALUES (1, 'first');\n"
                                     "THROW 50001, 'boom', 1;\n"
                                     "SELECT 'not reached'");
    EXPECT_EQ(TransactionAnswer(aborted), "50001 16 1 boom");
    ExpectNothingKept();

    const BufferedSink doomed = Run("SET XACT_ABORT ON\n"
                                    "BEGIN TRAN\n"
                                    "INSERT dbo.Ledger VALUES (1, 'first')\n"
                                    "BEGIN TRY THROW 50001, 'boom', 1; END TRY\n"
                                    "BEGIN CATCH SELECT ERROR_NUMBER(), XACT_STATE() END CATCH");
    EXPECT_EQ(TransactionAnswer(doomed), std::string("50001|-1; ") + kDoomedRolledBack);
    ExpectNothingKept();

    const BufferedSink kept = Run("SET XACT_ABORT OFF\n"
                                  "BEGIN TRAN\n"
                                  "INSERT dbo.Ledger VALUES (1, 'first')\n"
                                  "BEGIN TRY THROW 50001, 'boom', 1; END TRY\n"
                                  "BEGIN CATCH SELECT ERROR_NUMBER(), XACT_STATE() END CATCH\n"
                                  "COMMIT");
    EXPECT_EQ(TransactionAnswer(kept), "50001|1");
    EXPECT_EQ(TransactionAnswer(Run("SELECT @@TRANCOUNT, COUNT(*) FROM dbo.Ledger")), "0|1");
}

// What a CATCH block may still do in a transaction a conversion error left
// uncommittable: every case ends with the transaction rolled back and none of
// its rows kept.
struct DoomedCase {
    const char* inCatch;
    const char* answer;    // TransactionAnswer() of the batch up to its end
    bool rolledBackAtEnd; // and then the batch's end rolls the transaction back
};

class DoomedStatementTest : public DoomedTransactionTest, public ::testing::WithParamInterface<DoomedCase> {};

TEST_P(DoomedStatementTest, AnswersAsSqlServer)
{
    const std::string batch = std::string("BEGIN TRAN\n"
                                          "INSERT dbo.Ledger VALUES (1, 'first')\n"
                                          "SAVE TRAN early\n"
                                          "BEGIN TRY SELECT CONVERT(decimal(5, 2), 'x') END TRY\n"
                                          "BEGIN CATCH\n") +
                              GetParam().inCatch + "\nEND CATCH";
    const std::string expected =
        std::string(GetParam().answer) + (GetParam().rolledBackAtEnd ? std::string("; ") + kDoomedRolledBack : "");
    EXPECT_EQ(TransactionAnswer(Run(batch)), expected) << batch;
    ExpectNothingKept();
}

INSTANTIATE_TEST_SUITE_P(
    InCatch, DoomedStatementTest,
    ::testing::Values(
        // Writes of every kind are refused.
        DoomedCase{"INSERT dbo.Ledger VALUES (2, 'more')", kWriteRefused, true},
        DoomedCase{"UPDATE dbo.Ledger SET note = 'changed'", kWriteRefused, true},
        DoomedCase{"DELETE dbo.Ledger", kWriteRefused, true},
        DoomedCase{"TRUNCATE TABLE dbo.Ledger", kWriteRefused, true},
        DoomedCase{"SELECT * INTO #copy FROM dbo.Ledger", kWriteRefused, true},
        DoomedCase{"CREATE TABLE #more (a int)", kWriteRefused, true},
        DoomedCase{"COMMIT", kWriteRefused, true},
        // A refusal inside a nested TRY reaches its CATCH.
        DoomedCase{"BEGIN TRY COMMIT END TRY BEGIN CATCH SELECT ERROR_NUMBER(), ERROR_SEVERITY() END CATCH", "3930|16",
                   true},
        // Only the whole transaction can be rolled back, not to a savepoint.
        DoomedCase{"ROLLBACK TRAN early",
                   "3931 16 1 The current transaction cannot be committed and cannot be rolled back to a savepoint. "
                   "Roll back the entire transaction.",
                   true},
        // Reads and variables still work.
        DoomedCase{"DECLARE @n int SELECT @n = COUNT(*) FROM dbo.Ledger SELECT @n, XACT_STATE()", "1|-1", true},
        DoomedCase{"ROLLBACK SELECT @@TRANCOUNT, XACT_STATE()", "0|0", false},
        // A transaction begun afresh after the roll back is an ordinary one.
        DoomedCase{"ROLLBACK BEGIN TRAN INSERT dbo.Ledger VALUES (3, 'x') SELECT XACT_STATE() ROLLBACK", "1",
                   false}));

} // namespace tw::server::test
