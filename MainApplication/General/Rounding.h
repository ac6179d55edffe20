#pragma once

#include "Maybe.h"

// Rounds to a number of decimals; mode 0 up, 1 down, any other 0.0. A snap tolerance, when
// given, returns the nearest rounding whenever the value lies within it.
double roundFloat(double value, int decimals, int mode, Maybe<double> snapTolerance);

namespace Round {

double floatUp(double value, int decimals, Maybe<double> snapTolerance = Maybe<double>());
double floatDown(double value, int decimals, Maybe<double> snapTolerance = Maybe<double>());
double floatNearest(double value, int decimals);

// Truncation toward zero of value + 0.9999, value and value + 0.5.
int floatUpToInt(double value);
int floatDownToInt(double value);
int floatToNearestInt(double value);

} // namespace Round
