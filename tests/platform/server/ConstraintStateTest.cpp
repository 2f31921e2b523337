// What the server keeps of a foreign key's or check's state beside its
// definition: switched off, not trusted, not for replication; how the
// catalogue functions and procedures report it; and constraint changes of
// tables other tables refer to, inside a transaction that commits or rolls back.
#include "ServerFixture.h"

#include <sqlite3.h>

#include <filesystem>

#include "platform/server/Session.h"

namespace tw::server::test {

// Each test starts from three tables chained by cascading keys: CsChild refers to CsParent and
// CsGrand refers to CsChild. SetUp gives them 2, 3 and 2 rows, which Counts reports as "2|3|2".
// TearDown drops those tables and any extra tables a test made.
class ConstraintStateTest : public ServerTest {
protected:
    // Tables are made parent first, since each key needs the table it refers to. The rows follow
    // parents before children, so every key already holds when the tests begin.
    void SetUp() override
    {
        // The base fixture's setup runs before any batch is sent through Error or Value.
        ServerTest::SetUp();
        // CK_CsParent_Id holds for both parent rows, 1 and 2. The ReferredChange cases drop it or
        // switch it off.
        ASSERT_EQ(Error("CREATE TABLE CsParent (Id int NOT NULL PRIMARY KEY, Name varchar(20) NULL, "
                        "CONSTRAINT CK_CsParent_Id CHECK (Id < 1000))"),
                  0);
        // Only deletes cascade on FK_CsChild_Parent. Changing a referred parent id is therefore
        // refused, as the UPDATE CsParent case expects.
        ASSERT_EQ(Error("CREATE TABLE CsChild (Id int NOT NULL PRIMARY KEY, ParentId int NULL "
                        "CONSTRAINT FK_CsChild_Parent REFERENCES CsParent (Id) ON DELETE CASCADE, "
                        "Qty int NULL CONSTRAINT CK_CsChild_Qty CHECK (Qty > 0))"),
                  0);
        // CsGrand has no primary key and nothing refers to it, so its Id values need not be
        // unique. Its Id also serves as a column for keys added to CsParent in later tests.
        ASSERT_EQ(Error("CREATE TABLE CsGrand (Id int NOT NULL, ChildId int NULL "
                        "CONSTRAINT FK_CsGrand_Child REFERENCES CsChild (Id) ON DELETE CASCADE)"),
                  0);
        // Child rows 10 and 11 belong to parent 1 and row 20 to parent 2. Grand row 100 hangs from
        // child 10 and row 200 from child 20, so deleting parent 1 cascades down to row 100.
        ASSERT_EQ(Error("INSERT CsParent VALUES (1, 'one') INSERT CsParent VALUES (2, 'two')\n"
                        "INSERT CsChild VALUES (10, 1, 5) INSERT CsChild VALUES (11, 1, 6) "
                        "INSERT CsChild VALUES (20, 2, 7)\n"
                        "INSERT CsGrand VALUES (100, 10) INSERT CsGrand VALUES (200, 20)"),
                  0);
    }
    void TearDown() override
    {
        // A test that stopped between BEGIN and ROLLBACK leaves its transaction open. Rolling it
        // back first keeps the drops below out of it.
        Run("IF @@TRANCOUNT > 0 ROLLBACK");
        // Tables that refer to others are dropped before the tables they refer to, because a
        // referred table can't be dropped while a key points at it. The OBJECT_ID test skips
        // tables this test never made.
        for (const char* table : {"CsRepl", "CsTwo", "CsGrand", "CsChild", "CsParent"})
            Run(std::string("IF OBJECT_ID('") + table + "') IS NOT NULL DROP TABLE " + table);
    }
    // Gives 0 when the batch raised no error, else only the number of its first error. Constraint
    // conflicts give 547.
    int Error(const std::string& batch)
    {
        const BufferedSink sink = Run(batch);
        return sink.HasError() ? sink.FirstError()->number : 0;
    }
    // at() throws when the query gave no row, so a missing result fails the test instead of
    // reading past the rows.
    std::string Value(const std::string& batch) { return Query(batch).rows.at(0).at(0).ToText(); }
    // CnstIsDisabled, CnstIsNotTrusted and CnstIsNotRepl as "d|t|r".
    std::string States(const std::string& constraint)
    {
        std::string states;
        // Each property is read by its own query, and the bar is added only between values. A
        // disabled, untrusted key that still replicates thus reads "1|1|0".
        for (const char* property : {"CnstIsDisabled", "CnstIsNotTrusted", "CnstIsNotRepl"})
            states += (states.empty() ? "" : "|") +
                      Value("SELECT OBJECTPROPERTY(OBJECT_ID('" + constraint + "'), '" + property + "')");
        return states;
    }
    // parent|child|grand row counts.
    std::string Counts()
    {
        // Each count is cast to varchar because T-SQL's + between an int and a string would
        // convert the string to int instead of joining them.
        return Value("SELECT CAST((SELECT COUNT(*) FROM CsParent) AS varchar) + '|' + "
                     "CAST((SELECT COUNT(*) FROM CsChild) AS varchar) + '|' + "
                     "CAST((SELECT COUNT(*) FROM CsGrand) AS varchar)");
    }
    // The sp_helpconstraint row of a constraint, its columns joined by '|'.
    std::string HelpRow(const std::string& table, const std::string& constraint)
    {
        // sp_helpconstraint gives the table's name in its first result set and the constraint list
        // in its second. Only the second is searched.
        const BufferedSink help = Run("EXEC sp_helpconstraint '" + table + "'");
        EXPECT_FALSE(help.HasError()) << Describe(help);
        // Without a constraint list the empty row is returned, and the caller's comparison fails
        // showing it.
        if (help.resultSets.size() < 2)
            return {};
        // The bars on both sides match the name only as a whole column, so CK_CsRepl_Qty is never
        // found inside a longer name.
        for (const std::string& row : Rows(help.resultSets[1]))
            if (row.find("|" + constraint + "|") != std::string::npos)
                return row;
        return {};
    }
};

// A case's batch runs on the fresh fixture tables. An empty batch reads the state SetUp left.
struct StateCase {
    const char* batch;
    const char* constraint;
    const char* states; // CnstIsDisabled|CnstIsNotTrusted|CnstIsNotRepl afterwards
};

// Combines the fixture's tables with one StateCase per test instance.
class ConstraintStateCaseTest : public ConstraintStateTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ConstraintStateCaseTest, ObjectPropertyReportsTheState)
{
    const StateCase& c = GetParam();
    // The whole batch must succeed; the ASSERT stops the test before states are read from a
    // half-run batch.
    const BufferedSink sink = Run(c.batch);
    ASSERT_FALSE(sink.HasError()) << c.batch << "\n" << Describe(sink);
    EXPECT_EQ(States(c.constraint), c.states) << c.batch;
}

