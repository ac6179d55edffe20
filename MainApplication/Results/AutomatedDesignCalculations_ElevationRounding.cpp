#include "Results/AutomatedDesignCalculations.h"

#include "CallTraceGuard.h"
#include "Data/Data_ProjectOptions.h"
#include "General/Rounding.h"
#include "UnitsManager.h"

namespace {
constexpr double k_ElevationRoundingFeetPerMetre = 3.280839895013123;
constexpr double k_ElevationRoundingMetresPerFoot = 0.3048;
constexpr double k_ElevationRoundingSnap = 0.000001;
} // namespace

double AutomatedDesignCalculations::roundElevationUp(double elevation)
{
    CALL_TRACE_GUARD();
    const int decimals = Data_ProjectOptions::precisionElevationCalculations();
    if (Data_ProjectOptions::projectUnits_System() == UnitSystems::Imperial)
        return RoundingSupport::snappedUp(elevation * k_ElevationRoundingFeetPerMetre, decimals,
                                          k_ElevationRoundingSnap) *
               k_ElevationRoundingMetresPerFoot;
    return RoundingSupport::snappedUp(elevation, decimals, k_ElevationRoundingSnap);
}

double AutomatedDesignCalculations::roundElevationDown(double elevation)
{
    CALL_TRACE_GUARD();
    const int decimals = Data_ProjectOptions::precisionElevationCalculations();
    if (Data_ProjectOptions::projectUnits_System() == UnitSystems::Imperial)
        return RoundingSupport::snappedDown(elevation * k_ElevationRoundingFeetPerMetre, decimals,
                                            k_ElevationRoundingSnap) *
               k_ElevationRoundingMetresPerFoot;
    return RoundingSupport::snappedDown(elevation, decimals, k_ElevationRoundingSnap);
}

double AutomatedDesignCalculations::roundElevationNearest(double elevation)
{
    CALL_TRACE_GUARD();
    const int decimals = Data_ProjectOptions::precisionElevationCalculations();
    if (Data_ProjectOptions::projectUnits_System() == UnitSystems::Imperial)
        return RoundingSupport::nearest(elevation * k_ElevationRoundingFeetPerMetre, decimals) *
               k_ElevationRoundingMetresPerFoot;
    return RoundingSupport::nearest(elevation, decimals);
}
