/*
 * Only passes fixed arguments to the assign-link grip; plan y points up, so the negative offset
 * lies below the centre.
 */
#include "Plan_Grip_StorageArea_AssignDownstreamLink.h"

#include "CallTraceGuard.h"
#include "Plan/Component/Plan_Component_StorageArea.h"

Plan_Grip_StorageArea_AssignDownstreamLink::Plan_Grip_StorageArea_AssignDownstreamLink(
    Plan_Component_StorageArea *owner)
    : Plan_Grip_AssignLink(CALL_TRACE_INIT(owner), 11.0, QPointF(0.0, -2.0), false)
{
}
