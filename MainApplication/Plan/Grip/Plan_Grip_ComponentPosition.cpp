/*
 * Carries a component with the cursor by changing only scene items until a click, when
 * moveComponent is called with the new place. A grab shows the ghosts, each drag step redraws the
 * owner and its links, and then either applyGrip hides the ghosts and moves the component or
 * cancelGrip redraws from the data. m_Mode gates both the drag and the drop: at a value other than
 * 0 the grip moves alone and a click moves no component.
 */
#include "Plan_Grip_ComponentPosition.h"

#include "CallTraceGuard.h"
#include "Plan/Component/Plan_Component.h"
#include "Plan/Component/Plan_Component_Link.h"
#include "Plan/PlanManager.h"

Plan_Grip_ComponentPosition::Plan_Grip_ComponentPosition(Plan_Component *owner, double zValue)
    : Plan_GripShape(CALL_TRACE_INIT(owner), zValue)
{
}

int Plan_Grip_ComponentPosition::mode() const
{
    CALL_TRACE_GUARD();
    return m_Mode;
}

bool Plan_Grip_ComponentPosition::followsLinksIn() const
{
    CALL_TRACE_GUARD();
    return true;
}

void Plan_Grip_ComponentPosition::showOwnerAndOutLinkGhosts()
{
    CALL_TRACE_GUARD();
    m_ComponentPlan->showGhost();
    for (Plan_Component *link : outLinks())
        link->showGhost();
}

// Leaves the brush, m_Mode and the incoming links alone, because the flow gauge also calls it
// while its grip stays grabbed.
void Plan_Grip_ComponentPosition::restoreOwnerAndOutLinks()
{
    CALL_TRACE_GUARD();
    m_ComponentPlan->hideGhost();
    for (Plan_Component *link : outLinks()) {
        link->hideGhost();
        link->updateFromData();
    }
    m_ComponentPlan->updateFromData();
}

void Plan_Grip_ComponentPosition::grabGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushGrabbed);
    // The last grab may have left 1 here, since neither applyGrip nor cancelGrip resets it.
    m_Mode = 0;
    showOwnerAndOutLinkGhosts();
    if (followsLinksIn())
        PlanManager::Links::showGhosts(m_ComponentPlan->componentID());
}

void Plan_Grip_ComponentPosition::dragGrip(const QPointF &scenePosition)
{
    CALL_TRACE_GUARD();
    setGripPosition(scenePosition);
    if (m_Mode != 0)
        return;
    m_ComponentPlan->graphicsItem()->setPos(scenePosition);
    // The owner puts every grip of its own at its offset from its new place, this one included.
    m_ComponentPlan->updateGripPosition();
    for (Plan_Component *link : outLinks())
        if (auto *linkPlan = dynamic_cast<Plan_Component_Link *>(link))
            linkPlan->sourceComponentMoved(m_ComponentPlan);
    if (followsLinksIn())
        PlanManager::Links::downstreamComponentPreviewMoved(m_ComponentPlan->componentID(), scenePosition);
}

bool Plan_Grip_ComponentPosition::applyGrip(const QPointF &scenePosition)
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushIdle);
    m_ComponentPlan->hideGhost();
    for (Plan_Component *link : outLinks())
        link->hideGhost();
    if (followsLinksIn())
        PlanManager::Links::hideGhosts(m_ComponentPlan->componentID());
    if (m_Mode == 0)
        moveComponent(scenePosition);
    return true;
}

void Plan_Grip_ComponentPosition::cancelGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushIdle);
    restoreOwnerAndOutLinks();
    if (followsLinksIn()) {
        // The restore above covers only the owner and its outlet links, so the links that end
        // here, which followed the drag, are refreshed separately.
        PlanManager::Links::update(m_ComponentPlan->componentID());
        PlanManager::Links::hideGhosts(m_ComponentPlan->componentID());
    }
}
