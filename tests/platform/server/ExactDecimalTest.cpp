// Decimal and money computed exactly to 38 digits: conversions, text, overflow,
// storage, ordering, indexes and aggregates.
#include "ServerFixture.h"

namespace tw::server::test {

// Each case pairs an expression with the text it must yield. Rounding is half away from zero:
// 2.675 to decimal(4,2) gives 2.68, -2.675 gives -2.68, and 0.004 gives 0.00. Division scale is
// max(6, s1 + p2 + 1). So decimal(10,2) / 3 (a decimal(1,0) literal) gives max(6, 4) = 6, printing
// 0.333333. Against an int, treated as decimal(10,0), it gives 13, printing 0.3333333333333.
// decimal(38,10) / decimal(38,10) would pass 38 digits, so its scale is cut to 6.
INSTANTIATE_TEST_SUITE_P(
    ExactDecimals, ExpressionTest,
    ::testing::Values(
        ExpressionCase{"CAST(0.1 AS decimal(38,20))", "0.10000000000000000000"},
        ExpressionCase{"CAST('12345678901234567890.123456789' AS decimal(38,9))", "12345678901234567890.123456789"},
        ExpressionCase{"CAST(12345678901234567890123456789012345678 AS decimal(38,0))",
                       "12345678901234567890123456789012345678"},
        ExpressionCase{"CAST('99999999999999999999.99' AS decimal(22,2))", "99999999999999999999.99"},
        ExpressionCase{"CAST(2.675 AS decimal(4,2))", "2.68"}, ExpressionCase{"CAST(-2.675 AS decimal(4,2))", "-2.68"},
        ExpressionCase{"CAST(2.665 AS numeric(5,2))", "2.67"}, ExpressionCase{"CAST(0.004 AS decimal(5,2))", "0.00"},
        ExpressionCase{"CAST(1234567.89 AS money)", "1234567.8900"},
        ExpressionCase{"CAST(CAST(1234567.89 AS money) AS varchar(30))", "1234567.89"},
        ExpressionCase{"CONVERT(varchar(30), CAST(1234567.891 AS money), 1)", "1,234,567.89"},
        ExpressionCase{"CONVERT(varchar(30), CAST(1234567.891 AS money), 2)", "1234567.8910"},
        ExpressionCase{"'Total: ' + CAST($922337203685477.5807 AS varchar(30))", "Total: 922337203685477.58"},
        ExpressionCase{"CAST(CAST('12345678901234567.25' AS decimal(20,2)) AS varchar(40))", "12345678901234567.25"},
        ExpressionCase{"CAST(CAST('1234567890123456789.9' AS decimal(20,1)) AS bigint)", "1234567890123456789"},
        ExpressionCase{"CASE WHEN CAST('12345678901234567.1' AS decimal(20,1)) < "
                       "CAST('12345678901234567.2' AS decimal(20,1)) THEN 'less' ELSE 'not less' END",
                       "less"},
        ExpressionCase{"CASE WHEN CAST('12345678901234567.1' AS decimal(20,1)) = 12345678901234567.1 "
                       "THEN 'equal' ELSE 'differs' END",
                       "equal"},
        // Arithmetic at SQL Server's precision and scale: exact past 2^53, division at its scale.
        ExpressionCase{"CAST(12345678901234567890.12 AS decimal(38,2)) + 0.01", "12345678901234567890.13"},
        ExpressionCase{"CAST(9007199254740993 AS decimal(20,0)) - 1", "9007199254740992"},
        ExpressionCase{"CAST(123456789.123456789 AS decimal(18,9)) * CAST(1000000000 AS decimal(10,0))",
                       "123456789123456789.000000000"},
        ExpressionCase{"CAST(1 AS decimal(10,2)) / 3", "0.333333"},
        ExpressionCase{"CAST(2 AS decimal(38,10)) / CAST(3 AS decimal(38,10))", "0.666667"},
        ExpressionCase{"1.0 / 3", "0.333333"},
        ExpressionCase{"CAST(1 AS decimal(10,2)) / CAST(3 AS int)", "0.3333333333333"}, ExpressionCase{"CAST(10.5 AS decimal(4,1)) % 4", "2.5"},
        ExpressionCase{"-CAST(0.5 AS decimal(2,1))", "-0.5"},
        ExpressionCase{"$10.00 / 3", "3.3333"}, ExpressionCase{"$1.25 * $1.25", "1.5625"},
        ExpressionCase{"0.1 + 0.2", "0.3"},
        // ROUND, FLOOR, CEILING, ABS and SIGN keep the value exact and its type.
        ExpressionCase{"ROUND(CAST(2.675 AS decimal(5,3)), 2)", "2.680"},
        ExpressionCase{"ROUND(CAST(-2.675 AS decimal(5,3)), 2)", "-2.680"},
        ExpressionCase{"ROUND(CAST(2.675 AS decimal(5,3)), 2, 1)", "2.670"},
        ExpressionCase{"ROUND(CAST('12345678901234567890.55' AS decimal(24,2)), 1)", "12345678901234567890.60"},
        ExpressionCase{"ROUND($1234.5678, -2)", "1200.0000"},
        ExpressionCase{"FLOOR(CAST(-12345678901234567890.5 AS decimal(22,1)))", "-12345678901234567891"},
        ExpressionCase{"CEILING(CAST(2.01 AS decimal(4,2)))", "3"}, ExpressionCase{"CEILING($2.01)", "3.0000"},
        ExpressionCase{"ABS(CAST(-12345678901234567890.12 AS decimal(22,2)))", "12345678901234567890.12"},
        ExpressionCase{"SIGN(CAST(-0.5 AS decimal(3,1)))", "-1.0"}));

// One expression that must overflow, with the type word expected in the error text.
struct DecimalOverflowCase {
    const char* expression;
    const char* type; // the type SQL Server's message names
};

// No fixture of its own: each case is a bare SELECT run through ServerTest.
class DecimalOverflowTest : public ServerTest, public ::testing::WithParamInterface<DecimalOverflowCase> {};

// The check looks only at the first message. Both the number, 8115, and the exact text must match,
// with the type word taken from the case ("decimal", "numeric", "money", "smallmoney" or
// "bigint").
TEST_P(DecimalOverflowTest, RaisesArithmeticOverflow)
{
    BufferedSink sink = Run(std::string("SELECT ") + GetParam().expression);
    ASSERT_TRUE(sink.HasError()) << GetParam().expression;
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages[0].number, 8115) << Describe(sink);
    EXPECT_EQ(sink.messages[0].text, std::string("Arithmetic overflow error converting expression to data type ") +
                                         GetParam().type + ".");
}

