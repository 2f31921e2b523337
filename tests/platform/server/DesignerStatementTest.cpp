// The statements the table designer sends: sp_rename of a column of any
// owner's table (the checks, constraints switched off and descriptions that
// name it following it), column types out of range refused, defaults and rules bound
// and unbound, and an identity column added to a table with rows.
#include "ServerFixture.h"

namespace tw::server::test {
namespace {

// Fixture for the designer statement tests. SetUp makes the login and user tw_dsown and two tables
// both named DsTable: tw_dsown's with columns a, b and one row (1, 2), and dbo's with columns a, c
// and no rows. Many tests call SetUp again inside their case loops to start each case from this
// state.
class DesignerStatementTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // The IF NOT EXISTS guards matter because SetUp runs many times in one test while TearDown
        // drops the user and login only once, at the end.
        Run("IF NOT EXISTS (SELECT 1 FROM master..syslogins WHERE name = 'tw_dsown') EXEC sp_addlogin 'tw_dsown', 'x'");
        Run("IF NOT EXISTS (SELECT 1 FROM sysusers WHERE name = 'tw_dsown') EXEC sp_adduser 'tw_dsown'");
        // These drops go through Run rather than Expect because the tables may not exist yet, and
        // the failure to drop a missing table must not fail the test.
        Run("DROP TABLE tw_dsown.DsTable");
        Run("DROP TABLE dbo.DsTable");
        // The owned table's single row lets tests show that a rename, owner change or rebuild
        // keeps data; its column b is absent from dbo's table, so a qualified name reaches only
        // one of the two.
        Expect("CREATE TABLE tw_dsown.DsTable (a int, b int)\nINSERT INTO tw_dsown.DsTable VALUES (1, 2)");
        Expect("CREATE TABLE dbo.DsTable (a int, c int)");
    }
    // Other tests list the database's users: the owner goes with its objects.
    void TearDown() override
    {
        Run("DROP TABLE tw_dsown.DsTable");
        Run("DROP TABLE dbo.DsTable");
        // The user is dropped before the login, in one batch, after both of its tables are gone.
        const BufferedSink gone = Run("EXEC sp_dropuser 'tw_dsown' EXEC sp_droplogin 'tw_dsown'");
        EXPECT_FALSE(gone.HasError()) << Describe(gone);
    }
    // Runs a setup batch that must succeed. ASSERT_FALSE returns only from this helper, so the
    // calling test carries on; the failure message shows the batch and its messages.
    void Expect(const std::string& batch)
    {
        BufferedSink sink = Run(batch);
        ASSERT_FALSE(sink.HasError()) << batch << ": " << Describe(sink);
    }
    // Quotes a name as a bracketed identifier and doubles each closing bracket, so a]"b becomes
    // [a]]"b]; a double quote inside the name is left as it is.
    static std::string Bracketed(const std::string& name)
    {
        std::string quoted = "[";
        for (const char c : name)
            quoted += c == ']' ? std::string("]]") : std::string(1, c);
        return quoted + "]";
    }
    // Lists the table's column names in colid order as one Outcome string, for example "a;c" for
    // dbo.DsTable; names are separated by ';'.
    std::string Columns(const char* table)
    {
        return Outcome(Run(std::string("SELECT name FROM syscolumns WHERE id = object_id('") + table +
                           "') ORDER BY colid"));
    }
};

// Each case renames one column in a freshly set up pair of tables, then checks both tables'
// columns, so a rename must reach exactly the owner's table named and leave the other alone.
TEST_F(DesignerStatementTest, AColumnOfAnyOwnersTableIsRenamed)
{
    const struct {
        const char* rename;
        const char* outcome;  // the first error, or "" for success
        const char* owned;    // tw_dsown.DsTable's columns afterwards
        const char* dbo;      // dbo.DsTable's
    } cases[] = {
        {"EXEC sp_rename 'tw_dsown.DsTable.a', 'renamed', 'COLUMN'", "", "renamed;b", "a;c"},
        {"EXEC sp_rename '[tw_dsown].[DsTable].[b]', 'b 2', 'COLUMN'", "", "a;b 2", "a;c"},
        {"EXEC sp_rename 'dbo.DsTable.a', 'x', 'COLUMN'", "", "a;b", "x;c"},
        {"EXEC sp_rename 'DsTable.c', 'y', 'COLUMN'", "", "a;b", "a;y"},
        {"EXEC sp_rename 'tw_dsown.DsTable.c', 'z', 'COLUMN'",
         "15248 Either the parameter @objname is ambiguous or the claimed @objtype (COLUMN) is wrong.", "a;b", "a;c"},
        {"EXEC sp_rename 'nobody.DsTable.a', 'z', 'COLUMN'",
         "15248 Either the parameter @objname is ambiguous or the claimed @objtype (COLUMN) is wrong.", "a;b", "a;c"},
    };
    // Cases 4 to 6 show name resolution: 'DsTable.c' without an owner finds dbo's table, while
    // tw_dsown's table has no column c and 'nobody' owns no DsTable, so both give 15248 and change
    // nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rename);
        // SetUp drops and recreates both tables, so a rename made by one case does not carry into
        // the next.
        SetUp();
        BufferedSink sink = Run(c.rename);
        if (*c.outcome == '\0')
            EXPECT_FALSE(sink.HasError()) << Describe(sink);
        else
            EXPECT_EQ(Outcome(sink), c.outcome);
        // Checked after failures as well, so a refused rename must leave both tables' column lists
        // as they were.
        EXPECT_EQ(Columns("tw_dsown.DsTable"), c.owned);
        EXPECT_EQ(Columns("dbo.DsTable"), c.dbo);
    }
    // The renamed column keeps its rows.
    SetUp();
    // The owned table's row (1, 2) must be read back through the new name as "1|2".
    Expect("EXEC sp_rename 'tw_dsown.DsTable.a', 'kept', 'COLUMN'");
    EXPECT_EQ(Outcome(Run("SELECT kept, b FROM tw_dsown.DsTable")), "1|2");
}