// Each case gets fresh tables, so a constraint switched off in one case is on again in the next.
// NOCHECK CONSTRAINT ALL covers both CsChild's key and its check, which is why either can be the
// one read. In the last case the state from before BEGIN TRAN, "1|1|0", comes back after the
// rollback.
INSTANTIATE_TEST_SUITE_P(
    States, ConstraintStateCaseTest,
    ::testing::Values(
        StateCase{"", "FK_CsChild_Parent", "0|0|0"}, StateCase{"", "CK_CsChild_Qty", "0|0|0"},
        // NOT FOR REPLICATION on keys and checks, on a column and on the table, made and added.
        StateCase{"CREATE TABLE CsRepl (Id int NULL CONSTRAINT FK_CsRepl_Parent REFERENCES CsParent (Id) "
                  "NOT FOR REPLICATION)",
                  "FK_CsRepl_Parent", "0|0|1"},
        StateCase{"CREATE TABLE CsRepl (Id int NULL, CONSTRAINT FK_CsRepl_Parent FOREIGN KEY (Id) REFERENCES "
                  "CsParent (Id) ON DELETE CASCADE ON UPDATE CASCADE NOT FOR REPLICATION)",
                  "FK_CsRepl_Parent", "0|0|1"},
        StateCase{"CREATE TABLE CsRepl (Id int NULL CONSTRAINT CK_CsRepl_Id CHECK NOT FOR REPLICATION (Id > 0))",
                  "CK_CsRepl_Id", "0|0|1"},
        StateCase{"CREATE TABLE CsRepl (Id int NULL, CONSTRAINT CK_CsRepl_Id CHECK NOT FOR REPLICATION (Id > 0))",
                  "CK_CsRepl_Id", "0|0|1"},
        StateCase{"ALTER TABLE CsGrand ADD CONSTRAINT FK_CsGrand_Again FOREIGN KEY (ChildId) REFERENCES CsChild (Id) "
                  "NOT FOR REPLICATION",
                  "FK_CsGrand_Again", "0|0|1"},
        StateCase{"ALTER TABLE CsGrand ADD CONSTRAINT CK_CsGrand_Id CHECK NOT FOR REPLICATION (Id > 0)",
                  "CK_CsGrand_Id", "0|0|1"},
        // Switched off: disabled and not trusted; on again without checking: still not trusted.
        StateCase{"ALTER TABLE CsChild NOCHECK CONSTRAINT FK_CsChild_Parent", "FK_CsChild_Parent", "1|1|0"},
        StateCase{"ALTER TABLE CsChild NOCHECK CONSTRAINT ALL", "CK_CsChild_Qty", "1|1|0"},
        StateCase{"ALTER TABLE CsChild NOCHECK CONSTRAINT ALL\nALTER TABLE CsChild CHECK CONSTRAINT ALL",
                  "FK_CsChild_Parent", "0|1|0"},
        StateCase{"ALTER TABLE CsChild NOCHECK CONSTRAINT CK_CsChild_Qty\n"
                  "ALTER TABLE CsChild WITH CHECK CHECK CONSTRAINT CK_CsChild_Qty",
                  "CK_CsChild_Qty", "0|0|0"},
        StateCase{"ALTER TABLE CsChild NOCHECK CONSTRAINT ALL\nALTER TABLE CsChild WITH CHECK CHECK CONSTRAINT ALL",
                  "FK_CsChild_Parent", "0|0|0"},
        // Added without checking the rows: enabled, not trusted, until checked.
        StateCase{"ALTER TABLE CsChild WITH NOCHECK ADD CONSTRAINT CK_CsChild_Id CHECK (Id > 0)", "CK_CsChild_Id",
                  "0|1|0"},
        StateCase{"ALTER TABLE CsChild WITH NOCHECK ADD CONSTRAINT CK_CsChild_Id CHECK (Id > 0)\n"
                  "ALTER TABLE CsChild WITH CHECK CHECK CONSTRAINT CK_CsChild_Id",
                  "CK_CsChild_Id", "0|0|0"},
        StateCase{"ALTER TABLE CsGrand WITH NOCHECK ADD CONSTRAINT FK_CsGrand_Parent FOREIGN KEY (Id) "
                  "REFERENCES CsParent (Id) NOT FOR REPLICATION",
                  "FK_CsGrand_Parent", "0|1|1"},
        // Rolled back with the transaction.
        StateCase{"BEGIN TRAN ALTER TABLE CsChild NOCHECK CONSTRAINT ALL ROLLBACK", "FK_CsChild_Parent", "0|0|0"},
        StateCase{"ALTER TABLE CsChild NOCHECK CONSTRAINT ALL\n"
                  "BEGIN TRAN ALTER TABLE CsChild WITH CHECK CHECK CONSTRAINT ALL ROLLBACK",
                  "CK_CsChild_Qty", "1|1|0"}));

