// The refusals a newcomer to T-SQL meets first: each answered with SQL
// Server's number and words, none with a bare "could not be prepared", and
// nothing SQL Server refuses taken.
#include "tests/platform/server/ServerFixture.h"

namespace tw::server::test {
namespace {

INSTANTIATE_TEST_SUITE_P(
    FirstRefusals, StatementTest,
    ::testing::Values(
        StatementCase{"CREATE TABLE #Twice (x int, y int, x varchar(10))",
                      "2705 Column names in each table must be unique. Column name 'x' in table '#Twice' is specified "
                      "more than once."},
        StatementCase{"CREATE TABLE #TwiceOtherCase (Amount int, AMOUNT int)",
                      "2705 Column names in each table must be unique. Column name 'AMOUNT' in table '#TwiceOtherCase' "
                      "is specified more than once."},
        StatementCase{"CREATE TABLE #Pair (a int CONSTRAINT C_one PRIMARY KEY, b int CONSTRAINT C_one UNIQUE)",
                      "2714 There is already an object named 'C_one' in the database."},
        StatementCase{"CREATE TABLE #Checks (a int, CONSTRAINT CK_a CHECK (a > 0), CONSTRAINT CK_a CHECK (a < 9))",
                      "2714 There is already an object named 'CK_a' in the database."},
        StatementCase{"CREATE TABLE #Typo (a integr)",
                      "2715 Column or parameter #1: Cannot find data type integr."},
        StatementCase{"CREATE TABLE #Typo2 (a int, b strng(10))",
                      "2715 Column or parameter #2: Cannot find data type strng."},
        StatementCase{"DECLARE @v nummber SELECT @v",
                      "2715 Column, parameter, or variable #1: Cannot find data type nummber."},
        StatementCase{"SELECT LEN('a', 'b')", "174 The len function requires 1 argument(s)."},
        StatementCase{"SELECT SUBSTRING('abc', 1)", "174 The substring function requires 3 argument(s)."},
        StatementCase{"SELECT CompanyName FROM dbo.Customers ORDER BY CompanyNam",
                      "207 Invalid column name 'CompanyNam'."},
        StatementCase{"SELECT LENN(CompanyName) FROM dbo.Customers",
                      "195 'LENN' is not a recognized built-in function name."},
        StatementCase{"SELECT Country, City FROM dbo.Customers GROUP BY Country",
                      "8120 Column 'City' is invalid in the select list because it is not contained in either an "
                      "aggregate function or the GROUP BY clause."},
        StatementCase{"SELECT City, COUNT(*) FROM dbo.Customers",
                      "8120 Column 'City' is invalid in the select list because it is not contained in an aggregate "
                      "function and there is no GROUP BY clause."},
        StatementCase{"SELECT ROUND(1.5)", "189 The round function requires 2 to 3 arguments."},
        StatementCase{"SELECT CustomerID FROM dbo.Orders WHERE COUNT(*) > 1",
                      "147 An aggregate may not appear in the WHERE clause unless it is in a subquery contained in a "
                      "HAVING clause or a select list, and the column being aggregated is an outer reference."},
        StatementCase{"CREATE TABLE #Two (a int, b int) INSERT INTO #Two VALUES (1)",
                      "213 Insert Error: Column name or number of supplied values does not match table definition."},
        StatementCase{"CREATE TABLE #Two (a int, b int) INSERT INTO #Two (a, b) VALUES (1)",
                      "109 There are more columns in the INSERT statement than values specified in the VALUES clause. "
                      "The number of values in the VALUES clause must match the number of columns specified in the "
                      "INSERT statement."},
        StatementCase{"CREATE TABLE #Two (a int, b int) INSERT INTO #Two (a) VALUES (1, 2)",
                      "110 There are fewer columns in the INSERT statement than values specified in the VALUES "
                      "clause. The number of values in the VALUES clause must match the number of columns specified "
                      "in the INSERT statement."},
        StatementCase{"CREATE TABLE #Two (a int, b int) INSERT INTO #Two (a, c) VALUES (1, 2)",
                      "207 Invalid column name 'c'."},
        StatementCase{"SELECT CustomerID FROM dbo.Customers, dbo.Orders", "209 Ambiguous column name 'CustomerID'."},
        StatementCase{"SELECT CompanyName FROM dbo.Customers WHERE CustomerID IN "
                      "(SELECT CustomerID, OrderID FROM dbo.Orders)",
                      "116 Only one expression can be specified in the select list when the subquery is not "
                      "introduced with EXISTS."},
        StatementCase{"SELECT CompanyName FROM dbo.Custmers", "208 Invalid object name 'dbo.Custmers'."},
        StatementCase{"SELECT @nothing", "137 Must declare the scalar variable \"@nothing\"."},
        StatementCase{"DECLARE @a int DECLARE @a int",
                      "134 The variable name '@a' has already been declared. Variable names must be unique within a "
                      "query batch or stored procedure."},
        StatementCase{"EXEC dbo.usp_Nowhere", "2812 Could not find stored procedure 'dbo.usp_Nowhere'."},
        StatementCase{"SELECT SUM(COUNT(*)) FROM dbo.Orders",
                      "130 Cannot perform an aggregate function on an expression containing an aggregate or a "
                      "subquery."}),
    StatementCaseName);

// HAVING filters groups: a column it names outside an aggregate must be one
// the query groups by.
INSTANTIATE_TEST_SUITE_P(
    HavingRefusals, StatementTest,
    ::testing::Values(
        StatementCase{"SELECT 1 FROM Orders HAVING CustomerID > 1",
                      "8121 Column 'Orders.CustomerID' is invalid in the HAVING clause because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."},
        StatementCase{"SELECT o.CustomerID FROM dbo.Orders o GROUP BY o.CustomerID HAVING o.Freight > 1",
                      "8121 Column 'o.Freight' is invalid in the HAVING clause because it is not contained in either "
                      "an aggregate function or the GROUP BY clause."},
        StatementCase{"SELECT 1 FROM Orders HAVING nosuch > 1", "207 Invalid column name 'nosuch'."},
        // Still run:
        StatementCase{"SELECT COUNT(*) FROM dbo.Orders HAVING COUNT(*) > 1", "200"},
        StatementCase{"SELECT COUNT(*) FROM (SELECT CustomerID FROM dbo.Orders GROUP BY CustomerID "
                      "HAVING CustomerID > 0 AND COUNT(*) > 0) g", "60"},
        StatementCase{"SELECT YEAR(OrderDate) FROM dbo.Orders GROUP BY YEAR(OrderDate) HAVING YEAR(OrderDate) > 1997",
                      "2024;2025"},
        StatementCase{"SELECT COUNT(*) FROM (SELECT o.CustomerID FROM dbo.Orders o GROUP BY o.CustomerID "
                      "HAVING o.CustomerID > 0 AND MAX(o.Freight) >= "
                      "(SELECT MAX(i.Freight) FROM dbo.Orders i WHERE i.CustomerID = o.CustomerID)) g", "60"}),
    StatementCaseName);

// Aggregates take one argument, as SQL Server counts them.
INSTANTIATE_TEST_SUITE_P(
    AggregateArgumentRefusals, StatementTest,
    ::testing::Values(
        StatementCase{"SELECT MAX(OrderID, 1) FROM Orders", "174 The max function requires 1 argument(s)."},
        StatementCase{"SELECT COUNT(DISTINCT CustomerID, OrderID) FROM dbo.Orders",
                      "174 The count function requires 1 argument(s)."},
        StatementCase{"SELECT sum(Freight, 2) FROM dbo.Orders", "174 The sum function requires 1 argument(s)."},
        // Still run:
        StatementCase{"SELECT MAX(OrderID) - MIN(OrderID) + 1 - COUNT(DISTINCT OrderID) FROM dbo.Orders", "0"},
        StatementCase{"SELECT COUNT(ALL OrderID) FROM dbo.Orders", "200"}),
    StatementCaseName);

// SUM and AVG add: a date is no operand of theirs.
INSTANTIATE_TEST_SUITE_P(
    SumOperandRefusals, StatementTest,
    ::testing::Values(
        StatementCase{"SELECT SUM(OrderDate) FROM Orders", "8117 Operand data type datetime is invalid for sum operator."},
        StatementCase{"SELECT AVG(o.ShippedDate) FROM dbo.Orders o",
                      "8117 Operand data type datetime is invalid for avg operator."},
        StatementCase{"SELECT SUM(CAST('2000-01-01' AS datetime))",
                      "8117 Operand data type datetime is invalid for sum operator."},
        // Still run:
        StatementCase{"SELECT MAX(OrderDate) FROM dbo.Orders WHERE OrderID = 1", "2024-01-04 00:00:00.000"},
        StatementCase{"SELECT SUM(DATEDIFF(day, OrderDate, ShippedDate)) FROM dbo.Orders WHERE OrderID = 1", "4"},
        StatementCase{"SELECT COUNT(OrderDate) FROM dbo.Orders WHERE OrderID = 1", "1"}),
    StatementCaseName);

// A constraint's name is an object's name: one another table's constraint has
// is refused as the name of a table would be, and nothing is made.
TEST_F(ServerTest, AConstraintNameInUseInTheDatabaseIsRefused)
{
    Run("IF OBJECT_ID('dbo.KeyTwo') IS NOT NULL DROP TABLE dbo.KeyTwo "
        "IF OBJECT_ID('dbo.KeyOne') IS NOT NULL DROP TABLE dbo.KeyOne");
    ASSERT_FALSE(Run("CREATE TABLE dbo.KeyOne (a int CONSTRAINT PK_KeyDup PRIMARY KEY)").HasError());
    const BufferedSink second = Run("CREATE TABLE dbo.KeyTwo (a int CONSTRAINT PK_KeyDup PRIMARY KEY)");
    EXPECT_EQ(Outcome(second), "2714 There is already an object named 'PK_KeyDup' in the database.");
    EXPECT_EQ(Outcome(Run("SELECT COUNT(*) FROM sysobjects WHERE name = 'KeyTwo'")), "0");
    // A table's name taken by a constraint is refused too.
    EXPECT_EQ(Outcome(Run("CREATE TABLE dbo.PK_KeyDup (a int)")),
              "2714 There is already an object named 'PK_KeyDup' in the database.");
    const BufferedSink check = Run("CREATE TABLE dbo.KeyTwo (a int, CONSTRAINT PK_KeyDup CHECK (a > 0))");
    EXPECT_EQ(Outcome(check), "2714 There is already an object named 'PK_KeyDup' in the database.");
    // Once its table is gone the name is free again.
    ASSERT_FALSE(Run("DROP TABLE dbo.KeyOne").HasError());
    EXPECT_FALSE(Run("CREATE TABLE dbo.KeyTwo (a int CONSTRAINT PK_KeyDup PRIMARY KEY)").HasError());
    Run("DROP TABLE dbo.KeyTwo");
}

} // namespace
} // namespace tw::server::test