// Overflow can come from rounding as well as size. 99999.999 rounds to 100000.00, which needs six
// integer digits where decimal(7,2) allows five. 1000 needs four digits where decimal(5,2) allows
// three. money ends at 922337203685477.5807, so .5808 fails. smallmoney ends at -214748.3648, so
// -.3649 fails. The text for an overflowing sum names "numeric", while a CAST names "decimal".
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalOverflowTest,
    ::testing::Values(DecimalOverflowCase{"CAST(99999.999 AS decimal(7,2))", "decimal"},
                      DecimalOverflowCase{"CAST(1000 AS decimal(5,2))", "decimal"},
                      DecimalOverflowCase{"CAST('123456789012345678901234567890123456789' AS decimal(38,0))", "decimal"},
                      DecimalOverflowCase{"CAST(922337203685477.5808 AS money)", "money"},
                      DecimalOverflowCase{"CAST(-214748.3649 AS smallmoney)", "smallmoney"},
                      DecimalOverflowCase{"CAST(CAST('12345678901234567890' AS decimal(20,0)) AS bigint)", "bigint"},
                      DecimalOverflowCase{"CAST(99999999999999999999999999999999999999 AS decimal(38,0)) + 1", "numeric"},
                      DecimalOverflowCase{"$922337203685477.5807 + $0.0001", "money"}));

// Dividing a decimal by zero must report 8134, not the 8115 overflow the other cases expect. Only
// the number is checked.
TEST_F(ServerTest, DecimalDivisionByZeroIsItsOwnError)
{
    BufferedSink sink = Run("SELECT CAST(1 AS decimal(5,2)) / 0.0");
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages[0].number, 8134) << Describe(sink);
}

// Ledger amounts 1, 2 and 3 differ only in their last two digits, past the sixteenth significant
// digit, so ordering and the unique index must tell them apart. Row 3 has a NULL fee, which the
// aggregates must skip. Row 4's fee, 922337203685477.58, sits near money's top, and doubling it
// overflows.
class ExactDecimalTableTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // The guard keeps a table left by an aborted run from failing the CREATE.
        Run("IF OBJECT_ID('Ledger') IS NOT NULL DROP TABLE Ledger");
        BufferedSink sink = Run(
            "CREATE TABLE Ledger (id int NOT NULL PRIMARY KEY, amount decimal(38,2) NOT NULL, fee money NULL)\n"
            "CREATE UNIQUE INDEX IX_Ledger_amount ON Ledger (amount)\n"
            "INSERT INTO Ledger VALUES (1, 12345678901234567890.03, $1.10)\n"
            "INSERT INTO Ledger VALUES (2, 12345678901234567890.01, $0.10)\n"
            "INSERT INTO Ledger VALUES (3, 12345678901234567890.02, NULL)\n"
            "INSERT INTO Ledger VALUES (4, 0.1, $922337203685477.58)\n"
            "INSERT INTO Ledger VALUES (5, -12345678901234567890.01, $0.01)");
        ASSERT_FALSE(sink.HasError()) << Describe(sink);
    }
    void TearDown() override { Run("DROP TABLE Ledger"); }
};

