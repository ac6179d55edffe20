/*
 * Rounds elevations, held in metres, to the project's calculation precision: upward, downward or
 * to the nearest step. In an Imperial project the value is turned into feet, rounded there and
 * turned back, so the decimals count in feet and the result in metres may look unrounded. Callers
 * with many values take the options once from elevationRounding() and round through
 * roundedElevationUp() themselves.
 */
#include "Results/AutomatedDesignCalculations.h"

#include "CallTraceGuard.h"
#include "Data/Data_ProjectOptions.h"
#include "General/Rounding.h"
#include "UnitsManager.h"

AutomatedDesignCalculations::ElevationRounding AutomatedDesignCalculations::elevationRounding()
{
    CALL_TRACE_GUARD();
    return ElevationRounding{Data_ProjectOptions::s_PrecisionElevationCalculations,
                             Data_ProjectOptions::s_ProjectUnits_System == UnitSystems::Imperial};
}

double AutomatedDesignCalculations::roundElevationUp(double elevation)
{
    CALL_TRACE_GUARD();
    // The options read in place, not through their getters: a pass rounds many thousands of times.
    const ElevationRounding rounding{Data_ProjectOptions::s_PrecisionElevationCalculations,
                                     Data_ProjectOptions::s_ProjectUnits_System == UnitSystems::Imperial};
    return roundedElevationUp(rounding, elevation);
}

// With 2 decimals a metric project turns 10.126 into 10.12. The last argument, false, picks the
// downward direction.
double AutomatedDesignCalculations::roundElevationDown(double elevation)
{
    CALL_TRACE_GUARD();
    const int decimals = Data_ProjectOptions::s_PrecisionElevationCalculations;
    if (Data_ProjectOptions::s_ProjectUnits_System == UnitSystems::Imperial)
        return RoundingSupport::snapped(elevation * k_ElevationRoundingFeetPerMetre, decimals,
                                        k_ElevationRoundingSnap, false) *
               k_ElevationRoundingMetresPerFoot;
    return RoundingSupport::snapped(elevation, decimals, k_ElevationRoundingSnap, false);
}

// With 2 decimals a metric project turns 10.126 into 10.13; unlike the downward case, no snap
// value is passed.
double AutomatedDesignCalculations::roundElevationNearest(double elevation)
{
    CALL_TRACE_GUARD();
    const int decimals = Data_ProjectOptions::s_PrecisionElevationCalculations;
    if (Data_ProjectOptions::s_ProjectUnits_System == UnitSystems::Imperial)
        return RoundingSupport::nearest(elevation * k_ElevationRoundingFeetPerMetre, decimals) *
               k_ElevationRoundingMetresPerFoot;
    return RoundingSupport::nearest(elevation, decimals);
}