TEST_F(ConstraintStateTest, AKeyAddedOverOrphansIsRefusedUnlessNotCheckedAndThenStaysUntrustedUntilTheyGo)
{
    // Row 7 joins rows 100 and 200, and none of these Id values is a CsParent id (1 or 2). A key
    // from CsGrand.Id to CsParent therefore has three orphans.
    ASSERT_EQ(Error("INSERT CsGrand VALUES (7, NULL)"), 0);
    EXPECT_EQ(Error("ALTER TABLE CsGrand ADD CONSTRAINT FK_CsGrand_Parent FOREIGN KEY (Id) REFERENCES CsParent (Id)"),
              547);
    // The refused ADD leaves no constraint object behind.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM sysobjects WHERE name = 'FK_CsGrand_Parent'"), "0");
    ASSERT_EQ(Error("ALTER TABLE CsGrand WITH NOCHECK ADD CONSTRAINT FK_CsGrand_Parent FOREIGN KEY (Id) "
                    "REFERENCES CsParent (Id)"),
              0);
    // The key is enabled, not trusted, and still for replication.
    EXPECT_EQ(States("FK_CsGrand_Parent"), "0|1|0");
    // New rows are checked all the same.
    EXPECT_EQ(Error("INSERT CsGrand VALUES (8, NULL)"), 547);
    // Checking the rows fails on the orphans and changes nothing.
    EXPECT_EQ(Error("ALTER TABLE CsGrand WITH CHECK CHECK CONSTRAINT FK_CsGrand_Parent"), 547);
    EXPECT_EQ(States("FK_CsGrand_Parent"), "0|1|0");
    // The failed check deleted none of the three rows.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CsGrand"), "3");
    // All three orphans go at once.
    ASSERT_EQ(Error("DELETE CsGrand WHERE Id IN (7, 100, 200)"), 0);
    // Row 1 meets both keys: Id 1 is a CsParent id and ChildId 10 is a CsChild id.
    ASSERT_EQ(Error("INSERT CsGrand VALUES (1, 10)"), 0);
    // With no orphan left the check passes, and the key becomes trusted again.
    EXPECT_EQ(Error("ALTER TABLE CsGrand WITH CHECK CHECK CONSTRAINT FK_CsGrand_Parent"), 0);
    EXPECT_EQ(States("FK_CsGrand_Parent"), "0|0|0");
}