// The kept texts of the checks that name a renamed column name it as it is
// now, written as each was written, so that the table's script runs again;
// the checks go on holding the column.
TEST_F(DesignerStatementTest, ARenamedColumnIsRenamedInTheChecksThatNameIt)
{
    // Each case builds dbo.DsChecked, renames qty, compares the stored constraint texts, then
    // proves the checks still work and that their texts can be run again.
    const struct {
        const char* columns; // of dbo.DsChecked, with its constraints
        const char* rename;  // the new name of column qty
        const char* texts;   // the table's constraints afterwards: "name|text" by name, ';' between
    } cases[] = {
        {"qty int CONSTRAINT CK_q CHECK ([qty] >= 0)", "onHand", "CK_q|([onHand] >= 0)"},
        {"qty int CONSTRAINT CK_q CHECK (qty >= 0)", "onHand", "CK_q|(onHand >= 0)"},
        {"qty int CONSTRAINT CK_q CHECK (\"qty\" >= 0)", "onHand", "CK_q|(\"onHand\" >= 0)"},
        {"qty int CONSTRAINT CK_q CHECK (QTY >= 0)", "onHand", "CK_q|(onHand >= 0)"},
        // A new name that cannot stand bare is bracketed; brackets and quotes inside it are doubled.
        {"qty int CONSTRAINT CK_q CHECK (qty >= 0)", "on hand", "CK_q|([on hand] >= 0)"},
        {"qty int CONSTRAINT CK_q CHECK ([qty] >= 0 AND \"qty\" < 9)", "a]\"b",
         "CK_q|([a]]\"b] >= 0 AND \"a]\"\"b\" < 9)"},
        // A string holding the name, and longer names holding it, stay as they are.
        {"qty int, note varchar(9), CONSTRAINT CK_q CHECK (qty >= 0 AND ISNULL(note, '') <> 'qty')", "onHand",
         "CK_q|(onHand >= 0 AND ISNULL(note, '') <> 'qty')"},
        {"qty int, qtyMax int, CONSTRAINT CK_q CHECK (qty >= ISNULL(qtyMax, 0) AND [qty_] IS NULL), [qty_] int",
         "onHand", "CK_q|(onHand >= ISNULL(qtyMax, 0) AND [qty_] IS NULL)"},
        // A function of the column's name is still that function.
        {"qty int, abs int, CONSTRAINT CK_q CHECK (qty >= 0 AND abs(abs) < 9)", "onHand",
         "CK_q|(onHand >= 0 AND abs(abs) < 9)"},
        // Every check of the table that names it; the others as they were; a default with the name in a string.
        {"qty int CONSTRAINT CK_a CHECK (qty >= 0), n int CONSTRAINT CK_b CHECK (n > 0), "
         "note varchar(9) CONSTRAINT DF_note DEFAULT ('qty'), CONSTRAINT CK_c CHECK (qty < n OR qty = 0)",
         "onHand", "CK_a|(onHand >= 0);CK_b|(n > 0);CK_c|(onHand < n OR onHand = 0);DF_note|(('qty'))"},
    };
    // Lists every constraint whose parent is dbo.DsChecked with its stored text, ordered by name.
    // Rows are "name|text" and are joined by ';', which is the form the texts field is written in.
    constexpr const char* kTexts = "SELECT o.name, c.text FROM sysobjects o JOIN syscomments c ON c.id = o.id "
                                   "WHERE o.parent_obj = object_id('dbo.DsChecked') ORDER BY o.name";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        // Run, not Expect, because the first case finds no table to drop.
        Run("DROP TABLE dbo.DsChecked");
        Expect(std::string("CREATE TABLE dbo.DsChecked (") + c.columns + ")");
        Expect(std::string("EXEC sp_rename 'dbo.DsChecked.qty', '") + c.rename + "', 'COLUMN'");
        const BufferedSink texts = Run(kTexts);
        EXPECT_EQ(Outcome(texts), c.texts);
        // The check still holds the column.
        EXPECT_EQ(Outcome(Run("INSERT dbo.DsChecked (" + Bracketed(c.rename) + ") VALUES (-1)")).substr(0, 4), "547 ");
        // And each check's text makes the check again.
        for (const std::string& row : Rows(texts.resultSets.at(0))) {
            // Splits "CK_q|([onHand] >= 0)" at the first '|' into the name CK_q and the text
            // ([onHand] >= 0).
            const std::string name = row.substr(0, row.find('|'));
            // Only names starting with CK_ are remade as checks, so the default DF_note in the
            // last case is skipped. Dropping a check and adding it back from its stored text
            // proves that text parses under the column's new name.
            if (name.rfind("CK_", 0) == 0)
                Expect("ALTER TABLE dbo.DsChecked DROP CONSTRAINT " + name +
                       "\nALTER TABLE dbo.DsChecked ADD CONSTRAINT " + name + " CHECK " + row.substr(row.find('|') + 1));
        }
        // Remaking the checks from their texts must store the same texts again, so renamed text
        // survives a round trip.
        EXPECT_EQ(Outcome(Run(kTexts)), c.texts);
    }
    // sp_helpconstraint shows the text as it is now.
    const BufferedSink help = Run("EXEC sp_helpconstraint 'dbo.DsChecked'");
    ASSERT_FALSE(help.HasError()) << Describe(help);
    std::string shown;
    for (const ResultSet& set : help.resultSets)
        for (const std::string& row : Rows(set))
            shown += row + "\n";
    EXPECT_NE(shown.find("(onHand < n OR onHand = 0)"), std::string::npos) << shown;
    // DF_note's text (('qty')) does not contain "(qty", so this finds only an unrenamed reference
    // to the column at the start of a check's text.
    EXPECT_EQ(shown.find("(qty"), std::string::npos) << shown;
    Run("DROP TABLE dbo.DsChecked");
}

