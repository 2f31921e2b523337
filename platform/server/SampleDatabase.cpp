/*
 * Supplies the T-SQL batches that build a small order-keeping sample database, one string per
 * batch, meant to run in list order. The first batch creates four tables with their keys,
 * defaults, checks, foreign keys and indexes, and the second fills them with rows. The view,
 * procedure, function and trigger each stand alone in a batch, as T-SQL requires of those CREATE
 * statements. The last batch adds descriptions through sp_addextendedproperty. Later batches name
 * objects made by earlier ones, so the order cannot change.
 */
#include "platform/server/SampleDatabase.h"

namespace tw::server {

// Rows are derived from master.dbo.spt_values numbers of type 'P', so the server's master database
// must hold them. Identities start at 1 and are handed out in ORDER BY order, so customer n gets
// CustomerID n and product n gets ProductID n. Order n takes CustomerID n*7%60+1, which always
// lies in 1..60 and so satisfies FK_Orders_Customers. For example, order 1 goes to customer 8,
// dated three days after the base date and shipped four days after that.
std::vector<std::string> SampleDatabase::Batches()
{
    // Each order gets two detail lines, with ProductIDs 3n%40+1 and (3n+11)%40+1. These differ by
    // 11 modulo 40, so they never clash under PK_Order_Details. Order 1, for example, gets
    // products 4 and 15, with quantity 2 on each line. Quantities n%12+1 and n%7+1 are at least 1,
    // and prices are at least 2.5, so both CHECK constraints hold. Stock n*13%120 is never
    // negative, so the trigger has nothing to refuse. Every tenth order is left with a NULL
    // ShippedDate.
    return {
        R"sql(CREATE TABLE dbo.Customers (
    CustomerID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_Customers PRIMARY KEY,
    CompanyName nvarchar(40) NOT NULL,
    ContactName nvarchar(30) NULL,
    City nvarchar(15) NULL,
    Country nvarchar(15) NULL,
    Phone nvarchar(24) NULL
)
CREATE TABLE dbo.Products (
    ProductID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_Products PRIMARY KEY,
    ProductName nvarchar(40) NOT NULL,
    UnitPrice money NULL CONSTRAINT DF_Products_UnitPrice DEFAULT (0)
        CONSTRAINT CK_Products_UnitPrice CHECK (UnitPrice >= 0),
    UnitsInStock smallint NULL CONSTRAINT DF_Products_UnitsInStock DEFAULT (0),
    Discontinued bit NOT NULL CONSTRAINT DF_Products_Discontinued DEFAULT (0)
)
CREATE TABLE dbo.Orders (
    OrderID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_Orders PRIMARY KEY,
    CustomerID int NOT NULL CONSTRAINT FK_Orders_Customers REFERENCES dbo.Customers (CustomerID),
    OrderDate datetime NOT NULL CONSTRAINT DF_Orders_OrderDate DEFAULT (getdate()),
    ShippedDate datetime NULL,
    Freight money NULL
)
CREATE INDEX IX_Orders_CustomerID ON dbo.Orders (CustomerID)
CREATE TABLE dbo.[Order Details] (
    OrderID int NOT NULL CONSTRAINT FK_OrderDetails_Orders REFERENCES dbo.Orders (OrderID),
    ProductID int NOT NULL CONSTRAINT FK_OrderDetails_Products REFERENCES dbo.Products (ProductID),
    UnitPrice money NOT NULL,
    Quantity smallint NOT NULL CONSTRAINT CK_OrderDetails_Quantity CHECK (Quantity > 0),
    Discount real NOT NULL CONSTRAINT DF_OrderDetails_Discount DEFAULT (0),
    CONSTRAINT PK_Order_Details PRIMARY KEY (OrderID, ProductID)
)
CREATE INDEX IX_OrderDetails_ProductID ON dbo.[Order Details] (ProductID))sql",

