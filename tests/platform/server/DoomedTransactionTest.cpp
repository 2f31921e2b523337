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

namespace tw::server::test {

// An error in a trigger ends the batch and rolls the transaction back; caught
// by a CATCH block around the statement that fired it, it leaves an open
// transaction uncommittable instead. What RAISERROR raises there does not. A
// ROLLBACK in a trigger ends the batch with 3609, its callers' included.
struct TriggerCase {
    const char* name;
    const char* trigger; // the body of dbo.Ledger's INSERT trigger (dbo.LedgerKeys holds key 1)
    const char* batch;   // may call dbo.LedgerPost, which inserts into dbo.Ledger
    const char* answer;  // TransactionAnswer() of the batch, the 3998 at its end included
};

class TriggerErrorTest : public DoomedTransactionTest, public ::testing::WithParamInterface<TriggerCase> {
protected:
    void SetUp() override
    {
        DoomedTransactionTest::SetUp();
        ASSERT_FALSE(Run("CREATE TABLE dbo.LedgerKeys (id int PRIMARY KEY) INSERT dbo.LedgerKeys VALUES (1)").HasError());
    }
    void TearDown() override
    {
        Run("IF @@TRANCOUNT > 0 ROLLBACK");
        Run("IF OBJECT_ID('dbo.LedgerKeys') IS NOT NULL DROP TABLE dbo.LedgerKeys");
        DoomedTransactionTest::TearDown();
    }
};

const char* const kCaught = "BEGIN TRAN\n"
                            "BEGIN TRY INSERT dbo.Ledger VALUES (1, 'first') END TRY\n"
                            "BEGIN CATCH SELECT ERROR_NUMBER(), XACT_STATE(), @@TRANCOUNT END CATCH\n"
                            "SELECT 'went on', XACT_STATE()";
const char* const kEndedInTrigger = "3609 16 1 The transaction ended in the trigger. The batch has been aborted.";

TEST_P(TriggerErrorTest, AnswersAsSqlServer)
{
    const TriggerCase& c = GetParam();
    ASSERT_FALSE(Run(std::string("CREATE TRIGGER dbo.LedgerCheck ON dbo.Ledger FOR INSERT AS\n") + c.trigger)
                     .HasError());
    ASSERT_FALSE(Run("CREATE PROCEDURE dbo.LedgerPost AS\n"
                     "INSERT dbo.Ledger VALUES (7, 'in procedure')\n"
                     "SELECT 'procedure went on'")
                     .HasError());
    const BufferedSink sink = Run(c.batch);
    EXPECT_EQ(TransactionAnswer(sink), c.answer) << c.batch << "\n" << Describe(sink);
    Run("IF @@TRANCOUNT > 0 ROLLBACK");
    ExpectNothingKept();
}

std::string TriggerCaseName(const ::testing::TestParamInfo<TriggerCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    InTrigger, TriggerErrorTest,
    ::testing::Values(
        // Caught inside a transaction: an error that ends the batch dooms it, whatever it is.
        TriggerCase{"DivideCaught", "DECLARE @x int SELECT @x = 1 / 0", kCaught,
                    "8134|-1|1; went on|-1; "
                    "3998 16 1 Uncommittable transaction is detected at the end of the batch. The transaction is "
                    "rolled back."},
        TriggerCase{"DuplicateKeyCaught", "INSERT dbo.LedgerKeys SELECT id FROM inserted", kCaught,
                    "2627|-1|1; went on|-1; "
                    "3998 16 1 Uncommittable transaction is detected at the end of the batch. The transaction is "
                    "rolled back."},
        TriggerCase{"ConversionCaught", "DECLARE @x int SELECT @x = CONVERT(int, 'x')", kCaught,
                    "245|-1|1; went on|-1; "
                    "3998 16 1 Uncommittable transaction is detected at the end of the batch. The transaction is "
                    "rolled back."},
        TriggerCase{"DivideCaughtThroughAProcedure", "DECLARE @x int SELECT @x = 1 / 0",
                    "BEGIN TRAN\n"
                    "BEGIN TRY EXEC dbo.LedgerPost END TRY\n"
                    "BEGIN CATCH SELECT ERROR_NUMBER(), XACT_STATE(), @@TRANCOUNT END CATCH",
                    "8134|-1|1; "
                    "3998 16 1 Uncommittable transaction is detected at the end of the batch. The transaction is "
                    "rolled back."},
        // RAISERROR's error leaves the transaction as it was.
        TriggerCase{"RaiserrorCaught", "RAISERROR('refused', 16, 1)", kCaught, "50000|1|1; went on|1"},
        // A ROLLBACK in the trigger: CATCH finds no transaction, and the batch goes on.
        TriggerCase{"RollbackCaught", "ROLLBACK", kCaught, "3609|0|0; went on|0"},
        TriggerCase{"RollbackCaughtWithoutATransaction", "ROLLBACK",
                    "BEGIN TRY INSERT dbo.Ledger VALUES (1, 'first') END TRY\n"
                    "BEGIN CATCH SELECT ERROR_NUMBER(), XACT_STATE(), @@TRANCOUNT END CATCH\n"
                    "SELECT 'went on'",
                    "3609|0|0; went on"},
        // Not caught: the batch ends there, through every caller.
        TriggerCase{"RollbackAlone", "ROLLBACK", "BEGIN TRAN INSERT dbo.Ledger VALUES (1, 'first')\nSELECT 'went on'",
                    kEndedInTrigger},
        TriggerCase{"RollbackInAProcedure", "ROLLBACK", "BEGIN TRAN EXEC dbo.LedgerPost\nSELECT 'went on'",
                    kEndedInTrigger},
        TriggerCase{"RollbackInADynamicBatch", "ROLLBACK",
                    "BEGIN TRAN EXEC('INSERT dbo.Ledger VALUES (1, ''first'') SELECT ''dynamic went on''')\n"
                    "SELECT 'went on'",
                    kEndedInTrigger},
        TriggerCase{"DivideInAProcedure", "DECLARE @x int SELECT @x = 1 / 0",
                    "BEGIN TRAN EXEC dbo.LedgerPost\nSELECT 'went on'", "8134 16 1 Divide by zero error encountered."}),
    TriggerCaseName);

} // namespace tw::server::test

