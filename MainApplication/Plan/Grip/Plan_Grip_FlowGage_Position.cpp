/*
 * Adapts the shared drag to a flow gauge, which may have several links out and follows none in.
 * toggleGrip switches, during a grab, between carrying the gauge and moving the grip alone,
 * through the m_Mode that the base class reads on each drag and drop.
 */
#include "Plan_Grip_FlowGage_Position.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Plan/Component/Plan_Component_FlowGage.h"
#include "Plan/Component/Plan_Component_Link.h"

#include <QDebug>

Plan_Grip_FlowGage_Position::Plan_Grip_FlowGage_Position(Plan_Component_FlowGage *owner)
    : Plan_Grip_ComponentPosition(CALL_TRACE_INIT(owner), 17.0), m_Owner(owner)
{
}

QList<Plan_Component *> Plan_Grip_FlowGage_Position::outLinks()
{
    CALL_TRACE_GUARD();
    return m_Owner->listPlanLinks();
}

void Plan_Grip_FlowGage_Position::moveComponent(const QPointF &position)
{
    CALL_TRACE_GUARD();
    CommandManager::Data::FlowGage::position(m_Owner->componentID(), position);
}

bool Plan_Grip_FlowGage_Position::followsLinksIn() const
{
    CALL_TRACE_GUARD();
    return false;
}

void Plan_Grip_FlowGage_Position::toggleGrip()
{
    CALL_TRACE_GUARD();
    if (m_Mode == 0) {
        // The gauge goes back to its stored place and the grip moves on alone.
        restoreOwnerAndOutLinks();
        m_Mode = 1;
        setGripPosition(m_Owner->scenePos());
        qDebug() << "To show preview line for changing watched component";
        return;
    }
    // Repeats a grab and one drag step by hand, so the gauge catches up at once instead of at the
    // next mouse move: with the grip at (30, 10) the ghosts appear first, then the gauge jumps to
    // (30, 10) and its links follow.
    m_Mode = 0;
    showOwnerAndOutLinkGhosts();
    const QPointF position = gripPosition();
    m_Owner->setPos(position);
    m_Owner->updateGripPosition();
    for (Plan_Component *link : outLinks())
        if (auto *linkPlan = dynamic_cast<Plan_Component_Link *>(link))
            linkPlan->sourceComponentMoved(m_Owner);
}
