select CustomerID, CompanyName from dbo.Customers where Country = 'Germany' order by CompanyName