// Constraints switched off, which the table does not hold while they are off,
// and the column's description follow the renamed columns: switched on again
// the constraints hold the columns under their new names.
TEST_F(DesignerStatementTest, ConstraintsSwitchedOffAndDescriptionsFollowARenamedColumn)
{
    // The child is dropped before the parent its foreign key references.
    Run("DROP TABLE dbo.DsChild");
    Run("DROP TABLE dbo.DsParent");
    // Every constraint is switched off before any rename, so the renames act on disabled
    // constraints and the column's description is added under its old name qty.
    Expect("CREATE TABLE dbo.DsParent (id int PRIMARY KEY)\nINSERT dbo.DsParent VALUES (1)\n"
           "CREATE TABLE dbo.DsChild (id int, pid int CONSTRAINT FK_ds REFERENCES dbo.DsParent (id), "
           "qty int CONSTRAINT CK_ds CHECK ([qty] >= 0))\n"
           "EXEC sp_addextendedproperty 'MS_Description', 'how many', 'user', dbo, 'table', DsChild, 'column', qty\n"
           "ALTER TABLE dbo.DsChild NOCHECK CONSTRAINT ALL");
    // The renames cover the checked column, the foreign key column, and the parent's key column
    // that the foreign key references.
    Expect("EXEC sp_rename 'dbo.DsChild.qty', 'on hand', 'COLUMN'\n"
           "EXEC sp_rename 'dbo.DsChild.pid', 'parent', 'COLUMN'\n"
           "EXEC sp_rename 'dbo.DsParent.id', 'pkey', 'COLUMN'");
    // Still off: rows that break them go in.
    Expect("INSERT dbo.DsChild ([on hand], parent) VALUES (-1, 5)\nDELETE dbo.DsChild");
    // CHECK CONSTRAINT ALL switches both constraints back on under the renamed columns.
    Expect("ALTER TABLE dbo.DsChild CHECK CONSTRAINT ALL");
    EXPECT_EQ(Outcome(Run("INSERT dbo.DsChild ([on hand]) VALUES (-1)")).substr(0, 4), "547 ");
    // Parent 5 is refused because DsParent's only key, now the column pkey, holds 1.
    EXPECT_EQ(Outcome(Run("INSERT dbo.DsChild (parent) VALUES (5)")).substr(0, 4), "547 ");
    // This row passes both constraints: 2 >= 0, and parent 1 matches the row in DsParent.
    Expect("INSERT dbo.DsChild ([on hand], parent) VALUES (2, 1)");
    // The check's stored text uses the new name, which needs brackets because it contains a space.
    EXPECT_EQ(Outcome(Run("SELECT text FROM syscomments WHERE id = object_id('CK_ds')")), "([on hand] >= 0)");
    // The description is listed under the column's new name.
    EXPECT_EQ(Outcome(Run("SELECT objname, value FROM ::fn_listextendedproperty(NULL, 'user', 'dbo', 'table', "
                          "'DsChild', 'column', NULL)")),
              "on hand|how many");
    Run("DROP TABLE dbo.DsChild");
    Run("DROP TABLE dbo.DsParent");
}

