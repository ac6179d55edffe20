/*
 * Moves a node by way of the shared preview group. Grabbing starts the group at the node and shows
 * the ghosts of its links, each drag step moves the grip and then updates the group, and dropping
 * applies all previews inside one command series.
 */
#include "Plan_Grip_Node_Position.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Plan/Component/Plan_Component_Link.h"
#include "Plan/Component/Plan_Component_Node.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/Object/Plan_ObjectInterface_HasPreview.h"
#include "Plan/PlanManager.h"

Plan_Grip_Node_Position::Plan_Grip_Node_Position(Plan_Component_Node *node)
    : Plan_GripShape(CALL_TRACE_INIT(node), 16.0), m_NodePlan(node)
{
}

void Plan_Grip_Node_Position::grabGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushGrabbed);
    Plan_ObjectInterface_HasPreview::activateAllPreviews(m_NodePlan);
    // Links that end at the node are found through PlanManager, those that leave it through the
    // node itself; applyGrip hides both sets again.
    PlanManager::Links::showGhosts(m_NodePlan->componentID());
    for (Plan_Component_Link *link : m_NodePlan->listPlanLinksDS())
        link->showGhost();
}

void Plan_Grip_Node_Position::dragGrip(const QPointF &scenePosition)
{
    CALL_TRACE_GUARD();
    setGripPosition(scenePosition);
    // Grip 1 is the node's rotation grip. It is moved along before the angle is calculated and the
    // previews are updated, because previews draw from the current grip positions.
    Maybe<Plan_Grip *> rotationGrip = Plan_GripManager::getGrip(m_NodePlan, 1);
    if (rotationGrip.hasValue()) {
        rotationGrip.value()->setGripPosition(scenePosition);
        Maybe<double> angle = m_NodePlan->calculateRotationAngleIfAutoRotatable(false);
        // The item turns by minus the node's angle, so 30 becomes -30. The cast is a run-time one
        // because Plan_Grip itself is not a graphics item.
        if (angle.hasValue())
            dynamic_cast<QGraphicsItem *>(rotationGrip.value())->setRotation(-angle.value());
    }
    Plan_ObjectInterface_HasPreview::updateAllPreviews();
}

bool Plan_Grip_Node_Position::applyGrip(const QPointF &)
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushIdle);
    CommandManager::startCommandSeries(QStringLiteral("Move node"));
    Plan_ObjectInterface_HasPreview::applyAllPreviews();
    PlanManager::Links::hideGhosts(m_NodePlan->componentID());
    for (Plan_Component_Link *link : m_NodePlan->listPlanLinksDS())
        link->hideGhost();
    CommandManager::endCommandSeries();
    return true;
}

void Plan_Grip_Node_Position::cancelGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushIdle);
    Plan_ObjectInterface_HasPreview::cancelAllPreviews();
    m_NodePlan->restoreLinks();
}
