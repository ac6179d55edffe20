/*
 * Lets a label be dragged with its leader redrawn at each step, and hands the drop point to the
 * relative position command. Until then only the drawn label changes, so a cancel needs no more
 * than a redraw from the data.
 */
#include "Plan_Grip_ConduitLabel.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Plan/Component/Plan_Component_ConduitLabel.h"

Plan_Grip_ConduitLabel::Plan_Grip_ConduitLabel(Plan_Component_ConduitLabel *label)
    : Plan_GripShape(CALL_TRACE_INIT(label), 16.0), m_LabelPlan(label)
{
}

void Plan_Grip_ConduitLabel::grabGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushGrabbed);
    // Kept because updateFromData can put the label and its grip back at the place the data gives;
    // without restoring it the label could jump on being grabbed.
    const QPointF kept = gripPosition();
    // Held, the label is laid out as a manual one: upright, its two lines stacked.
    m_LabelPlan->updateFromData();
    setGripPosition(kept);
    m_LabelPlan->setPos(kept);
    m_LabelPlan->updateLeader();
}

void Plan_Grip_ConduitLabel::dragGrip(const QPointF &scenePosition)
{
    CALL_TRACE_GUARD();
    setGripPosition(scenePosition);
    m_LabelPlan->setPos(gripPosition());
    m_LabelPlan->updateLeader();
    m_LabelPlan->update();
}

bool Plan_Grip_ConduitLabel::applyGrip(const QPointF &scenePosition)
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushIdle);
    CommandManager::Data::ConduitLabel::relativePosition(m_LabelPlan->componentID(), scenePosition);
    return true;
}

void Plan_Grip_ConduitLabel::cancelGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushIdle);
    m_LabelPlan->updateFromData();
}
