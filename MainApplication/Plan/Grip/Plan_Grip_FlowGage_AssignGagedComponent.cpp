/*
 * Sets up a link grip with the gauge as the link's source, resting assignGripOffset from its
 * centre towards negative y.
 */
#include "Plan_Grip_FlowGage_AssignGagedComponent.h"

#include "CallTraceGuard.h"
#include "Plan/Component/Plan_Component_FlowGage.h"

Plan_Grip_FlowGage_AssignGagedComponent::Plan_Grip_FlowGage_AssignGagedComponent(
    Plan_Component_FlowGage *owner)
    : Plan_Grip_AssignLink(CALL_TRACE_INIT(owner), 11.0,
                           QPointF(0.0, -Plan_Component_FlowGage::assignGripOffset()), false)
{
}
