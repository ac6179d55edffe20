#pragma once

#include "CallTraceGuard.h"
#include "Maybe.h"

#include <array>
#include <cmath>

// Rounds to a number of decimals; mode 0 up, 1 down, any other 0.0. A snap tolerance, when
// given, returns the nearest rounding whenever the value lies within it.
double roundFloat(double value, int decimals, int mode, Maybe<double> snapTolerance);

namespace Round {

// A value within this of a rounding step is taken as that step, so that an elevation such as
// 99.70000000001 is not rounded a whole step away: the conduit's elevations and the fields that
// show them round with it alike.
constexpr double k_SnapTolerance = 1e-6;

double floatUp(double value, int decimals, Maybe<double> snapTolerance = Maybe<double>());
double floatDown(double value, int decimals, Maybe<double> snapTolerance = Maybe<double>());
double floatNearest(double value, int decimals);

// Truncation toward zero of value + 0.9999, value and value + 0.5.
int floatUpToInt(double value);
int floatDownToInt(double value);
int floatToNearestInt(double value);

} // namespace Round

// Every elevation the design sets is rounded, many thousands of times per edit: always inline.

namespace RoundingSupport {

// 10 to the power of decimals: exact powers from a table for the usual precisions (the same values
// std::pow gives, it being exact there), which the design asks for many thousands of times.
[[gnu::always_inline]] inline double roundingPowerOfTen(int decimals)
{
    static constexpr std::array<double, 16> powers{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (decimals >= 0 && decimals < int(powers.size()))
        return powers[std::size_t(decimals)];
    return std::pow(10.0, decimals);
}

// From this magnitude on a double holds no fraction: a scaled value that large is whole already,
// and the value is returned as it is rather than overflowing to infinity on the way back.
constexpr double k_WholeFromMagnitude = 0x1p52;

// Round::floatNearest's operations.
[[gnu::always_inline]] inline double nearest(double value, int decimals)
{
    const double factor = roundingPowerOfTen(decimals);
    const double scaled = value * factor;
    if (!(std::fabs(scaled) < k_WholeFromMagnitude)) [[unlikely]]
        return value;
    return std::round(scaled) / factor;
}

// roundFloat's up or down rounding, without and with a snap tolerance, for callers that round many
// thousands of times per edit: the same operations, without a traced call and a Maybe around each.
[[gnu::always_inline]] inline double directed(double value, int decimals, bool up)
{
    const double factor = roundingPowerOfTen(decimals);
    const double scaled = value * factor;
    if (!(std::fabs(scaled) < k_WholeFromMagnitude)) [[unlikely]]
        return value;
    return (up ? std::ceil(scaled) : std::floor(scaled)) / factor;
}

[[gnu::always_inline]] inline double snapped(double value, int decimals, double snapTolerance, bool up)
{
    const double nearestValue = nearest(value, decimals);
    if (snapTolerance > std::fabs(value - nearestValue))
        return nearestValue;
    return directed(value, decimals, up);
}

} // namespace RoundingSupport

[[gnu::always_inline]] inline double roundFloat(double value, int decimals, int mode,
                                                Maybe<double> snapTolerance)
{
    CALL_TRACE_GUARD();
    if (snapTolerance.hasValue()) {
        const double nearest = RoundingSupport::nearest(value, decimals);
        if (snapTolerance.value() > std::fabs(value - nearest))
            return nearest;
    }
    if (mode != 0 && mode != 1)
        return 0.0;
    return RoundingSupport::directed(value, decimals, mode == 0);
}

[[gnu::always_inline]] inline double Round::floatUp(double value, int decimals, Maybe<double> snapTolerance)
{
    CALL_TRACE_GUARD();
    return roundFloat(value, decimals, 0, snapTolerance);
}

[[gnu::always_inline]] inline double Round::floatDown(double value, int decimals, Maybe<double> snapTolerance)
{
    CALL_TRACE_GUARD();
    return roundFloat(value, decimals, 1, snapTolerance);
}

[[gnu::always_inline]] inline double Round::floatNearest(double value, int decimals)
{
    CALL_TRACE_GUARD();
    return RoundingSupport::nearest(value, decimals);
}