        // Each table's rows in one INSERT ... SELECT over master's numbers,
        // in the order of the numbers, so that identities follow them.
        R"sql(INSERT INTO dbo.Customers (CompanyName, ContactName, City, Country, Phone)
SELECT 'Company ' + CAST(n.number AS nvarchar(10)), 'Contact ' + CAST(n.number AS nvarchar(10)),
       CAST(CASE n.number % 6 WHEN 0 THEN 'Berlin' WHEN 1 THEN 'London' WHEN 2 THEN 'Madrid'
                              WHEN 3 THEN 'Lyon' WHEN 4 THEN 'Seattle' ELSE 'Oslo' END AS nvarchar(15)),
       CAST(CASE n.number % 6 WHEN 0 THEN 'Germany' WHEN 1 THEN 'UK' WHEN 2 THEN 'Spain'
                              WHEN 3 THEN 'France' WHEN 4 THEN 'USA' ELSE 'Norway' END AS nvarchar(15)),
       '(555) ' + RIGHT('000' + CAST(n.number * 37 % 1000 AS varchar(3)), 3) + '-0' + CAST(n.number % 10 AS varchar(1))
FROM master.dbo.spt_values AS n WHERE n.type = 'P' AND n.number BETWEEN 1 AND 60 ORDER BY n.number
INSERT INTO dbo.Products (ProductName, UnitPrice, UnitsInStock, Discontinued)
SELECT 'Product ' + CAST(n.number AS nvarchar(10)), (n.number * 7 % 50) + 2.5, n.number * 13 % 120,
       CASE WHEN n.number % 9 = 0 THEN 1 ELSE 0 END
FROM master.dbo.spt_values AS n WHERE n.type = 'P' AND n.number BETWEEN 1 AND 40 ORDER BY n.number
INSERT INTO dbo.Orders (CustomerID, OrderDate, ShippedDate, Freight)
SELECT n.number * 7 % 60 + 1, DATEADD(day, n.number * 3, '20240101'),
       CASE WHEN n.number % 10 = 0 THEN NULL ELSE DATEADD(day, n.number * 3 + 4, '20240101') END,
       (n.number * 13 % 200) + 0.75
FROM master.dbo.spt_values AS n WHERE n.type = 'P' AND n.number BETWEEN 1 AND 200 ORDER BY n.number
INSERT INTO dbo.[Order Details] (OrderID, ProductID, UnitPrice, Quantity, Discount)
SELECT l.OrderID, l.ProductID, l.ProductID * 7 % 50 + 2.5, l.Quantity, l.Discount
FROM (SELECT n.number AS OrderID, 1 AS line, n.number * 3 % 40 + 1 AS ProductID, n.number % 12 + 1 AS Quantity,
             0 AS Discount
      FROM master.dbo.spt_values AS n WHERE n.type = 'P' AND n.number BETWEEN 1 AND 200
      UNION ALL
      SELECT n.number, 2, (n.number * 3 + 11) % 40 + 1, n.number % 7 + 1, 0.05
      FROM master.dbo.spt_values AS n WHERE n.type = 'P' AND n.number BETWEEN 1 AND 200) AS l
ORDER BY l.OrderID, l.line)sql",

        R"sql(CREATE VIEW dbo.OrderTotals
AS
SELECT o.OrderID, o.CustomerID, o.OrderDate, SUM(d.UnitPrice * d.Quantity * (1 - d.Discount)) AS Total
FROM dbo.Orders AS o JOIN dbo.[Order Details] AS d ON d.OrderID = o.OrderID
GROUP BY o.OrderID, o.CustomerID, o.OrderDate)sql",

        R"sql(CREATE PROCEDURE dbo.usp_CustomerOrders
    @CustomerID int,
    @OrderCount int OUTPUT
AS
-- The orders of one customer; the count comes back as OUTPUT and as the RETURN value.
SELECT OrderID, OrderDate, ShippedDate, Freight
FROM dbo.Orders
WHERE CustomerID = @CustomerID
ORDER BY OrderDate
SELECT @OrderCount = COUNT(*) FROM dbo.Orders WHERE CustomerID = @CustomerID
RETURN @OrderCount)sql",

        R"sql(CREATE FUNCTION dbo.fn_LineTotal (@UnitPrice money, @Quantity smallint, @Discount real)
RETURNS money
AS
BEGIN
    RETURN @UnitPrice * @Quantity * (1 - @Discount)
END)sql",

        R"sql(CREATE TRIGGER dbo.trg_Products_NoNegativeStock ON dbo.Products
FOR UPDATE
AS
IF EXISTS (SELECT * FROM inserted WHERE UnitsInStock < 0)
BEGIN
    RAISERROR ('Units in stock cannot go below zero.', 16, 1)
    ROLLBACK TRANSACTION
END)sql",

        R"sql(EXEC sp_addextendedproperty 'MS_Description', 'Customers who place orders.', 'user', 'dbo', 'table', 'Customers'
EXEC sp_addextendedproperty 'MS_Description', 'Name of the customer''s company.', 'user', 'dbo', 'table', 'Customers', 'column', 'CompanyName'
EXEC sp_addextendedproperty 'MS_Description', 'Orders and their shipping dates.', 'user', 'dbo', 'table', 'Orders')sql",
    };
}

} // namespace tw::server
