/*
 * Holds the owner, the two shared brushes and the default behaviour of a grip, leaving the record
 * of which grip is active to Plan_GripManager.
 */
#include "Plan_Grip.h"

#include "CallTraceGuard.h"
#include "Plan/Grip/Plan_GripManager.h"

const QBrush Plan_Grip::s_BrushIdle(QColor(154, 203, 255), Qt::SolidPattern);
const QBrush Plan_Grip::s_BrushGrabbed(QColor(255, 0, 0), Qt::SolidPattern);

Plan_Grip::Plan_Grip(Plan_Component *owner) : m_ComponentPlan(CALL_TRACE_INIT(owner))
{
}

Plan_Grip::~Plan_Grip()
{
    // Does not unregister the grip; deleteGrip takes the manager's entry out before deleting.
    CALL_TRACE_GUARD();
}

Plan_Component *Plan_Grip::componentPlan()
{
    CALL_TRACE_GUARD();
    return m_ComponentPlan;
}

void Plan_Grip::toggleGrip()
{
    CALL_TRACE_GUARD();
}

bool Plan_Grip::isActiveGrip()
{
    CALL_TRACE_GUARD();
    return Plan_GripManager::isThisGripActive(this);
}

bool Plan_Grip::isNotActive()
{
    CALL_TRACE_GUARD();
    return !isActiveGrip();
}
