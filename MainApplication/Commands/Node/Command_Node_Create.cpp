/*
 * Puts a node and its label into the scenario in one call and takes them out the same way,
 * reporting both only if that call succeeds.
 */
#include "Command_Node_Create.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"

Command_Node_Create::Command_Node_Create(Data_Component_Node *node, Data_Component_NodeLabel *nodeLabel)
    : m_Node(CALL_TRACE_INIT(node->id())), m_NodeLabel(nodeLabel ? nodeLabel->id() : ComponentID::INVALID_ID)
{
    // The holder base gets both before the first redo; a missing label is passed as null and its
    // id stays INVALID_ID.
    hold({node, nodeLabel});
}

void Command_Node_Create::redo()
{
    CALL_TRACE_GUARD();
    if (!putIntoScenario({m_Node, m_NodeLabel}))
        return;
    ComponentUpdateTracker::componentAdded(m_Node);
    ComponentUpdateTracker::componentAdded(m_NodeLabel);
}

void Command_Node_Create::undo()
{
    CALL_TRACE_GUARD();
    if (!takeOutOfScenario({m_Node, m_NodeLabel}))
        return;
    ComponentUpdateTracker::componentRemoved(m_Node);
    ComponentUpdateTracker::componentRemoved(m_NodeLabel);
}
