select a.id, b.name from t1 a join t2 b on a.id = b.id where a.x = "q"
