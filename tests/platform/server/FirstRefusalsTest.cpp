// The refusals a newcomer to T-SQL meets first: each answered with SQL
// Server's number and words, none with a bare "could not be prepared", and
// nothing SQL Server refuses taken.
#include "tests/platform/server/ServerFixture.h"

#include <ctime>
#include <deque>
#include <iomanip>
#include <regex>
#include <sstream>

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
        StatementCase{"CREATE TABLE #Typo3 (a int, b TyCode)", "2715 Column or parameter #2: Cannot find data type TyCode."},
        StatementCase{"DECLARE @v TyCode SELECT @v",
                      "2715 Column, parameter, or variable #1: Cannot find data type TyCode."},
        StatementCase{"SELECT LEN('a', 'b')", "174 The len function requires 1 argument(s)."},
        StatementCase{"SELECT SUBSTRING('abc', 1)", "174 The substring function requires 3 argument(s)."},
        StatementCase{"SELECT CompanyName FROM dbo.Customers ORDER BY CompanyNam",
                      "207 Invalid column name 'CompanyNam'."},
        StatementCase{"SELECT LENN(CompanyName) FROM dbo.Customers",
                      "195 'LENN' is not a recognized built-in function name."},
        StatementCase{"SELECT Country, City FROM dbo.Customers GROUP BY Country",
                      "8120 Column 'Customers.City' is invalid in the select list because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."},
        StatementCase{"SELECT City, COUNT(*) FROM dbo.Customers",
                      "8120 Column 'Customers.City' is invalid in the select list because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."},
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
        StatementCase{"select * from", "102 Incorrect syntax near 'from'."},
        StatementCase{"SELECT CompanyName FROM dbo.Customers WHERE", "102 Incorrect syntax near 'WHERE'."},
        StatementCase{"SELECT CompanyName FROM dbo.Custmers", "208 Invalid object name 'dbo.Custmers'."},
        StatementCase{"SELECT CompanyName FROM dbo.[Cust.mers]", "208 Invalid object name 'dbo.Cust.mers'."},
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

// What a batch answered: every numbered message of an error's batch (the
// level with it, so that a warning printed before an error shows), else its rows.
std::string Answer(const BufferedSink& sink)
{
    if (!sink.HasError())
        return Outcome(sink);
    std::string answer;
    for (const Message& m : sink.messages)
        if (m.number != 0 && m.severity > 0)
            answer += (answer.empty() ? "" : " / ") + std::to_string(m.number) + " " + std::to_string(m.severity) +
                      " " + m.text;
    return answer;
}

// Statements SQL Server refuses, each beside near neighbours it runs; neither
// kind leaves the sample database other than it found it.
class UnchangedDataTest : public ServerTest, public ::testing::WithParamInterface<StatementCase> {
protected:
    static constexpr const char* kStateQueries[] = {"SELECT name, xtype FROM sysobjects ORDER BY name, xtype",
                                                    "SELECT * FROM dbo.Orders ORDER BY OrderID",
                                                    "SELECT * FROM dbo.Customers ORDER BY CustomerID",
                                                    "SELECT * FROM dbo.Products ORDER BY ProductID"};
    std::vector<std::string> DatabaseState()
    {
        std::vector<std::string> state;
        for (const char* query : kStateQueries)
            state.push_back(Outcome(Run(query)));
        return state;
    }
    std::string Now() { return Outcome(Run("SELECT GETDATE()")); }
    // Runs the case's batch: `answer` reads what it answered, and the sample database is as it was.
    void ExpectAnswerAndNothingChanged(std::string (*answer)(const BufferedSink&));
};

// The second after `time` ("YYYY-MM-DD hh:mm:ss..."), as "YYYY-MM-DD hh:mm:ss".
std::string SecondAfter(const std::string& time)
{
    std::tm tm{};
    std::istringstream in(time.substr(0, 19));
    in >> std::get_time(&tm, "%Y-%m-%d %H:%M:%S");
    tm.tm_sec += 1;
    tm.tm_isdst = -1;
    const std::time_t next = std::mktime(&tm);
    std::ostringstream out;
    out << std::put_time(std::localtime(&next), "%Y-%m-%d %H:%M:%S");
    return out.str();
}

// An answer whose times from `from` to `to` read "<now>", both taken to the
// whole second (a time kept to the server's precision may round up past the
// clock read after it): what the batch made while it ran is told by when it
// was made.
std::string TimesAsNow(std::string answer, const std::string& from, const std::string& to)
{
    const std::string earliest = from.substr(0, 19) + ".000";
    const std::string latest = SecondAfter(to) + ".999";
    const size_t width = earliest.size(); // "YYYY-MM-DD hh:mm:ss.mmm"
    for (size_t at = 0; at + width <= answer.size(); ++at) {
        const std::string time = answer.substr(at, width);
        if (time.size() == width && time[4] == '-' && time[10] == ' ' && time >= earliest && time <= latest)
            answer.replace(at, width, "<now>");
    }
    return answer;
}

void UnchangedDataTest::ExpectAnswerAndNothingChanged(std::string (*answer)(const BufferedSink&))
{
    const std::vector<std::string> before = DatabaseState();
    const std::string from = Now();
    const BufferedSink sink = Run(GetParam().batch);
    const std::string to = Now();
    EXPECT_EQ(TimesAsNow(answer(sink), from, to), GetParam().outcome) << GetParam().batch << "\n" << Describe(sink);
    const std::vector<std::string> after = DatabaseState();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(after[i] == before[i]) << GetParam().batch << "\nchanged what this reads: " << kStateQueries[i];
}

TEST_P(UnchangedDataTest, AnswersAsSqlServerAndChangesNothing)
{
    ExpectAnswerAndNothingChanged(Answer);
}

INSTANTIATE_TEST_SUITE_P(
    IdentityUpdates, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"UPDATE Orders SET OrderId = 500 WHERE OrderId = 3",
                      "8102 16 Cannot update identity column 'OrderId'."},
        StatementCase{"UPDATE o SET Freight = 1, OrderID = OrderID + 1000 FROM dbo.Orders o WHERE o.OrderID = 3",
                      "8102 16 Cannot update identity column 'OrderID'."},
        StatementCase{"SET IDENTITY_INSERT dbo.Orders ON UPDATE dbo.Orders SET OrderID = 500 WHERE OrderID = 3",
                      "8102 16 Cannot update identity column 'OrderID'."},
        // Still run:
        StatementCase{"UPDATE dbo.Orders SET Freight = Freight, CustomerID = CustomerID WHERE OrderID = 3 "
                      "SELECT @@ROWCOUNT", "1"},
        StatementCase{"CREATE TABLE #Numbered (id int IDENTITY, v int) INSERT #Numbered (v) VALUES (7) "
                      "UPDATE #Numbered SET v = id + 1 SELECT * FROM #Numbered", "1|2"}),
    StatementCaseName);

// The IDENTITY function makes a column of the table SELECT ... INTO makes,
// and is refused anywhere else, before the batch changes anything.
INSTANTIATE_TEST_SUITE_P(
    IdentityFunction, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"SELECT IDENTITY(int, 1, 1) AS id, CompanyName FROM dbo.Customers",
                      "177 15 The IDENTITY function can only be used when the SELECT statement has an INTO clause."},
        StatementCase{"UPDATE dbo.Orders SET Freight = 0 SELECT IDENTITY(int) AS id FROM dbo.Orders",
                      "177 15 The IDENTITY function can only be used when the SELECT statement has an INTO clause."},
        StatementCase{"SELECT * INTO #Numbered FROM (SELECT IDENTITY(int, 1, 1) AS id FROM dbo.Orders) d",
                      "177 15 The IDENTITY function can only be used when the SELECT statement has an INTO clause."},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderID = IDENTITY(int, 1, 1)",
                      "177 15 The IDENTITY function can only be used when the SELECT statement has an INTO clause."},
        StatementCase{"SELECT IDENTITY(int, 1, 1) AS id, OrderID, CustomerID INTO dbo.OrderCopy FROM dbo.Orders",
                      "8108 16 Cannot add identity column, using the SELECT INTO statement, to table 'OrderCopy', "
                      "which already has column 'OrderID' that inherits the identity property."},
        StatementCase{"SELECT IDENTITY(int, 1, 1) AS id, * INTO #Orders FROM dbo.Orders",
                      "8108 16 Cannot add identity column, using the SELECT INTO statement, to table '#Orders', "
                      "which already has column 'OrderID' that inherits the identity property."},
        StatementCase{"SELECT IDENTITY(varchar(10), 1, 1) AS id, CompanyName INTO dbo.Named FROM dbo.Customers",
                      "2749 16 Identity column 'id' must be of data type int, bigint, smallint, tinyint, or decimal or "
                      "numeric with a scale of 0, and constrained to be nonnullable."},
        StatementCase{"SELECT IDENTITY(decimal(10, 2), 1, 1) AS id, CompanyName INTO dbo.Named FROM dbo.Customers",
                      "2749 16 Identity column 'id' must be of data type int, bigint, smallint, tinyint, or decimal or "
                      "numeric with a scale of 0, and constrained to be nonnullable."},
        // Still run:
        StatementCase{"SELECT IDENTITY(decimal(12, 0), 1000, 1000) AS id, CompanyName INTO #Wide FROM dbo.Customers "
                      "SELECT MIN(id), (MAX(id) - MIN(id)) / 1000 + 1 - COUNT(*) FROM #Wide",
                      "1000|0"},
        StatementCase{"SELECT IDENTITY(int, 5, 1) AS id, CompanyName INTO #Named FROM dbo.Customers "
                      "SELECT MIN(id) - 5, MAX(id) - COUNT(*) FROM #Named",
                      "0|4"},
        StatementCase{"SELECT IDENTITY(int, 1, 1) AS id, OrderID + 0 AS OrderID INTO #Copied FROM dbo.Orders "
                      "SELECT COUNT(*) - MAX(id), MIN(id) FROM #Copied",
                      "0|1"}),
    StatementCaseName);

INSTANTIATE_TEST_SUITE_P(
    GroupedSelectLists, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"select * from Orders group by CustomerID",
                      "8120 16 Column 'Orders.OrderID' is invalid in the select list because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."},
        StatementCase{"SELECT o.* FROM dbo.Orders o GROUP BY o.OrderID",
                      "8120 16 Column 'o.CustomerID' is invalid in the select list because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."},
        StatementCase{"SELECT *, COUNT(*) FROM dbo.Customers",
                      "8120 16 Column 'Customers.CustomerID' is invalid in the select list because it is not "
                      "contained in either an aggregate function or the GROUP BY clause."},
        // A plain column is named by its table's alias or name, as SQL Server binds it.
        StatementCase{"select CustomerID, OrderDate from Orders group by CustomerID",
                      "8120 16 Column 'Orders.OrderDate' is invalid in the select list because it is not contained "
                      "in either an aggregate function or the GROUP BY clause."},
        StatementCase{"SELECT o.CustomerID, UPPER(Freight) FROM dbo.Orders o GROUP BY o.CustomerID",
                      "8120 16 Column 'o.Freight' is invalid in the select list because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."},
        StatementCase{"SELECT c.Country, OrderDate FROM dbo.Customers c JOIN dbo.Orders o ON o.CustomerID = c.CustomerID "
                      "GROUP BY c.Country",
                      "8120 16 Column 'o.OrderDate' is invalid in the select list because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."},
        // Refused as the batch compiles: the change before it is not made either.
        StatementCase{"UPDATE dbo.Orders SET Freight = 0 WHERE OrderID = 1 "
                      "SELECT CustomerID, OrderDate FROM dbo.Orders GROUP BY CustomerID",
                      "8120 16 Column 'Orders.OrderDate' is invalid in the select list because it is not contained "
                      "in either an aggregate function or the GROUP BY clause."},
        StatementCase{"INSERT INTO dbo.Customers (CompanyName) SELECT City FROM dbo.Customers GROUP BY Country",
                      "8120 16 Column 'Customers.City' is invalid in the select list because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."},
        // HAVING without GROUP BY makes one group of the rows: a bare column is no value of it.
        StatementCase{"select CustomerID from Orders having count(*) > 1",
                      "8120 16 Column 'Orders.CustomerID' is invalid in the select list because it is not contained "
                      "in either an aggregate function or the GROUP BY clause."},
        StatementCase{"SELECT c.* FROM dbo.Customers c HAVING MAX(c.CustomerID) > 0",
                      "8120 16 Column 'c.CustomerID' is invalid in the select list because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."},
        StatementCase{"INSERT INTO dbo.Customers (CompanyName) SELECT City FROM dbo.Customers HAVING 1 = 1",
                      "8120 16 Column 'Customers.City' is invalid in the select list because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."},
        StatementCase{"SELECT SUM(CompanyName) FROM dbo.Customers",
                      "8117 16 Operand data type nvarchar is invalid for sum operator."},
        StatementCase{"SELECT AVG(c.City) FROM dbo.Customers c", "8117 16 Operand data type nvarchar is invalid for "
                                                                 "avg operator."},
        StatementCase{"SELECT CustomerID, COUNT(*) FROM dbo.Orders GROUP BY CustomerID ORDER BY Freight",
                      "8127 16 Column \"Orders.Freight\" is invalid in the ORDER BY clause because it is not contained "
                      "in either an aggregate function or the GROUP BY clause."},
        StatementCase{"SELECT o.CustomerID FROM dbo.Orders o GROUP BY o.CustomerID ORDER BY o.OrderDate DESC",
                      "8127 16 Column \"o.OrderDate\" is invalid in the ORDER BY clause because it is not contained "
                      "in either an aggregate function or the GROUP BY clause."},
        StatementCase{"SELECT COUNT(*) FROM dbo.Orders ORDER BY OrderDate",
                      "8127 16 Column \"Orders.OrderDate\" is invalid in the ORDER BY clause because it is not "
                      "contained in either an aggregate function or the GROUP BY clause."},
        StatementCase{"SELECT DISTINCT CustomerID FROM dbo.Orders ORDER BY OrderDate",
                      "145 15 ORDER BY items must appear in the select list if SELECT DISTINCT is specified."},
        StatementCase{"SELECT DISTINCT City FROM dbo.Customers c ORDER BY c.Country",
                      "145 15 ORDER BY items must appear in the select list if SELECT DISTINCT is specified."},
        // An expression is ordered by only when the list has that expression.
        StatementCase{"select distinct City from Customers order by upper(City)",
                      "145 15 ORDER BY items must appear in the select list if SELECT DISTINCT is specified."},
        StatementCase{"SELECT DISTINCT City, Country FROM dbo.Customers ORDER BY City + Country",
                      "145 15 ORDER BY items must appear in the select list if SELECT DISTINCT is specified."},
        StatementCase{"SELECT DISTINCT UPPER(City) FROM dbo.Customers ORDER BY LOWER(City)",
                      "145 15 ORDER BY items must appear in the select list if SELECT DISTINCT is specified."},
        // Still run:
        StatementCase{"SELECT CustomerID, COUNT(*) FROM dbo.Orders WHERE CustomerID <= 3 GROUP BY CustomerID "
                      "ORDER BY CustomerID DESC", "3|3;2|3;1|3"},
        StatementCase{"SELECT TOP 3 CustomerID, COUNT(*) AS n FROM dbo.Orders GROUP BY CustomerID "
                      "ORDER BY COUNT(*) DESC, CustomerID", "4|4;7|4;8|4"},
        StatementCase{"SELECT TOP 3 o.CustomerID AS c, COUNT(*) AS n FROM dbo.Orders o GROUP BY o.CustomerID "
                      "ORDER BY n DESC, c", "4|4;7|4;8|4"},
        StatementCase{"SELECT YEAR(OrderDate) FROM dbo.Orders GROUP BY YEAR(OrderDate) ORDER BY YEAR(OrderDate) DESC",
                      "2025;2024"},
        StatementCase{"SELECT COUNT(*) FROM dbo.Orders ORDER BY COUNT(*)", "200"},
        StatementCase{"SELECT * FROM (SELECT CustomerID, COUNT(*) AS n FROM dbo.Orders GROUP BY CustomerID) g "
                      "WHERE CustomerID = 4", "4|4"},
        StatementCase{"SELECT DISTINCT TOP 3 City FROM dbo.Customers ORDER BY City", "Berlin;London;Lyon"},
        StatementCase{"SELECT DISTINCT Country AS Land FROM dbo.Customers c ORDER BY Land DESC",
                      "USA;UK;Spain;Norway;Germany;France"},
        StatementCase{"SELECT DISTINCT c.City FROM dbo.Customers c WHERE c.Country = 'UK' ORDER BY c.City", "London"},
        StatementCase{"SELECT SUM(LEN(CompanyName)), MAX(CompanyName) FROM dbo.Customers WHERE CustomerID <= 2",
                      "18|Company 2"},
        StatementCase{"SELECT CustomerID, COUNT(*), MAX(OrderDate) FROM dbo.Orders WHERE CustomerID = 4 "
                      "GROUP BY CustomerID", "4|4|2025-07-21 00:00:00.000"},
        StatementCase{"SELECT City + ', ' + Country FROM dbo.Customers WHERE Country = 'UK' GROUP BY City, Country",
                      "London, UK"},
        StatementCase{"SELECT UPPER(City), COUNT(*) FROM dbo.Customers WHERE Country = 'UK' GROUP BY UPPER(City)",
                      "LONDON|10"},
        StatementCase{"SELECT DISTINCT UPPER(City) FROM dbo.Customers WHERE Country = 'UK' ORDER BY UPPER(city)",
                      "LONDON"},
        StatementCase{"SELECT DISTINCT UPPER(c.City) AS Town FROM dbo.Customers c WHERE c.Country = 'UK' "
                      "ORDER BY Town", "LONDON"},
        StatementCase{"SELECT DISTINCT City, Country FROM dbo.Customers WHERE Country = 'UK' ORDER BY 2, City",
                      "London|UK"},
        StatementCase{"SELECT COUNT(*), MAX(OrderID) FROM dbo.Orders HAVING MIN(OrderID) = 1", "200|200"},
        StatementCase{"SELECT 1 FROM dbo.Orders HAVING 1 = 1", "1"},
        StatementCase{"SELECT 'one' FROM dbo.Orders WHERE OrderID < 0 HAVING 1 = 1", "one"},
        StatementCase{"SELECT 'none' FROM dbo.Orders HAVING 1 = 0", ""}),
    StatementCaseName);

INSTANTIATE_TEST_SUITE_P(
    Conversions, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderDate = 'notadate'",
                      "241 16 Conversion failed when converting datetime from character string."},
        StatementCase{"DELETE FROM dbo.[Order Details] WHERE OrderID IN "
                      "(SELECT OrderID FROM dbo.Orders WHERE OrderDate < 'soon')",
                      "241 16 Conversion failed when converting datetime from character string."},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderDate BETWEEN 'then' AND '20240110'",
                      "241 16 Conversion failed when converting datetime from character string."},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderID = 'x'",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{"UPDATE dbo.Orders SET Freight = 0 WHERE 'x' = OrderID",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderID = '3.5'",
                      "245 16 Conversion failed when converting the varchar value '3.5' to data type int."},
        StatementCase{"SELECT CAST(300 AS tinyint)", "220 16 Arithmetic overflow error for data type tinyint, "
                                                     "value = 300."},
        StatementCase{"SELECT CONVERT(tinyint, -1)", "220 16 Arithmetic overflow error for data type tinyint, "
                                                     "value = -1."},
        StatementCase{"SELECT CAST(40000 AS smallint)", "220 16 Arithmetic overflow error for data type smallint, "
                                                        "value = 40000."},
        // Still run:
        StatementCase{"SELECT CAST(255 AS tinyint), CAST(-32768 AS smallint), CAST(0 AS tinyint)", "255|-32768|0"},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderID = '3'", "3"},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE '4' = OrderID", "4"},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderID < '3' ORDER BY OrderID", "1;2"},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderDate = '20240104'", "1"},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderDate = '2024-01-04'", "1"},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderDate = '2024-01-04T00:00:00'", "1"},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderDate = '2024-01-04 00:00:00.000'", "1"},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderDate = '20240104 00:00'", "1"},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderDate = '01/04/2024'", "1"},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderDate = '1.4.2024'", "1"},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderDate = 'Jan 4 2024'", "1"},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderDate = 'January 4, 2024 12:00AM'", "1"},
        StatementCase{"SET DATEFORMAT dmy SELECT OrderID FROM dbo.Orders WHERE OrderDate = '04/01/2024'", "1"},
        StatementCase{"SET DATEFORMAT dmy SELECT OrderID FROM dbo.Orders WHERE OrderDate = '13/01/2024'", "4"},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderDate BETWEEN '20240101' AND '2024-01-07'", "1;2"}),
    StatementCaseName);

