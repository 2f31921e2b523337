// A view's columns as the catalogue lists them: a column taken from a table or
// another view has that column's type, length and nullability; one it computes
// has its expression's type and may be NULL.
#include "ServerFixture.h"

namespace tw::server::test {

struct ViewColumnsCase {
    const char* view;    // CREATE VIEW ... over #-free tables made by the fixture
    const char* columns; // name|type|length|isnullable, ';' between columns
};

class ViewColumnTypeTest : public ServerTest, public ::testing::WithParamInterface<ViewColumnsCase> {};

TEST_P(ViewColumnTypeTest, ColumnsAreTheBaseColumns)
{
    ASSERT_FALSE(Run("IF OBJECT_ID('VcBase') IS NULL CREATE TABLE VcBase (id int NOT NULL PRIMARY KEY, "
                     "name varchar(20) NULL, price money NOT NULL, d datetime, code nchar(4) NOT NULL)")
                     .HasError());
    ASSERT_FALSE(Run(GetParam().view).HasError()) << GetParam().view;
    EXPECT_EQ(Outcome(Run("SELECT c.name, t.name, c.length, c.isnullable FROM syscolumns c JOIN systypes t "
                          "ON t.xusertype = c.xusertype WHERE c.id = OBJECT_ID('VcView') ORDER BY c.colid "
                          "DROP VIEW VcView")),
              GetParam().columns);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ViewColumnTypeTest,
    ::testing::Values(
        ViewColumnsCase{"CREATE VIEW VcView AS SELECT id, name, price AS p, d, code FROM VcBase",
                        "id|int|4|0;name|varchar|20|1;p|money|8|0;d|datetime|8|1;code|nchar|8|0"},
        ViewColumnsCase{"CREATE VIEW VcView AS SELECT b.id AS OrderID, o.CustomerID, o.OrderDate FROM VcBase b "
                        "JOIN Orders o ON o.OrderID = b.id",
                        "OrderID|int|4|0;CustomerID|int|4|0;OrderDate|datetime|8|0"},
        ViewColumnsCase{"CREATE VIEW VcView AS SELECT id, id * 2 AS twice FROM VcBase", "id|int|4|0;twice|int|4|1"},
        ViewColumnsCase{"CREATE VIEW VcView AS SELECT OrderID, CustomerID FROM OrderTotals",
                        "OrderID|int|4|0;CustomerID|int|4|0"}),
    [](const ::testing::TestParamInfo<ViewColumnsCase>& info) { return "case" + std::to_string(info.index); });

} // namespace tw::server::test

namespace tw::server::test {

// System tables list their columns, as the object explorer's Columns folder reads them.
TEST_F(ServerTest, SystemTablesListTheirColumns)
{
    EXPECT_EQ(Outcome(Run("SELECT c.name, t.name FROM syscolumns c JOIN systypes t ON t.xusertype = c.xusertype "
                          "WHERE c.id = OBJECT_ID('sysobjects') AND c.name IN ('name', 'id', 'xtype', 'crdate') "
                          "ORDER BY c.colid")),
              "name|nvarchar;id|int;xtype|char;crdate|datetime");
    // A column the view computes has the type of the values it holds, int when it holds none.
    EXPECT_EQ(Outcome(Run("SELECT o.name, c.name, t.name FROM master..syscolumns c JOIN master..sysobjects o "
                          "ON o.id = c.id JOIN systypes t ON t.xusertype = c.xusertype WHERE "
                          "o.name + '.' + c.name IN ('sysobjects.info', 'sysusers.sid', 'syscolumns.collation', "
                          "'syslogins.language', 'syslogins.sid') "
                          "ORDER BY o.name, c.name")),
              "syscolumns|collation|nvarchar;syslogins|language|nvarchar;syslogins|sid|varbinary;sysobjects|info|int;"
              "sysusers|sid|varbinary");
    EXPECT_EQ(Outcome(Run("SELECT COUNT(*) FROM sysobjects o WHERE o.xtype = 'S' AND o.name IN ('sysobjects', "
                          "'syscolumns', 'sysindexes', 'systypes', 'sysusers', 'sysfiles') AND NOT EXISTS "
                          "(SELECT * FROM syscolumns c WHERE c.id = o.id)")),
              "0");
    EXPECT_EQ(Outcome(Run("SELECT COUNT(*) FROM master..syscolumns WHERE id = OBJECT_ID('master..sysdatabases') "
                          "AND name IN ('name', 'dbid', 'filename')")),
              "3");
}

} // namespace tw::server::test
