/*
 * Only passes fixed arguments to the assign-link grip; a box 10 wide gives an offset of (0, -5).
 */
#include "Plan_Grip_FlowInput_UnassignedOutlet.h"

#include "CallTraceGuard.h"
#include "Plan/Component/Plan_Component_FlowInput.h"

Plan_Grip_FlowInput_UnassignedOutlet::Plan_Grip_FlowInput_UnassignedOutlet(Plan_Component_FlowInput *owner)
    : Plan_Grip_AssignLink(CALL_TRACE_INIT(owner), 12.0,
                           QPointF(0.0, -0.5 * Plan_Component_FlowInput::boxWidth()), false)
{
}