// Refusals named as SQL Server names them: a check by the statement, the
// database, the table and (for a check of one column) the column; a date of
// parts out of range; one alias given twice; text that is no amount of
// money; a string by its own type.
INSTANTIATE_TEST_SUITE_P(
    NamedAsSqlServerNamesThem, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"UPDATE dbo.Products SET UnitPrice = UnitPrice - 1000",
                      "547 16 The UPDATE statement conflicted with the CHECK constraint \"CK_Products_UnitPrice\". The "
                      "conflict occurred in database \"TarnSample\", table \"dbo.Products\", column 'UnitPrice'."},
        StatementCase{"INSERT dbo.Products (ProductName, UnitPrice) VALUES ('Less than nothing', -1)",
                      "547 16 The INSERT statement conflicted with the CHECK constraint \"CK_Products_UnitPrice\". The "
                      "conflict occurred in database \"TarnSample\", table \"dbo.Products\", column 'UnitPrice'."},
        StatementCase{"CREATE TABLE #Ck (a int CONSTRAINT CK_Ck_a CHECK (a > 0), b int) INSERT #Ck VALUES (0, 1)",
                      "547 16 The INSERT statement conflicted with the CHECK constraint \"CK_Ck_a\". The conflict "
                      "occurred in database \"tempdb\", table \"dbo.#Ck\", column 'a'."},
        StatementCase{"CREATE TABLE #Ck2 (a int, b int, CONSTRAINT CK_Ck2 CHECK (a < b)) INSERT #Ck2 VALUES (1, 2) "
                      "UPDATE #Ck2 SET a = 3",
                      "547 16 The UPDATE statement conflicted with the CHECK constraint \"CK_Ck2\". The conflict "
                      "occurred in database \"tempdb\", table \"dbo.#Ck2\"."},
        StatementCase{"SELECT CAST('2024-13-45' AS datetime)",
                      "242 16 The conversion of a char data type to a datetime data type resulted in an out-of-range "
                      "datetime value."},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderDate = '2024-02-30'",
                      "242 16 The conversion of a char data type to a datetime data type resulted in an out-of-range "
                      "datetime value."},
        StatementCase{"SELECT CONVERT(datetime, '20241301')",
                      "242 16 The conversion of a char data type to a datetime data type resulted in an out-of-range "
                      "datetime value."},
        StatementCase{"SELECT CAST('1752-12-31' AS datetime)",
                      "242 16 The conversion of a char data type to a datetime data type resulted in an out-of-range "
                      "datetime value."},
        StatementCase{"SELECT CAST('hello' AS datetime)",
                      "241 16 Conversion failed when converting datetime from character string."},
        StatementCase{"SELECT COUNT(*) FROM dbo.Orders o JOIN dbo.Customers o ON o.CustomerID = o.CustomerID",
                      "1011 16 The correlation name 'o' is specified multiple times in a FROM clause."},
        StatementCase{"SELECT COUNT(*) FROM dbo.Orders AS x, dbo.Customers AS X",
                      "1011 16 The correlation name 'X' is specified multiple times in a FROM clause."},
        StatementCase{"SELECT * FROM dbo.Orders o JOIN dbo.Customers c ON CustomerID = CustomerID",
                      "209 16 Ambiguous column name 'CustomerID'."},
        StatementCase{"SELECT COUNT(*) FROM dbo.Orders WHERE Freight = 'abc'",
                      "235 16 Cannot convert a char value to money. The char value has incorrect syntax."},
        StatementCase{"UPDATE dbo.Orders SET Freight = 'abc' WHERE OrderID = 1",
                      "235 16 Cannot convert a char value to money. The char value has incorrect syntax."},
        StatementCase{"SELECT CAST('abc' AS money)",
                      "235 16 Cannot convert a char value to money. The char value has incorrect syntax."},
        StatementCase{"SELECT CONVERT(uniqueidentifier, 'not a guid')",
                      "8169 16 Conversion failed when converting from a character string to uniqueidentifier."},
        StatementCase{"DECLARE @g uniqueidentifier SET @g = '6F9619FF-8B86-D011-B42D-00C04FC964F'",
                      "8169 16 Conversion failed when converting from a character string to uniqueidentifier."},
        StatementCase{"SELECT CAST('{6F9619FF-8B86-D011-B42D-00C04FC964FF' AS uniqueidentifier)",
                      "8169 16 Conversion failed when converting from a character string to uniqueidentifier."},
        StatementCase{"SELECT CompanyName FROM dbo.Customers WHERE CustomerID = 1 UNION ALL SELECT 1",
                      "245 16 Conversion failed when converting the nvarchar value 'Company 1' to data type int."},
        // Still run:
        StatementCase{"CREATE TABLE #Ck2 (a int, b int, CONSTRAINT CK_Ck2 CHECK (a < b)) INSERT #Ck2 VALUES (1, 2) "
                      "UPDATE #Ck2 SET a = 0 SELECT a, b FROM #Ck2",
                      "0|2"},
        StatementCase{"SELECT CAST('2024-02-29' AS datetime), CAST('1753-01-01' AS datetime)",
                      "2024-02-29 00:00:00.000|1753-01-01 00:00:00.000"},
        StatementCase{"SELECT COUNT(*) FROM dbo.Orders o JOIN dbo.Customers c ON c.CustomerID = o.CustomerID", "200"},
        StatementCase{"SELECT COUNT(*) FROM dbo.Orders o WHERE EXISTS "
                      "(SELECT 1 FROM dbo.Customers o WHERE o.CustomerID = 1)",
                      "200"},
        StatementCase{"SELECT CAST('12.5' AS money), CAST('$3' AS money)", "12.5000|3.0000"},
        // A unique identifier may come in braces; what follows its 36 characters is left off.
        StatementCase{"SELECT CONVERT(uniqueidentifier, '{6F9619FF-8B86-D011-B42D-00C04FC964FF}'), "
                      "CAST('6f9619ff-8b86-d011-b42d-00c04fc964ffextra' AS uniqueidentifier)",
                      "6F9619FF-8B86-D011-B42D-00C04FC964FF|6F9619FF-8B86-D011-B42D-00C04FC964FF"},
        StatementCase{"SELECT COUNT(*) FROM dbo.Orders WHERE Freight = '-1'", "0"},
        StatementCase{"CREATE TABLE #Fr (m money) INSERT #Fr VALUES (12.5) "
                      "SELECT COUNT(*) FROM #Fr WHERE m = '12.50' AND '$12.5' = m AND m > '3'",
                      "1"},
        StatementCase{"SELECT COUNT(*) FROM dbo.Orders WHERE Freight = '13.75'", "1"},
        StatementCase{"SELECT CompanyName FROM dbo.Customers WHERE CustomerID = 1 UNION ALL SELECT N'x'",
                      "Company 1;x"}),
    StatementCaseName);

INSTANTIATE_TEST_SUITE_P(
    Subqueries, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE CustomerID = "
                      "(SELECT CustomerID FROM dbo.Customers WHERE City = 'Berlin')",
                      "512 16 Subquery returned more than 1 value. This is not permitted when the subquery follows =, "
                      "!=, <, <= , >, >= or when the subquery is used as an expression."},
        StatementCase{"SELECT (SELECT OrderID FROM dbo.Orders o WHERE o.CustomerID = c.CustomerID) "
                      "FROM dbo.Customers c",
                      "512 16 Subquery returned more than 1 value. This is not permitted when the subquery follows =, "
                      "!=, <, <= , >, >= or when the subquery is used as an expression."},
        // Rows changed before the subquery met a second row are undone.
        StatementCase{"UPDATE dbo.Customers SET Phone = "
                      "(SELECT o.Freight FROM dbo.Orders o WHERE o.CustomerID = dbo.Customers.CustomerID AND o.OrderID > 130)",
                      "512 16 Subquery returned more than 1 value. This is not permitted when the subquery follows =, "
                      "!=, <, <= , >, >= or when the subquery is used as an expression."},
        StatementCase{"SELECT * FROM (SELECT OrderID FROM dbo.Orders ORDER BY OrderDate) o",
                      "1033 15 The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, "
                      "and common table expressions, unless TOP or FOR XML is also specified."},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderID IN (SELECT OrderID FROM dbo.Orders ORDER BY 1)",
                      "1033 15 The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, "
                      "and common table expressions, unless TOP or FOR XML is also specified."},
        // Still run:
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE CustomerID = "
                      "(SELECT CustomerID FROM dbo.Customers WHERE CompanyName = 'Company 8') ORDER BY OrderID",
                      "1;61;121;181"},
        StatementCase{"SELECT c.CustomerID, (SELECT MAX(o.OrderID) FROM dbo.Orders o WHERE o.CustomerID = c.CustomerID) "
                      "FROM dbo.Customers c WHERE c.CustomerID <= 2 ORDER BY 1", "1|180;2|163"},
        StatementCase{"SELECT (SELECT TOP 1 OrderID FROM dbo.Orders ORDER BY Freight DESC, OrderID)", "123"},
        StatementCase{"SELECT (SELECT OrderID FROM dbo.Orders WHERE OrderID = 0)", "NULL"},
        StatementCase{"SELECT COUNT(*) FROM (SELECT TOP 5 OrderID FROM dbo.Orders ORDER BY OrderDate) o", "5"},
        StatementCase{"SELECT COUNT(*) FROM (SELECT TOP 100 PERCENT OrderID FROM dbo.Orders ORDER BY OrderDate) o",
                      "200"}),
    StatementCaseName);

INSTANTIATE_TEST_SUITE_P(
    ObjectsAndProcedures, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"CREATE VIEW dbo.LatestOrders AS SELECT OrderID FROM dbo.Orders ORDER BY OrderDate DESC",
                      "1033 15 The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, "
                      "and common table expressions, unless TOP or FOR XML is also specified."},
        StatementCase{"CREATE TABLE dbo.TwoIds (a int IDENTITY, b int IDENTITY(5, 1))",
                      "2744 16 Multiple identity columns specified for table 'TwoIds'. Only one identity column per "
                      "table is allowed."},
        StatementCase{"ALTER TABLE dbo.Orders ADD Seq int IDENTITY",
                      "2744 16 Multiple identity columns specified for table 'Orders'. Only one identity column per "
                      "table is allowed."},
        StatementCase{"select * into Customers from Orders",
                      "2714 16 There is already an object named 'Customers' in the database."},
        StatementCase{"SELECT * INTO usp_CustomerOrders FROM dbo.Orders",
                      "2714 16 There is already an object named 'usp_CustomerOrders' in the database."},
        StatementCase{"EXEC sp_rename 'Nope', 'x'",
                      "15248 11 Either the parameter @objname is ambiguous or the claimed @objtype (OBJECT) is wrong."},
        StatementCase{"EXEC sp_rename 'dbo.Orders.Nope', 'x', 'COLUMN'",
                      "15248 11 Either the parameter @objname is ambiguous or the claimed @objtype (COLUMN) is wrong."},
        StatementCase{"EXEC sp_rename 'dbo.Orders.Nope', 'x', 'INDEX'",
                      "15248 11 Either the parameter @objname is ambiguous or the claimed @objtype (INDEX) is wrong."},
        StatementCase{"EXEC sp_rename 'Orders.IX_Orders_CustomerID', 'PK_Orders', 'INDEX'",
                      "15335 11 Error: The new name 'PK_Orders' is already in use as a INDEX name and would cause a "
                      "duplicate that is not permitted."},
        // Still run:
        StatementCase{"EXEC('CREATE VIEW dbo.LatestOrders AS SELECT TOP 3 OrderID FROM dbo.Orders "
                      "ORDER BY OrderDate DESC') SELECT * FROM dbo.LatestOrders ORDER BY OrderID "
                      "DROP VIEW dbo.LatestOrders", "198;199;200"},
        StatementCase{"CREATE TABLE #OneId (a int IDENTITY(5, 1), b int) INSERT #OneId (b) VALUES (7) "
                      "SELECT * FROM #OneId", "5|7"},
        StatementCase{"SELECT * INTO #Copied FROM dbo.Orders WHERE OrderID < 3 SELECT COUNT(*) FROM #Copied", "2"}),
    StatementCaseName);

// A script's separator line is the client's word: the server reads "go" as a
// name, so a default, rule or view with more text after its body is refused
// whole, and nothing of it is kept.
INSTANTIATE_TEST_SUITE_P(
    TextAfterTheBody, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"create default dfY as 1\ngo\nselect 2", "102 15 Incorrect syntax near 'go'."},
        StatementCase{"create rule rY as @v > 0\ngo\nselect 3", "102 15 Incorrect syntax near 'go'."},
        StatementCase{"create view vY as select 1 a\ngo\nselect 4", "102 15 Incorrect syntax near 'go'."},
        StatementCase{"exec('create default dfY as 1 go select 2')", "102 15 Incorrect syntax near 'go'."},
        StatementCase{"create default dfZero as 0\ngo\ncreate table Gadgets (id int, n int)\ngo\n"
                      "exec sp_bindefault 'dfZero', 'Gadgets.n'\ninsert Gadgets (id) values (1)\n"
                      "select * from Gadgets",
                      "102 15 Incorrect syntax near 'go'."},
        StatementCase{"create default dfY as 1 select 2",
                      "111 15 'CREATE DEFAULT' must be the first statement in a query batch."},
        StatementCase{"create rule rY as @v > 0 select 3",
                      "111 15 'CREATE RULE' must be the first statement in a query batch."},
        StatementCase{"create view vY as select 1 a select 4",
                      "111 15 'CREATE VIEW' must be the first statement in a query batch."},
        StatementCase{"create default dfY as 1 + 2)", "102 15 Incorrect syntax near ')'."},
        StatementCase{"alter view vY as select 1 a select 4",
                      "111 15 'ALTER VIEW' must be the first statement in a query batch."},
        StatementCase{"select 1 alter procedure pY as select 1",
                      "111 15 'ALTER PROCEDURE' must be the first statement in a query batch."},
        // Still run:
        StatementCase{"exec('create default dfY as 1;') exec('create rule rY as @v > 0') "
                      "exec('create view vY as select 1 a where 1 = 1;') "
                      "select count(*) from sysobjects where name in ('dfY', 'rY', 'vY') "
                      "drop default dfY drop rule rY drop view vY",
                      "3"},
        StatementCase{"exec('create procedure pY as select 1 go select 2') exec pY drop procedure pY", "1;2"}),
    StatementCaseName);

// One datetime less (or plus) another is a datetime: the span counted from
// 1900-01-01; a string beside a datetime is read as one.
INSTANTIATE_TEST_SUITE_P(
    DateSpans, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"SELECT CAST('20000105 06:00' AS datetime) - '20000101'", "1900-01-05 06:00:00.000"},
        StatementCase{"CREATE TABLE #Spans (d1 datetime, d2 datetime) "
                      "INSERT #Spans VALUES ('20000103 12:00', '20000101') INSERT #Spans VALUES ('20000101', '20000105') "
                      "SELECT d1 - d2 FROM #Spans ORDER BY d1 DESC",
                      "1900-01-03 12:00:00.000;1899-12-28 00:00:00.000"},
        StatementCase{"SELECT DATEDIFF(day, 0, GETDATE() - '20000101') - DATEDIFF(day, '20000101', GETDATE())", "0"},
        StatementCase{"SELECT MAX(ShippedDate - OrderDate) FROM dbo.Orders WHERE OrderID = 1", "1900-01-05 00:00:00.000"},
        StatementCase{"SELECT CAST('19000102' AS datetime) + CAST('20000101' AS datetime)", "2000-01-02 00:00:00.000"},
        StatementCase{"SELECT '20000105' - CAST('20000101' AS datetime)", "1900-01-05 00:00:00.000"},
        StatementCase{"SELECT CAST('20000105' AS datetime) - 'soon'",
                      "241 16 Conversion failed when converting datetime from character string."},
        StatementCase{"SELECT CAST('17530102' AS datetime) - CAST('19000103' AS datetime)",
                      "8115 16 Arithmetic overflow error converting expression to data type datetime."},
        // Still run:
        StatementCase{"SELECT CAST('20000105' AS datetime) - 1, 2 + CAST('20000105' AS datetime)",
                      "2000-01-04 00:00:00.000|2000-01-07 00:00:00.000"}),
    StatementCaseName);

// A date moved, or two dates measured, beyond what the types hold is refused,
// as are text outside smalldatetime's years and a style no date is read in.
INSTANTIATE_TEST_SUITE_P(
    DateRanges, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"SELECT DATEADD(year, -300, CAST('1900-01-01' AS datetime))",
                      "517 16 Adding a value to a 'datetime' column caused overflow."},
        StatementCase{"SELECT DATEADD(month, 1, CAST('9999-12-15' AS datetime))",
                      "517 16 Adding a value to a 'datetime' column caused overflow."},
        StatementCase{"SELECT DATEADD(year, 8000, GETDATE())",
                      "517 16 Adding a value to a 'datetime' column caused overflow."},
        StatementCase{"SELECT DATEADD(day, 1, CAST('9999-12-31' AS datetime))",
                      "517 16 Adding a value to a 'datetime' column caused overflow."},
        StatementCase{"SELECT DATEADD(ms, -1, CAST('1753-01-01' AS datetime))",
                      "517 16 Adding a value to a 'datetime' column caused overflow."},
        StatementCase{"SELECT DATEADD(yearz, 1, GETDATE())", "155 15 'yearz' is not a recognized dateadd option."},
        StatementCase{"SELECT CAST('1899-12-31' AS smalldatetime)",
                      "296 16 The conversion of char data type to smalldatetime data type resulted in an "
                      "out-of-range smalldatetime value."},
        StatementCase{"SELECT CAST('2079-06-07' AS smalldatetime)",
                      "296 16 The conversion of char data type to smalldatetime data type resulted in an "
                      "out-of-range smalldatetime value."},
        StatementCase{"SELECT CAST('2079-06-06 23:59:30' AS smalldatetime)",
                      "296 16 The conversion of char data type to smalldatetime data type resulted in an "
                      "out-of-range smalldatetime value."},
        StatementCase{"SELECT CAST(CAST('2079-06-07' AS datetime) AS smalldatetime)",
                      "298 16 The conversion from datetime data type to smalldatetime data type resulted in a "
                      "smalldatetime overflow error."},
        StatementCase{"SELECT DATEDIFF(ms, '1753-01-01', '9999-12-31')",
                      "535 16 Difference of two datetime columns caused overflow at runtime."},
        StatementCase{"SELECT DATEDIFF(second, '9999-12-31', '1753-01-01')",
                      "535 16 Difference of two datetime columns caused overflow at runtime."},
        StatementCase{"SELECT CONVERT(datetime, '2020-12-31', 999)",
                      "281 16 999 is not a valid style number when converting to datetime."},
        // Still run:
        StatementCase{"SELECT DATEADD(year, -147, CAST('1900-01-01' AS datetime)), "
                      "DATEADD(day, -1, CAST('9999-12-31 23:59' AS datetime))",
                      "1753-01-01 00:00:00.000|9999-12-30 23:59:00.000"},
        StatementCase{"SELECT CAST('1900-01-01' AS smalldatetime), CAST('2079-06-06 23:59' AS smalldatetime)",
                      "1900-01-01 00:00:00.000|2079-06-06 23:59:00.000"},
        StatementCase{"SELECT DATEDIFF(ms, '2000-01-01', '2000-01-25'), DATEDIFF(day, '1753-01-01', '9999-12-31')",
                      "2073600000|3012153"},
        StatementCase{"SELECT CONVERT(datetime, '2020-12-31', 121), CONVERT(datetime, '2020-12-31', 112)",
                      "2020-12-31 00:00:00.000|2020-12-31 00:00:00.000"}),
    StatementCaseName);

// A sum, difference or product past its type's range is refused, in a
// SELECT as in an UPDATE (which then changes no row).
INSTANTIATE_TEST_SUITE_P(
    ArithmeticOverflow, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"SELECT CAST(2147483647 AS int) + 1",
                      "8115 16 Arithmetic overflow error converting expression to data type int."},
        StatementCase{"SELECT 2147483647 + 1", "8115 16 Arithmetic overflow error converting expression to data type int."},
        StatementCase{"SELECT CAST(-2147483648 AS int) - 1",
                      "8115 16 Arithmetic overflow error converting expression to data type int."},
        StatementCase{"SELECT 65536 * 65536", "8115 16 Arithmetic overflow error converting expression to data type int."},
        StatementCase{"SELECT CAST(32767 AS smallint) + CAST(1 AS smallint)",
                      "8115 16 Arithmetic overflow error converting expression to data type smallint."},
        StatementCase{"DECLARE @t tinyint SET @t = 255 SELECT @t + CAST(1 AS tinyint)",
                      "8115 16 Arithmetic overflow error converting expression to data type tinyint."},
        StatementCase{"SELECT CAST(9223372036854775807 AS bigint) + 1",
                      "8115 16 Arithmetic overflow error converting expression to data type bigint."},
        StatementCase{"SELECT CAST(922337203685477.5807 AS money) + CAST(1 AS money)",
                      "8115 16 Arithmetic overflow error converting expression to data type money."},
        StatementCase{"SELECT CAST(99999999999999999999999999999999999999 AS decimal(38, 0)) + 1",
                      "8115 16 Arithmetic overflow error converting expression to data type numeric."},
        StatementCase{"UPDATE dbo.Orders SET CustomerID = CustomerID + 2147483647 WHERE OrderID <= 2",
                      "8115 16 Arithmetic overflow error converting expression to data type int."},
        StatementCase{"UPDATE dbo.Orders SET Freight = Freight + CAST(922337203685477 AS money) WHERE OrderID = 1",
                      "8115 16 Arithmetic overflow error converting expression to data type money."},
        // Still run:
        StatementCase{"SELECT CAST(2147483646 AS int) + 1, CAST(32766 AS smallint) + CAST(1 AS smallint), "
                      "2147483647 + CAST(1 AS bigint)",
                      "2147483647|32767|2147483648"},
        StatementCase{"DECLARE @t tinyint SET @t = 255 SELECT @t + 1, @t - CAST(255 AS tinyint)", "256|0"}),
    StatementCaseName);

