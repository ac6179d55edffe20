# A node's position typed into the properties panel while its position grip was held: the preview
# group was ended through a member-function pointer on the wrong part of the item (seed 1).
clickItem 557
key Ctrl+Z ok
click 0.026 0.883
key V cancel
clickItem 745
pan 0.517 0.604
dragItem 284 0.136 1.033
clickItem 328
scenario 430
wheel 0.946 0.320 1
planKey U
panelButton 262 ok
doubleClick 0.157 0.616
move 0.636 0.335
type 433 "101.5"
type 451 "-3"
clickItem 580
click 0.526 0.978
key V ok
shiftClickItem 425
move 0.016 0.170
wheel 0.692 0.807 -1
key Ctrl+Y cancel
clickItem 571
shiftClickItem 615
propertyButton 170 cancel
scenario 168
dragItem 919 0.473 0.927
move 0.098 0.241
doubleClickItem 755
type 387 "99999999999999999999"
combo 722 Up
move 0.116 0.392
clickItem 636
dragItem 199 0.136 0.046
panelButton 365 cancel
press 0.593 0.323
dragItem 777 0.318 0.636
clickItem 405
click 0.240 0.657
clickItem 691
move 0.150 0.661
panelButton 230 cancel
key Down ok
clickItem 380
drag 0.875 0.655 0.746 0.293
clickItem 94
move 0.194 0.261
drag 0.208 0.004 0.746 0.642
panelButton 889 cancel
check
click 0.669 0.768
scenario 686
key S ok
move 1.020 0.965
clickItem 441
menu "Results|Quantity Control (Storage Groups)" ok
clickItem 943
key Return ok
type 572 "2.5"
dragItem 718 0.414 0.959
doubleClickItem 445
click 1.005 0.101
move 0.358 0.341
planKey E
propertyButton 989 cancel
dragItem 206 0.276 0.304
type 641 ""
propertyButton 489 cancel
clickItem 395
scenario 748
dragItem 462 0.454 0.158
key Space ok
press 0.220 0.182
clickItem 903
panelButton 187 cancel
doubleClick 0.880 0.921
move 0.082 0.648
doubleClickItem 726
doubleClickItem 769
panelButton 890 cancel
type 810 "inf"
key Tab cancel
drag 0.792 0.851 0.348 0.445
key P cancel
dragItem 865 0.850 0.792
wheel 0.676 0.418 1
key Delete cancel
scenario 484
clickItem 712
planKey Z
key Escape cancel
panelButton 564 cancel
type 493 "abc"
doubleClick 0.191 0.754
clickItem 147
doubleClick 0.951 0.008
dragItem 121 0.932 0.421
move 0.249 0.415
dragItem 167 0.752 0.284
propertyButton 980 cancel
check
move 0.667 0.210
clickItem 319
planKey Y
click 0.298 0.156
press 0.102 0.368
panelButton 36 cancel
press 1.024 0.142
clickItem 917
click -0.041 0.296
combo 285 Down
key Up ok
clickItem 846
release 0.257 0.655
panelButton 103 ok
key Escape ok
menu "Plan|Profile View" cancel
click 0.158 0.143
press 0.189 0.364
type 630 "2.5"
clickItem 760
panelButton 603 cancel
move 0.090 0.380
move 0.970 0.239
key Ctrl+Y cancel
click 0.309 0.554
panelButton 365 cancel
panelButton 222 cancel
release 0.188 0.473
propertyButton 590 ok
release 0.720 0.932
menu "Project|Automated Design Options" ok
panelButton 284 cancel
type 327 "nan"
key Ctrl+Y ok
click 0.064 0.048
drag 0.679 0.751 0.368 0.916
clickItem 178
clickItem 626
click 0.614 0.747
clickItem 203
panelButton 646 ok
propertyButton 435 ok
pan 0.642 0.264
shiftClickItem 756
planKey N
dragItem 257 1.013 0.167
click 0.803 0.254
key L ok
type 268 "99999999999999999999"
clickItem 417
check
key Ctrl+Z ok
dragItem 723 0.182 0.376
click 0.942 1.013
propertyButton 35 cancel
key Escape ok
key Space cancel
dragItem 686 0.607 0.662
shiftClickItem 212
clickItem 138
scenario 552
wheel 1.032 0.956 1
panelButton 757 ok
scenario 788
planKey L
type 717 "0"
panelButton 852 cancel
dragItem 570 0.894 1.027
release 0.553 0.631
scenario 493
drag 0.465 0.259 0.897 0.753
move 0.630 0.967
planKey Y
type 464 "0"
click 0.316 0.939
key R cancel
key Space ok
type 793 "nan"
type 766 "1e308"
key Return cancel
doubleClick 0.589 0.417
release 0.011 -0.028
key R cancel
type 583 "1"
panelButton 731 cancel
dragItem 517 0.281 0.242
combo 61 Up
clickItem 607
scenario 223
dragItem 872 0.671 0.646
key S ok
wheel 0.082 0.972 1
key C cancel
panelButton 163 cancel
click 0.950 0.351
type 475 ""
clickItem 70
dragItem 574 0.409 0.153
clickItem 101
panelButton 91 cancel
key Ctrl+Z cancel
check
key Ctrl+Y ok
doubleClickItem 299
combo 88 Up
key L ok
propertyButton 726 cancel
key Ctrl+Y cancel
clickItem 125
type 762 "nan"
dragItem 462 0.218 0.194
press 0.220 1.011
type 284 "-0"
clickItem 75
key C cancel
release 0.146 0.260
click 0.519 0.098
combo 544 Up
dragItem 370 0.331 0.520
shiftClickItem 14
key Return cancel
doubleClickItem 147
dragItem 101 0.132 0.588
move 0.630 0.513
combo 497 Up
panelButton 684 ok
clickItem 111
dragItem 582 0.135 0.383
click 0.555 0.994
menu "Results|Quantity Control (Storage Groups)" cancel
panelButton 886 cancel
clickItem 792
doubleClickItem 586
move 0.622 0.273
release 0.388 0.054
key Down ok
combo 607 Up
doubleClickItem 794
move 0.758 0.659
move 0.596 0.434
click 0.302 0.182
doubleClick 0.358 0.001
click -0.009 0.917
panelButton 546 ok
key L ok
shiftClickItem 486
click 0.567 0.531
click 0.210 0.828
clickItem 514
key P ok
type 339 "-3"
