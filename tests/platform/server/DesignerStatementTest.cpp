// The statements the table designer sends: sp_rename of a column of any
// owner's table, and column types whose length, precision or scale is out of
// range refused as SQL Server refuses them, leaving the table as it was.
#include "ServerFixture.h"

namespace tw::server::test {
namespace {

class DesignerStatementTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        Run("IF NOT EXISTS (SELECT 1 FROM master..syslogins WHERE name = 'tw_dsown') EXEC sp_addlogin 'tw_dsown', 'x'");
        Run("IF NOT EXISTS (SELECT 1 FROM sysusers WHERE name = 'tw_dsown') EXEC sp_adduser 'tw_dsown'");
        Run("DROP TABLE tw_dsown.DsTable");
        Run("DROP TABLE dbo.DsTable");
        Expect("CREATE TABLE tw_dsown.DsTable (a int, b int)\nINSERT INTO tw_dsown.DsTable VALUES (1, 2)");
        Expect("CREATE TABLE dbo.DsTable (a int, c int)");
    }
    void Expect(const std::string& batch)
    {
        BufferedSink sink = Run(batch);
        ASSERT_FALSE(sink.HasError()) << batch << ": " << Describe(sink);
    }
    std::string Columns(const char* table)
    {
        return Outcome(Run(std::string("SELECT name FROM syscolumns WHERE id = object_id('") + table +
                           "') ORDER BY colid"));
    }
};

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
         "15248 Either the parameter @objname is ambiguous or the claimed @objtype (column) is wrong.", "a;b", "a;c"},
        {"EXEC sp_rename 'nobody.DsTable.a', 'z', 'COLUMN'",
         "15248 Either the parameter @objname is ambiguous or the claimed @objtype (column) is wrong.", "a;b", "a;c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rename);
        SetUp();
        BufferedSink sink = Run(c.rename);
        if (*c.outcome == '\0')
            EXPECT_FALSE(sink.HasError()) << Describe(sink);
        else
            EXPECT_EQ(Outcome(sink), c.outcome);
        EXPECT_EQ(Columns("tw_dsown.DsTable"), c.owned);
        EXPECT_EQ(Columns("dbo.DsTable"), c.dbo);
    }
    // The renamed column keeps its rows.
    SetUp();
    Expect("EXEC sp_rename 'tw_dsown.DsTable.a', 'kept', 'COLUMN'");
    EXPECT_EQ(Outcome(Run("SELECT kept, b FROM tw_dsown.DsTable")), "1|2");
}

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
        EXPECT_EQ(Outcome(Run(std::string("CREATE TABLE dbo.DsRange (a int, b int, ") + c.declaration + ")")),
                  c.outcome);
        EXPECT_EQ(Outcome(Run("SELECT object_id('dbo.DsRange')")), "NULL");
        // Added and altered columns are checked alike; the table keeps its columns.
        Expect("CREATE TABLE dbo.DsRange (a int, b int)");
        EXPECT_EQ(Outcome(Run(std::string("ALTER TABLE dbo.DsRange ADD ") + c.declaration)).substr(0, 4),
                  std::string(c.outcome).substr(0, 4));
        EXPECT_EQ(Outcome(Run(std::string("ALTER TABLE dbo.DsRange ALTER COLUMN b ") +
                              (std::string(c.declaration).substr(2))))
                      .substr(0, 4),
                  std::string(c.outcome).substr(0, 4));
        EXPECT_EQ(Columns("dbo.DsRange"), "a;b");
    }
    // The largest of each is taken.
    Run("DROP TABLE dbo.DsRange");
    Expect("CREATE TABLE dbo.DsRange (d decimal(38, 38), v varchar(8000), n nvarchar(4000), e numeric(1))");
    Run("DROP TABLE dbo.DsRange");
}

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
        SetUp();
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
        EXPECT_EQ(Outcome(Run(c.check)), c.answer);
    }
    // The table's own constraint moves with it.
    EXPECT_EQ(Outcome(Run("EXEC sp_changeobjectowner 'DsOnly', 'tw_dsown'\nSELECT user_name(uid) FROM sysobjects "
                          "WHERE parent_obj = object_id('tw_dsown.DsOnly')")),
              "tw_dsown");
    Run("DROP VIEW dbo.DsOnlyView");
    Run("DROP TABLE tw_dsown.DsOnly");
}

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
        SetUp();
        EXPECT_EQ(Outcome(Run(c.batch)), c.outcome);
    }
}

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
        Run("DROP DEFAULT DsDefault");
        Expect("CREATE DEFAULT DsDefault AS 40 + 2");
        EXPECT_EQ(Outcome(Run(c.batch)), c.outcome);
    }
}

}  // namespace
}  // namespace tw::server::test
