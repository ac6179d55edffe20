#include "Command_Node_PrimaryConduit.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"

#include <QDebug>

Command_Node_PrimaryConduit::Command_Node_PrimaryConduit(const Data_Component_Node *node,
                                                         const Data_Component_Conduit *conduit)
    : m_Node(CALL_TRACE_INIT(node->id())), m_Conduit(conduit->id())
{
}

void Command_Node_PrimaryConduit::redo()
{
    CALL_TRACE_GUARD();
    Data_Component *found = componentInCurrentScenario(m_Node);
    if (!found)
        return;
    Data_Component_Node *node = found->toNode();
    Data_Component_Conduit *primary = node->primaryDownstreamConduit();
    // Only a conduit the node already holds may move to the front; anything else would attach a
    // conduit to a node it does not end at.
    if (!primary || !node->m_ListAttachedComponents.removeOne(m_Conduit.rawPointer())) {
        qDebug() << "ERROR: a primary conduit change on a conduit that does not leave the node";
        return;
    }
    node->m_ListAttachedComponents.insert(0, m_Conduit.rawPointer());
    m_Conduit = primary->id();
    ComponentUpdateTracker::componentUpdated(m_Node);
}

void Command_Node_PrimaryConduit::undo()
{
    CALL_TRACE_GUARD();
    redo();
}