// A session's temporary table is altered as a table of the database is.
INSTANTIATE_TEST_SUITE_P(
    TemporaryTableChanges, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"CREATE TABLE #Alt (a int) INSERT #Alt VALUES (1) ALTER TABLE #Alt ADD c int, d varchar(5) "
                      "INSERT #Alt VALUES (2, 3, 'x') SELECT * FROM #Alt ORDER BY a",
                      "1|NULL|NULL;2|3|x"},
        StatementCase{"CREATE TABLE #Alt (a int, b int, c int) INSERT #Alt VALUES (1, 2, 3) "
                      "ALTER TABLE #Alt DROP COLUMN b SELECT * FROM #Alt",
                      "1|3"},
        StatementCase{"CREATE TABLE #Alt (a int) INSERT #Alt VALUES (1) ALTER TABLE #Alt ALTER COLUMN a varchar(10) "
                      "INSERT #Alt VALUES ('x') SELECT a FROM #Alt ORDER BY a",
                      "1;x"},
        StatementCase{"CREATE TABLE #Alt (a int) INSERT #Alt VALUES (1) ALTER TABLE #Alt ADD CONSTRAINT CK_Alt CHECK (a > 0) "
                      "INSERT #Alt VALUES (0)",
                      "547 16 The INSERT statement conflicted with the CHECK constraint \"CK_Alt\". The conflict "
                      "occurred in database \"tempdb\", table \"dbo.#Alt\", column 'a'."},
        StatementCase{"CREATE TABLE #Alt (a int) INSERT #Alt VALUES (0) ALTER TABLE #Alt ADD CONSTRAINT CK_Alt CHECK (a > 0)",
                      "547 16 The ALTER TABLE statement conflicted with the CHECK constraint \"CK_Alt\". The conflict "
                      "occurred in database \"tempdb\", table \"dbo.#Alt\", column 'a'."},
        StatementCase{"CREATE TABLE #Alt (a int) ALTER TABLE #Alt DROP COLUMN zz",
                      "4924 16 ALTER TABLE DROP COLUMN failed because column 'zz' does not exist in table '#Alt'."},
        StatementCase{"CREATE TABLE #Alt (a int) ALTER TABLE #Alt ADD a int",
                      "2705 16 Column names in each table must be unique. Column name 'a' in table '#Alt' is specified "
                      "more than once."},
        StatementCase{"CREATE TABLE #Alt (a int) INSERT #Alt VALUES (1) ALTER TABLE #Alt ADD b int NOT NULL",
                      "4901 16 ALTER TABLE only allows columns to be added that can contain nulls or have a DEFAULT "
                      "definition specified. Column 'b' cannot be added to table '#Alt' because it does not allow "
                      "nulls and does not specify a DEFAULT definition."},
        StatementCase{"ALTER TABLE #Nowhere ADD c int",
                      "4902 16 Cannot find the object \"#Nowhere\" because it does not exist or you do not have "
                      "permissions."},
        StatementCase{"CREATE TABLE #Alt (a int, b int) CREATE INDEX IX_Alt ON #Alt (b) ALTER TABLE #Alt DROP COLUMN b",
                      "5074 16 The index 'IX_Alt' is dependent on column 'b'. / 4922 16 ALTER TABLE DROP COLUMN b "
                      "failed because one or more objects access this column."},
        StatementCase{"CREATE TABLE #Alt (a int, b int CONSTRAINT UQ_Alt UNIQUE) CREATE UNIQUE INDEX UX_Alt ON #Alt (b) "
                      "ALTER TABLE #Alt ALTER COLUMN b bigint",
                      "5074 16 The object 'UQ_Alt' is dependent on column 'b'. / 5074 16 The index 'UX_Alt' is "
                      "dependent on column 'b'. / 4922 16 ALTER TABLE ALTER COLUMN b failed because one or more "
                      "objects access this column."},
        StatementCase{"CREATE TABLE #Alt (a int, CONSTRAINT CK_Alt CHECK (a > 0)) ALTER TABLE #Alt DROP COLUMN a",
                      "5074 16 The object 'CK_Alt' is dependent on column 'a'. / 4922 16 ALTER TABLE DROP COLUMN a "
                      "failed because one or more objects access this column."},
        StatementCase{"CREATE TABLE #Alt (a int, b int CONSTRAINT CK_Alt_b CHECK (b > 0)) INSERT #Alt VALUES (1, 2) "
                      "ALTER TABLE #Alt DROP COLUMN b",
                      "5074 16 The object 'CK_Alt_b' is dependent on column 'b'. / 4922 16 ALTER TABLE DROP COLUMN b "
                      "failed because one or more objects access this column."},
        StatementCase{"CREATE TABLE #Alt (a int, b int CONSTRAINT DF_Alt_b DEFAULT 0 CONSTRAINT CK_Alt_b CHECK (b > 0)) "
                      "ALTER TABLE #Alt DROP COLUMN b",
                      "5074 16 The object 'DF_Alt_b' is dependent on column 'b'. / 5074 16 The object 'CK_Alt_b' is "
                      "dependent on column 'b'. / 4922 16 ALTER TABLE DROP COLUMN b failed because one or more objects "
                      "access this column."},
        StatementCase{"CREATE TABLE #Alt (a int, b int CONSTRAINT DF_Alt_b DEFAULT 0) ALTER TABLE #Alt DROP COLUMN a, COLUMN b",
                      "5074 16 The object 'DF_Alt_b' is dependent on column 'b'. / 4922 16 ALTER TABLE DROP COLUMN b "
                      "failed because one or more objects access this column."},
        StatementCase{"ALTER TABLE dbo.Products DROP COLUMN Discontinued",
                      "5074 16 The object 'DF_Products_Discontinued' is dependent on column 'Discontinued'. / 4922 16 "
                      "ALTER TABLE DROP COLUMN Discontinued failed because one or more objects access this column."},
        StatementCase{"ALTER TABLE dbo.Products DROP COLUMN UnitPrice",
                      "5074 16 The object 'DF_Products_UnitPrice' is dependent on column 'UnitPrice'. / 5074 16 The "
                      "object 'CK_Products_UnitPrice' is dependent on column 'UnitPrice'. / 4922 16 ALTER TABLE DROP "
                      "COLUMN UnitPrice failed because one or more objects access this column."},
        StatementCase{"CREATE TABLE #Alt (a int) ALTER TABLE #Alt DROP CONSTRAINT CK_None",
                      "3728 16 'CK_None' is not a constraint."},
        StatementCase{"CREATE TABLE #Alt (a int) CREATE UNIQUE INDEX IX_Alt ON #Alt (a) INSERT #Alt VALUES (1) "
                      "ALTER TABLE #Alt ADD b int INSERT #Alt VALUES (1, 2)",
                      "2601 14 Cannot insert duplicate key row in object 'dbo.#Alt' with unique index 'IX_Alt'. The "
                      "duplicate key value is (1)."},
        // A column changed in type is held by what depends on it, each named.
        StatementCase{"CREATE TABLE #Alt (a int, b int) CREATE INDEX IX_Alt ON #Alt (b) ALTER TABLE #Alt ALTER COLUMN b bigint",
                      "5074 16 The index 'IX_Alt' is dependent on column 'b'. / 4922 16 ALTER TABLE ALTER COLUMN b "
                      "failed because one or more objects access this column."},
        StatementCase{"CREATE TABLE #Alt (a int, b int CONSTRAINT DF_Alt_b DEFAULT 0 CONSTRAINT CK_Alt_b CHECK (b > 0)) "
                      "ALTER TABLE #Alt ALTER COLUMN b bigint",
                      "5074 16 The object 'DF_Alt_b' is dependent on column 'b'. / 5074 16 The object 'CK_Alt_b' is "
                      "dependent on column 'b'. / 4922 16 ALTER TABLE ALTER COLUMN b failed because one or more objects "
                      "access this column."},
        StatementCase{"ALTER TABLE dbo.Products ALTER COLUMN UnitPrice decimal(12, 2)",
                      "5074 16 The object 'DF_Products_UnitPrice' is dependent on column 'UnitPrice'. / 5074 16 The "
                      "object 'CK_Products_UnitPrice' is dependent on column 'UnitPrice'. / 4922 16 ALTER TABLE ALTER "
                      "COLUMN UnitPrice failed because one or more objects access this column."},
        // A default given to a column, an identity added, constraints switched off and on.
        StatementCase{"CREATE TABLE #Alt (a int, b int DEFAULT 0) ALTER TABLE #Alt ADD DEFAULT 1 FOR b",
                      "1781 16 Column already has a DEFAULT bound to it. / 1750 16 Could not create constraint or "
                      "index. See previous errors."},
        StatementCase{"CREATE TABLE #Alt (a int IDENTITY, b int) ALTER TABLE #Alt ADD CONSTRAINT DF_Alt DEFAULT 1 FOR a",
                      "1754 16 Defaults cannot be created on columns with an IDENTITY attribute. Table '#Alt', column "
                      "'a'. / 1750 16 Could not create constraint or index. See previous errors."},
        StatementCase{"ALTER TABLE dbo.Products ADD DEFAULT 1 FOR Discontinued",
                      "1781 16 Column already has a DEFAULT bound to it. / 1750 16 Could not create constraint or "
                      "index. See previous errors."},
        StatementCase{"CREATE TABLE #Alt (a int) ALTER TABLE #Alt ADD DEFAULT 1 FOR zz",
                      "1911 16 Column name 'zz' does not exist in the target table or view."},
        StatementCase{"CREATE TABLE #Alt (a int, b int CONSTRAINT DF_Alt DEFAULT 0, c int) "
                      "ALTER TABLE #Alt ADD CONSTRAINT DF_Alt DEFAULT 1 FOR c",
                      "2714 16 There is already an object named 'DF_Alt' in the database."},
        StatementCase{"CREATE TABLE #Alt (a int IDENTITY, b int) ALTER TABLE #Alt ADD c int IDENTITY(1, 1)",
                      "2744 16 Multiple identity columns specified for table '#Alt'. Only one identity column per "
                      "table is allowed."},
        StatementCase{"CREATE TABLE #Alt (a int) INSERT #Alt VALUES (1) INSERT #Alt VALUES (2) "
                      "ALTER TABLE #Alt ADD id tinyint IDENTITY(255, 1)",
                      "8115 16 Arithmetic overflow error converting IDENTITY to data type tinyint."},
        StatementCase{"CREATE TABLE #Alt (a int) ALTER TABLE #Alt NOCHECK CONSTRAINT CK_None",
                      "4917 16 Constraint 'CK_None' does not exist."},
        StatementCase{"CREATE TABLE #Alt (a int CONSTRAINT CK_Alt CHECK (a > 0)) ALTER TABLE #Alt NOCHECK CONSTRAINT ALL "
                      "ALTER TABLE #Alt CHECK CONSTRAINT ALL INSERT #Alt VALUES (0)",
                      "547 16 The INSERT statement conflicted with the CHECK constraint \"CK_Alt\". The conflict "
                      "occurred in database \"tempdb\", table \"dbo.#Alt\", column 'a'."},
        StatementCase{"CREATE TABLE #Alt (a int, CONSTRAINT CK_Alt CHECK (a > 0)) ALTER TABLE #Alt NOCHECK CONSTRAINT CK_Alt "
                      "INSERT #Alt VALUES (0) ALTER TABLE #Alt WITH CHECK CHECK CONSTRAINT CK_Alt",
                      "547 16 The ALTER TABLE statement conflicted with the CHECK constraint \"CK_Alt\". The conflict "
                      "occurred in database \"tempdb\", table \"dbo.#Alt\", column 'a'."},
        // Rows kept past a check switched on unchecked are copied as they are by
        // every change that makes the table again; only a constraint checked
        // now looks at them, and it is the one named.
        StatementCase{"CREATE TABLE #Alt (q int CONSTRAINT ck2 CHECK (q >= 0)) ALTER TABLE #Alt NOCHECK CONSTRAINT ck2 "
                      "INSERT #Alt VALUES (-1) ALTER TABLE #Alt CHECK CONSTRAINT ck2 "
                      "ALTER TABLE #Alt ADD CONSTRAINT ckBig CHECK (q > 10)",
                      "547 16 The ALTER TABLE statement conflicted with the CHECK constraint \"ckBig\". The conflict "
                      "occurred in database \"tempdb\", table \"dbo.#Alt\", column 'q'."},
        StatementCase{"CREATE TABLE #Alt (q int CONSTRAINT ck2 CHECK (q >= 0), CONSTRAINT ckSmall CHECK (q < 5)) "
                      "ALTER TABLE #Alt NOCHECK CONSTRAINT ALL INSERT #Alt VALUES (-1) INSERT #Alt VALUES (9) "
                      "ALTER TABLE #Alt CHECK CONSTRAINT ck2 ALTER TABLE #Alt WITH CHECK CHECK CONSTRAINT ckSmall",
                      "547 16 The ALTER TABLE statement conflicted with the CHECK constraint \"ckSmall\". The conflict "
                      "occurred in database \"tempdb\", table \"dbo.#Alt\", column 'q'."},
        StatementCase{"BEGIN TRAN CREATE TABLE dbo.T2 (q int CONSTRAINT ck2 CHECK (q >= 0)) ALTER TABLE dbo.T2 NOCHECK "
                      "CONSTRAINT ck2 INSERT dbo.T2 VALUES (-1) ALTER TABLE dbo.T2 CHECK CONSTRAINT ck2 "
                      "ALTER TABLE dbo.T2 ADD CONSTRAINT ckBig CHECK (q > 10) ROLLBACK",
                      "547 16 The ALTER TABLE statement conflicted with the CHECK constraint \"ckBig\". The conflict "
                      "occurred in database \"TarnSample\", table \"dbo.T2\", column 'q'."},
        // So are rows kept past a foreign key added or switched on unchecked.
        StatementCase{"BEGIN TRAN CREATE TABLE dbo.P2 (id int CONSTRAINT PK_P2 PRIMARY KEY) CREATE TABLE dbo.C2 (id int "
                      "NOT NULL, p int, q int) INSERT dbo.C2 VALUES (1, 5, NULL) ALTER TABLE dbo.C2 WITH NOCHECK ADD "
                      "CONSTRAINT FK_C2 FOREIGN KEY (p) REFERENCES dbo.P2 (id) ALTER TABLE dbo.C2 ADD CONSTRAINT FK_C2q "
                      "FOREIGN KEY (q) REFERENCES dbo.P2 (id) ALTER TABLE dbo.C2 WITH CHECK CHECK CONSTRAINT FK_C2q, "
                      "FK_C2 ROLLBACK",
                      "547 16 The ALTER TABLE statement conflicted with the FOREIGN KEY constraint \"FK_C2\". The "
                      "conflict occurred in database \"TarnSample\", table \"dbo.P2\", column 'id'."},
        StatementCase{"BEGIN TRAN CREATE TABLE dbo.P2 (id int CONSTRAINT PK_P2 PRIMARY KEY) CREATE TABLE dbo.C2 (id int "
                      "NOT NULL, p int, q int) INSERT dbo.C2 VALUES (1, 5, 6) ALTER TABLE dbo.C2 WITH NOCHECK ADD "
                      "CONSTRAINT FK_C2 FOREIGN KEY (p) REFERENCES dbo.P2 (id) ALTER TABLE dbo.C2 ADD CONSTRAINT FK_C2q "
                      "FOREIGN KEY (q) REFERENCES dbo.P2 (id) ROLLBACK",
                      "547 16 The ALTER TABLE statement conflicted with the FOREIGN KEY constraint \"FK_C2q\". The "
                      "conflict occurred in database \"TarnSample\", table \"dbo.P2\", column 'id'."},
        StatementCase{"CREATE TABLE #Alt (a int) INSERT #Alt VALUES (300) ALTER TABLE #Alt ALTER COLUMN a tinyint",
                      "8115 16 Arithmetic overflow error converting expression to data type tinyint."},
        // An index or statistics on a column is named as such.
        StatementCase{"BEGIN TRAN CREATE INDEX IX_Shipped ON dbo.Orders (ShippedDate) "
                      "ALTER TABLE dbo.Orders DROP COLUMN ShippedDate ROLLBACK",
                      "5074 16 The index 'IX_Shipped' is dependent on column 'ShippedDate'. / 4922 16 ALTER TABLE DROP "
                      "COLUMN ShippedDate failed because one or more objects access this column."},
        StatementCase{"BEGIN TRAN CREATE INDEX IX_Shipped ON dbo.Orders (ShippedDate) "
                      "ALTER TABLE dbo.Orders ALTER COLUMN ShippedDate smalldatetime ROLLBACK",
                      "5074 16 The index 'IX_Shipped' is dependent on column 'ShippedDate'. / 4922 16 ALTER TABLE ALTER "
                      "COLUMN ShippedDate failed because one or more objects access this column."},
        StatementCase{"BEGIN TRAN CREATE STATISTICS ST_Shipped ON dbo.Orders (ShippedDate) "
                      "ALTER TABLE dbo.Orders DROP COLUMN ShippedDate ROLLBACK",
                      "5074 16 The statistics 'ST_Shipped' is dependent on column 'ShippedDate'. / 4922 16 ALTER TABLE "
                      "DROP COLUMN ShippedDate failed because one or more objects access this column."},
        StatementCase{"CREATE TABLE #Alt (a int, CONSTRAINT CK_Alt CHECK (a > 0)) ALTER TABLE #Alt NOCHECK CONSTRAINT CK_Alt "
                      "ALTER TABLE #Alt DROP COLUMN a",
                      "5074 16 The object 'CK_Alt' is dependent on column 'a'. / 4922 16 ALTER TABLE DROP COLUMN a "
                      "failed because one or more objects access this column."},
        // Still run:
        StatementCase{"CREATE TABLE #Alt (a int, b int) INSERT #Alt (a) VALUES (1) "
                      "ALTER TABLE #Alt ADD CONSTRAINT DF_Alt_b DEFAULT 5 FOR b INSERT #Alt (a) VALUES (2) "
                      "SELECT a, b FROM #Alt ORDER BY a",
                      "1|NULL;2|5"},
        StatementCase{"CREATE TABLE #Alt (a int, c varchar(5), m money) ALTER TABLE #Alt ADD DEFAULT 'x' FOR c "
                      "ALTER TABLE #Alt ADD DEFAULT (2.5) FOR m INSERT #Alt (a) VALUES (1) SELECT * FROM #Alt",
                      "1|x|2.5000"},
        StatementCase{"CREATE TABLE #Alt (a int, b int CONSTRAINT DF_Alt DEFAULT 4) ALTER TABLE #Alt DROP CONSTRAINT DF_Alt "
                      "ALTER TABLE #Alt ADD CONSTRAINT DF_Alt DEFAULT 6 FOR b INSERT #Alt (a) VALUES (1) SELECT * FROM #Alt",
                      "1|6"},
        StatementCase{"CREATE TABLE #Alt (a int) INSERT #Alt VALUES (7) INSERT #Alt VALUES (3) "
                      "ALTER TABLE #Alt ADD id int IDENTITY(1, 1) INSERT #Alt (a) VALUES (9) "
                      "SELECT a, id FROM #Alt ORDER BY id",
                      "7|1;3|2;9|3"},
        StatementCase{"CREATE TABLE #Alt (a int, d datetime) INSERT #Alt VALUES (7, '20240301') INSERT #Alt VALUES (3, NULL) "
                      "ALTER TABLE #Alt ADD id bigint IDENTITY(10, -5) INSERT #Alt (a, d) VALUES (9, '20240302') "
                      "SELECT a, id, d FROM #Alt ORDER BY a",
                      "3|5|NULL;7|10|2024-03-01 00:00:00.000;9|0|2024-03-02 00:00:00.000"},
        StatementCase{"CREATE TABLE #Alt (a int) ALTER TABLE #Alt ADD id int IDENTITY(100, 1) "
                      "INSERT #Alt (a) VALUES (1) SELECT id, @@IDENTITY FROM #Alt",
                      "100|100"},
        StatementCase{"CREATE TABLE #Alt (a int, CONSTRAINT CK_Alt CHECK (a > 0)) ALTER TABLE #Alt NOCHECK CONSTRAINT CK_Alt "
                      "INSERT #Alt VALUES (0) ALTER TABLE #Alt CHECK CONSTRAINT CK_Alt INSERT #Alt VALUES (5) "
                      "SELECT a FROM #Alt ORDER BY a",
                      "0;5"},
        StatementCase{"CREATE TABLE #Alt (a int, CONSTRAINT CK_Alt CHECK (a > 0)) ALTER TABLE #Alt NOCHECK CONSTRAINT ALL "
                      "INSERT #Alt VALUES (0) ALTER TABLE #Alt DROP CONSTRAINT CK_Alt INSERT #Alt VALUES (-1) "
                      "SELECT a FROM #Alt ORDER BY a",
                      "-1;0"},
        StatementCase{"CREATE TABLE #Alt (a int) INSERT #Alt VALUES (0) "
                      "ALTER TABLE #Alt WITH NOCHECK ADD CONSTRAINT CK_Alt CHECK (a > 0) SELECT a FROM #Alt",
                      "0"},
        StatementCase{"CREATE TABLE #Alt (a int, CONSTRAINT CK_Alt CHECK (a > 0)) INSERT #Alt VALUES (1) "
                      "ALTER TABLE #Alt DROP CONSTRAINT CK_Alt INSERT #Alt VALUES (0) SELECT a FROM #Alt ORDER BY a",
                      "0;1"},
        StatementCase{"CREATE TABLE #Alt (a int) INSERT #Alt VALUES (1) ALTER TABLE #Alt ADD d datetime "
                      "UPDATE #Alt SET d = '20240301' ALTER TABLE #Alt ALTER COLUMN a bigint NOT NULL "
                      "SELECT a, d FROM #Alt WHERE d = '2024-03-01'",
                      "1|2024-03-01 00:00:00.000"},
        StatementCase{"CREATE TABLE #Alt (a int) INSERT #Alt VALUES (1) ALTER TABLE #Alt ADD b int NOT NULL DEFAULT 7 "
                      "ALTER TABLE #Alt ADD CONSTRAINT CK_Alt CHECK (a > 0) SELECT * FROM #Alt",
                      "1|7"},
        StatementCase{"CREATE TABLE #Alt (id int NOT NULL, q int CONSTRAINT ck2 CHECK (q >= 0)) "
                      "ALTER TABLE #Alt NOCHECK CONSTRAINT ck2 INSERT #Alt VALUES (1, -1) "
                      "ALTER TABLE #Alt CHECK CONSTRAINT ck2 ALTER TABLE #Alt ALTER COLUMN id bigint NOT NULL "
                      "ALTER TABLE #Alt ADD note varchar(10) NULL ALTER TABLE #Alt ADD n int NOT NULL DEFAULT 3 "
                      "ALTER TABLE #Alt WITH NOCHECK ADD CONSTRAINT ckId CHECK (id > 5) "
                      "ALTER TABLE #Alt ADD CONSTRAINT ckN CHECK (n > 0) ALTER TABLE #Alt DROP COLUMN note "
                      "ALTER TABLE #Alt WITH CHECK CHECK CONSTRAINT ckN SELECT * FROM #Alt",
                      "1|-1|3"},
        StatementCase{"BEGIN TRAN CREATE TABLE dbo.T2 (id int NOT NULL, q int CONSTRAINT ck2 CHECK (q >= 0)) "
                      "ALTER TABLE dbo.T2 NOCHECK CONSTRAINT ck2 INSERT dbo.T2 VALUES (1, -1) "
                      "ALTER TABLE dbo.T2 CHECK CONSTRAINT ck2 ALTER TABLE dbo.T2 ALTER COLUMN id bigint NOT NULL "
                      "ALTER TABLE dbo.T2 ADD note varchar(10) NULL ALTER TABLE dbo.T2 ADD n int NOT NULL DEFAULT 3 "
                      "ALTER TABLE dbo.T2 WITH NOCHECK ADD CONSTRAINT ckId CHECK (id > 5) "
                      "ALTER TABLE dbo.T2 ADD CONSTRAINT ckN CHECK (n > 0) ALTER TABLE dbo.T2 DROP COLUMN note "
                      "ALTER TABLE dbo.T2 WITH CHECK CHECK CONSTRAINT ckN SELECT * FROM dbo.T2 ROLLBACK",
                      "1|-1|3"},
        StatementCase{"BEGIN TRAN CREATE TABLE dbo.P2 (id int CONSTRAINT PK_P2 PRIMARY KEY) INSERT dbo.P2 VALUES (7) "
                      "CREATE TABLE dbo.C2 (id int NOT NULL, p int, q int) INSERT dbo.C2 VALUES (1, 5, 7) "
                      "ALTER TABLE dbo.C2 WITH NOCHECK ADD CONSTRAINT FK_C2 FOREIGN KEY (p) REFERENCES dbo.P2 (id) "
                      "ALTER TABLE dbo.C2 ADD n int ALTER TABLE dbo.C2 ALTER COLUMN id bigint NOT NULL "
                      "ALTER TABLE dbo.C2 ADD CONSTRAINT CK_C2 CHECK (id > 0) ALTER TABLE dbo.C2 ADD CONSTRAINT FK_C2q "
                      "FOREIGN KEY (q) REFERENCES dbo.P2 (id) ALTER TABLE dbo.C2 DROP COLUMN n "
                      "SELECT * FROM dbo.C2 ROLLBACK",
                      "1|5|7"},
        StatementCase{"BEGIN TRAN CREATE TABLE dbo.P2 (id int CONSTRAINT PK_P2 PRIMARY KEY) CREATE TABLE dbo.C2 (id int "
                      "NOT NULL, p int CONSTRAINT FK_C2 REFERENCES dbo.P2 (id)) ALTER TABLE dbo.C2 NOCHECK CONSTRAINT "
                      "FK_C2 INSERT dbo.C2 VALUES (1, 5) ALTER TABLE dbo.C2 CHECK CONSTRAINT FK_C2 "
                      "ALTER TABLE dbo.C2 ALTER COLUMN id bigint NOT NULL ALTER TABLE dbo.C2 ADD n int NOT NULL DEFAULT 2 "
                      "SELECT * FROM dbo.C2 ROLLBACK",
                      "1|5|2"}),
    StatementCaseName);

