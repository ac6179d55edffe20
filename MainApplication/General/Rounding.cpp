/*
 * Converts doubles to int by casting: 2.8 gives 3, 2 and 3; results must fit an int.
 */
#include "Rounding.h"

#include "CallTraceGuard.h"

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