// Ids 2, 3 and 1 come back in that order because only the hundredths of their amounts differ.
TEST_F(ExactDecimalTableTest, OrdersAndFindsValuesDifferingPastTheSixteenthDigit)
{
    EXPECT_EQ(Rows(Query("SELECT id, amount FROM Ledger ORDER BY amount")),
              (std::vector<std::string>{"5|-12345678901234567890.01", "4|0.10", "2|12345678901234567890.01",
                                        "3|12345678901234567890.02", "1|12345678901234567890.03"}));
    EXPECT_EQ(Rows(Query("SELECT id FROM Ledger WHERE amount = 12345678901234567890.02")),
              (std::vector<std::string>{"3"}));
    EXPECT_EQ(Rows(Query("SELECT id FROM Ledger WHERE amount > 12345678901234567890.01 ORDER BY id")),
              (std::vector<std::string>{"1", "3"}));
    // `amount > 1` drops rows 4 (0.10) and 5 (negative), leaving the three large neighbours for
    // MIN and MAX.
    EXPECT_EQ(Rows(Query("SELECT MIN(amount), MAX(amount) FROM Ledger WHERE amount > 1")),
              (std::vector<std::string>{"12345678901234567890.01|12345678901234567890.03"}));
    // The unique index tells the neighbours apart, and finds a real duplicate.
    BufferedSink duplicate = Run("INSERT INTO Ledger VALUES (6, 12345678901234567890.020, $0)");
    // 12345678901234567890.020 equals row 3's stored .02 once scaled to two places, so the unique
    // index rejects it.
    EXPECT_TRUE(duplicate.HasError());
    // .04 differs from every stored amount only in its last digit, and must still be accepted as a
    // new key.
    BufferedSink neighbour = Run("INSERT INTO Ledger VALUES (7, 12345678901234567890.04, $0)");
    EXPECT_FALSE(neighbour.HasError()) << Describe(neighbour);
}

// Ids 1 to 3 sum to 37037036703703703670.06 with no digit lost. The fee sum is 1.10 + 0.10 = 1.20,
// because row 3's NULL is skipped. The same skip makes AVG(fee) 1.20 / 2 = 0.6000, not a division
// by 3. AVG over decimal(38,2) prints at scale 6, hence .020000.
TEST_F(ExactDecimalTableTest, SumsAndAveragesExactly)
{
    EXPECT_EQ(Rows(Query("SELECT SUM(amount), SUM(fee) FROM Ledger WHERE id <= 3")),
              (std::vector<std::string>{"37037036703703703670.06|1.2000"}));
    EXPECT_EQ(Rows(Query("SELECT AVG(amount), AVG(fee) FROM Ledger WHERE id <= 3")),
              (std::vector<std::string>{"12345678901234567890.020000|0.6000"}));
    EXPECT_EQ(Rows(Query("SELECT SUM(fee) FROM Ledger WHERE id IN (4, 5)")),
              (std::vector<std::string>{"922337203685477.5900"}));
}

// Values print at their column's scale: decimal(38,2) shows 0.1 as 0.10, and money always shows
// four places.
TEST_F(ExactDecimalTableTest, ValuesReadBackAsStoredAndTextRefused)
{
    EXPECT_EQ(Rows(Query("SELECT id, amount, fee FROM Ledger ORDER BY id")),
              (std::vector<std::string>{"1|12345678901234567890.03|1.1000", "2|12345678901234567890.01|0.1000",
                                        "3|12345678901234567890.02|NULL", "4|0.10|922337203685477.5800",
                                        "5|-12345678901234567890.01|0.0100"}));
    // Reading an amount into a decimal(38,2) variable and comparing back must find the same row,
    // so the round trip loses no digit.
    EXPECT_EQ(Rows(Query("DECLARE @a decimal(38,2)\nSELECT @a = amount FROM Ledger WHERE id = 1\n"
                         "SELECT id FROM Ledger WHERE amount = @a")),
              (std::vector<std::string>{"1"}));
    // Text that is not a number is refused by the decimal column.
    EXPECT_TRUE(Run("INSERT INTO Ledger VALUES (8, 'twelve', $0)").HasError());
    // Expressions over the columns compare as numbers, not as their stored text.
    EXPECT_EQ(Rows(Query("SELECT id FROM Ledger WHERE ISNULL(fee, 0) > 1 ORDER BY id")),
              (std::vector<std::string>{"1", "4"}));
    // Halving gives 0.55, 0.05 and 0.005 for rows 1, 2 and 5. The last two fall below 0.1, and row
    // 3's NULL matches nothing.
    EXPECT_EQ(Rows(Query("SELECT id FROM Ledger WHERE fee / 2 < 0.1 ORDER BY id")),
              (std::vector<std::string>{"2", "5"}));
    // Twice the largest fee passes money's range, as SQL Server finds.
    BufferedSink overflow = Run("SELECT fee * 2 FROM Ledger");
    ASSERT_FALSE(overflow.messages.empty());
    EXPECT_EQ(overflow.messages[0].number, 8115);
    // With HAVING and no GROUP BY, the whole table forms one group, so COUNT(*) is all 5 rows.
    EXPECT_EQ(Rows(Query("SELECT COUNT(*) FROM Ledger HAVING MAX(fee) > 100")), (std::vector<std::string>{"5"}));
    // Row 5's 0.01 is below 0.05 and row 4 is far above 2, which leaves rows 1 and 2.
    EXPECT_EQ(Rows(Query("SELECT id FROM Ledger WHERE fee BETWEEN 0.05 AND 2 ORDER BY id")),
              (std::vector<std::string>{"1", "2"}));
}

} // namespace tw::server::test