TEST_F(ConstraintStateTest, ACheckAddedOverBreakingRowsIsCheckedOnlyWhenAsked)
{
    // Child rows with Qty 6 and 7 break Qty < 6, but WITH NOCHECK lets the constraint in without
    // reading them.
    ASSERT_EQ(Error("ALTER TABLE CsChild WITH NOCHECK ADD CONSTRAINT CK_CsChild_Small CHECK (Qty < 6)"), 0);
    EXPECT_EQ(States("CK_CsChild_Small"), "0|1|0");
    // Other changes of the table leave the rows it never met alone.
    EXPECT_EQ(Error("ALTER TABLE CsChild DROP CONSTRAINT CK_CsChild_Qty"), 0);
    EXPECT_EQ(Error("ALTER TABLE CsChild ADD CONSTRAINT DF_CsChild_Qty DEFAULT (1) FOR Qty"), 0);
    // Asking for the check reads the rows at last and fails on those two.
    const BufferedSink checked = Run("ALTER TABLE CsChild WITH CHECK CHECK CONSTRAINT CK_CsChild_Small");
    ASSERT_TRUE(checked.HasError());
    EXPECT_EQ(checked.FirstError()->number, 547) << Describe(checked);
    EXPECT_EQ(States("CK_CsChild_Small"), "0|1|0");
    // Rows 11 and 20 with Qty 6 and 7 are still there.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CsChild WHERE Qty >= 6"), "2");
    // Qty 1 meets Qty < 6, and CK_CsChild_Qty was dropped above anyway.
    ASSERT_EQ(Error("UPDATE CsChild SET Qty = 1"), 0);
    EXPECT_EQ(Error("ALTER TABLE CsChild WITH CHECK CHECK CONSTRAINT CK_CsChild_Small"), 0);
    EXPECT_EQ(States("CK_CsChild_Small"), "0|0|0");
}

// A constraint the rows already there break is refused with SQL Server's
// words: the statement, the constraint by name, and where the conflict lies.
TEST_F(ConstraintStateTest, ARefusalOverBreakingRowsNamesTheConstraintAndWhereItConflicts)
{
    // Orphan row 7 supplies a FOREIGN KEY conflict for the last case.
    ASSERT_EQ(Error("INSERT CsGrand VALUES (7, NULL)"), 0);
    // The unchecked constraint supplies the WITH CHECK case below.
    ASSERT_EQ(Error("ALTER TABLE CsChild WITH NOCHECK ADD CONSTRAINT CK_CsChild_Small CHECK (Qty < 6)"), 0);
    // The messages name the current database, so it is read rather than written into them.
    const std::string db = Value("SELECT DB_NAME()");
    const struct {
        const char* statement;
        std::string text;
    } cases[] = {
        {"ALTER TABLE CsChild ADD CONSTRAINT CK_CsChild_Big CHECK (Qty > 5)",
         "The ALTER TABLE statement conflicted with the CHECK constraint \"CK_CsChild_Big\". The conflict occurred in "
         "database \"" + db + "\", table \"dbo.CsChild\", column 'Qty'."},
        {"ALTER TABLE CsChild WITH CHECK CHECK CONSTRAINT CK_CsChild_Small",
         "The ALTER TABLE statement conflicted with the CHECK constraint \"CK_CsChild_Small\". The conflict occurred "
         "in database \"" + db + "\", table \"dbo.CsChild\", column 'Qty'."},
        {"ALTER TABLE CsChild ADD CONSTRAINT CK_CsChild_Both CHECK (Qty > Id)",
         "The ALTER TABLE statement conflicted with the CHECK constraint \"CK_CsChild_Both\". The conflict occurred "
         "in database \"" + db + "\", table \"dbo.CsChild\"."},
        {"ALTER TABLE CsGrand ADD CONSTRAINT FK_CsGrand_Parent FOREIGN KEY (Id) REFERENCES CsParent (Id)",
         "The ALTER TABLE statement conflicted with the FOREIGN KEY constraint \"FK_CsGrand_Parent\". The conflict "
         "occurred in database \"" + db + "\", table \"dbo.CsParent\", column 'Id'."},
    };
    // Each refused statement adds nothing, so every case runs on the same rows. CK_CsChild_Big
    // fails on row 10 (Qty 5). CK_CsChild_Both involves two columns, so its message names no
    // column.
    for (const auto& c : cases) {
        const BufferedSink refused = Run(c.statement);
        ASSERT_TRUE(refused.HasError()) << c.statement;
        EXPECT_EQ(refused.FirstError()->number, 547) << c.statement;
        EXPECT_EQ(refused.FirstError()->text, c.text) << c.statement;
    }
}