// A table made anew by ALTER TABLE keeps its identity numbering: an empty one
// that never took a row starts at its seed, one whose rows were deleted goes on
// from the last number given, and one truncated starts at its seed again.
std::vector<StatementCase> IdentityKeptCases()
{
    static const char* const alterations[] = {"ADD b int NULL",
                                              "ALTER COLUMN a bigint NULL",
                                              "ALTER COLUMN a varchar(10) NULL",
                                              "DROP COLUMN a",
                                              "ADD CONSTRAINT ck_a CHECK (a > 0)",
                                              "DROP CONSTRAINT ck_c",
                                              "NOCHECK CONSTRAINT ck_c",
                                              "ADD CONSTRAINT df_a DEFAULT 5 FOR a"};
    struct Before {
        const char* rows;
        const char* next; // the id the row inserted after the change takes, and IDENT_CURRENT after it
    };
    static const Before befores[] = {{"", "100|100"},
                                     {"INSERT %T (a, c) VALUES (1, 1) INSERT %T (a, c) VALUES (2, 2) ", "114|114"},
                                     {"INSERT %T (a, c) VALUES (1, 1) INSERT %T (a, c) VALUES (2, 2) DELETE %T ",
                                      "114|114"},
                                     {"INSERT %T (a, c) VALUES (1, 1) TRUNCATE TABLE %T ", "100|100"}};
    struct Table {
        const char* name;
        const char* asked; // as IDENT_CURRENT finds it
        const char* begin;
        const char* end;
    };
    static const Table tables[] = {{"#z", "tempdb..#z", "", ""}, {"dbo.Zid", "dbo.Zid", "BEGIN TRAN ", " ROLLBACK"}};
    const auto named = [](std::string text, const std::string& table) {
        for (size_t at = text.find("%T"); at != std::string::npos; at = text.find("%T", at + table.size()))
            text.replace(at, 2, table);
        return text;
    };
    static std::deque<std::string> batches; // the cases' texts, kept while the tests run
    std::vector<StatementCase> cases;
    for (const Table& table : tables)
        for (const Before& before : befores)
            for (const char* alteration : alterations) {
                const std::string batch = std::string(table.begin) +
                                          "CREATE TABLE %T (id int IDENTITY(100,7) PRIMARY KEY, a int NULL, "
                                          "c int NULL CONSTRAINT ck_c CHECK (c > 0)) " + before.rows +
                                          "ALTER TABLE %T " + alteration +
                                          " INSERT %T (c) VALUES (3) SELECT max(id), IDENT_CURRENT('" + table.asked +
                                          "') FROM %T" + table.end;
                cases.push_back(StatementCase{batches.emplace_back(named(batch, table.name)).c_str(), before.next});
            }
    // Still numbered as before: a table altered twice, and an identity column added.
    cases.push_back(StatementCase{"CREATE TABLE #z (id int IDENTITY(100,7), a int) ALTER TABLE #z ADD b int NULL "
                                  "ALTER TABLE #z DROP COLUMN b INSERT #z (a) VALUES (1) "
                                  "INSERT #z (a) VALUES (2) SELECT id FROM #z ORDER BY id",
                                  "100;107"});
    cases.push_back(StatementCase{"CREATE TABLE #z (a int) INSERT #z VALUES (1) ALTER TABLE #z ADD id int "
                                  "IDENTITY(50,5) INSERT #z (a) VALUES (2) SELECT id FROM #z ORDER BY id",
                                  "50;55"});
    cases.push_back(StatementCase{"CREATE TABLE #z (a int) ALTER TABLE #z ADD id int IDENTITY(50,5) "
                                  "INSERT #z (a) VALUES (2) SELECT id FROM #z ORDER BY id",
                                  "50"});
    cases.push_back(StatementCase{"CREATE TABLE #z (id int IDENTITY(100,7), a int) ALTER TABLE #z DROP COLUMN id "
                                  "INSERT #z (a) VALUES (1) SELECT * FROM #z",
                                  "1"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(IdentityKeptThroughRebuilds, UnchangedDataTest, ::testing::ValuesIn(IdentityKeptCases()),
                         StatementCaseName);

// Run in tempdb, sp_rename renames a session's temporary table's columns and
// indexes as it renames those of a table of the database, with the same refusals.
INSTANTIATE_TEST_SUITE_P(
    TemporaryTableRenames, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"CREATE TABLE #t (id int, name varchar(20)) CREATE INDEX ixName ON #t (name) "
                      "INSERT #t VALUES (1, 'a') USE tempdb EXEC sp_rename '#t.ixName', 'ixName2', 'INDEX' "
                      "EXEC sp_rename '#t.name', 'label', 'COLUMN' USE TarnSample ALTER TABLE #t DROP COLUMN label",
                      "5701 10 Changed database context to 'tempdb'. / 15477 10 Caution: Changing any part of an "
                      "object name could break scripts and stored procedures. / 15503 10 The index was renamed to "
                      "'ixName2'. / 15477 10 Caution: Changing any part of an object name could break scripts and "
                      "stored procedures. / 15502 10 The column was renamed to 'label'. / 5701 10 Changed database "
                      "context to 'TarnSample'. / 5074 16 The index 'ixName2' is dependent on column 'label'. / 4922 16 ALTER TABLE DROP COLUMN "
                      "label failed because one or more objects access this column."},
        StatementCase{"CREATE TABLE #t (id int, name varchar(20)) INSERT #t VALUES (1, 'a') "
                      "EXEC tempdb..sp_rename '#t.name', 'label', 'COLUMN' SELECT label FROM #t WHERE label = 'a'",
                      "a"},
        StatementCase{"CREATE TABLE #t (id int, d datetime) EXEC tempdb..sp_rename '#t.d', 'at' "
                      "INSERT #t VALUES (1, '20240301') SELECT at FROM #t WHERE at = '2024-03-01'",
                      "2024-03-01 00:00:00.000"},
        StatementCase{"CREATE TABLE #t (a int) CREATE UNIQUE INDEX ux ON #t (a) INSERT #t VALUES (NULL) "
                      "EXEC tempdb..sp_rename '#t.ux', 'ux2', 'INDEX' INSERT #t VALUES (NULL)",
                      "15477 10 Caution: Changing any part of an object name could break scripts and stored "
                      "procedures. / 15503 10 The index was renamed to 'ux2'. / 2601 14 Cannot insert duplicate key row in object 'dbo.#t' with unique index 'ux2'. The "
                      "duplicate key value is (<NULL>)."},
        StatementCase{"CREATE TABLE #t (id int, name varchar(20)) EXEC tempdb..sp_rename '#t.name', 'ID', 'COLUMN'",
                      "15335 11 Error: The new name 'ID' is already in use as a COLUMN name and would cause a "
                      "duplicate that is not permitted."},
        StatementCase{"CREATE TABLE #t (id int) CREATE INDEX ix1 ON #t (id) CREATE INDEX ix2 ON #t (id) "
                      "EXEC tempdb..sp_rename '#t.ix1', 'IX2', 'INDEX'",
                      "15335 11 Error: The new name 'IX2' is already in use as a INDEX name and would cause a "
                      "duplicate that is not permitted."},
        StatementCase{"CREATE TABLE #t (id int) EXEC tempdb..sp_rename '#t.nope', 'x', 'COLUMN'",
                      "15248 11 Either the parameter @objname is ambiguous or the claimed @objtype (COLUMN) is wrong."},
        StatementCase{"CREATE TABLE #t (id int) EXEC tempdb..sp_rename '#t.id', 'x', 'INDEX'",
                      "15248 11 Either the parameter @objname is ambiguous or the claimed @objtype (INDEX) is wrong."},
        // Outside tempdb the table is not found.
        StatementCase{"CREATE TABLE #t (id int, name varchar(20)) EXEC sp_rename '#t.name', 'label', 'COLUMN'",
                      "15248 11 Either the parameter @objname is ambiguous or the claimed @objtype (COLUMN) is wrong."},
        StatementCase{"CREATE TABLE #t (a int) INSERT #t VALUES (1) EXEC sp_rename '#t', '#u' SELECT a FROM #t",
                      "15248 11 Either the parameter @objname is ambiguous or the claimed @objtype (OBJECT) is wrong."},
        // Its constraints are tempdb's objects: renamed there, each answers to its new name only.
        StatementCase{"CREATE TABLE #t (a int, b int CONSTRAINT DF_t_b DEFAULT 4) EXEC tempdb..sp_rename 'DF_t_b', "
                      "'DF_t_b2' ALTER TABLE #t DROP CONSTRAINT DF_t_b",
                      "15477 10 Caution: Changing any part of an object name could break scripts and stored "
                      "procedures. / 15501 10 The object was renamed to 'DF_t_b2'. / 3728 16 'DF_t_b' is not a "
                      "constraint."},
        StatementCase{"CREATE TABLE #t (a int CONSTRAINT CK_t CHECK (a > 0)) USE tempdb EXEC sp_rename 'dbo.CK_t', "
                      "'CK_t2', 'OBJECT' USE TarnSample INSERT #t VALUES (0)",
                      "5701 10 Changed database context to 'tempdb'. / 15477 10 Caution: Changing any part of an "
                      "object name could break scripts and stored procedures. / 15501 10 The object was renamed to "
                      "'CK_t2'. / 5701 10 Changed database context to 'TarnSample'. / 547 16 The INSERT statement "
                      "conflicted with the CHECK constraint \"CK_t2\". The conflict occurred in database \"tempdb\", "
                      "table \"dbo.#t\", column 'a'."},
        StatementCase{"CREATE TABLE #t (a int CONSTRAINT PK_t PRIMARY KEY, b int CONSTRAINT UQ_t UNIQUE) "
                      "EXEC tempdb..sp_rename 'UQ_t', 'UQ_t2' INSERT #t VALUES (1, NULL) INSERT #t VALUES (2, NULL)",
                      "15477 10 Caution: Changing any part of an object name could break scripts and stored "
                      "procedures. / 15501 10 The object was renamed to 'UQ_t2'. / 2627 14 Violation of UNIQUE KEY "
                      "constraint 'UQ_t2'. Cannot insert duplicate key in object 'dbo.#t'. The duplicate key value "
                      "is (<NULL>)."},
        StatementCase{"CREATE TABLE #t (a int CONSTRAINT DF_t_a DEFAULT 0, b int CONSTRAINT CK_t CHECK (b > 0)) "
                      "EXEC tempdb..sp_rename 'DF_t_a', 'ck_T'",
                      "15335 11 Error: The new name 'ck_T' is already in use as a OBJECT name and would cause a "
                      "duplicate that is not permitted."},
        StatementCase{"CREATE TABLE #t (a int CONSTRAINT DF_t_a DEFAULT 0) EXEC sp_rename 'DF_t_a', 'DF_t_a2'",
                      "15248 11 Either the parameter @objname is ambiguous or the claimed @objtype (OBJECT) is wrong."},
        // Still run: the rows, the numbering, the indexes and the table's number are kept.
        StatementCase{"CREATE TABLE #t (id int IDENTITY(5, 5), a int CONSTRAINT DF_t_a DEFAULT 7, d datetime) "
                      "CREATE INDEX ix ON #t (a) INSERT #t (d) VALUES ('20240301') INSERT #t (d) VALUES (NULL) "
                      "DELETE #t WHERE id = 10 DECLARE @id int SET @id = OBJECT_ID('tempdb..#t') "
                      "EXEC tempdb..sp_rename 'DF_t_a', 'DF_t_a2' INSERT #t (d) VALUES ('20240302') "
                      "ALTER TABLE #t DROP CONSTRAINT DF_t_a2 INSERT #t (d) VALUES (NULL) "
                      "SELECT id, a, d, CASE WHEN OBJECT_ID('tempdb..#t') = @id THEN 'same' END FROM #t "
                      "WHERE d IS NULL OR d = '2024-03-01' OR d = '2024-03-02' ORDER BY id",
                      "5|7|2024-03-01 00:00:00.000|same;15|7|2024-03-02 00:00:00.000|same;20|NULL|NULL|same"},
        StatementCase{"CREATE TABLE #t (id int IDENTITY(100, 7), a int CONSTRAINT DF_t_a DEFAULT 7) "
                      "EXEC tempdb..sp_rename 'DF_t_a', 'DF_t_a2' INSERT #t DEFAULT VALUES "
                      "SELECT id, IDENT_CURRENT('tempdb..#t') FROM #t",
                      "100|100"},
        // A column renamed is renamed in the checks, defaults, indexes and keys that name it.
        StatementCase{"CREATE TABLE #k2 (id int, v int CONSTRAINT ck_k2 CHECK (v > 0)) "
                      "EXEC tempdb..sp_rename '#k2.v', 'v9', 'COLUMN' SELECT name, parent_column_id, definition "
                      "FROM tempdb.sys.check_constraints WHERE parent_object_id = OBJECT_ID('tempdb..#k2')",
                      "ck_k2|2|(v9 > 0)"},
        StatementCase{"CREATE TABLE #k2 (v int CONSTRAINT ck_k2 CHECK (v > 0)) "
                      "EXEC tempdb..sp_rename '#k2.v', 'v9', 'COLUMN' EXEC tempdb..sp_help '#k2'",
                      "#k2|dbo|user table|<now>;v9|int|no|4|10|0|yes|(n/a)|(n/a)|NULL;No identity column defined.|NULL|"
                      "NULL|NULL;CHECK on column v9|ck_k2|(n/a)|(n/a)|Enabled|Is_For_Replication|(v9 > 0)"},
        StatementCase{"BEGIN TRAN CREATE TABLE dbo.K2 (id int, v int CONSTRAINT ck_k2 CHECK (v > 0)) "
                      "EXEC sp_rename 'dbo.K2.v', 'v9', 'COLUMN' SELECT name, parent_column_id, definition "
                      "FROM sys.check_constraints WHERE parent_object_id = OBJECT_ID('dbo.K2') ROLLBACK",
                      "ck_k2|2|(v9 > 0)"},
        StatementCase{"CREATE TABLE #k2 (id int, v int CONSTRAINT ck_k2 CHECK (v > 0)) "
                      "EXEC tempdb..sp_rename '#k2.v', 'v9', 'COLUMN' INSERT #k2 VALUES (1, 0)",
                      "15477 10 Caution: Changing any part of an object name could break scripts and stored "
                      "procedures. / 15502 10 The column was renamed to 'v9'. / 547 16 The INSERT statement "
                      "conflicted with the CHECK constraint \"ck_k2\". The conflict occurred in database \"tempdb\", "
                      "table \"dbo.#k2\", column 'v9'."},
        StatementCase{"CREATE TABLE #k2 (id int, v int CONSTRAINT DF_k2 DEFAULT 5 CONSTRAINT ck_k2 CHECK (v > 0) "
                      "CONSTRAINT uq_k2 UNIQUE) CREATE INDEX ix_k2 ON #k2 (v) "
                      "EXEC tempdb..sp_rename '#k2.v', 'v9', 'COLUMN' ALTER TABLE #k2 DROP COLUMN v9",
                      "15477 10 Caution: Changing any part of an object name could break scripts and stored "
                      "procedures. / 15502 10 The column was renamed to 'v9'. / 5074 16 The object 'DF_k2' is "
                      "dependent on column 'v9'. / 5074 16 The object 'ck_k2' is dependent on column 'v9'. / 5074 16 "
                      "The object 'uq_k2' is dependent on column 'v9'. / 5074 16 The index 'ix_k2' is dependent on "
                      "column 'v9'. / 4922 16 ALTER TABLE DROP COLUMN v9 failed because one or more objects access "
                      "this column."},
        StatementCase{"CREATE TABLE #k2 (id int, v int CONSTRAINT DF_k2 DEFAULT 5 CONSTRAINT ck_k2 CHECK (v > 0)) "
                      "EXEC tempdb..sp_rename '#k2.v', 'v9', 'COLUMN' INSERT #k2 (id) VALUES (1) "
                      "SELECT v9 FROM #k2 WHERE v9 = 5",
                      "5"},
        // A key's index renamed by its index name renames the key with it.
        StatementCase{"CREATE TABLE #r (id int CONSTRAINT pk_r PRIMARY KEY, a int) "
                      "EXEC tempdb..sp_rename '#r.pk_r', 'pk_r2', 'INDEX' INSERT #r VALUES (1, 1) INSERT #r VALUES (1, 2)",
                      "15477 10 Caution: Changing any part of an object name could break scripts and stored "
                      "procedures. / 15503 10 The index was renamed to 'pk_r2'. / 2627 14 Violation of PRIMARY KEY "
                      "constraint 'pk_r2'. Cannot insert duplicate key in object 'dbo.#r'. The duplicate key value is "
                      "(1)."},
        StatementCase{"CREATE TABLE #r (id int, a int CONSTRAINT uq_r UNIQUE) "
                      "EXEC tempdb..sp_rename '#r.uq_r', 'uq_r2', 'INDEX' INSERT #r VALUES (1, 1) INSERT #r VALUES (2, 1)",
                      "15477 10 Caution: Changing any part of an object name could break scripts and stored "
                      "procedures. / 15503 10 The index was renamed to 'uq_r2'. / 2627 14 Violation of UNIQUE KEY "
                      "constraint 'uq_r2'. Cannot insert duplicate key in object 'dbo.#r'. The duplicate key value is "
                      "(1)."},
        StatementCase{"CREATE TABLE #r (id int CONSTRAINT pk_r PRIMARY KEY, a int) "
                      "EXEC tempdb..sp_rename '#r.pk_r', 'pk_r2', 'INDEX' ALTER TABLE #r DROP CONSTRAINT pk_r2 "
                      "INSERT #r VALUES (1, 1) INSERT #r VALUES (1, 2) SELECT COUNT(*) FROM #r",
                      "2"},
        StatementCase{"BEGIN TRAN CREATE TABLE dbo.R2 (id int CONSTRAINT pk_r PRIMARY KEY, a int CONSTRAINT uq_r UNIQUE) "
                      "EXEC sp_rename 'dbo.R2.pk_r', 'pk_r2', 'INDEX' EXEC sp_rename 'dbo.R2.uq_r', 'uq_r2', 'INDEX' "
                      "SELECT name FROM sysobjects WHERE parent_obj = OBJECT_ID('dbo.R2') ORDER BY name ROLLBACK",
                      "pk_r2;uq_r2"},
        StatementCase{"CREATE TABLE #r (id int CONSTRAINT pk_r PRIMARY KEY, a int) CREATE INDEX ix_r ON #r (a) "
                      "EXEC tempdb..sp_rename '#r.pk_r', 'ix_r', 'INDEX'",
                      "15335 11 Error: The new name 'ix_r' is already in use as a INDEX name and would cause a "
                      "duplicate that is not permitted."},
        StatementCase{"CREATE TABLE #r (id int CONSTRAINT pk_r PRIMARY KEY, a int CONSTRAINT ck_r CHECK (a > 0)) "
                      "EXEC tempdb..sp_rename '#r.ck_r', 'ck_r2', 'INDEX'",
                      "15248 11 Either the parameter @objname is ambiguous or the claimed @objtype (INDEX) is wrong."}),
    StatementCaseName);

// Each object holding a column changed or dropped is named as what it is: a
// foreign key of another table referring to the column is a constraint.
INSTANTIATE_TEST_SUITE_P(
    ColumnHolders, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"BEGIN TRAN CREATE TABLE dbo.T6 (a int CONSTRAINT PK_T6 PRIMARY KEY) CREATE TABLE dbo.T7 (x int "
                      "CONSTRAINT FK_T7 REFERENCES dbo.T6 (a)) ALTER TABLE dbo.T6 ALTER COLUMN a bigint NOT NULL ROLLBACK",
                      "5074 16 The object 'PK_T6' is dependent on column 'a'. / 5074 16 The object 'FK_T7' is dependent "
                      "on column 'a'. / 4922 16 ALTER TABLE ALTER COLUMN a failed because one or more objects access "
                      "this column."},
        StatementCase{"BEGIN TRAN CREATE TABLE dbo.T6 (a int, b int) CREATE UNIQUE INDEX FK_T7 ON dbo.T6 (b) "
                      "ALTER TABLE dbo.T6 DROP COLUMN b ROLLBACK",
                      "5074 16 The index 'FK_T7' is dependent on column 'b'. / 4922 16 ALTER TABLE DROP COLUMN b failed "
                      "because one or more objects access this column."},
        // Still runs:
        StatementCase{"BEGIN TRAN CREATE TABLE dbo.T6 (a int CONSTRAINT PK_T6 PRIMARY KEY, b int) CREATE TABLE dbo.T7 "
                      "(x int CONSTRAINT FK_T7 REFERENCES dbo.T6 (a)) ALTER TABLE dbo.T6 ALTER COLUMN b bigint NULL "
                      "SELECT COUNT(*) FROM dbo.T6 ROLLBACK",
                      "0"}),
    StatementCaseName);

// A view or function lives on past the session whose temporary tables it would
// read, and sp_help looks in no other database than the one it runs in.
INSTANTIATE_TEST_SUITE_P(
    TemporaryTablesOutOfReach, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"CREATE VIEW v_tmp AS SELECT * FROM #r",
                      "4508 16 Views or functions are not allowed on temporary tables. Table names that begin with "
                      "'#' denote temporary tables."},
        StatementCase{"CREATE TABLE #r (a int) EXEC ('CREATE VIEW v_tmp AS SELECT r.a FROM dbo.Orders o JOIN #r r ON "
                      "r.a = o.OrderID')",
                      "4508 16 Views or functions are not allowed on temporary tables. Table names that begin with "
                      "'#' denote temporary tables."},
        StatementCase{"CREATE FUNCTION dbo.f_tmp () RETURNS TABLE AS RETURN (SELECT * FROM tempdb..#r)",
                      "4508 16 Views or functions are not allowed on temporary tables. Table names that begin with "
                      "'#' denote temporary tables."},
        StatementCase{"CREATE FUNCTION dbo.f_tmp () RETURNS int AS BEGIN RETURN (SELECT COUNT(*) FROM #r) END",
                      "2772 16 Cannot access temporary tables from within a function."},
        StatementCase{"CREATE TABLE #r (a int) EXEC sp_help 'tempdb..#r'",
                      "15250 16 The database name component of the object qualifier must be the name of the current "
                      "database."},
        StatementCase{"EXEC sp_help 'master..Orders'",
                      "15250 16 The database name component of the object qualifier must be the name of the current "
                      "database."},
        // Still run:
        StatementCase{"BEGIN TRAN EXEC ('CREATE VIEW v_tmp AS SELECT ''#r'' AS a') SELECT a FROM v_tmp ROLLBACK", "#r"},
        StatementCase{"CREATE TABLE #r (a int) EXEC tempdb..sp_help 'tempdb..#r' SELECT @@ERROR",
                      "#r|dbo|user table|<now>;a|int|no|4|10|0|yes|(n/a)|(n/a)|NULL;No identity column defined.|NULL|"
                      "NULL|NULL;0"}),
    StatementCaseName);

// A view is bound again to its tables as it is used: once a column or table
// it reads is renamed or dropped it answers the binding error then 4413, and
// while what it reads is there, or is back, it answers its rows.
INSTANTIATE_TEST_SUITE_P(
    ViewsOverChangedTables, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"BEGIN TRAN CREATE TABLE t1 (a int) EXEC('CREATE VIEW v1 AS SELECT a FROM t1') "
                      "EXEC sp_rename 't1.a', 'aa', 'COLUMN' EXEC('SELECT * FROM v1') ROLLBACK",
                      "15477 10 Caution: Changing any part of an object name could break scripts and stored "
                      "procedures. / 15502 10 The column was renamed to 'aa'. / 207 16 Invalid column name 'a'. / "
                      "4413 16 Could not use view or function 'v1' because of binding errors."},
        StatementCase{"BEGIN TRAN CREATE TABLE t1 (a int) EXEC('CREATE VIEW v1 AS SELECT a FROM t1') "
                      "EXEC sp_rename 't1', 't2' EXEC('SELECT * FROM v1') ROLLBACK",
                      "15477 10 Caution: Changing any part of an object name could break scripts and stored "
                      "procedures. / 15501 10 The object was renamed to 't2'. / 208 16 Invalid object name 't1'. / "
                      "4413 16 Could not use view or function 'v1' because of binding errors."},
        StatementCase{"BEGIN TRAN CREATE TABLE t1 (a int, b int) EXEC('CREATE VIEW v1 AS SELECT a FROM t1') "
                      "ALTER TABLE t1 DROP COLUMN a EXEC('SELECT * FROM v1') ROLLBACK",
                      "207 16 Invalid column name 'a'. / "
                      "4413 16 Could not use view or function 'v1' because of binding errors."},
        StatementCase{"BEGIN TRAN CREATE TABLE t1 (a int) EXEC('CREATE VIEW v1 AS SELECT a FROM t1') "
                      "DROP TABLE t1 EXEC('SELECT * FROM v1') ROLLBACK",
                      "208 16 Invalid object name 't1'. / "
                      "4413 16 Could not use view or function 'v1' because of binding errors."},
        StatementCase{"BEGIN TRAN CREATE TABLE t1 (a int) EXEC('CREATE VIEW v1 AS SELECT a FROM t1') "
                      "EXEC('CREATE VIEW v2 AS SELECT a FROM v1') DROP TABLE t1 EXEC('SELECT * FROM v2') ROLLBACK",
                      "208 16 Invalid object name 't1'. / "
                      "4413 16 Could not use view or function 'v1' because of binding errors. / "
                      "4413 16 Could not use view or function 'v2' because of binding errors."},
        // Still run:
        StatementCase{"BEGIN TRAN CREATE TABLE t1 (a int, b int) EXEC('CREATE VIEW v1 AS SELECT a FROM t1') "
                      "EXEC sp_rename 't1.b', 'bb', 'COLUMN' ALTER TABLE t1 ADD c int INSERT t1 (a) VALUES (1) "
                      "SELECT * FROM v1 ROLLBACK",
                      "1"},
        StatementCase{"BEGIN TRAN CREATE TABLE t1 (a int) EXEC('CREATE VIEW v1 AS SELECT a FROM t1') "
                      "EXEC sp_rename 't1.a', 'aa', 'COLUMN' EXEC sp_rename 't1.aa', 'a', 'COLUMN' "
                      "INSERT t1 VALUES (2) SELECT * FROM v1 ROLLBACK",
                      "2"},
        StatementCase{"BEGIN TRAN CREATE TABLE t1 (a int) EXEC('CREATE VIEW v1 AS SELECT a FROM t1') "
                      "EXEC sp_rename 't1', 't2' EXEC sp_rename 't2', 't1' INSERT t1 VALUES (3) SELECT * FROM v1 "
                      "ROLLBACK",
                      "3"},
        StatementCase{"BEGIN TRAN CREATE TABLE t1 (a int) EXEC('CREATE VIEW v1 AS SELECT a FROM t1') "
                      "EXEC('CREATE VIEW v2 AS SELECT a FROM v1') DROP TABLE t1 CREATE TABLE t1 (b int, a int) "
                      "INSERT t1 VALUES (5, 4) SELECT * FROM v2 ROLLBACK",
                      "4"}),
    StatementCaseName);

