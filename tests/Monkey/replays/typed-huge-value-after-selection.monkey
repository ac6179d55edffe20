# "1e308" typed into a field of a shift-selected item after a typed value: stored as infinity
# once rounded to the shown decimals (seed 315, reduced).
clickItem 208
release 0.998 0.535
type 920 "2.5"
shiftClickItem 850
type 334 "1e308"