// A row that breaks a foreign key is refused naming the key, as SQL Server
// does: a child without its parent breaks the FOREIGN KEY constraint (the
// conflict is in the parent's table), a parent taken from children that still
// refer to it breaks the REFERENCE constraint (the conflict is in the
// child's); of two keys on a table, the one the row breaks is named.
TEST_F(ConstraintStateTest, AChangeThatBreaksAForeignKeyNamesItAndWhereItConflicts)
{
    // Row 1 makes parent 1 and child 20 referred to from CsTwo, through keys with no cascade.
    ASSERT_EQ(Error("CREATE TABLE CsTwo (Id int NOT NULL, ParentId int NULL CONSTRAINT FK_CsTwo_Parent REFERENCES "
                    "CsParent (Id), ChildId int NULL CONSTRAINT FK_CsTwo_Child REFERENCES CsChild (Id))\n"
                    "INSERT CsTwo VALUES (1, 1, 20)"),
              0);
    // Read because the expected messages name the database.
    const std::string db = Value("SELECT DB_NAME()");
    // The shared tail of every message; the table and column differ per case.
    const std::string where = "The conflict occurred in database \"" + db + "\", table ";
    const struct {
        const char* statement;
        std::string text;
    } cases[] = {
        {"INSERT CsTwo VALUES (2, 1, 99)",
         "The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_CsTwo_Child\". " + where +
             "\"dbo.CsChild\", column 'Id'."},
        {"INSERT CsTwo VALUES (3, 99, 20)",
         "The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_CsTwo_Parent\". " + where +
             "\"dbo.CsParent\", column 'Id'."},
        {"UPDATE CsChild SET ParentId = 99 WHERE Id = 20",
         "The UPDATE statement conflicted with the FOREIGN KEY constraint \"FK_CsChild_Parent\". " + where +
             "\"dbo.CsParent\", column 'Id'."},
        {"DELETE CsParent WHERE Id = 1",
         "The DELETE statement conflicted with the REFERENCE constraint \"FK_CsTwo_Parent\". " + where +
             "\"dbo.CsTwo\", column 'ParentId'."},
        {"UPDATE CsParent SET Id = 5 WHERE Id = 2",
         "The UPDATE statement conflicted with the REFERENCE constraint \"FK_CsChild_Parent\". " + where +
             "\"dbo.CsChild\", column 'ParentId'."},
    };
    // Deleting parent 1 would cascade through CsChild, but CsTwo's key has no action, so the whole
    // delete is refused. Changing parent 2's id is refused because child 20 refers to it and
    // FK_CsChild_Parent cascades only deletes.
    for (const auto& c : cases) {
        const BufferedSink refused = Run(c.statement);
        ASSERT_TRUE(refused.HasError()) << c.statement;
        EXPECT_EQ(refused.FirstError()->number, 547) << c.statement;
        EXPECT_EQ(refused.FirstError()->text, c.text) << c.statement;
    }
    // Nothing of the refused changes stays, and the keys still hold.
    EXPECT_EQ(Counts(), "2|3|2");
    EXPECT_EQ(Value("SELECT CAST(COUNT(*) AS varchar) FROM CsTwo"), "1");
    // Parent 99 is still missing, so CsTwo's parent key still refuses.
    EXPECT_EQ(Error("INSERT CsTwo VALUES (4, 99, 20)"), 547);
    // Parent 2 and child 11 both exist, so the row meets both keys.
    EXPECT_EQ(Error("INSERT CsTwo VALUES (5, 2, 11)"), 0);
}

TEST_F(ConstraintStateTest, HelpConstraintShowsReplicationAndSwitching)
{
    // CK_CsRepl_Qty is switched off after it is made, giving one disabled row next to two enabled
    // ones.
    ASSERT_EQ(Error("CREATE TABLE CsRepl (Id int NULL CONSTRAINT FK_CsRepl_Parent REFERENCES CsParent (Id) "
                    "NOT FOR REPLICATION, Qty int NULL, CONSTRAINT CK_CsRepl_Qty CHECK NOT FOR REPLICATION (Qty > 0), "
                    "CONSTRAINT CK_CsRepl_Plain CHECK (Qty < 9))\n"
                    "ALTER TABLE CsRepl NOCHECK CONSTRAINT CK_CsRepl_Qty"),
              0);
    const struct {
        const char* constraint;
        const char* row;
    } cases[] = {
        {"FK_CsRepl_Parent", "FOREIGN KEY|FK_CsRepl_Parent|No Action|No Action|Enabled|Not_For_Replication|Id"},
        {"CK_CsRepl_Qty", "CHECK on column Qty|CK_CsRepl_Qty|(n/a)|(n/a)|Disabled|Not_For_Replication|(Qty > 0)"},
        {"CK_CsRepl_Plain", "CHECK on column Qty|CK_CsRepl_Plain|(n/a)|(n/a)|Enabled|Is_For_Replication|(Qty < 9)"},
    };
    // Columns run type, name, delete action, update action, status, replication, then the key
    // column or the check's expression. FK_CsRepl_Parent has no cascade, so both of its actions
    // read No Action.
    for (const auto& c : cases)
        EXPECT_EQ(HelpRow("CsRepl", c.constraint), c.row);
    // A key excluded from replication still holds for every other writer.
    EXPECT_EQ(Error("INSERT CsRepl VALUES (99, 1)"), 547);
}

