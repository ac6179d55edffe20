/*
 * Reports each link in a flow gage's list as updated; an empty list produces no reports.
 */
#include "Command_FlowGage_Position.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Link.h"

void Command_FlowGage_Position::reportDrawnFrom(Data_Component_FlowGage *flowGage)
{
    CALL_TRACE_GUARD();
    for (Data_Component_Link *link : flowGage->links())
        ComponentUpdateTracker::componentUpdated(link->id());
}
