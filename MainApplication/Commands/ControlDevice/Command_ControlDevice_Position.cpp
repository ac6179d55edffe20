/*
 * Reports a device's downstream link as updated along with the device; a device without such a
 * link adds no report.
 */
#include "Command_ControlDevice_Position.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Link.h"

void Command_ControlDevice_Position::reportDrawnFrom(Data_Component_ControlDevice *controlDevice)
{
    CALL_TRACE_GUARD();
    if (Data_Component_Link *link = controlDevice->downstreamLink())
        ComponentUpdateTracker::componentUpdated(link->id());
}