namespace tw::server::test {

// An install script in the usual style (a table of prices and weights, a few
// hundred INSERTs, a view totalling them) whose every row must come back digit
// for digit, beyond what a double holds.
TEST_F(ServerTest, InstallScriptKeepsEveryDecimalAndMoneyValue)
{
    // Each row's expected text is rebuilt from the same lambdas that produced its INSERT.
    constexpr int kRows = 300;
    // For i = 1 this gives 987654321098761001.1001: 18 integer digits and 4 decimals, which fit
    // decimal(24,4) and are more digits than a double holds. The value rises with i, so the
    // highest valuation belongs to row kRows.
    auto amount = [](int i) { return "98765432109876" + std::to_string(1000 + i) + "." + std::to_string(1000 + i); };
    // 10 + i % 90 always has two digits. For i = 1 the price is 7.11, and for i = 90 it is 630.10.
    // Appending "00" then yields money's four-place form.
    auto price = [](int i) { return std::to_string(i * 7) + "." + std::to_string(10 + i % 90); };
    std::string script = "IF OBJECT_ID('dbo.Stock') IS NOT NULL DROP TABLE dbo.Stock\n"
                         "CREATE TABLE dbo.Stock (\n\tItemID int NOT NULL CONSTRAINT PK_Stock PRIMARY KEY,\n"
                         "\tValuation decimal (24, 4) NOT NULL,\n\tUnitPrice money NULL DEFAULT (0),\n"
                         "\tWeight numeric (9, 3) NULL\n)\n";
    // All 300 INSERTs go into one batch, after the CREATE, much as an install script would be run.
    for (int i = 1; i <= kRows; ++i)
        script += "INSERT INTO dbo.Stock (ItemID, Valuation, UnitPrice, Weight) VALUES (" + std::to_string(i) + ", " +
                  amount(i) + ", $" + price(i) + ", " + std::to_string(i) + ".5)\n";
    BufferedSink load = Run(script);
    ASSERT_FALSE(load.HasError()) << Describe(load);

    const std::vector<std::string> rows =
        Rows(Query("SELECT ItemID, Valuation, UnitPrice, Weight FROM dbo.Stock ORDER BY ItemID"));
    // A missing or extra row fails here before the per-row comparisons index into the vector.
    ASSERT_EQ(rows.size(), static_cast<size_t>(kRows));
    for (int i = 1; i <= kRows; ++i)
        EXPECT_EQ(rows[i - 1], std::to_string(i) + "|" + amount(i) + "|" + price(i) + "00|" + std::to_string(i) +
                                   ".500");

    // Ordered by value, the highest valuation is the last row's; the totals are exact.
    EXPECT_EQ(Rows(Query("SELECT TOP 1 ItemID FROM dbo.Stock ORDER BY Valuation DESC")),
              (std::vector<std::string>{std::to_string(kRows)}));
    // Subtracting 987654321098760000 leaves 1001.1001 and 1002.1002 for rows 1 and 2, which sum to
    // 2003.2003. Their prices, 7.11 and 14.12, sum to 21.23.
    EXPECT_EQ(Rows(Query("SELECT SUM(Valuation - 987654321098760000), SUM(UnitPrice), COUNT(*) FROM dbo.Stock "
                         "WHERE ItemID <= 2")),
              (std::vector<std::string>{"2003.2003|21.2300|2"}));
    Run("DROP TABLE dbo.Stock");
}

} // namespace tw::server::test

#include <sqlite3.h>

#include <filesystem>

#include "platform/server/Session.h"

