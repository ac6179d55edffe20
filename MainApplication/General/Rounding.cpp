#include "Rounding.h"

#include "CallTraceGuard.h"

#include <cmath>

double roundFloat(double value, int decimals, int mode, Maybe<double> snapTolerance)
{
    CALL_TRACE_GUARD();
    const double factor = std::pow(10.0, decimals);
    if (snapTolerance.hasValue()) {
        const double nearest = Round::floatNearest(value, decimals);
        if (snapTolerance.value() > std::fabs(value - nearest))
            return nearest;
    }
    const double scaled = value * factor;
    if (mode == 0)
        return std::ceil(scaled) / factor;
    if (mode == 1)
        return std::floor(scaled) / factor;
    return 0.0;
}

double Round::floatUp(double value, int decimals, Maybe<double> snapTolerance)
{
    CALL_TRACE_GUARD();
    return roundFloat(value, decimals, 0, snapTolerance);
}

double Round::floatDown(double value, int decimals, Maybe<double> snapTolerance)
{
    CALL_TRACE_GUARD();
    return roundFloat(value, decimals, 1, snapTolerance);
}

double Round::floatNearest(double value, int decimals)
{
    CALL_TRACE_GUARD();
    const double factor = std::pow(10.0, decimals);
    return std::round(value * factor) / factor;
}

int Round::floatUpToInt(double value)
{
    CALL_TRACE_GUARD();
    return int(value + 0.9999);
}

int Round::floatDownToInt(double value)
{
    CALL_TRACE_GUARD();
    return int(value);
}

int Round::floatToNearestInt(double value)
{
    CALL_TRACE_GUARD();
    return int(value + 0.5);
}