// Each bad declaration must be refused in CREATE TABLE, ALTER TABLE ADD and ALTER COLUMN, and none
// of them may leave a table or a column change behind.
TEST_F(DesignerStatementTest, TypesOutOfRangeAreRefused)
{
    const struct {
        const char* declaration;
        const char* outcome;
    } cases[] = {
        {"d decimal(0)", "1001 Length or precision specification 0 is invalid."},
        {"d numeric(39, 2)",
         "2750 Column or parameter #3: Specified column precision 39 is greater than the maximum precision of 38."},
        {"d decimal(5, 6)",
         "2751 Column or parameter #3: Specified column scale 6 is greater than the specified precision of 5."},
        {"v varchar(0)", "1001 Length or precision specification 0 is invalid."},
        {"v varbinary(0)", "1001 Length or precision specification 0 is invalid."},
        {"v varchar(8001)",
         "131 The size (8001) given to the column 'v' exceeds the maximum allowed for any data type (8000)."},
        {"v nvarchar(4001)",
         "131 The size (4001) given to the column 'v' exceeds the maximum allowed for any data type (4000)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration);
        Run("DROP TABLE dbo.DsRange");
        // The declaration follows two valid columns, which is why the messages name column or
        // parameter #3.
        EXPECT_EQ(Outcome(Run(std::string("CREATE TABLE dbo.DsRange (a int, b int, ") + c.declaration + ")")),
                  c.outcome);
        // The refused CREATE TABLE must leave no table behind, which object_id shows as NULL.
        EXPECT_EQ(Outcome(Run("SELECT object_id('dbo.DsRange')")), "NULL");
        // Added and altered columns are checked alike; the table keeps its columns.
        Expect("CREATE TABLE dbo.DsRange (a int, b int)");
        // Only the first four characters of each message are compared, the error number such as
        // "2750" or "131 ".
        EXPECT_EQ(Outcome(Run(std::string("ALTER TABLE dbo.DsRange ADD ") + c.declaration)).substr(0, 4),
                  std::string(c.outcome).substr(0, 4));
        // substr(2) strips the column name and its space, so "d decimal(5, 6)" becomes "decimal(5,
        // 6)" and is applied to column b.
        EXPECT_EQ(Outcome(Run(std::string("ALTER TABLE dbo.DsRange ALTER COLUMN b ") +
                              (std::string(c.declaration).substr(2))))
                      .substr(0, 4),
                  std::string(c.outcome).substr(0, 4));
        // Both refused ALTERs must leave the table with exactly columns a and b.
        EXPECT_EQ(Columns("dbo.DsRange"), "a;b");
    }
    // The largest of each is taken.
    Run("DROP TABLE dbo.DsRange");
    // Each limit is accepted at its edge: precision 38 with scale equal to it, varchar 8000,
    // nvarchar 4000, and the smallest precision, 1.
    Expect("CREATE TABLE dbo.DsRange (d decimal(38, 38), v varchar(8000), n nvarchar(4000), e numeric(1))");
    Run("DROP TABLE dbo.DsRange");
}

// Each case describes dbo.DsDescribed, renames it, moves it to tw_dsown, does both in one
// transaction, or rolls a rename back. It then looks for the description under the owner and name
// where the table should end up.
TEST_F(DesignerStatementTest, ARenamedOrMovedTableTakesItsDescriptionAlong)
{
    const struct {
        const char* change;
        const char* owner;  // where the description is afterwards
        const char* name;
    } cases[] = {
        {"EXEC sp_rename 'dbo.DsDescribed', 'DsRenamed'", "dbo", "DsRenamed"},
        {"EXEC sp_changeobjectowner 'dbo.DsDescribed', 'tw_dsown'", "tw_dsown", "DsDescribed"},
        {"BEGIN TRAN EXEC sp_rename 'dbo.DsDescribed', 'DsRenamed' "
         "EXEC sp_changeobjectowner 'dbo.DsRenamed', 'tw_dsown' COMMIT",
         "tw_dsown", "DsRenamed"},
        {"BEGIN TRAN EXEC sp_rename 'dbo.DsDescribed', 'DsRenamed' ROLLBACK", "dbo", "DsDescribed"},
    };
    // Reads the table's MS_Description as varchar; with no description, or no such table, Outcome
    // is the empty string.
    auto described = [&](const std::string& owner, const std::string& name) {
        return Outcome(Run("SELECT CAST(value AS varchar(20)) FROM ::fn_listextendedproperty('MS_Description', "
                           "'user', '" + owner + "', 'table', '" + name + "', NULL, NULL)"));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // All four names a case can leave behind are dropped, guarded by object_id, so every case
        // starts from dbo.DsDescribed alone.
        for (const char* table : {"dbo.DsDescribed", "dbo.DsRenamed", "tw_dsown.DsDescribed", "tw_dsown.DsRenamed"})
            Run(std::string("IF object_id('") + table + "') IS NOT NULL DROP TABLE " + table);
        Expect("CREATE TABLE dbo.DsDescribed (a int)\n"
               "EXEC sp_addextendedproperty 'MS_Description', 'kept', 'user', 'dbo', 'table', 'DsDescribed'");
        Expect(c.change);
        EXPECT_EQ(described(c.owner, c.name), "kept");
        // A new table under the old name starts without it.
        if (std::string(c.owner) + c.name != "dboDsDescribed") {
            EXPECT_EQ(described("dbo", "DsDescribed"), "");
            Expect("CREATE TABLE dbo.DsDescribed (a int)");
            // A new table made under the old name must not pick up the moved table's description.
            EXPECT_EQ(described("dbo", "DsDescribed"), "");
        }
    }
    for (const char* table : {"dbo.DsDescribed", "dbo.DsRenamed", "tw_dsown.DsDescribed", "tw_dsown.DsRenamed"})
        Run(std::string("IF object_id('") + table + "') IS NOT NULL DROP TABLE " + table);
}

// Each case makes dbo.DsOnly, with key and row 1, and a view over it, tries one owner change, then
// runs a query showing where the object ended up.
TEST_F(DesignerStatementTest, AnObjectChangesOwner)
{
    const struct {
        const char* change;
        const char* outcome;  // Outcome() of the change: the first error, or "" for success
        const char* check;    // a query afterwards
        const char* answer;
    } cases[] = {
        {"EXEC sp_changeobjectowner 'DsOnly', 'tw_dsown'", "", "SELECT a FROM tw_dsown.DsOnly", "1"},
        {"EXEC sp_changeobjectowner 'dbo.DsOnly', 'tw_dsown'", "",
         "SELECT user_name(uid), object_id('dbo.DsOnly') FROM sysobjects WHERE name = 'DsOnly'", "tw_dsown|NULL"},
        {"EXEC sp_changeobjectowner '[dbo].[DsOnlyView]', 'tw_dsown'", "", "SELECT a FROM tw_dsown.DsOnlyView", "1"},
        {"EXEC sp_changeobjectowner 'tw_dsown.DsTable', 'dbo'",
         "15505 Cannot change owner of object 'tw_dsown.DsTable' or one of its child objects because the new owner "
         "'dbo' already has an object with the same name.",
         "SELECT a, b FROM tw_dsown.DsTable", "1|2"},
        {"EXEC sp_changeobjectowner 'NoSuchTable', 'tw_dsown'",
         "15001 Object 'NoSuchTable' does not exist or is not a valid object for this operation.",
         "SELECT a FROM dbo.DsOnly", "1"},
        {"EXEC sp_changeobjectowner 'tw_dsown.DsOnly', 'dbo'",
         "15001 Object 'tw_dsown.DsOnly' does not exist or is not a valid object for this operation.",
         "SELECT a FROM dbo.DsOnly", "1"},
        {"EXEC sp_changeobjectowner 'DsOnly', 'nobody'",
         "15410 User or role 'nobody' does not exist in this database.", "SELECT a FROM dbo.DsOnly", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // SetUp recreates tw_dsown.DsTable beside dbo.DsTable, which is what makes moving
        // tw_dsown.DsTable to dbo fail with 15505.
        SetUp();
        // Views go before tables, and both owners' copies are dropped, because an earlier case may
        // have moved either object.
        Run("DROP VIEW tw_dsown.DsOnlyView");
        Run("DROP VIEW dbo.DsOnlyView");
        Run("DROP TABLE tw_dsown.DsOnly");
        Run("DROP TABLE dbo.DsOnly");
        Expect("CREATE TABLE dbo.DsOnly (a int PRIMARY KEY)\nINSERT INTO dbo.DsOnly VALUES (1)");
        Expect("CREATE VIEW dbo.DsOnlyView AS SELECT a FROM dbo.DsOnly");
        BufferedSink sink = Run(c.change);
        if (*c.outcome == '\0')
            EXPECT_FALSE(sink.HasError()) << Describe(sink);
        else
            EXPECT_EQ(Outcome(sink), c.outcome);
        // For refused changes the query reads the object under its old owner, so nothing may have
        // moved.
        EXPECT_EQ(Outcome(Run(c.check)), c.answer);
    }
    // The table's own constraint moves with it.
    EXPECT_EQ(Outcome(Run("EXEC sp_changeobjectowner 'DsOnly', 'tw_dsown'\nSELECT user_name(uid) FROM sysobjects "
                          "WHERE parent_obj = object_id('tw_dsown.DsOnly')")),
              "tw_dsown");
    // The view stays with dbo, because only the table moved in the last step.
    Run("DROP VIEW dbo.DsOnlyView");
    Run("DROP TABLE tw_dsown.DsOnly");
}

// Each batch either fails with the expected first error or ends in a SELECT whose single row
// proves every earlier statement ran.
TEST_F(DesignerStatementTest, StatisticsAreMadeAndDropped)
{
    const struct {
        const char* batch;
        const char* outcome;  // Outcome(): the first error, else the rows
    } cases[] = {
        {"CREATE STATISTICS s1 ON DsTable (a, c) WITH FULLSCAN\nDROP STATISTICS DsTable.s1\nSELECT 1", "1"},
        {"CREATE STATISTICS s1 ON dbo.DsTable (a) WITH SAMPLE 50 PERCENT, NORECOMPUTE\n"
         "CREATE STATISTICS s1 ON dbo.DsTable (c)",
         "1913 The operation failed because an index or statistics with name 's1' already exists on table 'DsTable'."},
        {"CREATE STATISTICS s1 ON DsTable (a)\nCREATE INDEX s1 ON DsTable (c)",
         "1913 The operation failed because an index or statistics with name 's1' already exists on table 'DsTable'."},
        {"CREATE INDEX s1 ON DsTable (c)\nCREATE STATISTICS s1 ON DsTable (a)",
         "1913 The operation failed because an index or statistics with name 's1' already exists on table 'DsTable'."},
        {"CREATE STATISTICS s1 ON NoSuchTable (a)",
         "1088 Cannot find the object \"NoSuchTable\" because it does not exist or you do not have permissions."},
        {"CREATE STATISTICS s1 ON DsTable (zz)",
         "1911 Column name 'zz' does not exist in the target table or view."},
        {"DROP STATISTICS DsTable.nosuch",
         "3701 Cannot drop the statistics 'DsTable.nosuch', because it does not exist in the system catalog."},
        {"CREATE STATISTICS s1 ON DsTable (a)\nDROP STATISTICS DsTable.s1\nDROP STATISTICS DsTable.s1",
         "3701 Cannot drop the statistics 'DsTable.s1', because it does not exist in the system catalog."},
        {"CREATE STATISTICS s1 ON DsTable (a)\nDROP STATISTICS tw_dsown.DsTable.s1",
         "3701 Cannot drop the statistics 'tw_dsown.DsTable.s1', because it does not exist in the system catalog."},
        {"CREATE STATISTICS s1 ON tw_dsown.DsTable (b)\nDROP STATISTICS tw_dsown.DsTable.s1\n"
         "CREATE STATISTICS s1 ON tw_dsown.DsTable (b)\nSELECT 2",
         "2"},
        // Dropping the table drops its statistics.
        {"CREATE STATISTICS s1 ON DsTable (a)\nDROP TABLE DsTable\nCREATE TABLE DsTable (a int)\n"
         "CREATE STATISTICS s1 ON DsTable (a)\nSELECT 3",
         "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch);
        // SetUp drops and recreates both DsTable tables, so an index or statistics named s1 from
        // one case is gone before the next. The last case shows that a table's statistics go when
        // the table is dropped.
        SetUp();
        EXPECT_EQ(Outcome(Run(c.batch)), c.outcome);
    }
}

// The default DsDefault evaluates to 40 + 2 = 42, so a column it fills shows 42 where NULL would
// otherwise appear.
TEST_F(DesignerStatementTest, ADefaultIsBoundAndUnbound)
{
    const struct {
        const char* batch;
        const char* outcome;  // Outcome(): the first error, else the rows
    } cases[] = {
        {"EXEC sp_bindefault 'DsDefault', 'DsTable.a'\nINSERT INTO DsTable (c) VALUES (1)\nSELECT a, c FROM DsTable",
         "42|1"},
        {"EXEC sp_bindefault 'DsDefault', 'tw_dsown.DsTable.b'\nINSERT INTO tw_dsown.DsTable (a) VALUES (5)\n"
         "SELECT a, b FROM tw_dsown.DsTable ORDER BY a",
         "1|2;5|42"},
        {"EXEC sp_bindefault 'DsDefault', 'DsTable.a'\nEXEC sp_unbindefault 'DsTable.a'\n"
         "INSERT INTO DsTable (c) VALUES (1)\nSELECT a, c FROM DsTable",
         "NULL|1"},
        {"EXEC sp_bindefault 'DsDefault', 'DsTable.c'\n"
         "SELECT object_name(cdefault) FROM syscolumns WHERE id = object_id('DsTable') AND name = 'c'",
         "DsDefault"},
        {"EXEC sp_bindefault 'NoSuchDefault', 'DsTable.a'", "15016 The default 'NoSuchDefault' does not exist."},
        {"EXEC sp_bindefault 'DsDefault', 'DsTable.zz'",
         "15104 You do not own a table named 'DsTable' that has a column named 'zz'."},
        {"EXEC sp_unbindefault 'DsTable.a'", "15236 Column 'DsTable.a' has no default."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch);
        SetUp();
        // SetUp has already dropped the tables an earlier case may have bound the default to; it
        // is then remade fresh for each case.
        Run("DROP DEFAULT DsDefault");
        Expect("CREATE DEFAULT DsDefault AS 40 + 2");
        // In the second case tw_dsown's existing row (1, 2) keeps b = 2 and only the new row gets
        // 42, giving "1|2;5|42".
        EXPECT_EQ(Outcome(Run(c.batch)), c.outcome);
    }
}


// A rule is checked on the values an INSERT or UPDATE writes, never on the rows
// already there when it is bound; NULL passes as it passes a CHECK.
TEST_F(DesignerStatementTest, ARuleIsBoundCheckedAndUnbound)
{
    // Error 513's message names the table and column. It is built for dbo.DsTable's column a,
    // while the tw_dsown case writes its own message for column b.
    const char* const conflict = "513 A column insert or update conflicts with a rule imposed by a previous CREATE "
                                 "RULE statement. The statement was terminated. The conflict occurred in database "
                                 "'TarnSample', table 'DsTable', column 'a'.";
    const struct {
        const char* batch;
        const char* outcome;
    } cases[] = {
        {"EXEC sp_bindrule 'DsRule', 'DsTable.a'\nINSERT INTO DsTable (a, c) VALUES (5, 1)\nSELECT a, c FROM DsTable",
         "5|1"},
        {"EXEC sp_bindrule 'DsRule', 'DsTable.a'\nINSERT INTO DsTable (a, c) VALUES (-1, 1)", conflict},
        {"EXEC sp_bindrule 'DsRule', 'DsTable.a'\nINSERT INTO DsTable (a, c) VALUES (7, 1)", conflict},
        {"EXEC sp_bindrule 'DsRule', 'DsTable.a'\nINSERT INTO DsTable (a, c) VALUES (NULL, 1)\nSELECT a, c FROM DsTable",
         "NULL|1"},
        {"EXEC sp_bindrule 'DsRule', 'DsTable.a'\nINSERT INTO DsTable (a, c) VALUES (3, 1)\n"
         "UPDATE DsTable SET a = 100",
         conflict},
        // The rows already there are not checked when the rule is bound.
        {"INSERT INTO DsTable (a, c) VALUES (-9, 1)\nEXEC sp_bindrule 'DsRule', 'DsTable.a'\nSELECT a FROM DsTable",
         "-9"},
        {"EXEC sp_bindrule 'DsRule', 'tw_dsown.DsTable.b'\nINSERT INTO tw_dsown.DsTable VALUES (1, 20)",
         "513 A column insert or update conflicts with a rule imposed by a previous CREATE RULE statement. The "
         "statement was terminated. The conflict occurred in database 'TarnSample', table 'DsTable', column 'b'."},
        {"EXEC sp_bindrule 'DsRule', 'DsTable.a'\nEXEC sp_unbindrule 'DsTable.a'\n"
         "INSERT INTO DsTable (a, c) VALUES (-1, 1)\nSELECT a FROM DsTable",
         "-1"},
        // A second rule takes the first one's place.
        {"EXEC sp_bindrule 'DsRule', 'DsTable.a'\nEXEC sp_bindrule 'DsOther', 'DsTable.a'\n"
         "INSERT INTO DsTable (a, c) VALUES (7, 1)\nSELECT a FROM DsTable",
         "7"},
        {"EXEC sp_bindrule 'DsRule', 'DsTable.a'\n"
         "SELECT object_name(domain) FROM syscolumns WHERE id = object_id('DsTable') AND name = 'a'",
         "DsRule"},
        {"EXEC sp_bindrule 'DsRule', 'DsTable.a'\nDROP RULE DsRule",
         "3716 The rule 'DsRule' cannot be dropped because it is bound to one or more column."},
        // The rule goes with its column, and a dropped table's binding goes with it.
        {"EXEC sp_bindrule 'DsRule', 'DsTable.a'\nALTER TABLE DsTable DROP COLUMN a\nDROP RULE DsRule\n"
         "SELECT count(*) FROM syscolumns WHERE domain <> 0 AND id = object_id('DsTable')",
         "0"},
        {"EXEC sp_bindrule 'DsRule', 'DsTable.a'\nDROP TABLE DsTable\nDROP RULE DsRule\nSELECT 1", "1"},
        {"EXEC sp_bindrule 'NoSuchRule', 'DsTable.a'", "15017 The rule 'NoSuchRule' does not exist."},
        {"EXEC sp_bindrule 'DsRule', 'DsTable.zz'",
         "15104 You do not own a table named 'DsTable' that has a column named 'zz'."},
        {"EXEC sp_unbindrule 'DsTable.a'", "15238 Column 'DsTable.a' has no rule."},
    };
    // DsRule allows 0 to 10 except 7. In the cases below, -1 and 100 fall outside the range, 7 is
    // excluded, 5 is accepted, and NULL passes. DsOther allows anything above 0, so binding it
    // over DsRule lets 7 in.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch);
        SetUp();
        // SetUp, then these drops, clear the tables and rules left by earlier cases of both rule
        // tests, so both rules can be made again from scratch.
        Run("DROP TABLE DsTyped");
        Run("DROP TABLE DsLater");
        Run("DROP RULE DsRule");
        Run("DROP RULE DsOther");
        Expect("CREATE RULE DsRule AS @value BETWEEN 0 AND 10 AND @value <> 7");
        Expect("CREATE RULE DsOther AS @v > 0");
        // In the tw_dsown case, inserting (1, 20) breaks the rule on b, because 20 is greater than
        // 10.
        EXPECT_EQ(Outcome(Run(c.batch)), c.outcome);
    }
    // Its messages are SQL Server's.
    SetUp();
    // Binding and unbinding succeed without errors, but each sends an informational message at
    // level 10, which Describe lists in order.
    BufferedSink bound = Run("EXEC sp_bindrule 'DsRule', 'DsTable.a'\nEXEC sp_unbindrule 'DsTable.a'");
    EXPECT_EQ(Describe(bound), "Msg 15514, Level 10, Line 1: Rule bound to table column.\n"
                               "Msg 15520, Level 10, Line 1: Rule unbound from table column.\n");
}

// Bound to a user type, a rule holds in the columns of that type, those made
// later too; with 'futureonly' only in columns made later.
TEST_F(DesignerStatementTest, ARuleBoundToAUserTypeHoldsInItsColumns)
{
    // Each case binds DsRule to the user type DsRuled, which the column DsTyped.v uses, and tries
    // values against the existing column and against a column made afterwards.
    const struct {
        const char* batch;
        const char* outcome;
    } cases[] = {
        {"EXEC sp_bindrule 'DsRule', 'DsRuled'\nINSERT INTO DsTyped VALUES (11)",
         "513 A column insert or update conflicts with a rule imposed by a previous CREATE RULE statement. The "
         "statement was terminated. The conflict occurred in database 'TarnSample', table 'DsTyped', column 'v'."},
        {"EXEC sp_bindrule 'DsRule', 'DsRuled'\nCREATE TABLE DsLater (w DsRuled)\nINSERT INTO DsLater VALUES (11)",
         "513 A column insert or update conflicts with a rule imposed by a previous CREATE RULE statement. The "
         "statement was terminated. The conflict occurred in database 'TarnSample', table 'DsLater', column 'w'."},
        {"EXEC sp_bindrule 'DsRule', 'DsRuled', 'futureonly'\nINSERT INTO DsTyped VALUES (11)\nSELECT v FROM DsTyped",
         "11"},
        {"EXEC sp_bindrule 'DsRule', 'DsRuled', 'futureonly'\nCREATE TABLE DsLater (w DsRuled)\n"
         "INSERT INTO DsLater VALUES (7)",
         "513 A column insert or update conflicts with a rule imposed by a previous CREATE RULE statement. The "
         "statement was terminated. The conflict occurred in database 'TarnSample', table 'DsLater', column 'w'."},
        {"EXEC sp_bindrule 'DsRule', 'DsRuled'\nEXEC sp_unbindrule 'DsRuled'\nINSERT INTO DsTyped VALUES (11)\n"
         "SELECT v FROM DsTyped",
         "11"},
        {"EXEC sp_bindrule 'DsRule', 'DsRuled'\nSELECT object_name(domain) FROM systypes WHERE name = 'DsRuled'",
         "DsRule"},
        {"EXEC sp_unbindrule 'DsRuled'", "15239 User data type 'DsRuled' has no rule."},
    };
    // SetUp recreates DsTable; DsTyped and DsLater are then dropped before the type they use, and
    // the type before the rule it may hold.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch);
        SetUp();
        Run("DROP TABLE DsTyped");
        Run("DROP TABLE DsLater");
        Run("EXEC sp_droptype 'DsRuled'");
        Run("DROP RULE DsRule");
        Expect("CREATE RULE DsRule AS @value BETWEEN 0 AND 10 AND @value <> 7");
        Expect("EXEC sp_addtype 'DsRuled', 'int'");
        Expect("CREATE TABLE DsTyped (v DsRuled)");
        // With 'futureonly', the existing column v accepts 11, but the later column w still
        // refuses 7.
        EXPECT_EQ(Outcome(Run(c.batch)), c.outcome);
    }
    // The loop's tables are dropped first, so the type has no columns when it is bound, unbound
    // and finally dropped below.
    SetUp();
    Run("DROP TABLE DsTyped");
    Run("DROP TABLE DsLater");
    BufferedSink bound = Run("EXEC sp_bindrule 'DsRule', 'DsRuled'\nEXEC sp_unbindrule 'DsRuled'");
    EXPECT_EQ(Describe(bound), "Msg 15515, Level 10, Line 1: Rule bound to data type.\n"
                               "Msg 15522, Level 10, Line 1: Rule unbound from data type.\n");
    // Other tests count the database's own types.
    Expect("EXEC sp_droptype 'DsRuled'\nDROP RULE DsRule");
}

// Added to a table with rows, an identity column numbers them in the order
// they were put in, and later rows go on from there.
TEST_F(DesignerStatementTest, AnIdentityColumnIsAddedToATableWithRows)
{
    // Each case adds an identity column n to dbo.DsTable after three rows have been inserted, then
    // inserts one more row and reads every row in n order.
    const struct {
        const char* add;
        const char* outcome; // the rows after one more insert, or the first error
        // The expected columns after the ADD default to a;c;n. Only the refused varchar case
        // overrides this with a;c. In the 2744 case the first ADD succeeds, so n stays.
        const char* columns = "a;c;n";
    } cases[] = {
        {"ALTER TABLE DsTable ADD n int IDENTITY(1, 1) NOT NULL", "30|1;10|2;20|3;40|4"},
        {"ALTER TABLE DsTable ADD n int IDENTITY", "30|1;10|2;20|3;40|4"},
        {"ALTER TABLE DsTable ADD n int IDENTITY(100, 10)", "30|100;10|110;20|120;40|130"},
        {"ALTER TABLE DsTable ADD n bigint IDENTITY(5, -1) NOT NULL", "30|5;10|4;20|3;40|2"},
        {"ALTER TABLE DsTable ADD n decimal(9, 0) IDENTITY(1000, 1)", "30|1000;10|1001;20|1002;40|1003"},
        {"ALTER TABLE DsTable ADD n varchar(10) IDENTITY",
         "2749 Identity column 'n' must be of data type int, bigint, smallint, tinyint, or decimal or numeric with a "
         "scale of 0, and constrained to be nonnullable.",
         "a;c"},
        {"ALTER TABLE DsTable ADD n int IDENTITY\nALTER TABLE DsTable ADD m int IDENTITY",
         "2744 Multiple identity columns specified for table 'DsTable'. Only one identity column per table is "
         "allowed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.add);
        SetUp();
        // The values 30, 10, 20 go in out of order, with an index on a, so numbering by insertion
        // (30 gets 1, 10 gets 2, 20 gets 3) differs from numbering in a's order.
        Expect("INSERT INTO DsTable (a) VALUES (30)\nINSERT INTO DsTable (a) VALUES (10)\n"
               "INSERT INTO DsTable (a) VALUES (20)\nCREATE INDEX DsTableA ON DsTable (a)");
        BufferedSink sink = Run(c.add);
        // A refused batch is checked by its first error and by the columns left on the table, and
        // no further insert is made.
        if (sink.HasError()) {
            EXPECT_EQ(Outcome(sink), c.outcome);
            EXPECT_EQ(Columns("DsTable"), c.columns);
            continue;
        }
        Expect("INSERT INTO DsTable (a) VALUES (40)");
        // Only the negative step case's outcome contains "|5;". Its numbers fall 5, 4, 3, 2 in
        // insertion order, so it is read with ORDER BY n DESC to keep the rows in that order.
        const std::string order = std::string(c.outcome).find("|5;") != std::string::npos ? "DESC" : "";
        EXPECT_EQ(Outcome(Run("SELECT a, n FROM DsTable ORDER BY n " + order)), c.outcome);
        // The column reads as an identity that does not allow NULL, including the cases declared
        // without NOT NULL.
        EXPECT_EQ(Outcome(Run("SELECT COLUMNPROPERTY(object_id('DsTable'), 'n', 'IsIdentity'), "
                              "COLUMNPROPERTY(object_id('DsTable'), 'n', 'AllowsNull')")),
                  "1|0");
        // The table's index survives the rebuild.
        EXPECT_EQ(Outcome(Run("SELECT count(*) FROM sysindexes WHERE id = object_id('DsTable') AND name = 'DsTableA'")),
                  "1");
    }
    // An empty table's first row takes the seed.
    SetUp();
    // With no rows present, the first insert takes the seed 7 rather than 7 + 3, and @@IDENTITY
    // reports the same value.
    Expect("ALTER TABLE DsTable ADD n int IDENTITY(7, 3)");
    Expect("INSERT INTO DsTable (a) VALUES (1)");
    EXPECT_EQ(Outcome(Run("SELECT n, @@IDENTITY FROM DsTable")), "7|7");
}

}  // namespace
}  // namespace tw::server::test
