/*
 * Sets up a link grip with the catchment as the link's source, resting one bubble radius from its
 * centre towards negative y.
 */
#include "Plan_Grip_Catchment_UnassignedOutlet.h"

#include "CallTraceGuard.h"
#include "Plan/Component/Plan_Component_Catchment.h"

Plan_Grip_Catchment_UnassignedOutlet::Plan_Grip_Catchment_UnassignedOutlet(Plan_Component_Catchment *owner)
    : Plan_Grip_AssignLink(CALL_TRACE_INIT(owner), 11.0,
                           QPointF(0.0, -Plan_Component_Catchment::bubbleRadius()), false)
{
}