// A session's temporary table is in tempdb: sp_help run there (tempdb..sp_help,
// or in tempdb) describes it; run in another database it finds no such object.
INSTANTIATE_TEST_SUITE_P(
    TemporaryTableHelp, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"CREATE TABLE #Helped (id int IDENTITY(10, 5), name varchar(20) NOT NULL, paid money, "
                      "at datetime) EXEC tempdb..sp_help '#Helped'",
                      "#Helped|dbo|user table|<now>;"
                      "id|int|no|4|10|0|no|(n/a)|(n/a)|NULL;"
                      "name|varchar|no|20|     |     |no|no|no|SQL_Latin1_General_CP1_CI_AS;"
                      "paid|money|no|8|19|4|yes|(n/a)|(n/a)|NULL;"
                      "at|datetime|no|8|     |     |yes|(n/a)|(n/a)|NULL;"
                      "id|10|5|0"},
        StatementCase{"CREATE TABLE #Helped (a int) USE tempdb EXEC sp_help '#Helped' USE TarnSample",
                      "#Helped|dbo|user table|<now>;a|int|no|4|10|0|yes|(n/a)|(n/a)|NULL;"
                      "No identity column defined.|NULL|NULL|NULL"},
        // Altered, it is the table made before; an identity added is described with its numbering.
        StatementCase{"CREATE TABLE #Helped (a int) INSERT #Helped VALUES (4) "
                      "ALTER TABLE #Helped ADD id int IDENTITY(10, 5) EXEC tempdb..sp_help '#Helped'",
                      "#Helped|dbo|user table|<now>;a|int|no|4|10|0|yes|(n/a)|(n/a)|NULL;"
                      "id|int|no|4|10|0|no|(n/a)|(n/a)|NULL;id|10|5|0"},
        StatementCase{"SELECT OrderID INTO #Helped FROM dbo.Orders WHERE OrderID < 3 EXEC tempdb..sp_help '#Helped'",
                      "#Helped|dbo|user table|<now>;OrderID|int|no|4|10|0|no|(n/a)|(n/a)|NULL;OrderID|1|1|0"},
        // Its keys and indexes are described as a table's are.
        StatementCase{"CREATE TABLE #Helped (id int NOT NULL CONSTRAINT PK_Helped PRIMARY KEY, name varchar(20), "
                      "CONSTRAINT UQ_Helped UNIQUE (name)) CREATE INDEX IX_Helped ON #Helped (name, id) "
                      "CREATE UNIQUE INDEX UX_Helped ON #Helped (id) EXEC tempdb..sp_help '#Helped'",
                      "#Helped|dbo|user table|<now>;id|int|no|4|10|0|no|(n/a)|(n/a)|NULL;"
                      "name|varchar|no|20|     |     |yes|no|no|SQL_Latin1_General_CP1_CI_AS;"
                      "No identity column defined.|NULL|NULL|NULL;"
                      "PK_Helped|clustered, unique, primary key located on PRIMARY|id;"
                      "UQ_Helped|nonclustered, unique, unique key located on PRIMARY|name;"
                      "IX_Helped|nonclustered located on PRIMARY|name, id;"
                      "UX_Helped|nonclustered, unique located on PRIMARY|id;"
                      "PRIMARY KEY (clustered)|PK_Helped|(n/a)|(n/a)|(n/a)|(n/a)|id;"
                      "UNIQUE (non-clustered)|UQ_Helped|(n/a)|(n/a)|(n/a)|(n/a)|name"},
        // Then its constraints, as sp_helpconstraint lists a table's; the key it was written with is not there.
        StatementCase{"CREATE TABLE #HelpedKey (id int CONSTRAINT PK_HelpedKey PRIMARY KEY) CREATE TABLE #Helped (a int "
                      "CONSTRAINT DF_Helped DEFAULT 0, b int, p int CONSTRAINT FK_Helped REFERENCES #HelpedKey (id) "
                      "ON DELETE CASCADE, CONSTRAINT CK_Helped CHECK (b > a), CONSTRAINT CK_b CHECK (b < 100)) "
                      "ALTER TABLE #Helped NOCHECK CONSTRAINT CK_Helped EXEC tempdb..sp_help '#Helped' "
                      "EXEC tempdb..sp_help '#HelpedKey'",
                      "#Helped|dbo|user table|<now>;a|int|no|4|10|0|yes|(n/a)|(n/a)|NULL;"
                      "b|int|no|4|10|0|yes|(n/a)|(n/a)|NULL;p|int|no|4|10|0|yes|(n/a)|(n/a)|NULL;"
                      "No identity column defined.|NULL|NULL|NULL;"
                      "CHECK on column b|CK_b|(n/a)|(n/a)|Enabled|Is_For_Replication|(b < 100);"
                      "CHECK Table Level|CK_Helped|(n/a)|(n/a)|Disabled|Is_For_Replication|(b > a);"
                      "DEFAULT on column a|DF_Helped|(n/a)|(n/a)|(n/a)|(n/a)|(0);"
                      "#HelpedKey|dbo|user table|<now>;id|int|no|4|10|0|no|(n/a)|(n/a)|NULL;"
                      "No identity column defined.|NULL|NULL|NULL;"
                      "PK_HelpedKey|clustered, unique, primary key located on PRIMARY|id;"
                      "PRIMARY KEY (clustered)|PK_HelpedKey|(n/a)|(n/a)|(n/a)|(n/a)|id"},
        // A table of the database is described so too.
        StatementCase{"BEGIN TRAN CREATE TABLE dbo.HelpedKey (id int CONSTRAINT PK_HelpedKey PRIMARY KEY NONCLUSTERED) "
                      "CREATE TABLE dbo.Helped (a int CONSTRAINT DF_Helped DEFAULT 0, b int, p int CONSTRAINT FK_Helped "
                      "REFERENCES dbo.HelpedKey (id), CONSTRAINT CK_Helped CHECK (b > a)) ALTER TABLE dbo.Helped "
                      "NOCHECK CONSTRAINT FK_Helped EXEC sp_help 'Helped' EXEC sp_help 'dbo.HelpedKey' ROLLBACK",
                      "Helped|dbo|user table|<now>;a|int|no|4|10|0|yes|(n/a)|(n/a)|NULL;"
                      "b|int|no|4|10|0|yes|(n/a)|(n/a)|NULL;p|int|no|4|10|0|yes|(n/a)|(n/a)|NULL;"
                      "No identity column defined.|NULL|NULL|NULL;"
                      "CHECK Table Level|CK_Helped|(n/a)|(n/a)|Enabled|Is_For_Replication|(b > a);"
                      "DEFAULT on column a|DF_Helped|(n/a)|(n/a)|(n/a)|(n/a)|(0);"
                      "FOREIGN KEY|FK_Helped|No Action|No Action|Disabled|Is_For_Replication|p;"
                      " | | | | | |REFERENCES TarnSample.dbo.HelpedKey (id);"
                      "HelpedKey|dbo|user table|<now>;id|int|no|4|10|0|no|(n/a)|(n/a)|NULL;"
                      "No identity column defined.|NULL|NULL|NULL;"
                      "PK_HelpedKey|nonclustered, unique, primary key located on PRIMARY|id;"
                      "PRIMARY KEY (non-clustered)|PK_HelpedKey|(n/a)|(n/a)|(n/a)|(n/a)|id;"
                      "TarnSample.dbo.Helped: FK_Helped"},
        StatementCase{"EXEC tempdb..sp_help '#NotMade'",
                      "15009 16 The object '#NotMade' does not exist in database 'tempdb'."},
        StatementCase{"CREATE TABLE #Helped (a int) EXEC sp_help '#Helped'",
                      "15009 16 The object '#Helped' does not exist in database 'TarnSample'."}),
    StatementCaseName);

// A temporary table holds no foreign key: each one written is told skipped,
// and the table is made (or altered) with the rest of what was written.
class TemporaryKeyTest : public UnchangedDataTest {};

// Every numbered message the batch printed, the informational ones too, then
// its rows when it ran whole; a name the engine made reads its hex as "<hex>".
std::string MessagesThenRows(const BufferedSink& sink)
{
    std::string answer = Answer(sink);
    if (!sink.HasError()) {
        std::string told;
        for (const Message& m : sink.messages)
            if (m.number != 0 && m.severity > 0)
                told += std::to_string(m.number) + " " + std::to_string(m.severity) + " " + m.text + " / ";
        answer = told + answer;
    }
    return std::regex_replace(answer, std::regex("__[0-9A-F]{8}'"), "__<hex>'");
}

TEST_P(TemporaryKeyTest, SkipsTheKeyAndChangesNothingElse)
{
    ExpectAnswerAndNothingChanged(MessagesThenRows);
}

INSTANTIATE_TEST_SUITE_P(
    TemporaryTableKeys, TemporaryKeyTest,
    ::testing::Values(
        // A key on a column, to a table of the database: a row with no parent goes in.
        StatementCase{"CREATE TABLE #o (id int, CustomerID int CONSTRAINT FK_o REFERENCES dbo.Customers (CustomerID)) "
                      "INSERT #o VALUES (1, 9999) UPDATE #o SET CustomerID = 8888 SELECT * FROM #o",
                      "1756 10 Skipping FOREIGN KEY constraint 'FK_o' definition for temporary table. FOREIGN KEY "
                      "constraints are not enforced on local or global temporary tables. / 1|8888"},
        // Written at table level, to the referenced table's primary key.
        StatementCase{"CREATE TABLE #o (id int, c int, CONSTRAINT FK_o FOREIGN KEY (c) REFERENCES Orders) "
                      "INSERT #o VALUES (1, 9999) DELETE #o WHERE id = 2 SELECT * FROM #o",
                      "1756 10 Skipping FOREIGN KEY constraint 'FK_o' definition for temporary table. FOREIGN KEY "
                      "constraints are not enforced on local or global temporary tables. / 1|9999"},
        // Unnamed, it is told by the name the engine gives it.
        StatementCase{"CREATE TABLE #o (id int, c int REFERENCES dbo.Orders (OrderID), d int, "
                      "FOREIGN KEY (d) REFERENCES dbo.Products) INSERT #o VALUES (1, 9999, 9999) SELECT * FROM #o",
                      "1756 10 Skipping FOREIGN KEY constraint 'FK__#o__c__<hex>' definition for temporary table. FOREIGN KEY "
                      "constraints are not enforced on local or global temporary tables. / " "1756 10 Skipping FOREIGN KEY constraint 'FK__#o__d__<hex>' definition for temporary table. FOREIGN KEY "
                      "constraints are not enforced on local or global temporary tables. / 1|9999|9999"},
        // To another temporary table: neither a child nor a parent is held.
        StatementCase{"CREATE TABLE #p (id int CONSTRAINT PK_p PRIMARY KEY) INSERT #p VALUES (1) "
                      "CREATE TABLE #c (id int, p int CONSTRAINT FK_c REFERENCES #p (id) ON DELETE CASCADE) "
                      "INSERT #c VALUES (1, 1) INSERT #c VALUES (2, 7) DELETE #p SELECT * FROM #c ORDER BY id",
                      "1756 10 Skipping FOREIGN KEY constraint 'FK_c' definition for temporary table. FOREIGN KEY "
                      "constraints are not enforced on local or global temporary tables. / 1|1;2|7"},
        // Added by ALTER TABLE, on its own or with a column.
        StatementCase{"CREATE TABLE #o (id int, c int) INSERT #o VALUES (1, 9999) "
                      "ALTER TABLE #o ADD CONSTRAINT FK_o FOREIGN KEY (c) REFERENCES dbo.Orders (OrderID) "
                      "ALTER TABLE #o WITH NOCHECK ADD CONSTRAINT FK_o2 FOREIGN KEY (id) REFERENCES dbo.Orders "
                      "ALTER TABLE #o ADD d int CONSTRAINT FK_o3 REFERENCES dbo.Customers (CustomerID) "
                      "INSERT #o VALUES (2, 8888, 7777) SELECT * FROM #o ORDER BY id",
                      "1756 10 Skipping FOREIGN KEY constraint 'FK_o' definition for temporary table. FOREIGN KEY "
                      "constraints are not enforced on local or global temporary tables. / " "1756 10 Skipping FOREIGN KEY constraint 'FK_o2' definition for temporary table. FOREIGN KEY "
                      "constraints are not enforced on local or global temporary tables. / " "1756 10 Skipping FOREIGN KEY constraint 'FK_o3' definition for temporary table. FOREIGN KEY "
                      "constraints are not enforced on local or global temporary tables. / 1|9999|NULL;2|8888|7777"},
        // The key is not there to switch or drop, nor described.
        StatementCase{"CREATE TABLE #o (id int, c int CONSTRAINT FK_o REFERENCES dbo.Orders (OrderID)) "
                      "ALTER TABLE #o NOCHECK CONSTRAINT FK_o",
                      "1756 10 Skipping FOREIGN KEY constraint 'FK_o' definition for temporary table. FOREIGN KEY "
                      "constraints are not enforced on local or global temporary tables. / 4917 16 Constraint 'FK_o' does not exist."},
        StatementCase{"CREATE TABLE #o (id int, c int CONSTRAINT FK_o REFERENCES dbo.Orders (OrderID)) "
                      "ALTER TABLE #o DROP CONSTRAINT FK_o",
                      "1756 10 Skipping FOREIGN KEY constraint 'FK_o' definition for temporary table. FOREIGN KEY "
                      "constraints are not enforced on local or global temporary tables. / 3728 16 'FK_o' is not a constraint."},
        StatementCase{"CREATE TABLE #o (id int CONSTRAINT PK_o PRIMARY KEY, c int CONSTRAINT FK_o REFERENCES "
                      "dbo.Orders (OrderID)) EXEC tempdb..sp_help '#o'",
                      "1756 10 Skipping FOREIGN KEY constraint 'FK_o' definition for temporary table. FOREIGN KEY "
                      "constraints are not enforced on local or global temporary tables. / #o|dbo|user table|<now>;"
                      "id|int|no|4|10|0|no|(n/a)|(n/a)|NULL;c|int|no|4|10|0|yes|(n/a)|(n/a)|NULL;"
                      "No identity column defined.|NULL|NULL|NULL;"
                      "PK_o|clustered, unique, primary key located on PRIMARY|id;"
                      "PRIMARY KEY (clustered)|PK_o|(n/a)|(n/a)|(n/a)|(n/a)|id"},
        // The table's other constraints still hold.
        StatementCase{"CREATE TABLE #o (id int CONSTRAINT PK_o PRIMARY KEY, c int CONSTRAINT FK_o REFERENCES "
                      "dbo.Orders (OrderID), q int CONSTRAINT CK_o CHECK (q > 0), d int CONSTRAINT DF_o DEFAULT 5) "
                      "INSERT #o (id, c, q) VALUES (1, 9999, 1) INSERT #o (id, c, q) VALUES (1, 9999, 1)",
                      "1756 10 Skipping FOREIGN KEY constraint 'FK_o' definition for temporary table. FOREIGN KEY "
                      "constraints are not enforced on local or global temporary tables. / 2627 14 Violation of PRIMARY KEY constraint 'PK_o'. Cannot insert duplicate key in "
                      "object 'dbo.#o'. The duplicate key value is (1)."},
        StatementCase{"CREATE TABLE #o (id int, c int CONSTRAINT FK_o REFERENCES dbo.Orders (OrderID), "
                      "q int CONSTRAINT CK_o CHECK (q > 0)) INSERT #o VALUES (1, 9999, 0)",
                      "1756 10 Skipping FOREIGN KEY constraint 'FK_o' definition for temporary table. FOREIGN KEY "
                      "constraints are not enforced on local or global temporary tables. / 547 16 The INSERT statement conflicted with the CHECK constraint \"CK_o\". The "
                      "conflict occurred in database \"tempdb\", table \"dbo.#o\", column 'q'."},
        StatementCase{"CREATE TABLE #o (id int, c int CONSTRAINT FK_o REFERENCES dbo.Orders (OrderID), "
                      "d int CONSTRAINT DF_o DEFAULT 5, CONSTRAINT UQ_o UNIQUE (c)) INSERT #o (id, c) VALUES (1, 9999) "
                      "SELECT * FROM #o",
                      "1756 10 Skipping FOREIGN KEY constraint 'FK_o' definition for temporary table. FOREIGN KEY "
                      "constraints are not enforced on local or global temporary tables. / 1|9999|5"},
        // Still held: a key of a table of the database.
        StatementCase{"BEGIN TRAN CREATE TABLE dbo.Kept (id int, c int CONSTRAINT FK_Kept REFERENCES dbo.Orders (OrderID)) "
                      "INSERT dbo.Kept VALUES (1, 9999) ROLLBACK",
                      "547 16 The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_Kept\". The conflict "
                      "occurred in database \"TarnSample\", table \"dbo.Orders\", column 'OrderID'."}),
    StatementCaseName);

// sys.check_constraints lists a database's checks as sysobjects numbers them,
// with their state; run in tempdb, or named with it, the session's temporary tables' too.
INSTANTIATE_TEST_SUITE_P(
    CheckConstraintsView, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"SELECT c.name, c.type, c.type_desc, c.is_disabled, c.is_not_trusted, c.definition, "
                      "COL_NAME(c.parent_object_id, c.parent_column_id), c.is_system_named, "
                      "CASE WHEN c.object_id = OBJECT_ID(c.name) AND c.parent_object_id = o.parent_obj "
                      "AND o.xtype = 'C' THEN 'same' END FROM sys.check_constraints c "
                      "JOIN sysobjects o ON o.id = c.object_id ORDER BY c.name",
                      "CK_OrderDetails_Quantity|C |CHECK_CONSTRAINT|0|0|(Quantity > 0)|Quantity|0|same;"
                      "CK_Products_UnitPrice|C |CHECK_CONSTRAINT|0|0|(UnitPrice >= 0)|UnitPrice|0|same"},
        StatementCase{"BEGIN TRAN CREATE TABLE dbo.T2 (a int CHECK (a > 0), b int, c int, CONSTRAINT ckBC CHECK (b < c)) "
                      "ALTER TABLE dbo.T2 NOCHECK CONSTRAINT ckBC ALTER TABLE dbo.T2 WITH NOCHECK ADD CONSTRAINT ckC "
                      "CHECK (c > b) SELECT CASE WHEN name LIKE 'CK[_][_]T2[_][_]a[_][_]%' THEN 'generated' ELSE name "
                      "END, is_disabled, is_not_trusted, parent_column_id, definition, is_system_named FROM "
                      "TarnSample.sys.check_constraints WHERE parent_object_id = OBJECT_ID('dbo.T2') "
                      "ORDER BY is_system_named DESC, name ALTER TABLE dbo.T2 CHECK CONSTRAINT ALL SELECT name, "
                      "is_disabled, is_not_trusted FROM sys.check_constraints WHERE name LIKE 'ckB%' "
                      "ALTER TABLE dbo.T2 WITH CHECK CHECK CONSTRAINT ckBC SELECT COUNT(*) FROM sys.check_constraints "
                      "WHERE is_not_trusted = 1 AND type = 'C' ROLLBACK",
                      "generated|0|0|1|(a > 0)|1;ckBC|1|1|0|(b < c)|0;ckC|0|1|0|(c > b)|0;ckBC|0|1;1"},
        StatementCase{"CREATE TABLE #Checked (a int CONSTRAINT ckA CHECK (a > 0), b int, CONSTRAINT ckB CHECK (b < a + 5)) "
                      "ALTER TABLE #Checked NOCHECK CONSTRAINT ckB ALTER TABLE #Checked WITH NOCHECK ADD CONSTRAINT "
                      "ckAB CHECK (a <> b) SELECT c.name, c.is_disabled, c.is_not_trusted, c.definition, "
                      "c.parent_column_id, CASE WHEN c.parent_object_id = "
                      "OBJECT_ID('tempdb..#Checked') THEN 'parent' END FROM tempdb.sys.check_constraints c "
                      "ORDER BY c.name ALTER TABLE #Checked CHECK CONSTRAINT ckB ALTER TABLE #Checked WITH CHECK "
                      "CHECK CONSTRAINT ckAB USE tempdb SELECT name, is_disabled, is_not_trusted FROM "
                      "sys.check_constraints ORDER BY name USE TarnSample",
                      "ckA|0|0|(a > 0)|1|parent;ckAB|0|1|(a <> b)|0|parent;ckB|1|1|(b < a + 5)|0|parent;"
                      "ckA|0|0;ckAB|0|0;ckB|0|1"},
        StatementCase{"CREATE TABLE #Checked (a int CONSTRAINT ckA CHECK (a > 0)) SELECT COUNT(*) FROM "
                      "sys.check_constraints WHERE name = 'ckA'", "0"},
        StatementCase{"SELECT name FROM sys.no_such_view", "208 16 Invalid object name 'sys.no_such_view'."}),
    StatementCaseName);

// A batch EXEC runs is compiled when it runs, a level below the TRY around
// it: its compile errors go to CATCH as its run-time errors do.
INSTANTIATE_TEST_SUITE_P(
    DynamicBatchesInTry, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"BEGIN TRY EXEC('SELECT * FROM dbo.Orders WHERE') END TRY "
                      "BEGIN CATCH SELECT ERROR_NUMBER(), ERROR_SEVERITY() END CATCH SELECT 'after'", "102|15;after"},
        StatementCase{"BEGIN TRY EXEC('SELECT * FROM dbo.Orders GROUP BY CustomerID') END TRY "
                      "BEGIN CATCH SELECT ERROR_NUMBER() END CATCH", "8120"},
        StatementCase{"BEGIN TRY EXEC('UPDATE dbo.Orders SET OrderID = 500 WHERE OrderID = 3') END TRY "
                      "BEGIN CATCH SELECT ERROR_NUMBER(), ERROR_MESSAGE() END CATCH",
                      "8102|Cannot update identity column 'OrderID'."},
        StatementCase{"BEGIN TRY EXEC('SELECT 1 PRINT ''x'' SELECT (') END TRY BEGIN CATCH SELECT ERROR_NUMBER() "
                      "END CATCH", "102"},
        // Outside TRY the error reaches the client, and the batch goes on.
        StatementCase{"EXEC('SELECT * FROM dbo.Orders GROUP BY CustomerID') SELECT 'went on'",
                      "8120 16 Column 'Orders.OrderID' is invalid in the select list because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."}),
    StatementCaseName);

