/*
 * Keeps a node label centred on the cursor while it is dragged, then stores the drop point through
 * one command. The drag moves only the plan item and its leader, so cancelGrip can put both back
 * by reloading from the data.
 */
#include "Plan_Grip_NodeLabel.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Data_ProjectOptions.h"
#include "Plan/Component/Plan_Component_NodeLabel.h"

Plan_Grip_NodeLabel::Plan_Grip_NodeLabel(Plan_Component_NodeLabel *label)
    : Plan_GripShape(CALL_TRACE_INIT(label), 16.0), m_LabelPlan(label)
{
}

void Plan_Grip_NodeLabel::grabGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushGrabbed);
    // Held, the label shows its leader as a manual one does.
    m_LabelPlan->updateLeader();
    m_LabelPlan->update();
}

void Plan_Grip_NodeLabel::dragGrip(const QPointF &scenePosition)
{
    CALL_TRACE_GUARD();
    setGripPosition(scenePosition);
    const double s = Data_ProjectOptions::plan_LabelTextScale();
    const QRectF box = m_LabelPlan->textRect();
    // The item is placed by its origin, so half the scaled box is subtracted: a 40 by 10 box at
    // scale 0.5, dragged to (100, 50), goes to (90, 47.5).
    m_LabelPlan->setPos(scenePosition - QPointF(box.width() * s / 2.0, box.height() * s / 2.0));
    m_LabelPlan->updateLeader();
    m_LabelPlan->update();
}

bool Plan_Grip_NodeLabel::applyGrip(const QPointF &scenePosition)
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushIdle);
    CommandManager::Data::NodeLabel::relativePosition(m_LabelPlan->componentID(), scenePosition);
    return true;
}

void Plan_Grip_NodeLabel::cancelGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushIdle);
    m_LabelPlan->updateFromData();
}
