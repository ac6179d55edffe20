/*
 * Takes a node and its label out of the scenario together and puts them back on undo.
 */
#include "Command_Node_Destroy.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"

Command_Node_Destroy::Command_Node_Destroy(const Data_Component_Node *node)
    : m_Node(CALL_TRACE_INIT(node->id()))
{
}

ComponentID Command_Node_Destroy::labelOf(const Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    return node->m_NodeLabel ? node->m_NodeLabel->id() : ComponentID::INVALID_ID;
}

void Command_Node_Destroy::redo()
{
    CALL_TRACE_GUARD();
    Data_Component *node = componentInCurrentScenario(m_Node);
    if (!node)
        return;
    // Read from the node at each step instead of being stored in the constructor, and before the
    // node leaves the scenario.
    const ComponentID label = labelOf(node->toNode());
    if (!takeOutOfScenario({m_Node, label}))
        return;
    ComponentUpdateTracker::componentRemoved(label);
    ComponentUpdateTracker::componentRemoved(m_Node);
}

void Command_Node_Destroy::undo()
{
    CALL_TRACE_GUARD();
    // By now the node is outside the scenario, so it is looked up among the held components, where
    // redo searches the scenario.
    Data_Component *node = heldComponent(m_Node);
    if (!node)
        return;
    const ComponentID label = labelOf(node->toNode());
    if (!putIntoScenario({m_Node, label}))
        return;
    // Node first, then label: the reverse of the order in redo.
    ComponentUpdateTracker::componentAdded(m_Node);
    ComponentUpdateTracker::componentAdded(label);
}