// The same refusals met another way: through aliases and joins, in a
// transaction, in a variable, in a batch EXEC runs.
INSTANTIATE_TEST_SUITE_P(
    RefusalsMetOtherWays, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"BEGIN TRAN UPDATE dbo.Orders SET OrderID = 500 WHERE OrderID = 3 COMMIT",
                      "8102 16 Cannot update identity column 'OrderID'."},
        StatementCase{"UPDATE o SET o.OrderID = 7 FROM dbo.Orders o JOIN dbo.Customers c ON c.CustomerID = o.CustomerID "
                      "WHERE c.City = 'Berlin'",
                      "8102 16 Cannot update identity column 'OrderID'."},
        StatementCase{"SELECT c.*, COUNT(*) FROM dbo.Customers c JOIN dbo.Orders o ON o.CustomerID = c.CustomerID "
                      "GROUP BY c.Country",
                      "8120 16 Column 'c.CustomerID' is invalid in the select list because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."},
        StatementCase{"SELECT AVG('abc')", "8117 16 Operand data type varchar is invalid for avg operator."},
        StatementCase{"SELECT Country, SUM(Country) FROM dbo.Customers GROUP BY Country",
                      "8117 16 Operand data type nvarchar is invalid for sum operator."},
        StatementCase{"UPDATE dbo.Orders SET OrderDate = 'never' WHERE OrderID = 1",
                      "241 16 Conversion failed when converting datetime from character string."},
        // The refusal ends the batch before any ROLLBACK in it: XACT_ABORT takes the transaction back.
        StatementCase{"SET XACT_ABORT ON BEGIN TRAN UPDATE dbo.Orders SET Freight = 0 WHERE OrderID = 1 "
                      "UPDATE dbo.Orders SET OrderDate = 'never' WHERE OrderID = 2",
                      "241 16 Conversion failed when converting datetime from character string."},
        StatementCase{"CREATE VIEW dbo.ByCity AS SELECT o.OrderID FROM dbo.Orders o JOIN dbo.Customers c "
                      "ON c.CustomerID = o.CustomerID ORDER BY c.City",
                      "1033 15 The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, "
                      "and common table expressions, unless TOP or FOR XML is also specified."},
        StatementCase{"WITH x AS (SELECT OrderID FROM dbo.Orders ORDER BY OrderID) SELECT COUNT(*) FROM x",
                      "1033 15 The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, "
                      "and common table expressions, unless TOP or FOR XML is also specified."},
        StatementCase{"DECLARE @c int SET @c = (SELECT CustomerID FROM dbo.Orders)",
                      "512 16 Subquery returned more than 1 value. This is not permitted when the subquery follows =, "
                      "!=, <, <= , >, >= or when the subquery is used as an expression."},
        StatementCase{"BEGIN TRAN UPDATE dbo.Customers SET Phone = (SELECT o.Freight FROM dbo.Orders o "
                      "WHERE o.CustomerID = dbo.Customers.CustomerID) COMMIT",
                      "512 16 Subquery returned more than 1 value. This is not permitted when the subquery follows =, "
                      "!=, <, <= , >, >= or when the subquery is used as an expression."},
        StatementCase{"SELECT o.OrderID FROM dbo.Orders o JOIN dbo.Customers c ON c.CustomerID = o.CustomerID "
                      "WHERE o.OrderID = 'abc'",
                      "245 16 Conversion failed when converting the varchar value 'abc' to data type int."},
        StatementCase{"DECLARE @x int SET @x = 'x'",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{"SELECT c.Country FROM dbo.Customers c GROUP BY c.Country ORDER BY c.City",
                      "8127 16 Column \"c.City\" is invalid in the ORDER BY clause because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."},
        StatementCase{"SELECT DISTINCT o.CustomerID FROM dbo.Orders o JOIN dbo.Customers c "
                      "ON c.CustomerID = o.CustomerID ORDER BY c.City",
                      "145 15 ORDER BY items must appear in the select list if SELECT DISTINCT is specified."},
        StatementCase{"DECLARE @t tinyint SET @t = 256",
                      "220 16 Arithmetic overflow error for data type tinyint, value = 256."},
        StatementCase{"SELECT CAST(OrderID * 100 AS tinyint) FROM dbo.Orders WHERE OrderID = 5",
                      "220 16 Arithmetic overflow error for data type tinyint, value = 500."},
        StatementCase{"BEGIN TRY EXEC('SELECT DISTINCT CustomerID FROM dbo.Orders ORDER BY OrderDate') END TRY "
                      "BEGIN CATCH SELECT ERROR_NUMBER() END CATCH", "145"},
        StatementCase{"BEGIN TRY EXEC sp_executesql N'SELECT * FROM dbo.Orders GROUP BY CustomerID' END TRY "
                      "BEGIN CATCH SELECT ERROR_NUMBER() END CATCH", "8120"},
        StatementCase{"BEGIN TRAN BEGIN TRY EXEC('UPDATE dbo.Orders SET OrderID = 1') END TRY "
                      "BEGIN CATCH SELECT ERROR_NUMBER(), @@TRANCOUNT END CATCH ROLLBACK", "8102|1"},
        StatementCase{"SELECT * INTO dbo.Orders FROM dbo.Customers",
                      "2714 16 There is already an object named 'Orders' in the database."},
        StatementCase{"BEGIN TRAN SELECT * INTO dbo.Customers FROM dbo.Orders COMMIT",
                      "2714 16 There is already an object named 'Customers' in the database."},
        StatementCase{"EXEC sp_rename 'dbo.Nope', 'x'",
                      "15248 11 Either the parameter @objname is ambiguous or the claimed @objtype (OBJECT) is wrong."},
        // Still run:
        StatementCase{"SELECT COUNT(*) FROM dbo.Orders o JOIN dbo.Customers c ON c.CustomerID = o.CustomerID "
                      "HAVING COUNT(*) > 0", "200"},
        StatementCase{"SELECT SUM(Freight) FROM dbo.Orders HAVING SUM(Freight) < 0", ""},
        StatementCase{"DECLARE @c int SELECT @c = CustomerID FROM dbo.Orders WHERE OrderID = 1 SELECT @c", "8"},
        StatementCase{"DECLARE @t tinyint SET @t = 255 SELECT @t", "255"},
        StatementCase{"SELECT COUNT(*) FROM (SELECT TOP 100 PERCENT o.OrderID FROM dbo.Orders o JOIN dbo.Customers c "
                      "ON c.CustomerID = o.CustomerID ORDER BY c.City) x", "200"},
        StatementCase{"SELECT DISTINCT c.City FROM dbo.Orders o JOIN dbo.Customers c ON c.CustomerID = o.CustomerID "
                      "WHERE c.Country = 'UK' ORDER BY c.City", "London"}),
    StatementCaseName);

// A batch is compiled whole before any of it runs: a statement that cannot
// compile refuses the batch, and the change written before it is not made.
// So is a procedure or function whose body cannot compile, at its CREATE.
#define TW_CHANGE_FIRST "UPDATE dbo.Orders SET Freight = Freight + 1 WHERE OrderID = 1 "
INSTANTIATE_TEST_SUITE_P(
    CompiledBeforeTheBatchRuns, UnchangedDataTest,
    ::testing::Values(
        StatementCase{TW_CHANGE_FIRST "UPDATE dbo.Orders SET OrderID = 500 WHERE OrderID = 3",
                      "8102 16 Cannot update identity column 'OrderID'."},
        StatementCase{TW_CHANGE_FIRST "SELECT * FROM dbo.Orders GROUP BY CustomerID",
                      "8120 16 Column 'Orders.OrderID' is invalid in the select list because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."},
        StatementCase{TW_CHANGE_FIRST "SELECT SUM(CompanyName) FROM dbo.Customers",
                      "8117 16 Operand data type nvarchar is invalid for sum operator."},
        StatementCase{TW_CHANGE_FIRST "SELECT COUNT(*) FROM (SELECT OrderID FROM dbo.Orders ORDER BY OrderDate) o",
                      "1033 15 The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, "
                      "and common table expressions, unless TOP or FOR XML is also specified."},
        StatementCase{TW_CHANGE_FIRST "SELECT CustomerID FROM dbo.Orders GROUP BY CustomerID ORDER BY Freight",
                      "8127 16 Column \"Orders.Freight\" is invalid in the ORDER BY clause because it is not contained "
                      "in either an aggregate function or the GROUP BY clause."},
        StatementCase{TW_CHANGE_FIRST "SELECT DISTINCT CustomerID FROM dbo.Orders ORDER BY OrderDate",
                      "145 15 ORDER BY items must appear in the select list if SELECT DISTINCT is specified."},
        StatementCase{TW_CHANGE_FIRST "SELECT Nope FROM dbo.Orders", "207 16 Invalid column name 'Nope'."},
        StatementCase{TW_CHANGE_FIRST "UPDATE dbo.Customers SET Nope = 1", "207 16 Invalid column name 'Nope'."},
        StatementCase{TW_CHANGE_FIRST "SELECT CustomerID FROM dbo.Customers, dbo.Orders",
                      "209 16 Ambiguous column name 'CustomerID'."},
        StatementCase{TW_CHANGE_FIRST "SELECT LENN(CompanyName) FROM dbo.Customers",
                      "195 15 'LENN' is not a recognized built-in function name."},
        StatementCase{TW_CHANGE_FIRST "SELECT SUBSTRING('abc', 1)", "174 15 The substring function requires 3 argument(s)."},
        StatementCase{TW_CHANGE_FIRST "SELECT @nothing", "137 15 Must declare the scalar variable \"@nothing\"."},
        StatementCase{TW_CHANGE_FIRST "DECLARE @a int DECLARE @a int",
                      "134 15 The variable name '@a' has already been declared. Variable names must be unique within "
                      "a query batch or stored procedure."},
        StatementCase{TW_CHANGE_FIRST "INSERT INTO dbo.Customers (CompanyName) VALUES ('a', 'b')",
                      "110 15 There are fewer columns in the INSERT statement than values specified in the VALUES "
                      "clause. The number of values in the VALUES clause must match the number of columns specified "
                      "in the INSERT statement."},
        StatementCase{TW_CHANGE_FIRST "SELECT CustomerID FROM dbo.Orders WHERE COUNT(*) > 1",
                      "147 15 An aggregate may not appear in the WHERE clause unless it is in a subquery contained in "
                      "a HAVING clause or a select list, and the column being aggregated is an outer reference."},
        // Wherever the statement stands: a branch not taken, a loop, a variable's value, after a PRINT.
        StatementCase{TW_CHANGE_FIRST "IF 1 = 0 UPDATE dbo.Orders SET OrderID = 500 WHERE OrderID = 3",
                      "8102 16 Cannot update identity column 'OrderID'."},
        StatementCase{"DECLARE @n int SET @n = 0 WHILE @n < 2 BEGIN " TW_CHANGE_FIRST
                      "SET @n = @n + 1 IF @n = 2 SELECT City FROM dbo.Customers GROUP BY Country END",
                      "8120 16 Column 'Customers.City' is invalid in the select list because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."},
        StatementCase{TW_CHANGE_FIRST "DECLARE @c int SET @c = (SELECT MAX(Nope) FROM dbo.Orders)",
                      "207 16 Invalid column name 'Nope'."},
        StatementCase{"PRINT 'first' " TW_CHANGE_FIRST "IF EXISTS (SELECT * FROM dbo.Orders GROUP BY CustomerID) "
                      "PRINT 'x'",
                      "8120 16 Column 'Orders.OrderID' is invalid in the select list because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."},
        // A compile error of the TRY's own batch is not its CATCH's.
        StatementCase{"BEGIN TRY " TW_CHANGE_FIRST "UPDATE dbo.Orders SET OrderID = 500 WHERE OrderID = 3 END TRY "
                      "BEGIN CATCH SELECT 'caught' END CATCH",
                      "8102 16 Cannot update identity column 'OrderID'."},
        StatementCase{"BEGIN TRY SELECT 1 END TRY BEGIN CATCH " TW_CHANGE_FIRST
                      "SELECT DISTINCT CustomerID FROM dbo.Orders ORDER BY OrderDate END CATCH",
                      "145 15 ORDER BY items must appear in the select list if SELECT DISTINCT is specified."},
        // A dynamic batch compiles as it runs, but whole: none of it runs.
        StatementCase{"EXEC('" TW_CHANGE_FIRST "UPDATE dbo.Orders SET OrderID = 500 WHERE OrderID = 3')",
                      "8102 16 Cannot update identity column 'OrderID'."},
        // A module's body compiles as it is created: the CREATE is refused.
        StatementCase{"CREATE PROCEDURE dbo.usp_Renumber AS " TW_CHANGE_FIRST
                      "UPDATE dbo.Orders SET OrderID = 500 WHERE OrderID = 3",
                      "8102 16 Cannot update identity column 'OrderID'."},
        StatementCase{"CREATE PROCEDURE dbo.usp_Grouped @c int AS BEGIN SELECT * FROM dbo.Orders WHERE CustomerID = @c "
                      "GROUP BY CustomerID END",
                      "8120 16 Column 'Orders.OrderID' is invalid in the select list because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."},
        StatementCase{"CREATE PROCEDURE dbo.usp_Typo AS SELECT CompanyNam FROM dbo.Customers",
                      "207 16 Invalid column name 'CompanyNam'."},
        StatementCase{"CREATE FUNCTION dbo.fn_Twice (@v int) RETURNS int AS BEGIN RETURN @w * 2 END",
                      "137 15 Must declare the scalar variable \"@w\"."},
        StatementCase{"CREATE TRIGGER dbo.trg_Renumber ON dbo.Customers FOR INSERT AS "
                      "UPDATE dbo.Orders SET OrderID = 0 WHERE OrderID = 3",
                      "8102 16 Cannot update identity column 'OrderID'."},
        // Still run: what the batch itself makes compiles when it is reached.
        StatementCase{"CREATE TABLE dbo.Made (id int IDENTITY, v int) INSERT dbo.Made (v) VALUES (1) "
                      "ALTER TABLE dbo.Made ADD w int UPDATE dbo.Made SET w = v + 1 SELECT id, v, w FROM dbo.Made "
                      "DROP TABLE dbo.Made", "1|1|2"},
        StatementCase{"DECLARE @t TABLE (a int) INSERT @t VALUES (4) SELECT a FROM @t", "4"},
        StatementCase{"CREATE TABLE #Numbers (id int IDENTITY, v int) SET IDENTITY_INSERT #Numbers ON "
                      "INSERT #Numbers (id, v) VALUES (5, 1) SET IDENTITY_INSERT #Numbers OFF SELECT * FROM #Numbers",
                      "5|1"},
        StatementCase{"SELECT COUNT(*) FROM dbo.Orders WHERE OrderID = 1 DECLARE @x int SET @x = 2 "
                      "SELECT @x + COUNT(*) FROM dbo.Customers WHERE CustomerID = @x", "1;3"}),
    StatementCaseName);

// A column of a derived table, a CTE or a view has the type of what its query
// selects: adding up text is refused through them as on a table.
INSTANTIATE_TEST_SUITE_P(
    AggregatesOverQueriedColumns, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"SELECT SUM(x.City) FROM (SELECT City FROM dbo.Customers) x",
                      "8117 16 Operand data type nvarchar is invalid for sum operator."},
        StatementCase{"SELECT AVG(City) FROM (SELECT City, Country FROM dbo.Customers) AS x",
                      "8117 16 Operand data type nvarchar is invalid for avg operator."},
        StatementCase{"SELECT SUM(n) FROM (SELECT CompanyName AS n FROM dbo.Customers) x",
                      "8117 16 Operand data type nvarchar is invalid for sum operator."},
        StatementCase{"SELECT SUM(x.City) FROM (SELECT * FROM dbo.Customers) x",
                      "8117 16 Operand data type nvarchar is invalid for sum operator."},
        StatementCase{"SELECT SUM(y.City) FROM (SELECT City FROM (SELECT c.City FROM dbo.Customers c) x) y",
                      "8117 16 Operand data type nvarchar is invalid for sum operator."},
        StatementCase{"SELECT SUM(u.c) FROM (SELECT City AS c FROM dbo.Customers UNION ALL "
                      "SELECT Country FROM dbo.Customers) u",
                      "8117 16 Operand data type nvarchar is invalid for sum operator."},
        StatementCase{"SELECT o.CustomerID, SUM(x.City) FROM dbo.Orders o JOIN (SELECT CustomerID, City "
                      "FROM dbo.Customers) x ON x.CustomerID = o.CustomerID GROUP BY o.CustomerID",
                      "8117 16 Operand data type nvarchar is invalid for sum operator."},
        StatementCase{"SELECT SUM(t.OrderDate) FROM (SELECT TOP 5 OrderDate FROM dbo.Orders ORDER BY OrderID) t",
                      "8117 16 Operand data type datetime is invalid for sum operator."},
        StatementCase{"WITH c AS (SELECT City FROM dbo.Customers) SELECT SUM(City) FROM c",
                      "8117 16 Operand data type nvarchar is invalid for sum operator."},
        StatementCase{"WITH c (place) AS (SELECT City FROM dbo.Customers) SELECT AVG(c.place) FROM c",
                      "8117 16 Operand data type nvarchar is invalid for avg operator."},
        StatementCase{"WITH a AS (SELECT * FROM dbo.Customers), b AS (SELECT Country FROM a) "
                      "SELECT SUM(Country) FROM b",
                      "8117 16 Operand data type nvarchar is invalid for sum operator."},
        StatementCase{"SELECT SUM(OrderDate) FROM dbo.OrderTotals",
                      "8117 16 Operand data type datetime is invalid for sum operator."},
        StatementCase{"SELECT AVG(v.OrderDate) FROM (SELECT OrderDate FROM dbo.OrderTotals) v",
                      "8117 16 Operand data type datetime is invalid for avg operator."},
        StatementCase{"UPDATE dbo.Orders SET Freight = 0 WHERE OrderID = 1 "
                      "SELECT SUM(x.City) FROM (SELECT City FROM dbo.Customers) x",
                      "8117 16 Operand data type nvarchar is invalid for sum operator."},
        // Still run:
        StatementCase{"SELECT SUM(x.OrderID) FROM (SELECT OrderID FROM dbo.Orders WHERE OrderID <= 3) x", "6"},
        StatementCase{"SELECT COUNT(x.City), MIN(x.City) FROM (SELECT City FROM dbo.Customers "
                      "WHERE CustomerID = 1) x", "1|London"},
        StatementCase{"SELECT SUM(n) FROM (SELECT LEN(City) AS n FROM dbo.Customers WHERE CustomerID <= 2) x", "12"},
        // A CTE's money is added up as money.
        StatementCase{"WITH c AS (SELECT Freight, City = 'x' FROM dbo.Orders WHERE OrderID <= 2) "
                      "SELECT SUM(Freight), COUNT(City) FROM c", "40.5000|2"},
        // Money added up through a derived table, a CTE or a view keeps its four places; a decimal its scale.
        StatementCase{"SELECT SUM(x.Freight), AVG(x.Freight), MIN(x.Freight), MAX(x.Freight) FROM "
                      "(SELECT Freight FROM dbo.Orders WHERE OrderID <= 2) x", "40.5000|20.2500|13.7500|26.7500"},
        StatementCase{"SELECT SUM(y.f) FROM (SELECT x.Freight AS f FROM (SELECT Freight FROM dbo.Orders "
                      "WHERE OrderID <= 2) x) y", "40.5000"},
        StatementCase{"SELECT SUM(d), AVG(d), MIN(d), MAX(d) FROM (SELECT CAST(Freight AS decimal(9, 2)) AS d "
                      "FROM dbo.Orders WHERE OrderID <= 2) x", "40.50|20.250000|13.75|26.75"},
        StatementCase{"WITH c AS (SELECT Freight FROM dbo.Orders WHERE OrderID <= 2) "
                      "SELECT SUM(Freight), AVG(Freight), MIN(Freight), MAX(Freight) FROM c",
                      "40.5000|20.2500|13.7500|26.7500"},
        StatementCase{"EXEC('CREATE VIEW dbo.Freights AS SELECT OrderID, Freight, CAST(Freight AS decimal(9, 2)) "
                      "AS f2 FROM dbo.Orders') SELECT SUM(Freight), AVG(Freight), SUM(f2), AVG(f2), MAX(f2) "
                      "FROM dbo.Freights WHERE OrderID <= 2 DROP VIEW dbo.Freights",
                      "40.5000|20.2500|40.50|20.250000|26.75"},
        StatementCase{"SELECT COUNT(*), SUM(v.OrderID) FROM (SELECT OrderID FROM dbo.OrderTotals "
                      "WHERE OrderID <= 2) v", "2|3"}),
    StatementCaseName);