namespace tw::server::test {

// A database whose money and decimal columns an earlier build wrote (numbers
// stored as doubles, under a numeric column type) still opens, reads, sorts,
// sums and takes new rows.
TEST(StoredDecimalTest, ColumnsWrittenAsDoublesStillRead)
{
    namespace fs = std::filesystem;
    // The test runs its own server in a directory under the working directory, cleared before use
    // and removed at the end.
    const fs::path work = fs::current_path() / "stored-decimals";
    fs::remove_all(work);
    // Each batch must succeed. The sink is returned so that result sets can be checked by the
    // caller.
    auto run = [](Session& session, const std::string& batch) {
        BufferedSink sink;
        session.Execute(batch, sink);
        EXPECT_FALSE(sink.HasError()) << batch << "\n" << Describe(sink);
        return sink;
    };
    LoginInfo login;
    login.database = Server::kSampleDatabase;
    {
        std::string error;
        auto server = Server::Open(work.string(), &error);
        ASSERT_NE(server, nullptr) << error;
        auto session = server->Connect(login);
        run(*session, "CREATE TABLE OldPrices (id int NOT NULL PRIMARY KEY, price money NULL, rate decimal(10,4) NULL)");
    }
    // Rewrite the table as the earlier build kept it.
    const int rewritten = RewriteServerFiles(work, [](sqlite3* db) {
        // The table is recreated so that its columns hold doubles, limited by CHECKs to integer,
        // real or NULL storage. Values such as 2.675 and -3 are stored as numbers rather than
        // exact text.
        const char* sql =
            "DROP TABLE \"OldPrices\";"
            "CREATE TABLE \"OldPrices\" (\"id\" int NOT NULL PRIMARY KEY, "
            "\"price\" money CONSTRAINT \"tw_type_price\" CHECK (typeof(\"price\") IN ('integer', 'real', 'null')), "
            "\"rate\" decimal(10,4) CONSTRAINT \"tw_type_rate\" CHECK (typeof(\"rate\") IN ('integer', 'real', 'null')));"
            "INSERT INTO \"OldPrices\" VALUES (1, 12.5, 0.1), (2, 1234567.89, 2.675), (3, NULL, -3);";
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    });
    // The test requires the callback to have been applied exactly once.
    ASSERT_EQ(rewritten, 1);
    {
        std::string error;
        auto server = Server::Open(work.string(), &error);
        ASSERT_NE(server, nullptr) << error;
        auto session = server->Connect(login);
        run(*session, "INSERT INTO OldPrices VALUES (4, $0.05, 12345.6789)");
        // Ordered by price, NULL comes first, then 0.05, 12.5 and 1234567.89. The varchar CAST
        // prints money with two decimals.
        BufferedSink read = run(*session, "SELECT id, price, rate, CAST(price AS varchar(20)) FROM OldPrices "
                                          "ORDER BY price\n"
                                          "SELECT SUM(price), SUM(rate) FROM OldPrices");
        ASSERT_EQ(read.resultSets.size(), 2u);
        EXPECT_EQ(Rows(read.resultSets[0]),
                  (std::vector<std::string>{"3|NULL|-3.0000|NULL", "4|0.0500|12345.6789|0.05",
                                            "1|12.5000|0.1000|12.50", "2|1234567.8900|2.6750|1234567.89"}));
        // Prices sum to 12.5 + 1234567.89 + 0.05 = 1234580.44. Rates sum to 0.1 + 2.675 - 3 +
        // 12345.6789 = 12345.4539.
        EXPECT_EQ(Rows(read.resultSets[1]), (std::vector<std::string>{"1234580.4400|12345.4539"}));
    }
    fs::remove_all(work);
}

} // namespace tw::server::test

namespace tw::server::test {

// Values stored into decimal and money columns, by every way a statement writes
// them, are rounded half away from zero to the column's scale and refused
// (storing nothing) past its precision.
struct StoreCase {
    const char* statement; // writes into Store(id int, d decimal(10,2), m money, s smallmoney)
    const char* expected;  // the rows read back after it, or the error text
};

// Source supplies a float column and a text column whose values need rounding (2.675, '-7.125')
// for the INSERT ... SELECT cases.
class DecimalStoreTest : public ServerTest, public ::testing::WithParamInterface<StoreCase> {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        Run("IF OBJECT_ID('Store') IS NOT NULL DROP TABLE Store\n"
            "IF OBJECT_ID('Source') IS NOT NULL DROP TABLE Source");
        BufferedSink sink = Run("CREATE TABLE Store (id int NOT NULL, d decimal(10,2) NULL, m money NULL, "
                                "s smallmoney NULL)\n"
                                "CREATE TABLE Source (id int NOT NULL, x float NULL, t varchar(40) NULL)\n"
                                "INSERT INTO Source VALUES (1, 2.675, '12.345')\n"
                                "INSERT INTO Source VALUES (2, -0.005, '-7.125')");
        ASSERT_FALSE(sink.HasError()) << Describe(sink);
    }
    void TearDown() override { Run("DROP TABLE Store\nDROP TABLE Source"); }
};

// `got` starts with the first error's number and text, then takes each row left in Store. A
// failing statement's expectation therefore also shows whether anything was written.
TEST_P(DecimalStoreTest, RoundsToTheColumnOrRefuses)
{
    BufferedSink sink = Run(GetParam().statement);
    std::string got;
    if (sink.HasError()) {
        ASSERT_FALSE(sink.messages.empty());
        got = std::to_string(sink.messages[0].number) + " " + sink.messages[0].text;
    }
    for (const std::string& row : Rows(Query("SELECT id, d, m, s FROM Store ORDER BY id")))
        got += (got.empty() ? "" : ";") + row;
    EXPECT_EQ(got, GetParam().expected) << GetParam().statement;
}

