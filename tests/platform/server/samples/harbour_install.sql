/* Harbour Chandlery: an install script of our own in the classic shape. It
   finds the server's data folder from master's file list, makes its database
   there with file clauses through EXECUTE, picks the recovery model by the
   server's version, then switches to the new database by a quoted name. */
SET NOCOUNT ON
GO
USE master
GO
IF EXISTS (SELECT * FROM sysdatabases WHERE name = 'Harbour')
	DROP DATABASE Harbour
GO

DECLARE @folder nvarchar(520)
SELECT @folder = SUBSTRING(filename, 1, CHARINDEX(N'master.mdf', LOWER(filename)) - 1)
FROM master.dbo.sysaltfiles WHERE dbid = 1 AND fileid = 1

EXECUTE (N'CREATE DATABASE Harbour
  ON PRIMARY (NAME = N''Harbour'', FILENAME = N''' + @folder + N'harbour.mdf'', SIZE = 3MB, FILEGROWTH = 10%)
  LOG ON (NAME = N''Harbour_log'', FILENAME = N''' + @folder + N'harbour.ldf'', SIZE = 1MB, MAXSIZE = UNLIMITED)')
GO

IF CAST(SERVERPROPERTY('ProductMajorVersion') AS INT) < 12
BEGIN
	EXEC sp_dboption 'Harbour', 'trunc. log on chkpt.', 'true'
	EXEC sp_dboption 'Harbour', 'select into/bulkcopy', 'true'
END
ELSE ALTER DATABASE [Harbour] SET RECOVERY SIMPLE WITH NO_WAIT
GO

SET QUOTED_IDENTIFIER ON
GO
SET DATEFORMAT mdy
GO
USE "Harbour"
GO

CREATE TABLE "Vessels" (
	"VesselID" int IDENTITY (1, 1) NOT NULL CONSTRAINT "PK_Vessels" PRIMARY KEY,
	"VesselName" nvarchar (40) NOT NULL,
	"Flag" nvarchar (15) NULL,
	"Tonnage" int NULL CONSTRAINT "CK_Vessels_Tonnage" CHECK (Tonnage > 0)
)
GO
CREATE TABLE "Items" (
	"ItemID" int IDENTITY (1, 1) NOT NULL CONSTRAINT "PK_Items" PRIMARY KEY,
	"ItemName" nvarchar (40) NOT NULL,
	"UnitPrice" money NOT NULL CONSTRAINT "DF_Items_UnitPrice" DEFAULT (0),
	"InStock" smallint NULL
)
GO
CREATE TABLE "Orders" (
	"OrderID" int NOT NULL CONSTRAINT "PK_Orders" PRIMARY KEY,
	"VesselID" int NOT NULL CONSTRAINT "FK_Orders_Vessels" REFERENCES "Vessels" ("VesselID"),
	"OrderDate" datetime NOT NULL
)
GO
CREATE TABLE "Order Lines" (
	"OrderID" int NOT NULL CONSTRAINT "FK_Order_Lines_Orders" REFERENCES "Orders" ("OrderID"),
	"ItemID" int NOT NULL CONSTRAINT "FK_Order_Lines_Items" REFERENCES "Items" ("ItemID"),
	"Quantity" smallint NOT NULL,
	CONSTRAINT "PK_Order_Lines" PRIMARY KEY ("OrderID", "ItemID")
)
GO
CREATE VIEW "Order Totals" AS
SELECT o.OrderID, v.VesselName, SUM(l.Quantity * i.UnitPrice) AS Total
FROM Orders o JOIN Vessels v ON v.VesselID = o.VesselID
JOIN "Order Lines" l ON l.OrderID = o.OrderID JOIN Items i ON i.ItemID = l.ItemID
GROUP BY o.OrderID, v.VesselName
GO
CREATE PROCEDURE "Vessel Orders" @VesselName nvarchar (40) AS
SELECT OrderID, Total FROM "Order Totals" WHERE VesselName = @VesselName ORDER BY OrderID
GO

SET IDENTITY_INSERT "Vessels" ON
INSERT "Vessels" ("VesselID", "VesselName", "Flag", "Tonnage") VALUES (1, 'Morning Tern', 'Norway', 1200)
INSERT "Vessels" ("VesselID", "VesselName", "Flag", "Tonnage") VALUES (2, 'Grey Gull', 'Ireland', 860)
INSERT "Vessels" ("VesselID", "VesselName", "Flag", "Tonnage") VALUES (3, 'Slow Puffin', NULL, 310)
SET IDENTITY_INSERT "Vessels" OFF
GO
INSERT "Items" ("ItemName", "UnitPrice", "InStock") VALUES ('Mooring line, 20 m', 48.50, 12)
INSERT "Items" ("ItemName", "UnitPrice", "InStock") VALUES ('Fender', 31.00, 40)
INSERT "Items" ("ItemName", "UnitPrice", "InStock") VALUES ('Shackle', 4.25, 300)
INSERT "Items" ("ItemName", "UnitPrice", "InStock") VALUES ('Deck paint, 5 l', 62.90, NULL)
GO
INSERT "Orders" VALUES (10, 1, '03/14/2024')
INSERT "Orders" VALUES (11, 2, '03/15/2024')
INSERT "Orders" VALUES (12, 1, '04/02/2024')
GO
INSERT "Order Lines" VALUES (10, 1, 2)
INSERT "Order Lines" VALUES (10, 3, 20)
INSERT "Order Lines" VALUES (11, 2, 6)
INSERT "Order Lines" VALUES (12, 4, 3)
INSERT "Order Lines" VALUES (12, 3, 10)
GO