// A duplicate key names the constraint or unique index it breaks, its table,
// and the key value that is there already, as SQL Server shows it.
INSTANTIATE_TEST_SUITE_P(
    DuplicateKeys, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"SET IDENTITY_INSERT dbo.Customers ON "
                      "INSERT dbo.Customers (CustomerID, CompanyName) VALUES (5, N'again')",
                      "2627 14 Violation of PRIMARY KEY constraint 'PK_Customers'. Cannot insert duplicate key in "
                      "object 'dbo.Customers'. The duplicate key value is (5)."},
        StatementCase{"INSERT INTO [Order Details] SELECT TOP 1 * FROM [Order Details] ORDER BY OrderID, ProductID",
                      "2627 14 Violation of PRIMARY KEY constraint 'PK_Order_Details'. Cannot insert duplicate key in "
                      "object 'dbo.Order Details'. The duplicate key value is (1, 4)."},
        StatementCase{"BEGIN TRAN UPDATE [Order Details] SET ProductID = 4 WHERE OrderID = 1 AND ProductID = 15 COMMIT",
                      "2627 14 Violation of PRIMARY KEY constraint 'PK_Order_Details'. Cannot insert duplicate key in "
                      "object 'dbo.Order Details'. The duplicate key value is (1, 4)."},
        StatementCase{"CREATE TABLE #Keyed (a nvarchar(10) CONSTRAINT PK_Keyed PRIMARY KEY, b int) "
                      "INSERT #Keyed VALUES (N'Abc', 1) INSERT #Keyed VALUES (N'ABC', 2)",
                      "2627 14 Violation of PRIMARY KEY constraint 'PK_Keyed'. Cannot insert duplicate key in object "
                      "'dbo.#Keyed'. The duplicate key value is (ABC)."},
        StatementCase{"CREATE TABLE #Coded (id int, code varchar(8), part int, CONSTRAINT UQ_Coded UNIQUE (part, code)) "
                      "INSERT #Coded VALUES (1, 'x y', 2) INSERT #Coded SELECT 2, 'x y', 2",
                      "2627 14 Violation of UNIQUE KEY constraint 'UQ_Coded'. Cannot insert duplicate key in object "
                      "'dbo.#Coded'. The duplicate key value is (2, x y)."},
        StatementCase{"CREATE TABLE #Many (a int CONSTRAINT PK_Many PRIMARY KEY) "
                      "INSERT #Many SELECT OrderID % 3 FROM dbo.Orders WHERE OrderID <= 5",
                      "2627 14 Violation of PRIMARY KEY constraint 'PK_Many'. Cannot insert duplicate key in object "
                      "'dbo.#Many'. The duplicate key value is (1)."},
        StatementCase{"CREATE TABLE #Moved (a int CONSTRAINT PK_Moved PRIMARY KEY, b int) INSERT #Moved VALUES (1, 1) "
                      "INSERT #Moved VALUES (7, 2) UPDATE #Moved SET a = 7 WHERE b = 1",
                      "2627 14 Violation of PRIMARY KEY constraint 'PK_Moved'. Cannot insert duplicate key in object "
                      "'dbo.#Moved'. The duplicate key value is (7)."},
        StatementCase{"BEGIN TRY SET IDENTITY_INSERT dbo.Customers ON "
                      "INSERT dbo.Customers (CustomerID, CompanyName) VALUES (7, N'again') END TRY "
                      "BEGIN CATCH SELECT ERROR_NUMBER(), ERROR_MESSAGE() END CATCH",
                      "2627|Violation of PRIMARY KEY constraint 'PK_Customers'. Cannot insert duplicate key in object "
                      "'dbo.Customers'. The duplicate key value is (7)."},
        // A key holds NULL equal to NULL: one row with a NULL where another has one is refused.
        StatementCase{"CREATE TABLE #OneNull (a int, b int CONSTRAINT UQ_OneNull UNIQUE) "
                      "INSERT #OneNull VALUES (1, NULL) INSERT #OneNull VALUES (2, NULL)",
                      "2627 14 Violation of UNIQUE KEY constraint 'UQ_OneNull'. Cannot insert duplicate key in object "
                      "'dbo.#OneNull'. The duplicate key value is (<NULL>)."},
        StatementCase{"CREATE TABLE dbo.NullPairs (a int, b int, CONSTRAINT UQ_NullPairs UNIQUE (a, b)) "
                      "INSERT dbo.NullPairs VALUES (1, NULL) INSERT dbo.NullPairs VALUES (2, NULL) "
                      "INSERT dbo.NullPairs VALUES (1, NULL) DROP TABLE dbo.NullPairs",
                      "2627 14 Violation of UNIQUE KEY constraint 'UQ_NullPairs'. Cannot insert duplicate key in object "
                      "'dbo.NullPairs'. The duplicate key value is (1, <NULL>)."},
        StatementCase{"CREATE TABLE dbo.NullIndexed (a int, b int) CREATE UNIQUE INDEX IX_NullIndexed ON "
                      "dbo.NullIndexed (a, b) INSERT dbo.NullIndexed VALUES (1, NULL) "
                      "INSERT dbo.NullIndexed SELECT 1, NULL DROP TABLE dbo.NullIndexed",
                      "2601 14 Cannot insert duplicate key row in object 'dbo.NullIndexed' with unique index "
                      "'IX_NullIndexed'. The duplicate key value is (1, <NULL>)."},
        StatementCase{"CREATE TABLE #NullBoth (a int, b int, CONSTRAINT UQ_NullBoth UNIQUE (a, b)) "
                      "INSERT #NullBoth VALUES (NULL, NULL) INSERT #NullBoth VALUES (NULL, NULL)",
                      "2627 14 Violation of UNIQUE KEY constraint 'UQ_NullBoth'. Cannot insert duplicate key in object "
                      "'dbo.#NullBoth'. The duplicate key value is (<NULL>, <NULL>)."},
        StatementCase{"CREATE TABLE #NullCase (a varchar(5), b int, CONSTRAINT UQ_NullCase UNIQUE (a, b)) "
                      "INSERT #NullCase VALUES ('Ab', NULL) INSERT #NullCase VALUES ('aB', NULL)",
                      "2627 14 Violation of UNIQUE KEY constraint 'UQ_NullCase'. Cannot insert duplicate key in object "
                      "'dbo.#NullCase'. The duplicate key value is (aB, <NULL>)."},
        StatementCase{"CREATE TABLE #NullMoved (a int, b int CONSTRAINT UQ_NullMoved UNIQUE) "
                      "INSERT #NullMoved VALUES (1, NULL) INSERT #NullMoved VALUES (2, 5) "
                      "UPDATE #NullMoved SET b = NULL WHERE a = 2",
                      "2627 14 Violation of UNIQUE KEY constraint 'UQ_NullMoved'. Cannot insert duplicate key in object "
                      "'dbo.#NullMoved'. The duplicate key value is (<NULL>)."},
        StatementCase{"CREATE TABLE dbo.NullAdded (a int, b int) INSERT dbo.NullAdded VALUES (1, NULL) "
                      "INSERT dbo.NullAdded VALUES (2, NULL) ALTER TABLE dbo.NullAdded ADD CONSTRAINT UQ_NullAdded "
                      "UNIQUE (b) DROP TABLE dbo.NullAdded",
                      "1505 16 The CREATE UNIQUE INDEX statement terminated because a duplicate key was found for the "
                      "object name 'dbo.NullAdded' and the index name 'UQ_NullAdded'. The duplicate key value is "
                      "(<NULL>). / 1750 16 Could not create constraint or index. See previous errors."},
        StatementCase{"CREATE TABLE dbo.NullAdded (a int, b int) INSERT dbo.NullAdded VALUES (1, NULL) "
                      "INSERT dbo.NullAdded VALUES (2, NULL) CREATE UNIQUE INDEX IX_NullAdded ON dbo.NullAdded (b) "
                      "DROP TABLE dbo.NullAdded",
                      "1505 16 The CREATE UNIQUE INDEX statement terminated because a duplicate key was found for the "
                      "object name 'dbo.NullAdded' and the index name 'IX_NullAdded'. The duplicate key value is "
                      "(<NULL>)."},
        StatementCase{"CREATE TABLE dbo.TwiceAdded (a int, b int) INSERT dbo.TwiceAdded VALUES (1, 3) "
                      "INSERT dbo.TwiceAdded VALUES (2, 3) CREATE UNIQUE INDEX IX_TwiceAdded ON dbo.TwiceAdded (b, a) "
                      "CREATE UNIQUE INDEX IX_TwiceB ON dbo.TwiceAdded (b) DROP TABLE dbo.TwiceAdded",
                      "1505 16 The CREATE UNIQUE INDEX statement terminated because a duplicate key was found for the "
                      "object name 'dbo.TwiceAdded' and the index name 'IX_TwiceB'. The duplicate key value is "
                      "(3)."},
        // The rule follows the key when it or its table is renamed, and the table is rebuilt.
        StatementCase{"CREATE TABLE dbo.NullRenamed (a int CONSTRAINT UQ_NullRenamed UNIQUE) "
                      "EXEC sp_rename 'dbo.NullRenamed', 'NullRenamed2' EXEC sp_rename 'UQ_NullRenamed', 'UQ_Other' "
                      "INSERT dbo.NullRenamed2 VALUES (NULL) INSERT dbo.NullRenamed2 VALUES (NULL) "
                      "DROP TABLE dbo.NullRenamed2",
                      "15477 10 Caution: Changing any part of an object name could break scripts and stored procedures. "
                      "/ 15501 10 The object was renamed to 'NullRenamed2'. / 15477 10 Caution: Changing any part of "
                      "an object name could break scripts and stored procedures. / 15501 10 The object was renamed to "
                      "'UQ_Other'. / 2627 14 Violation of UNIQUE KEY constraint 'UQ_Other'. Cannot insert duplicate key in object "
                      "'dbo.NullRenamed2'. The duplicate key value is (<NULL>)."},
        StatementCase{"CREATE TABLE dbo.NullRebuilt (a int CONSTRAINT UQ_NullRebuilt UNIQUE, b int) "
                      "ALTER TABLE dbo.NullRebuilt ALTER COLUMN b bigint NOT NULL "
                      "ALTER TABLE dbo.NullRebuilt ADD CONSTRAINT CK_NullRebuilt CHECK (b > 0) "
                      "INSERT dbo.NullRebuilt VALUES (NULL, 1) INSERT dbo.NullRebuilt VALUES (NULL, 2) "
                      "DROP TABLE dbo.NullRebuilt",
                      "2627 14 Violation of UNIQUE KEY constraint 'UQ_NullRebuilt'. Cannot insert duplicate key in "
                      "object 'dbo.NullRebuilt'. The duplicate key value is (<NULL>)."},
        // A unique index on a temporary table is made, kept and dropped as on any table.
        StatementCase{"CREATE TABLE #Indexed (a int, b int) CREATE UNIQUE INDEX IX_Indexed ON #Indexed (a) "
                      "INSERT #Indexed VALUES (1, 1) INSERT #Indexed VALUES (1, 2)",
                      "2601 14 Cannot insert duplicate key row in object 'dbo.#Indexed' with unique index "
                      "'IX_Indexed'. The duplicate key value is (1)."},
        StatementCase{"CREATE TABLE #Indexed (a int, b int) CREATE UNIQUE INDEX IX_Indexed ON #Indexed (b, a) "
                      "INSERT #Indexed VALUES (NULL, 1) INSERT #Indexed VALUES (NULL, 1)",
                      "2601 14 Cannot insert duplicate key row in object 'dbo.#Indexed' with unique index "
                      "'IX_Indexed'. The duplicate key value is (1, <NULL>)."},
        // Still run:
        StatementCase{"CREATE TABLE #NullsApart (a int, b int, CONSTRAINT UQ_NullsApart UNIQUE (a, b)) "
                      "INSERT #NullsApart VALUES (1, NULL) INSERT #NullsApart VALUES (2, NULL) "
                      "INSERT #NullsApart VALUES (NULL, 1) INSERT #NullsApart VALUES (1, 1) "
                      "INSERT #NullsApart VALUES (NULL, 0) INSERT #NullsApart VALUES (0, NULL) "
                      "INSERT #NullsApart VALUES (NULL, NULL) UPDATE #NullsApart SET b = 7 WHERE a = 2 "
                      "SELECT COUNT(*) FROM #NullsApart", "7"},
        StatementCase{"CREATE TABLE dbo.NullFreed (a int CONSTRAINT UQ_NullFreed UNIQUE, b int) "
                      "CREATE UNIQUE INDEX IX_NullFreed ON dbo.NullFreed (b) "
                      "ALTER TABLE dbo.NullFreed DROP CONSTRAINT UQ_NullFreed DROP INDEX dbo.NullFreed.IX_NullFreed "
                      "INSERT dbo.NullFreed VALUES (NULL, NULL) INSERT dbo.NullFreed VALUES (NULL, NULL) "
                      "SELECT COUNT(*) FROM dbo.NullFreed DROP TABLE dbo.NullFreed", "2"},
        StatementCase{"CREATE TABLE #Indexed (a int, b int) CREATE UNIQUE INDEX IX_Indexed ON #Indexed (a) "
                      "INSERT #Indexed VALUES (1, 1) DROP INDEX #Indexed.IX_Indexed INSERT #Indexed VALUES (1, 2) "
                      "CREATE INDEX IX_Indexed ON #Indexed (b) SELECT COUNT(*) FROM #Indexed", "2"},
        StatementCase{"CREATE TABLE #Fine (a int CONSTRAINT PK_Fine PRIMARY KEY, b varchar(5) UNIQUE) "
                      "INSERT #Fine VALUES (1, 'x') INSERT #Fine VALUES (2, NULL) UPDATE #Fine SET a = a + 10 "
                      "SELECT * FROM #Fine ORDER BY a", "11|x;12|NULL"}),
    StatementCaseName);

// Strings met by numbers or dates convert to them, as SQL Server's type
// precedence has it: a value that is no number is refused, one that is
// compares, adds up and is chosen as the number it writes.
#define TW_LETTERS                                                                                                \
    "CREATE TABLE #t1 (id int, s varchar(20), n nvarchar(20)) INSERT #t1 VALUES (1, 'x', N'x') "                 \
    "INSERT #t1 VALUES (2, 'y', N'y') INSERT #t1 VALUES (3, 'z', N'z') "
#define TW_DIGITS                                                                                                 \
    "CREATE TABLE #t2 (id int, s varchar(20), n nvarchar(20)) INSERT #t2 VALUES (1, '12', N'2') "                \
    "INSERT #t2 VALUES (2, ' 3', N'20') "
