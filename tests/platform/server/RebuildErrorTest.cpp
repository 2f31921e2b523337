// Changes that rebuild a table (nullability, type, keys, identity, checks)
// and fail on the rows already there: the errors name the user's table and
// column as SQL Server does, never the server's work table, and the table
// keeps its rows and columns.
#include "tests/platform/server/ServerFixture.h"

namespace tw::server::test {

namespace {

const char* const kRows = "1|a|NULL|5|300;1|b|2024-01-01 00:00:00.000|-1|2;2|ccccccccc|2024-01-02 00:00:00.000|7|3";

// Every error the batch gave, "number text", one a line.
std::string Errors(const BufferedSink& sink)
{
    std::string out;
    for (const Message& m : sink.messages)
        if (m.severity > 10)
            out += std::to_string(m.number) + " " + m.text + "\n";
    return out;
}

} // namespace

class RebuildErrorTest : public StatementTest {
protected:
    void SetUp() override
    {
        StatementTest::SetUp();
        Run("IF object_id('dbo.RbOrders') IS NOT NULL DROP TABLE dbo.RbOrders");
        const BufferedSink made = Run("CREATE TABLE dbo.RbOrders (id int NOT NULL, code varchar(10) NULL, "
                                      "ship datetime NULL, qty int NULL, small int NULL)\n"
                                      "INSERT INTO dbo.RbOrders VALUES (1, 'a', NULL, 5, 300)\n"
                                      "INSERT INTO dbo.RbOrders VALUES (1, 'b', '20240101', -1, 2)\n"
                                      "INSERT INTO dbo.RbOrders VALUES (2, 'ccccccccc', '20240102', 7, 3)");
        ASSERT_FALSE(made.HasError()) << Describe(made);
    }
    void TearDown() override { Run("IF object_id('dbo.RbOrders') IS NOT NULL DROP TABLE dbo.RbOrders"); }
};

TEST_P(RebuildErrorTest, NamesTheUsersTableAndKeepsItsRows)
{
    const BufferedSink refused = Run(GetParam().batch);
    EXPECT_EQ(Errors(refused), GetParam().outcome) << GetParam().batch;
    EXPECT_EQ(Errors(refused).find("tw_"), std::string::npos) << Errors(refused);
    EXPECT_EQ(Outcome(Run("SELECT * FROM dbo.RbOrders")), kRows);
    EXPECT_EQ(Outcome(Run("SELECT name FROM syscolumns WHERE id = object_id('dbo.RbOrders') ORDER BY colid")),
              "id;code;ship;qty;small");
}

INSTANTIATE_TEST_SUITE_P(
    Alter, RebuildErrorTest,
    ::testing::Values(
        // Not Null on a column holding NULLs, as the designer saves it and as typed.
        StatementCase{"ALTER TABLE dbo.RbOrders ALTER COLUMN ship datetime NOT NULL",
                      "515 Cannot insert the value NULL into column 'ship', table 'TarnSample.dbo.RbOrders'; column "
                      "does not allow nulls. UPDATE fails.\n"},
        StatementCase{"BEGIN TRANSACTION\nALTER TABLE [dbo].[RbOrders] ALTER COLUMN [ship] datetime NOT NULL",
                      "515 Cannot insert the value NULL into column 'ship', table 'TarnSample.dbo.RbOrders'; column "
                      "does not allow nulls. UPDATE fails.\n"},
        // A type the rows cannot take.
        StatementCase{"ALTER TABLE dbo.RbOrders ALTER COLUMN code int NULL",
                      "245 Conversion failed when converting the varchar value 'a' to data type int.\n"},
        StatementCase{"ALTER TABLE dbo.RbOrders ALTER COLUMN code datetime NULL",
                      "241 Conversion failed when converting datetime from character string.\n"},
        StatementCase{"ALTER TABLE dbo.RbOrders ALTER COLUMN small tinyint NULL",
                      "220 Arithmetic overflow error for data type tinyint, value = 300.\n"},
        // A length the text does not fit is refused, not cut.
        StatementCase{"ALTER TABLE dbo.RbOrders ALTER COLUMN code varchar(3) NULL",
                      "8152 String or binary data would be truncated.\n"},
        StatementCase{"ALTER TABLE dbo.RbOrders ALTER COLUMN code nchar(8) NULL",
                      "8152 String or binary data would be truncated.\n"},
        StatementCase{"ALTER TABLE dbo.RbOrders ALTER COLUMN small varchar(2) NULL",
                      "8152 String or binary data would be truncated.\n"},
        // A key over rows that repeat it.
        StatementCase{"ALTER TABLE dbo.RbOrders ADD CONSTRAINT UQ_RbOrders_id UNIQUE (id)",
                      "1505 The CREATE UNIQUE INDEX statement terminated because a duplicate key was found for the "
                      "object name 'dbo.RbOrders' and the index name 'UQ_RbOrders_id'. The duplicate key value is (1).\n"
                      "1750 Could not create constraint or index. See previous errors.\n"},
        StatementCase{"ALTER TABLE dbo.RbOrders ADD CONSTRAINT PK_RbOrders PRIMARY KEY (id)",
                      "1505 The CREATE UNIQUE INDEX statement terminated because a duplicate key was found for the "
                      "object name 'dbo.RbOrders' and the index name 'PK_RbOrders'. The duplicate key value is (1).\n"
                      "1750 Could not create constraint or index. See previous errors.\n"},
        // An identity whose numbers run past its type.
        StatementCase{"ALTER TABLE dbo.RbOrders ADD rid tinyint IDENTITY(250, 3)",
                      "8115 Arithmetic overflow error converting IDENTITY to data type tinyint.\n"},
        StatementCase{"ALTER TABLE dbo.RbOrders ADD rid tinyint IDENTITY(1, -1)",
                      "8115 Arithmetic overflow error converting IDENTITY to data type tinyint.\n"},
        StatementCase{"ALTER TABLE dbo.RbOrders ADD rid int IDENTITY(2147483646, 1)",
                      "8115 Arithmetic overflow error converting IDENTITY to data type int.\n"},
        // A check the rows break, added or switched on.
        StatementCase{"ALTER TABLE dbo.RbOrders ADD CONSTRAINT CK_RbOrders_qty CHECK (qty > 0)",
                      "547 The ALTER TABLE statement conflicted with the CHECK constraint \"CK_RbOrders_qty\". The "
                      "conflict occurred in database \"TarnSample\", table \"dbo.RbOrders\", column 'qty'.\n"},
        StatementCase{"ALTER TABLE dbo.RbOrders WITH NOCHECK ADD CONSTRAINT CK_RbOrders_qty CHECK (qty > 0)\n"
                      "ALTER TABLE dbo.RbOrders WITH CHECK CHECK CONSTRAINT CK_RbOrders_qty\n"
                      "ALTER TABLE dbo.RbOrders DROP CONSTRAINT CK_RbOrders_qty",
                      "547 The ALTER TABLE statement conflicted with the CHECK constraint \"CK_RbOrders_qty\". The "
                      "conflict occurred in database \"TarnSample\", table \"dbo.RbOrders\", column 'qty'.\n"}),
    StatementCaseName);

// A user's table may have the name the server gives its work table: the
// change still goes through and that table is left as it was.
TEST_F(ServerTest, ATableNamedLikeTheWorkTableDoesNotStopAChange)
{
    const BufferedSink changed = Run("CREATE TABLE dbo.tw_rebuild (a int)\nINSERT INTO dbo.tw_rebuild VALUES (7)\n"
                                     "CREATE TABLE dbo.RbWide (code varchar(5) NULL)\n"
                                     "INSERT INTO dbo.RbWide VALUES ('abc')\n"
                                     "ALTER TABLE dbo.RbWide ALTER COLUMN code varchar(20) NOT NULL\n"
                                     "SELECT a FROM dbo.tw_rebuild\nSELECT code FROM dbo.RbWide");
    EXPECT_FALSE(changed.HasError()) << Describe(changed);
    EXPECT_EQ(Outcome(changed), "7;abc");
    Run("DROP TABLE dbo.tw_rebuild\nDROP TABLE dbo.RbWide");
}

// A table of another owner is named with its owner.
TEST_F(ServerTest, AnOwnedTablesChangeNamesItsOwner)
{
    const BufferedSink refused = Run("EXEC sp_addlogin 'rbann'\nEXEC sp_adduser 'rbann'\n"
                                     "CREATE TABLE rbann.RbOwned (a int NULL)\nINSERT INTO rbann.RbOwned VALUES (NULL)\n"
                                     "ALTER TABLE rbann.RbOwned ALTER COLUMN a int NOT NULL");
    EXPECT_EQ(Errors(refused), "515 Cannot insert the value NULL into column 'a', table 'TarnSample.rbann.RbOwned'; "
                               "column does not allow nulls. UPDATE fails.\n");
    Run("DROP TABLE rbann.RbOwned\nEXEC sp_dropuser 'rbann'\nEXEC sp_droplogin 'rbann'");
}

} // namespace tw::server::test