TEST_F(ConstraintStateTest, TriggersKeepNotForReplicationAndStillFire)
{
    ASSERT_EQ(Error("CREATE TABLE CsRepl (Id int NULL, Note varchar(20) NULL)"), 0);
    // On insert this trigger writes 'marked' into the new rows' Note, which shows below that it
    // fired.
    ASSERT_EQ(Error("CREATE TRIGGER trg_CsRepl_Mark ON CsRepl FOR INSERT NOT FOR REPLICATION AS "
                    "UPDATE CsRepl SET Note = 'marked' WHERE Id IN (SELECT Id FROM inserted)"),
              0);
    ASSERT_EQ(Error("CREATE TRIGGER trg_CsRepl_Plain ON CsRepl FOR UPDATE AS SET NOCOUNT ON"), 0);
    // WITH APPEND and NOT FOR REPLICATION together must still leave the trigger marked.
    ASSERT_EQ(Error("CREATE TRIGGER trg_CsRepl_Both ON CsRepl FOR DELETE WITH APPEND NOT FOR REPLICATION AS "
                    "SET NOCOUNT ON"),
              0);
    // One digit per trigger, in the order Mark, Plain, Both, so "101" marks the first and third.
    EXPECT_EQ(Value("SELECT CAST(OBJECTPROPERTY(OBJECT_ID('trg_CsRepl_Mark'), 'ExecIsTriggerNotForRepl') AS varchar) "
                    "+ CAST(OBJECTPROPERTY(OBJECT_ID('trg_CsRepl_Plain'), 'ExecIsTriggerNotForRepl') AS varchar) "
                    "+ CAST(OBJECTPROPERTY(OBJECT_ID('trg_CsRepl_Both'), 'ExecIsTriggerNotForRepl') AS varchar)"),
              "101");
    // The table is no trigger, so the property is NULL for it.
    EXPECT_TRUE(Query("SELECT OBJECTPROPERTY(OBJECT_ID('CsRepl'), 'ExecIsTriggerNotForRepl')").rows.at(0).at(0).IsNull());
    ASSERT_EQ(Error("INSERT CsRepl VALUES (1, NULL)"), 0);
    // A plain insert is not replication, so the NOT FOR REPLICATION trigger still fired.
    EXPECT_EQ(Value("SELECT Note FROM CsRepl"), "marked");
    // The stored text of the trigger keeps the clause as it was written.
    EXPECT_NE(Value("SELECT text FROM syscomments WHERE id = OBJECT_ID('trg_CsRepl_Mark')").find("NOT FOR REPLICATION"),
              std::string::npos);
}

// Constraint changes of a table other tables refer to, made inside a
// transaction: the change holds in it, a rollback takes it back, and neither
// the rebuilt table's children nor their keys suffer (its rows are not deleted
// under them, so nothing cascades).
struct ReferredChange {
    // Run in the same batch right after BEGIN TRANSACTION; no COMMIT or ROLLBACK is part of it.
    const char* change;
    const char* check; // a SELECT of one value
    // Expected before the change and again once it is rolled back.
    const char* before;
    const char* after; // inside the transaction, once changed
};

// Combines the fixture's tables with one ReferredChange per test instance.
class ReferredChangeTest : public ConstraintStateTest, public ::testing::WithParamInterface<ReferredChange> {};

TEST_P(ReferredChangeTest, MadeInsideATransactionAndRolledBack)
{
    const ReferredChange& c = GetParam();
    // Confirms the baseline first, so that a later equal value really means a rollback.
    ASSERT_EQ(Value(c.check), c.before);
    // The transaction stays open after this batch, and the reads below run inside it.
    const BufferedSink changed = Run(std::string("BEGIN TRANSACTION\n") + c.change);
    ASSERT_FALSE(changed.HasError()) << c.change << "\n" << Describe(changed);
    EXPECT_EQ(Value(c.check), c.after) << c.change;
    // The change must not have taken CsParent's rows away, which would have cascaded into CsChild
    // and CsGrand.
    EXPECT_EQ(Counts(), "2|3|2") << c.change;
    ASSERT_EQ(Error("ROLLBACK TRANSACTION"), 0);
    EXPECT_EQ(Value(c.check), c.before) << c.change;
    EXPECT_EQ(Counts(), "2|3|2") << c.change;
    // Nothing of the transaction, nested or not, is left open.
    EXPECT_EQ(Value("SELECT @@TRANCOUNT"), "0");
}

