/*
 * Connects a storage area to the shared position grip: it hands over the area's links and turns a
 * new position into a storage area command.
 */
#include "Plan_Grip_StorageArea_Position.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Plan/Component/Plan_Component_Link.h"
#include "Plan/Component/Plan_Component_StorageArea.h"

Plan_Grip_StorageArea_Position::Plan_Grip_StorageArea_Position(Plan_Component_StorageArea *owner)
    : Plan_Grip_ComponentPosition(CALL_TRACE_INIT(owner), 17.0), m_Owner(owner)
{
}

QList<Plan_Component *> Plan_Grip_StorageArea_Position::outLinks()
{
    CALL_TRACE_GUARD();
    // Copied one by one, because a list of link pointers does not convert to a list of base
    // pointers.
    QList<Plan_Component *> links;
    for (Plan_Component_Link *link : m_Owner->planLinksDS())
        links.append(link);
    return links;
}

void Plan_Grip_StorageArea_Position::moveComponent(const QPointF &position)
{
    CALL_TRACE_GUARD();
    CommandManager::Data::StorageArea::position(m_Owner->componentID(), position);
}
