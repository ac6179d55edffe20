/*
 * Compares doubles with a tolerance, the four ordering tests all resting on isEqualTo().
 */
#include "Compare.h"

#include "CallTraceGuard.h"

#include <cmath>

bool Compare::Float::isEqualTo(double a, double b, double tolerance)
{
    CALL_TRACE_GUARD();
    // Two infinities of the same sign differ by NaN, so they do not count as equal.
    return tolerance > std::fabs(a - b);
}

bool Compare::Float::isLessThan(double a, double b, double tolerance)
{
    CALL_TRACE_GUARD();
    // With a tolerance of 0.1, 1.0 is not less than 1.05.
    return !isEqualTo(a, b, tolerance) && b > a;
}

bool Compare::Float::isGreaterThan(double a, double b, double tolerance)
{
    CALL_TRACE_GUARD();
    return !isEqualTo(a, b, tolerance) && a > b;
}

bool Compare::Float::isEqualToOrLessThan(double a, double b, double tolerance)
{
    CALL_TRACE_GUARD();
    return isEqualTo(a, b, tolerance) || b > a;
}

bool Compare::Float::isEqualToOrGreaterThan(double a, double b, double tolerance)
{
    CALL_TRACE_GUARD();
    return isEqualTo(a, b, tolerance) || a > b;
}