TEST_P(ReferredChangeTest, MadeInsideATransactionAndCommittedKeepsTheKeys)
{
    const ReferredChange& c = GetParam();
    // BEGIN, the change and COMMIT go in one batch, so the change is kept.
    const BufferedSink changed = Run(std::string("BEGIN TRANSACTION\n") + c.change + "\nCOMMIT TRANSACTION");
    ASSERT_FALSE(changed.HasError()) << c.change << "\n" << Describe(changed);
    EXPECT_EQ(Value(c.check), c.after) << c.change;
    EXPECT_EQ(Counts(), "2|3|2") << c.change;
    // The keys to and from the changed table still hold and cascade.
    EXPECT_EQ(Error("INSERT CsChild VALUES (30, 3, 1)"), 547) << c.change;
    // Child 30 was refused, so this grand row has no child to refer to.
    EXPECT_EQ(Error("INSERT CsGrand VALUES (300, 30)"), 547) << c.change;
    // Parent 1's delete cascades to children 10 and 11 and to grand row 100. That leaves parent 2,
    // child 20 and grand row 200, or "1|1|1".
    ASSERT_EQ(Error("DELETE CsParent WHERE Id = 1"), 0) << c.change;
    EXPECT_EQ(Counts(), "1|1|1") << c.change;
}

// Every change succeeds on the fixture rows: names 'one' and 'two' are non-empty and unique. The
// ALTER COLUMN case shows in syscolumns as a length of 20 before and 40 after.
INSTANTIATE_TEST_SUITE_P(
    Changes, ReferredChangeTest,
    ::testing::Values(
        ReferredChange{"ALTER TABLE CsParent ADD CONSTRAINT CK_CsParent_Name CHECK (Name <> '')",
                       "SELECT COUNT(*) FROM sysobjects WHERE name = 'CK_CsParent_Name'", "0", "1"},
        ReferredChange{"ALTER TABLE CsParent ADD CONSTRAINT UQ_CsParent_Name UNIQUE (Name)",
                       "SELECT COUNT(*) FROM sysindexes WHERE name = 'UQ_CsParent_Name'", "0", "1"},
        ReferredChange{"ALTER TABLE CsParent DROP CONSTRAINT CK_CsParent_Id",
                       "SELECT COUNT(*) FROM sysobjects WHERE name = 'CK_CsParent_Id'", "1", "0"},
        ReferredChange{"ALTER TABLE CsParent NOCHECK CONSTRAINT CK_CsParent_Id",
                       "SELECT OBJECTPROPERTY(OBJECT_ID('CK_CsParent_Id'), 'CnstIsDisabled')", "0", "1"},
        ReferredChange{"ALTER TABLE CsParent ALTER COLUMN Name varchar(40) NULL",
                       "SELECT length FROM syscolumns WHERE id = OBJECT_ID('CsParent') AND name = 'Name'", "20", "40"},
        ReferredChange{"ALTER TABLE CsParent ADD CONSTRAINT DF_CsParent_Name DEFAULT ('new') FOR Name",
                       "SELECT COUNT(*) FROM sysobjects WHERE name = 'DF_CsParent_Name'", "0", "1"},
        // The child is itself a parent: switching its own key off and on again.
        ReferredChange{"ALTER TABLE CsChild NOCHECK CONSTRAINT ALL\nALTER TABLE CsChild WITH CHECK CHECK CONSTRAINT ALL",
                       "SELECT OBJECTPROPERTY(OBJECT_ID('FK_CsChild_Parent'), 'CnstIsNotTrusted')", "0", "0"},
        ReferredChange{"ALTER TABLE CsChild DROP CONSTRAINT CK_CsChild_Qty",
                       "SELECT COUNT(*) FROM sysobjects WHERE name = 'CK_CsChild_Qty'", "1", "0"}));

TEST_F(ConstraintStateTest, AFailedChangeInsideATransactionLeavesItOpenAndTheRowsThere)
{
    // The delete of grand row 200 is left pending in an open transaction.
    ASSERT_EQ(Error("BEGIN TRANSACTION DELETE CsGrand WHERE Id = 200"), 0);
    // Name 'two' is not longer than three: the new check fails on row 2.
    EXPECT_EQ(Error("ALTER TABLE CsParent ADD CONSTRAINT CK_CsParent_Long CHECK (len(Name) > 3)"), 547);
    // A 547 from ALTER TABLE leaves the transaction open, at the same depth.
    EXPECT_EQ(Value("SELECT @@TRANCOUNT"), "1");
    // The pending delete is still in effect, as "2|3|1" shows.
    EXPECT_EQ(Counts(), "2|3|1");
    ASSERT_EQ(Error("ROLLBACK"), 0);
    // Rolling back brings grand row 200 back.
    EXPECT_EQ(Counts(), "2|3|2");
}

