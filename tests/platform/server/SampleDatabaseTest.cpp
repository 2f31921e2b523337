// The sample database a fresh server makes holds, row for row and in the order
// a SELECT without ORDER BY gives them, what the plain script below loads: a
// loop of single-row INSERTs, one order at a time, as a newcomer would write it.
#include <string>
#include <vector>

#include "ServerFixture.h"
#include "platform/server/SampleDatabase.h"

namespace tw::server::test {

namespace {

const char* const kLoopedRows = R"sql(SET NOCOUNT ON
DECLARE @i int, @city nvarchar(15), @country nvarchar(15)
SET @i = 1
WHILE @i <= 60
BEGIN
    SET @city = CASE @i % 6 WHEN 0 THEN 'Berlin' WHEN 1 THEN 'London' WHEN 2 THEN 'Madrid'
                            WHEN 3 THEN 'Lyon' WHEN 4 THEN 'Seattle' ELSE 'Oslo' END
    SET @country = CASE @i % 6 WHEN 0 THEN 'Germany' WHEN 1 THEN 'UK' WHEN 2 THEN 'Spain'
                               WHEN 3 THEN 'France' WHEN 4 THEN 'USA' ELSE 'Norway' END
    INSERT INTO dbo.Customers (CompanyName, ContactName, City, Country, Phone)
    VALUES ('Company ' + CAST(@i AS nvarchar(10)), 'Contact ' + CAST(@i AS nvarchar(10)), @city, @country,
            '(555) ' + RIGHT('000' + CAST(@i * 37 % 1000 AS varchar(3)), 3) + '-0' + CAST(@i % 10 AS varchar(1)))
    SET @i = @i + 1
END
SET @i = 1
WHILE @i <= 40
BEGIN
    INSERT INTO dbo.Products (ProductName, UnitPrice, UnitsInStock, Discontinued)
    VALUES ('Product ' + CAST(@i AS nvarchar(10)), (@i * 7 % 50) + 2.5, @i * 13 % 120, CASE WHEN @i % 9 = 0 THEN 1 ELSE 0 END)
    SET @i = @i + 1
END
SET @i = 1
WHILE @i <= 200
BEGIN
    INSERT INTO dbo.Orders (CustomerID, OrderDate, ShippedDate, Freight)
    VALUES (@i * 7 % 60 + 1, DATEADD(day, @i * 3, '20240101'),
            CASE WHEN @i % 10 = 0 THEN NULL ELSE DATEADD(day, @i * 3 + 4, '20240101') END, (@i * 13 % 200) + 0.75)
    INSERT INTO dbo.[Order Details] (OrderID, ProductID, UnitPrice, Quantity, Discount)
    VALUES (@i, @i * 3 % 40 + 1, (@i * 3 % 40 + 1) * 7 % 50 + 2.5, @i % 12 + 1, 0)
    INSERT INTO dbo.[Order Details] (OrderID, ProductID, UnitPrice, Quantity, Discount)
    VALUES (@i, (@i * 3 + 11) % 40 + 1, ((@i * 3 + 11) % 40 + 1) * 7 % 50 + 2.5, @i % 7 + 1, 0.05)
    SET @i = @i + 1
END)sql";

// What a user reads back from one table: its rows as stored, its next identity
// value, and what a view and the procedure built on the rows answer.
const char* const kReadBacks[] = {
    "SELECT * FROM dbo.Customers",
    "SELECT * FROM dbo.Products",
    "SELECT * FROM dbo.Orders",
    "SELECT * FROM dbo.[Order Details]",
    "SELECT IDENT_CURRENT('dbo.Customers'), IDENT_CURRENT('dbo.Products'), IDENT_CURRENT('dbo.Orders')",
    "SELECT CAST(UnitPrice AS varchar(30)), CAST(Freight AS varchar(30)) FROM dbo.Products CROSS JOIN "
    "(SELECT TOP 3 Freight FROM dbo.Orders ORDER BY OrderID) AS o",
    "SELECT CAST(Discount AS varchar(30)), DATALENGTH(City), DATALENGTH(Phone) FROM dbo.[Order Details] "
    "JOIN dbo.Orders ON Orders.OrderID = [Order Details].OrderID JOIN dbo.Customers ON Customers.CustomerID = "
    "Orders.CustomerID",
};

} // namespace

class SampleDatabaseTest : public ServerTest {
protected:
    void TearDown() override
    {
        session = NewSession("master");
        Run("IF DB_ID('TarnLoops') IS NOT NULL DROP DATABASE TarnLoops");
    }
};

TEST_F(SampleDatabaseTest, HoldsTheRowsALoopOfSingleInsertsGives)
{
    session = NewSession("master");
    Run("IF DB_ID('TarnLoops') IS NOT NULL DROP DATABASE TarnLoops");
    ASSERT_FALSE(Run("CREATE DATABASE TarnLoops").HasError());
    session = NewSession("TarnLoops");
    ASSERT_TRUE(session);
    const BufferedSink tables = Run(SampleDatabase::Batches().at(0));
    ASSERT_FALSE(tables.HasError()) << Describe(tables);
    const BufferedSink loops = Run(kLoopedRows);
    ASSERT_FALSE(loops.HasError()) << Describe(loops);

    for (const char* readBack : kReadBacks) {
        session = NewSession("TarnLoops");
        const std::vector<std::string> looped = Rows(Query(readBack));
        session = NewSession(Server::kSampleDatabase);
        const std::vector<std::string> sample = Rows(Query(readBack));
        EXPECT_FALSE(sample.empty()) << readBack;
        EXPECT_EQ(sample, looped) << readBack;
    }
}

} // namespace tw::server::test
