/*
 * Counts the live guard objects in one shared depth, which decides whether a report can affect the
 * drawing.
 */
#include "Commands/DesignedValueReports.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component.h"

// A count rather than a flag lets guards nest: with two alive, ending the inner leaves 1, still
// reporting.
int DesignedValueReports::s_Depth = 0;

DesignedValueReports::DesignedValueReports()
{
    CALL_TRACE_GUARD();
    ++s_Depth;
}

DesignedValueReports::~DesignedValueReports()
{
    CALL_TRACE_GUARD();
    --s_Depth;
}

bool DesignedValueReports::reporting()
{
    CALL_TRACE_GUARD();
    return s_Depth > 0;
}

// The component is read only for an Updated report outside any guard; adding or removing a
// catchment still counts.
bool DesignedValueReports::mayChangeDrawing(const Data_Component *component, ComponentUpdateTracker::Change change)
{
    CALL_TRACE_GUARD();
    return !reporting() && !(change == ComponentUpdateTracker::Change::Updated && component->isCatchment());
}