// 99999999.994 rounds to 99999999.99, which fits. 99999999.995 rounds to 100000000.00, which needs
// nine integer digits where decimal(10,2) allows eight. The float row 1 times 1000000000 is
// 2675000000, which overflows, and row 2 is not stored either. In `SET d = 2.675, m = d`, m
// receives the NULL d held before the update. Multiplying 5.00 by 100000000 overflows and leaves
// 5.00 in place.
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalStoreTest,
    ::testing::Values(
        StoreCase{"INSERT INTO Store VALUES (1, 12.345, 1.23456, 2.00005)", "1|12.35|1.2346|2.0001"},
        StoreCase{"INSERT INTO Store (id, d) VALUES (1, -12.345)", "1|-12.35|NULL|NULL"},
        StoreCase{"INSERT INTO Store (d, id) VALUES ('0.005', 1)", "1|0.01|NULL|NULL"},
        StoreCase{"INSERT INTO Store (id, m) VALUES (1, '$5.12345')", "1|NULL|5.1235|NULL"},
        StoreCase{"INSERT INTO Store VALUES (1, 99999999.994, 0, 0)", "1|99999999.99|0.0000|0.0000"},
        StoreCase{"INSERT INTO Store VALUES (1, 99999999.995, 0, 0)",
                  "8115 Arithmetic overflow error converting numeric to data type numeric."},
        StoreCase{"INSERT INTO Store (id, d) VALUES (1, 1000000000)",
                  "8115 Arithmetic overflow error converting int to data type numeric."},
        StoreCase{"INSERT INTO Store (id, m) VALUES (1, 922337203685477.5808)",
                  "8115 Arithmetic overflow error converting expression to data type money."},
        StoreCase{"INSERT INTO Store (id, s) VALUES (1, 214748.3648)",
                  "8115 Arithmetic overflow error converting expression to data type smallmoney."},
        // A statement that fails on its second row stores neither.
        StoreCase{"INSERT INTO Store (id, d) SELECT id, x * 1000000000 FROM Source",
                  "8115 Arithmetic overflow error converting float to data type numeric."},
        StoreCase{"INSERT INTO Store (id, d, m) SELECT id, x, t FROM Source", "1|2.68|12.3450|NULL;2|-0.01|-7.1250|NULL"},
        StoreCase{"INSERT INTO Store SELECT id, t, x, x FROM Source", "1|12.35|2.6750|2.6750;2|-7.13|-0.0050|-0.0050"},
        StoreCase{"INSERT INTO Store (id) VALUES (1)\nUPDATE Store SET d = 2.675, m = d", "1|2.68|NULL|NULL"},
        StoreCase{"INSERT INTO Store (id, d) VALUES (1, 5)\nUPDATE Store SET d = d * 100000000",
                  "8115 Arithmetic overflow error converting numeric to data type numeric.;1|5.00|NULL|NULL"},
        StoreCase{"INSERT INTO Store (id, d) VALUES (1, 12.345)\n"
                  "DELETE FROM Store WHERE d <> 12.35",
                  "1|12.35|NULL|NULL"}));

} // namespace tw::server::test

namespace tw::server::test {

// Comparisons whose one side holds exact decimal text without a type the
// translator knows (CASE branches, UNION results, scalar subqueries) still
// compare as numbers.
struct UntypedCompareCase {
    const char* query;
    const char* expected;
};

// Row 2's big has 21 integer digits and exceeds 99999999999999999999 by one. The two big values
// differ past a double's precision.
class UntypedDecimalCompareTest : public ServerTest, public ::testing::WithParamInterface<UntypedCompareCase> {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        Run("IF OBJECT_ID('Prices') IS NOT NULL DROP TABLE Prices");
        BufferedSink sink = Run("CREATE TABLE Prices (id int NOT NULL, big decimal(38,2) NOT NULL, small decimal(5,1) "
                                "NOT NULL, fee money NOT NULL)\n"
                                "INSERT INTO Prices VALUES (1, 12345678901234567890.02, 9.5, $100)\n"
                                "INSERT INTO Prices VALUES (2, 100000000000000000000.00, 10.0, $9.50)");
        ASSERT_FALSE(sink.HasError()) << Describe(sink);
    }
    void TearDown() override { Run("DROP TABLE Prices"); }
};

// Rows are joined with ';', so an empty result compares as an empty string.
TEST_P(UntypedDecimalCompareTest, ComparesAsNumbers)
{
    std::string got;
    for (const std::string& row : Rows(Query(GetParam().query)))
        got += (got.empty() ? "" : ";") + row;
    EXPECT_EQ(got, GetParam().expected) << GetParam().query;
}

