/*
 * Swaps the node's type index with the stored one, so undo can simply run redo again.
 */
#include "Command_Node_CustomNodeTypeIndex.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"

Command_Node_CustomNodeTypeIndex::Command_Node_CustomNodeTypeIndex(const Data_Component_Node *node,
                                                                   qint32 customNodeTypeIndex)
    : m_Node(CALL_TRACE_INIT(node->id())), m_CustomNodeTypeIndex(customNodeTypeIndex)
{
}

void Command_Node_CustomNodeTypeIndex::redo()
{
    CALL_TRACE_GUARD();
    Data_Component *found = componentInCurrentScenario(m_Node);
    if (!found)
        return;
    Data_Component_Node *node = found->toNode();
    // With the node at 2 and 5 stored, this run leaves the node at 5 and 2 stored; the next run
    // reverses that.
    const qint32 previous = node->customNodeTypeIndex();
    node->setCustomNodeTypeIndex(m_CustomNodeTypeIndex);
    // Covers all of the node's conduits, and comes after the index is set so that the reports
    // follow the change.
    for (Data_Component_Conduit *conduit : node->listConduitsAll())
        ComponentUpdateTracker::componentUpdated(conduit->id());
    m_CustomNodeTypeIndex = previous;
    ComponentUpdateTracker::componentUpdated(m_Node);
}

void Command_Node_CustomNodeTypeIndex::undo()
{
    CALL_TRACE_GUARD();
    redo();
}
