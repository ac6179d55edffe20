#include "Command_Catchment_Position.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Link.h"

// Reports the catchment's own link as updated when it has one; without a link there is nothing
// further to report.
void Command_Catchment_Position::reportDrawnFrom(Data_Component_Catchment *catchment)
{
    CALL_TRACE_GUARD();
    if (Data_Component_Link *link = catchment->link())
        ComponentUpdateTracker::componentUpdated(link->id());
}
