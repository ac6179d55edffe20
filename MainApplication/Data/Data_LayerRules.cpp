/*
 * Holds the design rules of one layer and returns them through plain getters. Only the maximum
 * velocity is chosen in the constructor, from the project's unit system; the catchment functions
 * use fixed values instead of stored ones.
 */
#include "Data/Data_LayerRules.h"

#include "CallTraceGuard.h"
#include "Data/Data_ProjectOptions.h"

namespace {
constexpr double k_VelocityMaxMetric = 4.5;
// Both limits are in metres per second: 10 ft/s times 0.3048 m/ft is 3.048.
constexpr double k_VelocityMaxImperial = 3.048; // 10 ft/s
} // namespace

Data_LayerRules::Data_LayerRules()
{
    CALL_TRACE_GUARD();
    // The unit system is read once, at construction, so it should be set before the layer holding
    // these rules is created; nothing here recomputes the limit afterwards.
    m_Conduit_VelocityMax = Data_ProjectOptions::projectUnits_System() == UnitSystems::Metric
                                ? k_VelocityMaxMetric
                                : k_VelocityMaxImperial;
}

bool Data_LayerRules::option_AutomateDesign() const
{
    CALL_TRACE_GUARD();
    return m_Option_AutomateDesign;
}

bool Data_LayerRules::option_HighlightIssues() const
{
    CALL_TRACE_GUARD();
    return m_Option_HighlightIssues;
}

bool Data_LayerRules::option_HoldMinSlopeOnLockedPaths() const
{
    CALL_TRACE_GUARD();
    return m_Option_HoldMinSlopeOnLockedPaths;
}

bool Data_LayerRules::option_BackwardsCompatibility_DontAccountForMinCoverAtLockedNodeTops() const
{
    CALL_TRACE_GUARD();
    return m_Option_BackwardsCompatibility_DontAccountForMinCoverAtLockedNodeTops;
}

bool Data_LayerRules::option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign() const
{
    CALL_TRACE_GUARD();
    return m_Option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign;
}

double Data_LayerRules::conduit_FlowRatioMax() const
{
    CALL_TRACE_GUARD();
    return m_Conduit_FlowRatioMax;
}

double Data_LayerRules::conduit_VelocityMax() const
{
    CALL_TRACE_GUARD();
    return m_Conduit_VelocityMax;
}

double Data_LayerRules::catchment_InvalidArea()
{
    CALL_TRACE_GUARD();
    return 0.0;
}

double Data_LayerRules::catchment_InvalidTimeOfConc()
{
    CALL_TRACE_GUARD();
    return 0.0;
}

bool Data_LayerRules::catchment_CheckIfOk_RunoffCoef(double runoffCoef)
{
    CALL_TRACE_GUARD();
    // Written as a range test so that a NaN coefficient is refused too.
    return runoffCoef >= 0.0 && runoffCoef <= 1.0;
}
