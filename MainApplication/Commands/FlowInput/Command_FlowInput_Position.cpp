/*
 * Reports a flow input's single link as updated with it; without a link there is nothing to
 * report.
 */
#include "Command_FlowInput_Position.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Link.h"

void Command_FlowInput_Position::reportDrawnFrom(Data_Component_FlowInput *flowInput)
{
    CALL_TRACE_GUARD();
    if (Data_Component_Link *link = flowInput->link())
        ComponentUpdateTracker::componentUpdated(link->id());
}
