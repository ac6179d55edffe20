# The plan's Ctrl+Z while a node with links was dragged: the plan went back to its default state by
# cancelling the previews alone, and the ghost of the link into the node stayed on the plan, the link
# still drawn to where the node had been dragged.
clickItem 18
clickItem 18
move 0.500 0.500
key Ctrl+Z ok
