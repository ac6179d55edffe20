/*
 * Leaves the drawing of the new link to Plan_ComponentPreviewManager and moves only the grip
 * itself. Grabbing starts the preview in one of two directions, dragging follows the cursor, and a
 * click ends the grab only when the snap manager holds a component.
 */
#include "Plan_Grip_AssignLink.h"

#include "CallTraceGuard.h"
#include "Plan/Component/Plan_Component.h"
#include "Plan/Plan_ComponentPreviewManager.h"
#include "Plan/Plan_SnapManager.h"

Plan_Grip_AssignLink::Plan_Grip_AssignLink(Plan_Component *owner, double zValue, const QPointF &restOffset,
                                           bool intoOwner)
    : Plan_GripShape(CALL_TRACE_INIT(owner), zValue), m_RestOffset(restOffset), m_IntoOwner(intoOwner)
{
}

void Plan_Grip_AssignLink::grabGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushGrabbed);
    if (m_IntoOwner)
        Plan_ComponentPreviewManager::previewNew_FlowLinkFromTarget(m_ComponentPlan);
    else
        Plan_ComponentPreviewManager::previewNew_FlowLinkFromSource(m_ComponentPlan);
}

void Plan_Grip_AssignLink::dragGrip(const QPointF &scenePosition)
{
    CALL_TRACE_GUARD();
    setGripPosition(scenePosition);
}

bool Plan_Grip_AssignLink::applyGrip(const QPointF &)
{
    CALL_TRACE_GUARD();
    // The scene hands the same click to the preview manager next, which makes the link.
    return Plan_SnapManager::getSnappedComponentID().hasValue();
}

void Plan_Grip_AssignLink::cancelGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushIdle);
    // The place is worked out from where the owner is now, not from where the grip was grabbed:
    // with the owner at (100, 50) and an offset of (0, 2) the grip returns to (100, 52).
    setGripPosition(m_ComponentPlan->graphicsItem()->scenePos() + m_RestOffset);
}