namespace tw::server::test {

// The system procedures in a transaction left uncommittable: those that change
// the catalogue, a login or an option are refused as a write is, and change
// nothing; those that only tell still answer.
struct DoomedProcedureCase {
    const char* call;
    const char* unchanged; // a read after the call, in the same CATCH block; empty for a procedure that tells
    const char* answer;    // what it reads
};

class DoomedProcedureTest : public DoomedTransactionTest, public ::testing::WithParamInterface<DoomedProcedureCase> {
protected:
    void SetUp() override
    {
        DoomedTransactionTest::SetUp();
        ASSERT_FALSE(Run("CREATE DEFAULT dbo.LedgerDefault AS 'none'").HasError());
        ASSERT_FALSE(Run("CREATE RULE dbo.LedgerRule AS @value <> ''").HasError());
        ASSERT_FALSE(Run("CREATE VIEW dbo.LedgerView AS SELECT id FROM dbo.Ledger").HasError());
        ASSERT_FALSE(Run("CREATE PROCEDURE dbo.LedgerPost AS SELECT 1").HasError());
    }
    void TearDown() override
    {
        Run("IF @@TRANCOUNT > 0 ROLLBACK");
        Run("IF OBJECT_ID('dbo.LedgerView') IS NOT NULL DROP VIEW dbo.LedgerView");
        DoomedTransactionTest::TearDown();
        Run("IF OBJECT_ID('dbo.LedgerDefault') IS NOT NULL DROP DEFAULT dbo.LedgerDefault");
        Run("IF OBJECT_ID('dbo.LedgerRule') IS NOT NULL DROP RULE dbo.LedgerRule");
    }
};

TEST_P(DoomedProcedureTest, WritesAreRefusedAndReadsAnswer)
{
    const DoomedProcedureCase& c = GetParam();
    const std::string batch = std::string("BEGIN TRAN\n"
                                          "INSERT dbo.Ledger VALUES (1, 'first')\n"
                                          "BEGIN TRY SELECT CONVERT(int, 'x') END TRY\n"
                                          "BEGIN CATCH\n") +
                              c.call + "\n" + c.unchanged + "\nEND CATCH";
    const BufferedSink sink = Run(batch);
    if (*c.unchanged) {
        EXPECT_EQ(TransactionAnswer(sink), std::string(kWriteRefused) + "; " + c.answer + "; " + kDoomedRolledBack)
            << batch;
    } else {
        // Told, and only the end of the batch says anything more.
        EXPECT_FALSE(sink.resultSets.empty()) << batch;
        ASSERT_TRUE(sink.FirstError()) << batch;
        EXPECT_EQ(sink.FirstError()->number, 3998) << batch << "\n" << Describe(sink);
    }
    ExpectNothingKept();
}

INSTANTIATE_TEST_SUITE_P(
    InCatch, DoomedProcedureTest,
    ::testing::Values(
        DoomedProcedureCase{"EXEC sp_rename 'dbo.Ledger', 'LedgerOld'",
                            "SELECT COUNT(*) FROM sysobjects WHERE name = 'LedgerOld'", "0"},
        DoomedProcedureCase{"EXEC sp_rename 'dbo.Ledger.note', 'remark', 'COLUMN'",
                            "SELECT COUNT(*) FROM syscolumns WHERE name = 'remark'", "0"},
        DoomedProcedureCase{"EXEC sp_addextendedproperty 'MS_Description', 'Money in and out.', 'user', 'dbo', "
                            "'table', 'Ledger'",
                            "SELECT COUNT(*) FROM ::fn_listextendedproperty(NULL, 'user', 'dbo', 'table', 'Ledger', "
                            "NULL, NULL)",
                            "0"},
        DoomedProcedureCase{"EXEC sp_bindefault 'dbo.LedgerDefault', 'Ledger.note'",
                            "SELECT cdefault FROM syscolumns WHERE id = OBJECT_ID('dbo.Ledger') AND name = 'note'",
                            "0"},
        DoomedProcedureCase{"EXEC sp_bindrule 'dbo.LedgerRule', 'Ledger.note'",
                            "SELECT domain FROM syscolumns WHERE id = OBJECT_ID('dbo.Ledger') AND name = 'note'",
                            "0"},
        DoomedProcedureCase{"EXEC sp_addtype 'LedgerCode', 'char(4)'",
                            "SELECT COUNT(*) FROM systypes WHERE name = 'LedgerCode'", "0"},
        DoomedProcedureCase{"EXEC sp_refreshview 'dbo.LedgerView'", "SELECT 'view kept'", "view kept"},
        DoomedProcedureCase{"EXEC sp_tableoption 'dbo.Ledger', 'text in row', 'on'", "SELECT 'option kept'",
                            "option kept"},
        DoomedProcedureCase{"EXEC sp_configure 'show advanced options', 1",
                            "EXEC sp_configure 'show advanced options'", "show advanced options|0|1|0|0"},
        DoomedProcedureCase{"EXEC sp_addlogin 'ledgerclerk', 'secret'",
                            "SELECT COUNT(*) FROM master..syslogins WHERE name = 'ledgerclerk'", "0"},
        DoomedProcedureCase{"EXEC sp_grantdbaccess 'guest'", "SELECT 'access kept'", "access kept"},
        DoomedProcedureCase{"EXEC sp_procoption 'dbo.LedgerPost', 'startup', 'true'", "SELECT 'option kept'",
                            "option kept"},
        // Those that only tell.
        DoomedProcedureCase{"EXEC sp_help 'dbo.Ledger'", "", ""},
        DoomedProcedureCase{"EXEC sp_helptext 'dbo.LedgerView'", "", ""},
        DoomedProcedureCase{"EXEC sp_columns 'Ledger'", "", ""},
        DoomedProcedureCase{"EXEC sp_configure 'show advanced options'", "", ""},
        DoomedProcedureCase{"EXEC sp_dboption 'master'", "", ""}));

} // namespace tw::server::test
