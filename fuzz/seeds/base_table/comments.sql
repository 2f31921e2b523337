/* header /* nested */ */ select a -- from u, v
from /* here */ t -- the end