INSTANTIATE_TEST_SUITE_P(
    StringsMetByNumbers, UnchangedDataTest,
    ::testing::Values(
        StatementCase{TW_LETTERS "SELECT * FROM #t1 WHERE s > 0",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "SELECT * FROM #t1 WHERE s = 1",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "SELECT * FROM #t1 WHERE 0 <> n",
                      "245 16 Conversion failed when converting the nvarchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "SELECT * FROM #t1 WHERE s = id",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "SELECT * FROM #t1 WHERE s BETWEEN 1 AND 5",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "SELECT * FROM #t1 WHERE id BETWEEN s AND 5",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "SELECT * FROM #t1 WHERE s IN (1, 2)",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "SELECT * FROM #t1 WHERE id IN (0, s)",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "SELECT * FROM #t1 WHERE id IN (SELECT s FROM #t1)",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "SELECT * FROM #t1 WHERE n NOT IN (SELECT id FROM #t1)",
                      "245 16 Conversion failed when converting the nvarchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "SELECT CASE WHEN id = 1 THEN s ELSE 0 END FROM #t1",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "SELECT COALESCE(s, 0) FROM #t1",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "SELECT ISNULL(CAST(NULL AS int), s) FROM #t1",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "SELECT s FROM #t1 UNION SELECT 1",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "SELECT s + 1 FROM #t1",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "SELECT 1 - n FROM #t1",
                      "245 16 Conversion failed when converting the nvarchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "SELECT id FROM #t1 WHERE s = CAST(1 AS smallint)",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type smallint."},
        StatementCase{TW_LETTERS "SELECT id FROM #t1 WHERE s = CAST(1 AS bigint)",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type bigint."},
        StatementCase{TW_LETTERS "SELECT id FROM #t1 WHERE s = CAST(1 AS bit)",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type bit."},
        StatementCase{TW_LETTERS "SELECT id FROM #t1 WHERE s = CAST(1 AS decimal(5, 2))",
                      "8114 16 Error converting data type varchar to numeric."},
        StatementCase{TW_LETTERS "SELECT id FROM #t1 WHERE s > CAST(1 AS float)",
                      "8114 16 Error converting data type varchar to float."},
        StatementCase{TW_LETTERS "SELECT * FROM #t1 WHERE s = 1.5", "8114 16 Error converting data type varchar to numeric."},
        StatementCase{TW_LETTERS "SELECT * FROM #t1 WHERE s = 1e0", "8114 16 Error converting data type varchar to float."},
        // The text takes the number's precision: '12' does not fit numeric(2, 1).
        StatementCase{TW_DIGITS "SELECT id FROM #t2 WHERE s = 3.0",
                      "8115 16 Arithmetic overflow error converting varchar to data type numeric."},
        StatementCase{TW_DIGITS "SELECT id FROM #t2 WHERE n = CAST(3 AS decimal(2, 1))",
                      "8115 16 Arithmetic overflow error converting nvarchar to data type numeric."},
        StatementCase{TW_LETTERS "SELECT * FROM #t1 WHERE s = 12",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "SELECT id FROM #t1 WHERE s = CAST(1 AS money)",
                      "235 16 Cannot convert a char value to money. The char value has incorrect syntax."},
        StatementCase{TW_LETTERS "SELECT id FROM #t1 WHERE s < GETDATE()",
                      "241 16 Conversion failed when converting datetime from character string."},
        StatementCase{TW_LETTERS "UPDATE dbo.Orders SET Freight = 0 WHERE OrderID IN (SELECT s FROM #t1)",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        // Still run:
        StatementCase{TW_DIGITS "SELECT id FROM #t2 WHERE s = 12", "1"},
        StatementCase{TW_DIGITS "SELECT id FROM #t2 WHERE s > 5", "1"},
        StatementCase{TW_DIGITS "SELECT id FROM #t2 WHERE n < 10", "1"},
        StatementCase{TW_DIGITS "SELECT id FROM #t2 WHERE s BETWEEN 1 AND 5", "2"},
        StatementCase{TW_DIGITS "SELECT id FROM #t2 WHERE n IN (20, 21)", "2"},
        StatementCase{TW_DIGITS "SELECT id FROM #t2 WHERE id IN (SELECT n FROM #t2)", "2"},
        StatementCase{TW_DIGITS "SELECT s + 1, 100 - n FROM #t2 ORDER BY id", "13|98;4|80"},
        StatementCase{TW_DIGITS "SELECT CASE WHEN id = 1 THEN s ELSE 0 END FROM #t2 ORDER BY id", "12;0"},
        StatementCase{TW_DIGITS "SELECT id FROM #t2 WHERE s = CAST(12 AS decimal(5, 2))", "1"},
        StatementCase{TW_DIGITS "SELECT id FROM #t2 WHERE s = 12.0 OR s = 3e0 ORDER BY id", "1;2"},
        StatementCase{"CREATE TABLE #t3 (s varchar(10)) INSERT #t3 VALUES (' 12 ') "
                      "SELECT '[' + s + ']' FROM #t3 WHERE s = 12 AND s = 12.0 AND s = 1.2e1", "[ 12 ]"},
        StatementCase{TW_DIGITS "SELECT id FROM #t2 WHERE n > CAST(2.5 AS decimal(9, 2))", "2"},
        StatementCase{TW_LETTERS "SELECT id FROM #t1 WHERE s = 'x' OR n = N'y' ORDER BY id", "1;2"},
        StatementCase{TW_LETTERS "SELECT id FROM #t1 WHERE s > '0' AND s IN ('x', 'z') ORDER BY id", "1;3"},
        StatementCase{TW_LETTERS "SELECT s + 'a', ISNULL(s, 0), COALESCE(s, n) FROM #t1 WHERE id = 1", "xa|x|x"},
        StatementCase{TW_LETTERS "SELECT CASE WHEN id = 1 THEN s ELSE n END FROM #t1 ORDER BY id", "x;y;z"}),
    StatementCaseName);

// A value stored into a column, a variable or a parameter of a number's
// type is refused in the words of its own conversion.
INSTANTIATE_TEST_SUITE_P(
    StringsStoredAsNumbers, UnchangedDataTest,
    ::testing::Values(
        StatementCase{TW_LETTERS "UPDATE #t1 SET id = 'x'",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "UPDATE #t1 SET id = N'x'",
                      "245 16 Conversion failed when converting the nvarchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "UPDATE #t1 SET id = s WHERE id = 2",
                      "245 16 Conversion failed when converting the varchar value 'y' to data type int."},
        StatementCase{TW_LETTERS "UPDATE #t1 SET id = CASE WHEN id = 3 THEN 'x' ELSE 99 END",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "INSERT #t1 (id) VALUES ('x')",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{TW_LETTERS "INSERT #t1 (id, s) VALUES (4, 'w'), ('v', 'v')",
                      "245 16 Conversion failed when converting the varchar value 'v' to data type int."},
        StatementCase{TW_LETTERS "INSERT #t1 (id) SELECT s FROM #t1",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{"CREATE TABLE #d (id int, a int DEFAULT 'x') INSERT #d (id) VALUES (1)",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{"DECLARE @i int = 'x'",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{"DECLARE @i int SET @i = 'x'",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{"DECLARE @i int SELECT @i = 'x'",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{"UPDATE dbo.Orders SET CustomerID = 'x' WHERE OrderID = 1",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        // Still run:
        StatementCase{TW_DIGITS "UPDATE #t2 SET id = s SELECT id FROM #t2 ORDER BY id", "3;12"},
        StatementCase{TW_DIGITS "INSERT #t2 (id) VALUES ('40') INSERT #t2 (id) SELECT n FROM #t2 WHERE id = 2 "
                                "SELECT id FROM #t2 ORDER BY id", "1;2;20;40"},
        StatementCase{"DECLARE @i int = ' 7' SET @i = @i + '1' SELECT @i", "8"}),
    StatementCaseName);
#undef TW_LETTERS
#undef TW_DIGITS

// A refusal names the value's own type: Unicode or not, fixed or varying.
INSTANTIATE_TEST_SUITE_P(
    TypeNamedInRefusals, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderID = N'x'",
                      "245 16 Conversion failed when converting the nvarchar value 'x' to data type int."},
        StatementCase{"SELECT CAST(N'12a' AS int)",
                      "245 16 Conversion failed when converting the nvarchar value '12a' to data type int."},
        StatementCase{"SELECT CAST(CompanyName AS int) FROM dbo.Customers WHERE CustomerID = 1",
                      "245 16 Conversion failed when converting the nvarchar value 'Company 1' to data type int."},
        StatementCase{"DECLARE @s nchar(3) SET @s = N'abc' SELECT CAST(@s AS int)",
                      "245 16 Conversion failed when converting the nchar value 'abc' to data type int."},
        StatementCase{"DECLARE @s char(2) SET @s = 'ab' SELECT CONVERT(smallint, @s)",
                      "245 16 Conversion failed when converting the char value 'ab' to data type smallint."},
        StatementCase{"DECLARE @i int SET @i = N'x'",
                      "245 16 Conversion failed when converting the nvarchar value 'x' to data type int."},
        StatementCase{"DECLARE @s varchar(5) SET @s = 'x' SELECT CAST(@s AS tinyint)",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type tinyint."},
        StatementCase{"SELECT SUM(N'abc')", "8117 16 Operand data type nvarchar is invalid for sum operator."},
        StatementCase{"SELECT AVG(CAST('a' AS char(1)))", "8117 16 Operand data type char is invalid for avg operator."},
        StatementCase{"DECLARE @s nchar(4) SELECT SUM(@s)", "8117 16 Operand data type nchar is invalid for sum operator."},
        StatementCase{"SELECT SUM(UPPER(CompanyName)) FROM dbo.Customers",
                      "8117 16 Operand data type nvarchar is invalid for sum operator."},
        StatementCase{"SELECT AVG(City + Country) FROM dbo.Customers",
                      "8117 16 Operand data type nvarchar is invalid for avg operator."},
        // Still run:
        StatementCase{"SELECT CAST(N'12' AS int) + CAST(CAST(' 7' AS char(2)) AS int)", "19"}),
    StatementCaseName);

// An inline function's query is a view's: ordered only with TOP.
INSTANTIATE_TEST_SUITE_P(
    OrderedInlineFunctions, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"CREATE FUNCTION dbo.fn_Latest (@c int) RETURNS TABLE AS RETURN "
                      "(SELECT OrderID FROM dbo.Orders WHERE CustomerID = @c ORDER BY OrderDate DESC)",
                      "1033 15 The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, "
                      "and common table expressions, unless TOP or FOR XML is also specified."},
        StatementCase{"CREATE FUNCTION dbo.fn_Latest () RETURNS TABLE AS RETURN SELECT OrderID FROM dbo.Orders "
                      "ORDER BY 1",
                      "1033 15 The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, "
                      "and common table expressions, unless TOP or FOR XML is also specified."},
        StatementCase{"SELECT (SELECT OrderID FROM dbo.Orders WHERE OrderID = 1 ORDER BY OrderDate)",
                      "1033 15 The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, "
                      "and common table expressions, unless TOP or FOR XML is also specified."},
        StatementCase{"SELECT 1 WHERE EXISTS (SELECT OrderID FROM dbo.Orders ORDER BY OrderDate)",
                      "1033 15 The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, "
                      "and common table expressions, unless TOP or FOR XML is also specified."},
        // Still run:
        StatementCase{"EXEC('CREATE FUNCTION dbo.fn_Latest (@c int) RETURNS TABLE AS RETURN "
                      "(SELECT TOP 2 OrderID FROM dbo.Orders WHERE CustomerID = @c ORDER BY OrderDate DESC)') "
                      "SELECT COUNT(*) FROM sysobjects WHERE name = 'fn_Latest' DROP FUNCTION dbo.fn_Latest", "1"}),
    StatementCaseName);

// ROW_NUMBER, RANK and DENSE_RANK number rows by their OVER clause's order,
// afresh in each partition (names compared as the columns compare them), in
// a select list or an ORDER BY only, and always with an order.
#define TW_SCORES                                                                                                 \
    "CREATE TABLE #Scores (team varchar(10), player varchar(10), pts int) "                                      \
    "INSERT #Scores VALUES ('red', 'ann', 30) INSERT #Scores VALUES ('red', 'bob', 20) "                          \
    "INSERT #Scores VALUES ('Red', 'cy', 20) INSERT #Scores VALUES ('blue', 'dee', 25) "                          \
    "INSERT #Scores VALUES ('blue', 'ed', NULL) "
INSTANTIATE_TEST_SUITE_P(
    RankingFunctions, UnchangedDataTest,
    ::testing::Values(
        StatementCase{TW_SCORES "SELECT player, ROW_NUMBER() OVER (ORDER BY pts DESC, player) FROM #Scores ORDER BY 2",
                      "ann|1;dee|2;bob|3;cy|4;ed|5"},
        StatementCase{TW_SCORES "SELECT team, player, row_number() over (partition by team order by pts desc, player) "
                      "AS n FROM #Scores ORDER BY team, n",
                      "blue|dee|1;blue|ed|2;red|ann|1;red|bob|2;Red|cy|3"},
        StatementCase{TW_SCORES "SELECT player, RANK() OVER (ORDER BY pts DESC), DENSE_RANK() OVER (ORDER BY pts DESC) "
                      "FROM #Scores ORDER BY 2, player",
                      "ann|1|1;dee|2|2;bob|3|3;cy|3|3;ed|5|4"},
        StatementCase{TW_SCORES "; WITH Ranked AS (SELECT team, player, ROW_NUMBER() OVER (PARTITION BY team ORDER BY "
                      "pts DESC) AS n FROM #Scores) SELECT team, player FROM Ranked WHERE n = 1 ORDER BY team",
                      "blue|dee;red|ann"},
        StatementCase{TW_SCORES "SELECT player FROM (SELECT player, ROW_NUMBER() OVER (ORDER BY player) AS n "
                      "FROM #Scores) AS paged WHERE n BETWEEN 2 AND 3 ORDER BY n",
                      "bob;cy"},
        StatementCase{TW_SCORES "SELECT player FROM #Scores ORDER BY ROW_NUMBER() OVER (ORDER BY player DESC)",
                      "ed;dee;cy;bob;ann"},
        StatementCase{TW_SCORES "SELECT COUNT(*), RANK() OVER (ORDER BY COUNT(*) DESC) FROM #Scores "
                      "GROUP BY team ORDER BY 2",
                      "3|1;2|2"},
        StatementCase{TW_SCORES "SELECT ROW_NUMBER() OVER (ORDER BY (SELECT NULL)) AS n INTO #Numbered FROM #Scores "
                      "SELECT COUNT(*), MAX(n), SUM(n) FROM #Numbered",
                      "5|5|15"},
        StatementCase{TW_SCORES "DECLARE @last bigint SELECT @last = ROW_NUMBER() OVER (ORDER BY player) FROM #Scores "
                      "SELECT @last",
                      "5"},
        StatementCase{"SELECT OrderID, ROW_NUMBER() OVER (ORDER BY OrderDate DESC) FROM dbo.Orders "
                      "WHERE CustomerID = 8 ORDER BY 2",
                      "181|1;121|2;61|3;1|4"},
        StatementCase{"SELECT TOP 2 OrderID FROM dbo.Orders WHERE CustomerID = 8 "
                      "ORDER BY RANK() OVER (ORDER BY OrderDate DESC)",
                      "181;121"},
        StatementCase{"EXEC('CREATE VIEW dbo.RankedOrders AS SELECT OrderID, ROW_NUMBER() OVER (ORDER BY OrderID DESC) "
                      "AS n FROM dbo.Orders') SELECT OrderID FROM dbo.RankedOrders WHERE n = 1 "
                      "DROP VIEW dbo.RankedOrders",
                      "200"},
        // Refused:
        StatementCase{TW_SCORES "SELECT row_number() over (partition by team) FROM #Scores",
                      "4112 15 The function 'row_number' must have an OVER clause with ORDER BY."},
        StatementCase{TW_SCORES "SELECT RANK() OVER () FROM #Scores",
                      "4112 15 The function 'RANK' must have an OVER clause with ORDER BY."},
        StatementCase{TW_SCORES "SELECT player FROM #Scores WHERE ROW_NUMBER() OVER (ORDER BY pts) = 1",
                      "4108 15 Windowed functions can only appear in the SELECT or ORDER BY clauses."},
        StatementCase{TW_SCORES "SELECT team FROM #Scores GROUP BY team HAVING DENSE_RANK() OVER (ORDER BY team) = 1",
                      "4108 15 Windowed functions can only appear in the SELECT or ORDER BY clauses."},
        StatementCase{TW_SCORES "SELECT (SELECT MAX(pts) FROM #Scores s WHERE ROW_NUMBER() OVER (ORDER BY pts) = 2)",
                      "4108 15 Windowed functions can only appear in the SELECT or ORDER BY clauses."},
        StatementCase{TW_SCORES "UPDATE #Scores SET pts = ROW_NUMBER() OVER (ORDER BY player)",
                      "4108 15 Windowed functions can only appear in the SELECT or ORDER BY clauses."},
        StatementCase{TW_SCORES "SELECT SUM(ROW_NUMBER() OVER (ORDER BY pts)) FROM #Scores",
                      "4109 15 Windowed functions cannot be used in the context of another windowed function or "
                      "aggregate."},
        StatementCase{TW_SCORES "SELECT ROW_NUMBER() FROM #Scores",
                      "10753 15 The function 'ROW_NUMBER' must have an OVER clause."},
        StatementCase{TW_SCORES "SELECT team, player, RANK() OVER (ORDER BY pts) FROM #Scores GROUP BY team",
                      "8120 16 Column '#Scores.player' is invalid in the select list because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."},
        StatementCase{"SELECT ROWNUMBER() OVER (ORDER BY OrderID) FROM dbo.Orders",
                      "195 15 'ROWNUMBER' is not a recognized built-in function name."}),
    StatementCaseName);

// THROW with an error of the user's numbers (50000 up) raises it as written,
// at level 16; without one it raises again the error a CATCH block caught,
// and is refused anywhere else. The statement before it ends with a
// semicolon: else THROW is read as part of it.
INSTANTIATE_TEST_SUITE_P(
    Throw, UnchangedDataTest,
    ::testing::Values(
        StatementCase{"THROW 50001, 'boom', 1;", "50001 16 boom"},
        StatementCase{"throw 50001, N'at 100% of %d', 1", "50001 16 at 100% of %d"},
        StatementCase{"SELECT 'before'; THROW 50001, 'boom', 1;", "50001 16 boom"},
        StatementCase{"BEGIN TRY THROW 50001, 'boom', 1; SELECT 'not reached' END TRY "
                      "BEGIN CATCH SELECT ERROR_NUMBER(), ERROR_SEVERITY(), ERROR_STATE(), ERROR_MESSAGE() END CATCH",
                      "50001|16|1|boom"},
        StatementCase{"DECLARE @n int, @m nvarchar(100), @s int SELECT @n = 50123, @m = N'stock low', @s = 7 "
                      "BEGIN TRY THROW @n, @m, @s END TRY "
                      "BEGIN CATCH SELECT ERROR_NUMBER(), ERROR_STATE(), ERROR_MESSAGE() END CATCH",
                      "50123|7|stock low"},
        StatementCase{"IF 1 = 1 THROW 50004, 'in IF', 2; ELSE SELECT 'else'", "50004 16 in IF"},
        StatementCase{"BEGIN TRY SELECT 1 / 0 END TRY BEGIN CATCH THROW; END CATCH",
                      "8134 16 Divide by zero error encountered."},
        StatementCase{"BEGIN TRY BEGIN TRY THROW 50002, 'inner', 3; END TRY BEGIN CATCH THROW END CATCH END TRY "
                      "BEGIN CATCH SELECT ERROR_NUMBER(), ERROR_STATE(), ERROR_MESSAGE() END CATCH",
                      "50002|3|inner"},
        StatementCase{"BEGIN TRY SELECT CAST('x' AS int) END TRY BEGIN CATCH "
                      "BEGIN TRY THROW; END TRY BEGIN CATCH SELECT ERROR_NUMBER() END CATCH END CATCH",
                      "245"},
        // Refused:
        StatementCase{"UPDATE dbo.Orders SET Freight = 0 WHERE OrderID = 1; THROW;",
                      "10704 15 To rethrow an error, a THROW statement must be used inside a CATCH block. Insert the "
                      "THROW statement inside a CATCH block, or add error parameters to the THROW statement."},
        StatementCase{"BEGIN TRY THROW; END TRY BEGIN CATCH SELECT 'caught' END CATCH",
                      "10704 15 To rethrow an error, a THROW statement must be used inside a CATCH block. Insert the "
                      "THROW statement inside a CATCH block, or add error parameters to the THROW statement."},
        StatementCase{"THROW 49999, 'too low', 1;",
                      "35100 16 Error number 49999 in the THROW statement is outside the valid range. Specify an "
                      "error number in the valid range of 50000 to 2147483647."},
        StatementCase{"UPDATE dbo.Orders SET Freight = 0 WHERE OrderID = 1 SELECT 1 THROW 50001, 'boom', 1;",
                      "102 15 Incorrect syntax near '50001'."},
        StatementCase{"UPDATE dbo.Orders SET Freight = 0 WHERE OrderID = 1 PRINT 'x' THROW 50001, 'boom', 1;",
                      "102 15 Incorrect syntax near 'THROW'."},
        StatementCase{"THROW 50001, 'boom';", "102 15 Incorrect syntax near ';'."},
        StatementCase{"BEGIN TRAN BEGIN TRY SELECT 1 / 0 END TRY BEGIN CATCH ROLLBACK THROW END CATCH",
                      "6401 16 Cannot roll back THROW. No transaction or savepoint of that name was found."},
        // Still run: THROW is no keyword, and the procedure call it was is one still.
        StatementCase{"BEGIN TRAN Outer BEGIN TRAN Inner ROLLBACK TRAN outer SELECT @@TRANCOUNT", "0"},
        StatementCase{"BEGIN TRAN BEGIN TRY SELECT 1 / 0 END TRY BEGIN CATCH ROLLBACK; THROW; END CATCH",
                      "8134 16 Divide by zero error encountered."},
        StatementCase{"SELECT 1 THROW", "1"},
        StatementCase{"CREATE TABLE #Throw (throw int) INSERT #Throw (throw) VALUES (5) SELECT throw FROM #Throw", "5"}),
    StatementCaseName);

// XACT_STATE(): whether the session is in a transaction it can commit; one a
// caught conversion error left uncommittable is -1.
INSTANTIATE_TEST_SUITE_P(
    TransactionState, StatementTest,
    ::testing::Values(
        StatementCase{"SELECT XACT_STATE()", "0"},
        StatementCase{"BEGIN TRAN SELECT XACT_STATE() COMMIT SELECT XACT_STATE()", "1;0"},
        StatementCase{"BEGIN TRAN BEGIN TRY SELECT CAST('x' AS int) END TRY BEGIN CATCH SELECT XACT_STATE() END CATCH "
                      "ROLLBACK", "-1"},
        StatementCase{"SELECT XACT_STATE(1)", "174 The xact_state function requires 0 argument(s)."}),
    StatementCaseName);

// A procedure's parameter of a number's type takes text that writes a number,
// and refuses other text as SQL Server does a parameter's conversion.
TEST_F(ServerTest, ANumberParameterRefusesTextThatIsNoNumber)
{
    ASSERT_FALSE(Run("CREATE PROCEDURE dbo.p_Twice @i int AS SELECT @i * 2").HasError());
    const struct {
        const char* call;
        const char* answer;
    } cases[] = {
        {"EXEC dbo.p_Twice 'x'", "8114 16 Error converting data type varchar to int."},
        {"EXEC dbo.p_Twice @i = 'x'", "8114 16 Error converting data type varchar to int."},
        {"DECLARE @s varchar(5) SET @s = 'y' EXEC dbo.p_Twice @s", "8114 16 Error converting data type varchar to int."},
        // Still run:
        {"EXEC dbo.p_Twice '21'", "42"},
        {"DECLARE @s nvarchar(5) SET @s = N' 4' EXEC dbo.p_Twice @i = @s", "8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Answer(Run(c.call)), c.answer) << c.call;
    EXPECT_FALSE(Run("DROP PROCEDURE dbo.p_Twice").HasError());
}

// A SELECT INTO that fails leaves no table behind: the name stays free for the next one.
TEST_F(ServerTest, ARefusedSelectIntoLeavesNoTable)
{
    const struct {
        const char* statement;
        const char* table;
        const char* answer;
    } cases[] = {
        {"SELECT IDENTITY(int, 1, 1) AS n, IDENTITY(int, 1, 1) AS n2 INTO #n3 FROM Customers", "#n3",
         "2744 16 Multiple identity columns specified for table '#n3'. Only one identity column per table is allowed."},
        {"SELECT IDENTITY(int, 1, 1) AS n, CompanyName, IDENTITY(bigint, 5, 5) AS n2 INTO dbo.Numbered FROM Customers",
         "dbo.Numbered",
         "2744 16 Multiple identity columns specified for table 'Numbered'. Only one identity column per table is "
         "allowed."},
        {"SELECT CAST(CompanyName AS int) AS n INTO #Converted FROM Customers", "#Converted",
         "245 16 Conversion failed when converting the nvarchar value 'Company 1' to data type int."},
        {"SELECT CAST(CompanyName AS int) AS n INTO dbo.Converted FROM Customers", "dbo.Converted",
         "245 16 Conversion failed when converting the nvarchar value 'Company 1' to data type int."},
        {"SELECT CustomerID + 2147483647 AS n INTO #Overflowed FROM dbo.Orders", "#Overflowed",
         "8115 16 Arithmetic overflow error converting expression to data type int."},
        {"SELECT CAST(1000 + 0 * OrderID AS tinyint) AS n INTO dbo.Overflowed FROM dbo.Orders", "dbo.Overflowed",
         "220 16 Arithmetic overflow error for data type tinyint, value = 1000."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Answer(Run(c.statement)), c.answer) << c.statement;
        const BufferedSink again = Run(std::string("SELECT 1 AS a INTO ") + c.table + " SELECT a FROM " + c.table);
        EXPECT_EQ(Answer(again), "1") << c.statement << "\n" << Describe(again);
        Run(std::string("DROP TABLE ") + c.table);
    }
}

// A procedure naming a table not made yet is made: its statement compiles when it runs.
TEST_F(ServerTest, AProcedureOnATableNotYetMadeIsCreated)
{
    ASSERT_FALSE(Run("CREATE PROCEDURE dbo.usp_Later AS SELECT Nope FROM dbo.NotYetMade").HasError());
    EXPECT_EQ(Outcome(Run("EXEC dbo.usp_Later")), "208 Invalid object name 'dbo.NotYetMade'.");
    ASSERT_FALSE(Run("CREATE TABLE dbo.NotYetMade (Nope int) INSERT dbo.NotYetMade VALUES (7)").HasError());
    EXPECT_EQ(Outcome(Run("EXEC dbo.usp_Later")), "7");
    Run("DROP PROCEDURE dbo.usp_Later DROP TABLE dbo.NotYetMade");
}

// Errors met as a statement runs stop that statement alone: what ran before it stays done.
class RunTimeErrorTest : public UnchangedDataTest {};

TEST_P(RunTimeErrorTest, StopsAtTheStatementAndKeepsWhatRan)
{
    const BufferedSink sink = Run(TW_CHANGE_FIRST + std::string(GetParam().batch));
    EXPECT_EQ(Answer(sink), GetParam().outcome) << GetParam().batch << "\n" << Describe(sink);
    EXPECT_EQ(Outcome(Run("SELECT Freight FROM dbo.Orders WHERE OrderID = 1")), "14.7500") << GetParam().batch;
    Run("UPDATE dbo.Orders SET Freight = 13.75 WHERE OrderID = 1 IF OBJECT_ID('tempdb..#Late') IS NOT NULL "
        "DROP TABLE #Late");
}

INSTANTIATE_TEST_SUITE_P(
    RunTimeErrors, RunTimeErrorTest,
    ::testing::Values(
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderDate = 'notadate'",
                      "241 16 Conversion failed when converting datetime from character string."},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE OrderID = 'x'",
                      "245 16 Conversion failed when converting the varchar value 'x' to data type int."},
        StatementCase{"SELECT OrderID FROM dbo.Orders WHERE CustomerID = "
                      "(SELECT CustomerID FROM dbo.Customers WHERE City = 'Berlin')",
                      "512 16 Subquery returned more than 1 value. This is not permitted when the subquery follows =, "
                      "!=, <, <= , >, >= or when the subquery is used as an expression."},
        StatementCase{"SELECT CAST(300 AS tinyint)", "220 16 Arithmetic overflow error for data type tinyint, value = 300."},
        StatementCase{"SELECT OrderID / 0 FROM dbo.Orders", "8134 16 Divide by zero error encountered."},
        // A name the batch makes is resolved as it is reached: its refusal comes then.
        StatementCase{"CREATE TABLE #Late (id int IDENTITY, v int) UPDATE #Late SET id = 1",
                      "8102 16 Cannot update identity column 'id'."},
        StatementCase{"CREATE TABLE #Late (id int IDENTITY, v int) BEGIN TRY UPDATE #Late SET id = 1 END TRY "
                      "BEGIN CATCH SELECT 'caught' END CATCH",
                      "8102 16 Cannot update identity column 'id'."},
        StatementCase{"SELECT Nope FROM dbo.NotYetMade", "208 16 Invalid object name 'dbo.NotYetMade'."},
        StatementCase{"INSERT INTO [Order Details] SELECT TOP 1 * FROM [Order Details]",
                      "2627 14 Violation of PRIMARY KEY constraint 'PK_Order_Details'. Cannot insert duplicate key in "
                      "object 'dbo.Order Details'. The duplicate key value is (1, 4)."},
        StatementCase{"EXEC('SELECT * FROM dbo.Orders GROUP BY CustomerID')",
                      "8120 16 Column 'Orders.OrderID' is invalid in the select list because it is not contained in "
                      "either an aggregate function or the GROUP BY clause."}),
    StatementCaseName);
#undef TW_CHANGE_FIRST

// SQLite joins at most 500 queries in one compound; SQL Server many more.
TEST_F(ServerTest, ManyUnitedQueriesRun)
{
    for (const int count : {500, 501, 1200}) {
        std::string all, sum;
        for (int i = 1; i <= count; ++i)
            all += (i > 1 ? (i % 7 == 0 ? " UNION " : " UNION ALL ") : "") + std::string("SELECT ") +
                   std::to_string(i) + " AS n";
        const BufferedSink counted = Run("SELECT COUNT(*), SUM(n), MIN(n), MAX(n) FROM (" + all + ") u");
        EXPECT_EQ(Outcome(counted), std::to_string(count) + "|" + std::to_string(count * (count + 1) / 2) + "|1|" +
                                        std::to_string(count))
            << count;
        const BufferedSink ordered = Run("SELECT TOP 2 * FROM (" + all + ") u ORDER BY n DESC");
        EXPECT_EQ(Outcome(ordered), std::to_string(count) + ";" + std::to_string(count - 1)) << count;
        const BufferedSink top = Run(all + " ORDER BY n DESC");
        ASSERT_FALSE(top.HasError()) << count << "\n" << Describe(top);
        ASSERT_EQ(top.resultSets.size(), 1u);
        EXPECT_EQ(top.resultSets[0].rows.size(), static_cast<size_t>(count));
        EXPECT_EQ(Rows(top.resultSets[0]).front(), std::to_string(count));
    }
    // Branches that repeat each other are joined once by UNION, kept by UNION ALL, however many.
    std::string repeated = "SELECT 1 AS n";
    for (int i = 0; i < 600; ++i)
        repeated += " UNION SELECT 1";
    EXPECT_EQ(Outcome(Run("SELECT COUNT(*) FROM (" + repeated + " UNION ALL SELECT 1) u")), "2");
}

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

// A unique index answers 2601; a key of a generated name is named by it, on a
// table as on a temporary one; the value is shown as the table keeps it.
TEST_F(ServerTest, ADuplicateKeyNamesItsIndexOrGeneratedConstraint)
{
    Run("IF OBJECT_ID('dbo.DupKeyed') IS NOT NULL DROP TABLE dbo.DupKeyed");
    ASSERT_FALSE(Run("CREATE TABLE dbo.DupKeyed (id int IDENTITY PRIMARY KEY, code varchar(5), day datetime, "
                     "price money) CREATE UNIQUE INDEX IX_DupKeyed ON dbo.DupKeyed (code, day)").HasError());
    ASSERT_FALSE(Run("INSERT dbo.DupKeyed (code, day, price) VALUES ('ab', '20240102', 5)").HasError());
    EXPECT_EQ(Outcome(Run("INSERT dbo.DupKeyed (code, day, price) VALUES ('AB', '20240102', 6)")),
              "2601 Cannot insert duplicate key row in object 'dbo.DupKeyed' with unique index 'IX_DupKeyed'. The "
              "duplicate key value is (AB, 2024-01-02 00:00:00.000).");
    ASSERT_FALSE(Run("INSERT dbo.DupKeyed (code, day, price) VALUES ('cd', '20240102', 7)").HasError());
    EXPECT_EQ(Outcome(Run("UPDATE dbo.DupKeyed SET code = 'ab' WHERE price = 7")),
              "2601 Cannot insert duplicate key row in object 'dbo.DupKeyed' with unique index 'IX_DupKeyed'. The "
              "duplicate key value is (ab, 2024-01-02 00:00:00.000).");
    const std::string key = Outcome(Run("SELECT name FROM sysobjects WHERE xtype = 'PK' AND "
                                        "parent_obj = OBJECT_ID('dbo.DupKeyed')"));
    ASSERT_EQ(key.rfind("PK__DupKeyed__", 0), 0u) << key;
    EXPECT_EQ(Outcome(Run("SET IDENTITY_INSERT dbo.DupKeyed ON INSERT dbo.DupKeyed (id, code) VALUES (1, 'zz')")),
              "2627 Violation of PRIMARY KEY constraint '" + key + "'. Cannot insert duplicate key in object "
              "'dbo.DupKeyed'. The duplicate key value is (1).");
    EXPECT_EQ(Outcome(Run("SELECT code, price FROM dbo.DupKeyed ORDER BY id")), "ab|5.0000;cd|7.0000");
    Run("DROP TABLE dbo.DupKeyed");

    const std::string temporary = Outcome(Run("CREATE TABLE #Generated (a int PRIMARY KEY, b int) "
                                              "INSERT #Generated VALUES (3, 1) INSERT #Generated VALUES (3, 2)"));
    const std::string head = "2627 Violation of PRIMARY KEY constraint 'PK__#Generated__";
    const std::string tail = "'. Cannot insert duplicate key in object 'dbo.#Generated'. The duplicate key value is (3).";
    EXPECT_EQ(temporary.substr(0, head.size()), head) << temporary;
    ASSERT_GT(temporary.size(), head.size() + tail.size()) << temporary;
    EXPECT_EQ(temporary.substr(temporary.size() - tail.size()), tail) << temporary;
    EXPECT_EQ(Outcome(Run("SELECT a, b FROM #Generated")), "3|1");
}

} // namespace
} // namespace tw::server::test