// Expected counts follow from the rows. With `CASE id WHEN 1 THEN big ELSE small`, row 2 yields
// 10.0, which passes 9.9. The UNION holds big1, big2, 9.5 and 10.0, of which two pass
// 12345678901234567890.01. UNION ALL keeps all four, and three are below 2E19.
INSTANTIATE_TEST_SUITE_P(
    Table, UntypedDecimalCompareTest,
    ::testing::Values(
        UntypedCompareCase{"SELECT id FROM Prices WHERE CASE WHEN id > 0 THEN big END > 99999999999999999999 "
                           "ORDER BY id",
                           "2"},
        UntypedCompareCase{"SELECT id FROM Prices WHERE CASE WHEN id > 0 THEN big END < 2E19 ORDER BY id", "1"},
        UntypedCompareCase{"SELECT id FROM Prices WHERE CASE id WHEN 1 THEN big ELSE small END > 9.9 ORDER BY id",
                           "1;2"},
        UntypedCompareCase{"SELECT COUNT(*) FROM (SELECT big AS v FROM Prices UNION SELECT small FROM Prices) u "
                           "WHERE v > 12345678901234567890.01",
                           "2"},
        UntypedCompareCase{"SELECT COUNT(*) FROM (SELECT big AS v FROM Prices UNION ALL SELECT small FROM Prices) u "
                           "WHERE v < 2E19",
                           "3"},
        UntypedCompareCase{"SELECT id FROM Prices WHERE (SELECT MAX(big) FROM Prices) > 99999999999999999999.99 "
                           "ORDER BY id",
                           "1;2"},
        UntypedCompareCase{"SELECT id FROM Prices p WHERE (SELECT q.big FROM Prices q WHERE q.id = p.id) "
                           "= 12345678901234567890.02",
                           "1"},
        UntypedCompareCase{"SELECT MAX(big), MIN(big) FROM Prices",
                           "100000000000000000000.00|12345678901234567890.02"},
        UntypedCompareCase{"SELECT CASE WHEN (SELECT fee FROM Prices WHERE id = 2) < 10 THEN 'less' ELSE 'not' END",
                           "less"}));

} // namespace tw::server::test

namespace tw::server::test {

// Runs of + and - on decimals longer than the nested form allows stay exact,
// round at each step's scale and still overflow.
struct LongChainCase {
    // `first` opens the expression, and `term` is appended `repeats` times with no separator. Each
    // term therefore begins with its own operator.
    const char* first;
    const char* term; // repeated after the first
    int repeats;
    const char* expected; // the value, or the error number
};

class LongDecimalChainTest : public ServerTest, public ::testing::WithParamInterface<LongChainCase> {};

// On error `got` holds only the first error's number. Otherwise it holds the rows of the first
// result set run together.
TEST_P(LongDecimalChainTest, ComputesExactly)
{
    std::string expression = GetParam().first;
    for (int i = 0; i < GetParam().repeats; ++i)
        expression += GetParam().term;
    BufferedSink sink = Run("SELECT " + expression);
    std::string got;
    if (sink.HasError())
        got = std::to_string(sink.FirstError()->number);
    else if (!sink.resultSets.empty())
        for (const std::string& row : Rows(sink.resultSets[0]))
            got += row;
    EXPECT_EQ(got, GetParam().expected) << Describe(sink);
}

// 300 additions of 0.01 add 3.00. 150 steps of "- 0.01 + 0.02" add 1.50. On money,
// 922337203685477.0000 plus 59 cents passes .5807, so 80 terms overflow with 8115. decimal(5,2)
// plus 1 a hundred times reaches 101.00 because each step's result type widens.
INSTANTIATE_TEST_SUITE_P(
    Table, LongDecimalChainTest,
    ::testing::Values(
        LongChainCase{"CAST('12345678901234567890.01' AS decimal(38,2))", " + 0.01", 300, "12345678901234567893.01"},
        LongChainCase{"CAST('12345678901234567890.01' AS decimal(38,2))", " - 0.01 + 0.02", 150,
                      "12345678901234567891.51"},
        LongChainCase{"CAST(0 AS decimal(10,1))", " + CAST(0.1 AS decimal(10,1))", 1000, "100.0"},
        LongChainCase{"$922337203685477.0000", " + $0.01", 80, "8115"},
        LongChainCase{"$0", " + $0.0001", 120, "0.0120"},
        LongChainCase{"CAST(1 AS decimal(5,2))", " + 1", 100, "101.00"}));

} // namespace tw::server::test

