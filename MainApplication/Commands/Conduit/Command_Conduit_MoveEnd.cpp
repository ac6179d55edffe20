#include "Command_Conduit_MoveEnd.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"

Command_Conduit_MoveEnd::Command_Conduit_MoveEnd(const Data_Component_Conduit *conduit,
                                                 const Data_Component_Node *newNode, PathDirection end)
    : m_Conduit(conduit->id()), m_Node(newNode->id()), m_End(end), m_Position(-1)
{
    CALL_TRACE_GUARD();
}

void Command_Conduit_MoveEnd::moveTo(qint64 position)
{
    CALL_TRACE_GUARD();
    Data_Component *foundConduit = componentInCurrentScenario(m_Conduit);
    Data_Component *foundNode = componentInCurrentScenario(m_Node);
    if (!foundConduit || !foundNode)
        return;
    Data_Component_Conduit *conduit = foundConduit->toConduit();
    Data_Component_Node *target = foundNode->toNode();
    Data_Component_Node *left = conduit->node(m_End);
    if (left) {
        m_Position = left->m_ListAttachedComponents.indexOf(conduit);
        left->detachConduit(conduit);
    } else {
        m_Position = -1;
    }
    if (m_End == PathDirections::Upstream)
        conduit->m_NodeUS = target;
    else
        conduit->m_NodeDS = target;
    QList<Data_Component *> &attached = target->m_ListAttachedComponents;
    if (position < 0 || position > attached.size())
        attached.append(conduit);
    else
        attached.insert(position, conduit);
    m_Node = left ? left->id() : ComponentID::INVALID_ID;
    ComponentUpdateTracker::componentUpdated(m_Node);
    ComponentUpdateTracker::componentUpdated(target->id());
    ComponentUpdateTracker::componentUpdated(m_Conduit);
}

void Command_Conduit_MoveEnd::redo()
{
    CALL_TRACE_GUARD();
    moveTo(-1);
}

void Command_Conduit_MoveEnd::undo()
{
    CALL_TRACE_GUARD();
    moveTo(m_Position);
}