namespace {

// Opens the server kept under `work` and runs a batch that must succeed.
BufferedSink CsRunIn(Server& server, const std::string& batch)
{
    // Each call opens its own session on the given server. The session ends on return, but the
    // sink keeps the results.
    LoginInfo login;
    // The test's tables are made and read in the sample database.
    login.database = Server::kSampleDatabase;
    auto session = server.Connect(login);
    BufferedSink sink;
    session->Execute(batch, sink);
    EXPECT_FALSE(sink.HasError()) << batch << "\n" << Describe(sink);
    return sink;
}

std::string CsStatesIn(Server& server)
{
    // Only the four FileKey constraints match the LIKE, and ORDER BY name fixes their order in the
    // text.
    const BufferedSink read = CsRunIn(
        server, "SELECT name, OBJECTPROPERTY(id, 'CnstIsDisabled'), OBJECTPROPERTY(id, 'CnstIsNotTrusted'), "
                "OBJECTPROPERTY(id, 'CnstIsNotRepl') FROM sysobjects WHERE name LIKE 'FileKey%' ORDER BY name");
    std::string text;
    // Each row ends in a space, so the text ends in one too, as the expected strings do.
    for (const std::string& row : Rows(read.resultSets.at(0)))
        text += row + " ";
    return text;
}

// Takes the catalogue back to how a build that kept no constraint states left it.
int CsForgetStates(const std::filesystem::path& folder)
{
    // Counts only the files in which the states table existed and was dropped.
    int rewritten = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Entries that do not give an edit handle are skipped.
        if (sqlite3* db = OpenServerFileForEdit(entry.path())) {
            // sqlite3_exec fails when the table is missing, so such files are not counted.
            if (sqlite3_exec(db, "DROP TABLE tw_constraint_states", nullptr, nullptr, nullptr) == SQLITE_OK)
                ++rewritten;
            sqlite3_close(db);
        }
    }
    return rewritten;
}

} // namespace

TEST(ConstraintStateFileTest, StatesSurviveReopeningAndEarlierFilesOpen)
{
    namespace fs = std::filesystem;
    // A folder of its own under the working directory, removed first so that no earlier run's
    // files stay.
    const fs::path work = fs::current_path() / "constraint-state-file";
    fs::remove_all(work);
    {
        std::string error;
        // The block scope closes the server before the next Open, so the states must come back
        // from its files.
        auto server = Server::Open(work.string(), &error);
        ASSERT_NE(server, nullptr) << error;
        // Four constraints, each showing one state: FileKeyRepl and FileKeyCheck are not for
        // replication, FileKeyOff is switched off, and FileKeyLoose was added unchecked.
        CsRunIn(*server, "CREATE TABLE FileParent (id int NOT NULL PRIMARY KEY)\n"
                         "CREATE TABLE FileChild (a int NULL CONSTRAINT FileKeyRepl REFERENCES FileParent (id) "
                         "NOT FOR REPLICATION, b int NULL CONSTRAINT FileKeyOff REFERENCES FileParent (id), "
                         "c int NULL CONSTRAINT FileKeyCheck CHECK NOT FOR REPLICATION (c > 0))\n"
                         "ALTER TABLE FileChild NOCHECK CONSTRAINT FileKeyOff\n"
                         "ALTER TABLE FileChild WITH NOCHECK ADD CONSTRAINT FileKeyLoose CHECK (b > 0)");
    }
    // In name order, with each state in the form "disabled|not trusted|not for replication".
    const std::string kept = "FileKeyCheck|0|0|1 FileKeyLoose|0|1|0 FileKeyOff|1|1|0 FileKeyRepl|0|0|1 ";
    {
        std::string error;
        auto server = Server::Open(work.string(), &error);
        ASSERT_NE(server, nullptr) << error;
        EXPECT_EQ(CsStatesIn(*server), kept);
    }
    // At least one server file must have lost its states table.
    ASSERT_GE(CsForgetStates(work / "data" / "server"), 1);
    {
        std::string error;
        auto server = Server::Open(work.string(), &error);
        ASSERT_NE(server, nullptr) << error;
        // An earlier file knows only what it kept: which constraints are switched off.
        EXPECT_EQ(CsStatesIn(*server), "FileKeyCheck|0|0|0 FileKeyLoose|0|0|0 FileKeyOff|1|1|0 FileKeyRepl|0|0|0 ");
        // With the states table gone, switching a key off is still kept and reads as disabled and
        // untrusted.
        CsRunIn(*server, "ALTER TABLE FileChild NOCHECK CONSTRAINT FileKeyRepl");
        EXPECT_EQ(CsStatesIn(*server), "FileKeyCheck|0|0|0 FileKeyLoose|0|0|0 FileKeyOff|1|1|0 FileKeyRepl|1|1|0 ");
    }
    // The folder is removed so that later runs start empty.
    fs::remove_all(work);
}

} // namespace tw::server::test
