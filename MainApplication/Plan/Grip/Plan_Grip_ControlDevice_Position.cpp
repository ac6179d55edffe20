/*
 * Gives the shared drag the device's single link, when there is one, and sends the drop to the
 * control device position command.
 */
#include "Plan_Grip_ControlDevice_Position.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Plan/Component/Plan_Component_ControlDevice.h"
#include "Plan/Component/Plan_Component_Link.h"

Plan_Grip_ControlDevice_Position::Plan_Grip_ControlDevice_Position(Plan_Component_ControlDevice *owner)
    : Plan_Grip_ComponentPosition(CALL_TRACE_INIT(owner), 17.0), m_Owner(owner)
{
}

QList<Plan_Component *> Plan_Grip_ControlDevice_Position::outLinks()
{
    CALL_TRACE_GUARD();
    QList<Plan_Component *> links;
    // Without a link the list stays empty, so the base class loops over outLinks do nothing.
    if (Plan_Component *link = m_Owner->planLink())
        links.append(link);
    return links;
}

void Plan_Grip_ControlDevice_Position::moveComponent(const QPointF &position)
{
    CALL_TRACE_GUARD();
    CommandManager::Data::ControlDevice::position(m_Owner->componentID(), position);
}
