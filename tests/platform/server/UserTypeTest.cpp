// User types made with sp_addtype, and the master objects and catalogue
// functions DBA scripts read, answered as SQL Server does.
#include "ServerFixture.h"

namespace tw::server::test {

namespace {

// Gives one value as text, picked by result set, row and column, each counted from zero; at()
// throws when an index is past the end, so a missing result fails the test instead of reading past
// it.
std::string Cell(const BufferedSink& sink, size_t set, size_t row, size_t column)
{
    return sink.resultSets.at(set).rows.at(row).at(column).ToText();
}

} // namespace

TEST_F(ServerTest, UserTypesStandForTheirBaseTypeInColumnsVariablesAndTheCatalogue)
{
    // The second type's name is left unquoted, and its 'NULL' against empid's 'NOT NULL' decides
    // whether columns of each type take NULL.
    ASSERT_FALSE(Run("EXEC sp_addtype 'empid', 'char(9)', 'NOT NULL' EXEC sp_addtype tid, 'varchar(6)', 'NULL'")
                     .HasError());
    // Gives three result sets in order: Staff's columns as the catalogue lists them, the
    // variable's length beside the stored value, and empid's own row in systypes.
    const BufferedSink sink = Run(
        "CREATE TABLE Staff (e empid, t tid)\n"
        "INSERT Staff (e, t) VALUES ('A1', 'B')\n"
        "SELECT c.name, c.xtype, t.name, c.length, c.isnullable FROM syscolumns c JOIN systypes t "
        "ON t.xusertype = c.xusertype WHERE c.id = OBJECT_ID('Staff') ORDER BY c.colid\n"
        "DECLARE @x empid SET @x = 'abc' SELECT DATALENGTH(@x), e FROM Staff\n"
        "SELECT xtype, length, allownulls FROM systypes WHERE name = 'empid'");
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    // Columns of a NOT NULL type refuse NULL unless they say otherwise.
    EXPECT_EQ(Rows(sink.resultSets.at(0)), (std::vector<std::string>{"e|175|empid|9|0", "t|167|tid|6|1"}));
    // The base type char(9) pads: the variable holding 'abc' still takes 9 bytes, and 'A1' comes
    // back followed by seven spaces.
    EXPECT_EQ(Rows(sink.resultSets.at(1)), std::vector<std::string>{"9|A1       "});
    // empid's row carries its base type's xtype and length, the same numbers column e shows above.
    EXPECT_EQ(Rows(sink.resultSets.at(2)), std::vector<std::string>{"175|9|0"});
    // Column e is left out and so gets NULL, which its NOT NULL type refuses.
    EXPECT_EQ(Run("INSERT Staff (t) VALUES ('x')").FirstError()->number, 515);
    const BufferedSink help = Run("EXEC sp_help Staff");
    ASSERT_FALSE(help.HasError()) << Describe(help);
    // sp_help names each column's type by the user type, not by the base type behind it.
    EXPECT_EQ(Cell(help, 1, 0, 1), "empid");
    EXPECT_EQ(Cell(help, 1, 1, 1), "tid");

    // A type in use stays; dropped once no column uses it.
    EXPECT_EQ(Run("EXEC sp_droptype 'empid'").FirstError()->number, 15180);
    // Dropping the table leaves no column using either type, so both drops below can succeed.
    Run("DROP TABLE Staff");
    const BufferedSink dropped = Run("EXEC sp_droptype 'empid' EXEC sp_droptype 'tid' "
                                     "SELECT count(*) FROM systypes WHERE xusertype > 256");
    ASSERT_FALSE(dropped.HasError()) << Describe(dropped);
    // The count over xusertype above 256 comes to zero once both types are gone.
    EXPECT_EQ(Cell(dropped, 0, 0, 0), "0");
    // A dropped type's name can no longer declare a variable.
    EXPECT_EQ(Run("DECLARE @y empid").FirstError()->number, 2715);
}

TEST_F(ServerTest, UserTypesInProceduresAndTheirMistakes)
{
    ASSERT_FALSE(Run("EXEC sp_addtype money_amount, 'decimal(10, 2)'").HasError());
    ASSERT_FALSE(Run("CREATE PROC Doubled @m money_amount AS SELECT @m * 2").HasError());
    // 1.234 passes through decimal(10, 2) as 1.23 and doubles to 2.46; without that rounding the
    // result would be 2.468.
    const BufferedSink sink = Run("EXEC Doubled 1.234");
    // Runs before the checks, so the procedure and the type are dropped even when the ASSERT below
    // returns early.
    Run("DROP PROC Doubled EXEC sp_droptype money_amount");
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    EXPECT_EQ(Cell(sink, 0, 0, 0), "2.46");

    // Each mistake has its own error: an unknown base type, a name a built-in type already has, a
    // third argument other than NULL or NOT NULL, and dropping a type that does not exist.
    EXPECT_EQ(Run("EXEC sp_addtype twice, 'nosuchtype'").FirstError()->number, 15036);
    EXPECT_EQ(Run("EXEC sp_addtype int, 'int'").FirstError()->number, 15029);
    EXPECT_EQ(Run("EXEC sp_addtype odd, 'int', 'maybe'").FirstError()->number, 15040);
    EXPECT_EQ(Run("EXEC sp_droptype nosuchtype").FirstError()->number, 15148);
}

TEST_F(ServerTest, MasterObjectsDbaScriptsRead)
{
    const BufferedSink sink = Run(
        "SELECT count(*) FROM master.dbo.sysaltfiles WHERE dbid = DB_ID() AND filename LIKE '%TarnSample%'\n"
        "SELECT count(*), min(number), max(number) FROM master.dbo.spt_values WHERE type = 'P'\n"
        "USE master SELECT OBJECTPROPERTY(OBJECT_ID('spt_values'), 'IsMSShipped') USE TarnSample");
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    EXPECT_EQ(Rows(sink.resultSets.at(0)), std::vector<std::string>{"2"});
    // spt_values of type P gives 2048 rows running from 0 to 2047.
    EXPECT_EQ(Rows(sink.resultSets.at(1)), std::vector<std::string>{"2048|0|2047"});
    EXPECT_EQ(Rows(sink.resultSets.at(2)), std::vector<std::string>{"1"});
}

TEST_F(ServerTest, IndexPropertyAndMarkedSystemObjects)
{
    ASSERT_FALSE(Run("CREATE TABLE Indexed (a int CONSTRAINT PK_Indexed PRIMARY KEY, b int) "
                     "CREATE INDEX ix_b ON Indexed (b)").HasError());
    ASSERT_FALSE(Run("CREATE PROC sp_mine AS SELECT 1").HasError());
    const BufferedSink sink = Run(
        "SELECT INDEXPROPERTY(OBJECT_ID('Indexed'), 'PK_Indexed', 'IsClustered'), "
        "INDEXPROPERTY(OBJECT_ID('Indexed'), 'PK_Indexed', 'IsUnique'), "
        "INDEXPROPERTY(OBJECT_ID('Indexed'), 'ix_b', 'IsClustered'), "
        "INDEXPROPERTY(OBJECT_ID('Indexed'), 'ix_b', 'IsUnique'), "
        "INDEXPROPERTY(OBJECT_ID('Indexed'), 'ix_b', 'IsStatistics'), "
        "INDEXPROPERTY(OBJECT_ID('Indexed'), 'nosuch', 'IsUnique')\n"
        "SELECT OBJECTPROPERTY(OBJECT_ID('sp_mine'), 'IsMSShipped')\n"
        "EXEC sp_MS_marksystemobject 'sp_mine'\n"
        "SELECT OBJECTPROPERTY(OBJECT_ID('sp_mine'), 'IsMSShipped')");
    Run("DROP TABLE Indexed DROP PROC sp_mine");
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    // The primary key is clustered and unique, ix_b is neither and is no statistics, and an
    // unknown index name gives NULL rather than an error.
    EXPECT_EQ(Rows(sink.resultSets.at(0)), std::vector<std::string>{"1|1|0|0|0|NULL"});
    EXPECT_EQ(Rows(sink.resultSets.at(1)), std::vector<std::string>{"0"});
    // sp_MS_marksystemobject turns IsMSShipped from 0 to 1 for a procedure the user made.
    EXPECT_EQ(Rows(sink.resultSets.at(2)), std::vector<std::string>{"1"});
}

TEST_F(ServerTest, RecoveryModelIsKeptPerDatabase)
{
    const BufferedSink sink = Run(
        "SELECT DATABASEPROPERTYEX('TarnSample', 'Recovery'), DATABASEPROPERTYEX('master', 'Recovery')\n"
        "ALTER DATABASE TarnSample SET RECOVERY SIMPLE\n"
        "SELECT DATABASEPROPERTYEX('TarnSample', 'Recovery'), status & 8 FROM master.dbo.sysdatabases "
        "WHERE name = 'TarnSample'\n"
        "ALTER DATABASE TarnSample SET RECOVERY BULK_LOGGED\n"
        "SELECT DATABASEPROPERTYEX('TarnSample', 'Recovery')\n"
        "ALTER DATABASE TarnSample SET RECOVERY FULL\n"
        "SELECT DATABASEPROPERTYEX('TarnSample', 'Recovery')");
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    // TarnSample starts as FULL and master as SIMPLE; SIMPLE shows as bit 8 of the status; the
    // last ALTER puts TarnSample back to FULL.
    const std::vector<std::vector<std::string>> expected = {{"FULL|SIMPLE"}, {"SIMPLE|8"}, {"BULK_LOGGED"}, {"FULL"}};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Rows(sink.resultSets.at(i)), expected[i]) << "result " << i;
    // A recovery model that does not exist is refused as a syntax error.
    EXPECT_EQ(Run("ALTER DATABASE TarnSample SET RECOVERY SOMETIMES").FirstError()->number, 102);
}

} // namespace tw::server::test
