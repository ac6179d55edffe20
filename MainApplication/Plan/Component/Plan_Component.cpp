#include "Plan_Component.h"

#include "CallTraceGuard.h"
#include "Plan/Grip/Plan_GripManager.h"

#include <QGraphicsItem>

Plan_Component::Plan_Component(ComponentID id) : m_ComponentID(CALL_TRACE_INIT(id))
{
}

Plan_Component::~Plan_Component()
{
    CALL_TRACE_GUARD();
    // Every index a kind may use, so that no grip outlives its owner whatever the kind did.
    for (int index = 0; index < Plan_GripManager::k_GripsPerOwner; ++index)
        Plan_GripManager::deleteGrip(this, index);
}

ComponentID Plan_Component::componentID() const
{
    CALL_TRACE_GUARD();
    return m_ComponentID;
}

void Plan_Component::displayNoIssue()
{
    CALL_TRACE_GUARD();
}

void Plan_Component::displayHavingIssue()
{
    CALL_TRACE_GUARD();
}

QGraphicsItem *Plan_Component::graphicsItem()
{
    CALL_TRACE_GUARD();
    return dynamic_cast<QGraphicsItem *>(this);
}
