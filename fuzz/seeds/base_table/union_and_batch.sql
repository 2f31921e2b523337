select a from t where x = 1 union all select a from u
select b from v; exec p
