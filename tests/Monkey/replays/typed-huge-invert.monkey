# "1e308" typed into a node's invert: it was stored as infinity once rounded to the shown decimals
# (seed 108, reduced).
type 616 "nan"
panelButton 194 ok
key R cancel
clickItem 353
combo 362 Down
clickItem 591
type 174 "1e308"