namespace tw::server::test {

// The defaults 12.345 and 1.23456 must be stored as 12.35 and 1.2346. The WHERE matches only the
// rounded values, so an unrounded default returns no row.
TEST_F(ServerTest, DecimalAndMoneyDefaultsAreRoundedToTheColumn)
{
    Run("IF OBJECT_ID('Defaults') IS NOT NULL DROP TABLE Defaults");
    BufferedSink sink = Run("CREATE TABLE Defaults (id int NOT NULL, d decimal(10,2) NULL DEFAULT 12.345, "
                            "m money NULL DEFAULT 1.23456)\n"
                            "INSERT INTO Defaults (id) VALUES (1)");
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    EXPECT_EQ(Rows(Query("SELECT id, d, m FROM Defaults WHERE d = 12.35 AND m = 1.2346")),
              (std::vector<std::string>{"1|12.35|1.2346"}));
    Run("DROP TABLE Defaults");
}

} // namespace tw::server::test

// Expressions over the columns of a #temporary table have the types they have
// over a table of the database: money stays money, decimal keeps its scale.
namespace tw::server::test {

struct TypedCase {
    const char* batch;
    const char* expected; // each column of the last result as "type value", '|' between
};

class TemporaryColumnTypes : public ServerTest, public ::testing::WithParamInterface<TypedCase> {};

// Each column is shown as its reported type name and text. Decimal rules give the types: money
// counts as decimal(19,4), so $3.7035 * 1.5 has scale 4 + 1 = 5. $10 / 4.0 has scale max(6, 4 + 2
// + 1) = 7, which prints 2.5000000.
TEST_P(TemporaryColumnTypes, AreTheColumnsTypes)
{
    const BufferedSink sink = Run(GetParam().batch);
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    ASSERT_FALSE(sink.resultSets.empty());
    // Only the last result set is checked, and it must hold exactly one row.
    const ResultSet& set = sink.resultSets.back();
    ASSERT_EQ(set.rows.size(), 1u);
    std::string got;
    for (size_t i = 0; i < set.columns.size(); ++i)
        got += (i ? "|" : "") + set.columns[i].typeName + " " + set.rows[0][i].ToText();
    EXPECT_EQ(got, GetParam().expected) << GetParam().batch;
}

// Over a #temporary table, int times money stays money (5 × 1.25 = 6.2500). decimal(5,2) with an
// int keeps scale 2: 1.5 × 2 = 3.00 and 1.5 + 2 = 3.50.
INSTANTIATE_TEST_SUITE_P(
    Expressions, TemporaryColumnTypes,
    ::testing::Values(
        TypedCase{"create table #m (q int, p money) insert #m values (5, 1.25) select q * p from #m", "money 6.2500"},
        TypedCase{"create table #m (q int, p money) insert #m values (5, 1.25) "
                  "select p + 1, p / 4, q * p * 2, q - p from #m",
                  "money 2.2500|money 0.3125|money 12.5000|money 3.7500"},
        TypedCase{"create table #m (q int, p money) insert #m values (1, 5) insert #m values (1, 5) "
                  "insert #m values (1, 5) ;with c as (select q * p as x from #m) select sum(x), avg(x) from c",
                  "money 15.0000|money 5.0000"},
        TypedCase{"create table #m (q int, p money) insert #m values (5, 1.25) "
                  "select sum(q * p), max(q * p), min(p) from #m",
                  "money 6.2500|money 6.2500|money 1.2500"},
        TypedCase{"create table #m (q int, p money) insert #m values (5, 1.25) "
                  "select case when q > 0 then q * p else 0 end from #m",
                  "money 6.2500"},
        TypedCase{"create table #m (q int, p money) insert #m values (5, 1.25) "
                  "select x from (select q * p as x from #m) d",
                  "money 6.2500"},
        TypedCase{"create table #d (a decimal(5,2), b int) insert #d values (1.5, 2) select a * b, a + b from #d",
                  "decimal 3.00|decimal 3.50"}));

// Money beside another number takes the type above it: decimal (with its
// precision and scale rules, money counting as decimal(19,4) and smallmoney
// as decimal(10,4)) and float over money, money over the integers.
INSTANTIATE_TEST_SUITE_P(
    MoneyBesideOtherNumbers, TemporaryColumnTypes,
    ::testing::Values(
        TypedCase{"select $3.7035 * 1.5, 1.5 * $3.7035", "numeric 5.55525|numeric 5.55525"},
        TypedCase{"select $3.7035 + 1.5, 1.5 - $0.25, $10 / 4.0", "numeric 5.2035|numeric 1.2500|numeric 2.5000000"},
        TypedCase{"select cast(1.5 as smallmoney) * 1.5, $2 * $1.5, $2 * 3, cast(1.5 as smallmoney) * $2",
                  "numeric 2.25000|money 3.0000|money 6.0000|money 3.0000"},
        TypedCase{"create table #m (p money, d decimal(5,2), n int, f float) insert #m values (3.7035, 1.50, 2, 0.5) "
                  "select p * d, d + p, p * n, n - p, p * f from #m",
                  "decimal 5.555250|decimal 5.2035|money 7.4070|money -1.7035|float 1.85175"}));

} // namespace tw::server::test
