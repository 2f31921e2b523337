SELECT a FROM TarnSample..[Order Details]]x] WHERE b IN (SELECT c FROM u, v) AND d = N'it''s';
