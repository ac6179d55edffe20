/*
 * Sets up a link grip with the device as the new link's target, resting 2 units from its centre
 * towards positive y.
 */
#include "Plan_Grip_ControlDevice_AssignUpstreamLink.h"

#include "CallTraceGuard.h"
#include "Plan/Component/Plan_Component_ControlDevice.h"

Plan_Grip_ControlDevice_AssignUpstreamLink::Plan_Grip_ControlDevice_AssignUpstreamLink(
    Plan_Component_ControlDevice *owner)
    : Plan_Grip_AssignLink(CALL_TRACE_INIT(owner), 11.0, QPointF(0.0, 2.0), true)
{
}
