select (select max(x) from u) as m, 'a from b' from #work where (y in (1, 2.5e3, 0x1F, $4))
