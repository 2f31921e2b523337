// The sample database a fresh server makes holds, row for row and in the order
// a SELECT without ORDER BY gives them, what the plain script below loads: a
// loop of single-row INSERTs, one order at a time, as a newcomer would write it.
#include <filesystem>
#include <memory>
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

// The comparison is with a server of its own, opened on an empty folder: the
// process's shared server holds what the other tests of the program changed.
TEST(SampleDatabaseTest, HoldsTheRowsALoopOfSingleInsertsGives)
{
    namespace fs = std::filesystem;
    const fs::path work = fs::current_path() / "sample-fresh-server";
    fs::remove_all(work);
    std::string error;
    std::unique_ptr<Server> server = Server::Open(work.string(), &error);
    ASSERT_NE(server, nullptr) << error;
    auto connect = [&](const std::string& database) {
        LoginInfo login;
        login.database = database;
        Message failure;
        std::unique_ptr<Session> session = server->Connect(login, &failure);
        EXPECT_NE(session, nullptr) << failure.text;
        return session;
    };
    auto run = [](Session& session, const std::string& batch) {
        BufferedSink sink;
        session.Execute(batch, sink);
        return sink;
    };
    {
        auto master = connect("master");
        ASSERT_NE(master, nullptr);
        const BufferedSink made = run(*master, "CREATE DATABASE TarnLoops");
        ASSERT_FALSE(made.HasError()) << Describe(made);
    }
    {
        auto loops = connect("TarnLoops");
        ASSERT_NE(loops, nullptr);
        const BufferedSink tables = run(*loops, SampleDatabase::Batches().at(0));
        ASSERT_FALSE(tables.HasError()) << Describe(tables);
        const BufferedSink rows = run(*loops, kLoopedRows);
        ASSERT_FALSE(rows.HasError()) << Describe(rows);
    }
    for (const char* readBack : kReadBacks) {
        std::vector<std::vector<std::string>> answers;
        for (const std::string& database : {std::string("TarnLoops"), std::string(Server::kSampleDatabase)}) {
            auto session = connect(database);
            ASSERT_NE(session, nullptr);
            const BufferedSink sink = run(*session, readBack);
            ASSERT_FALSE(sink.HasError()) << readBack << "\n" << Describe(sink);
            ASSERT_EQ(sink.resultSets.size(), 1u) << readBack;
            answers.push_back(Rows(sink.resultSets[0]));
        }
        EXPECT_FALSE(answers[1].empty()) << readBack;
        EXPECT_EQ(answers[1], answers[0]) << readBack;
    }
    server.reset();
    fs::remove_all(work);
}

} // namespace tw::server::test
