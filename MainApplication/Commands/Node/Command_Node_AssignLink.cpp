/*
 * Appends a link to the node's attached components and takes it out again on undo. Appending
 * leaves the front of the list alone, where the primary conduit is placed.
 */
#include "Command_Node_AssignLink.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"

Command_Node_AssignLink::Command_Node_AssignLink(const Data_Component_Node *node,
                                                 const Data_Component_Link *link)
    : m_Node(CALL_TRACE_INIT(node->id())), m_Link(link ? link->id() : ComponentID::INVALID_ID)
{
}

void Command_Node_AssignLink::redo()
{
    CALL_TRACE_GUARD();
    Data_Component *found = componentInCurrentScenario(m_Node);
    // A command built with a null link holds INVALID_ID, so both steps leave the node unchanged
    // and report nothing.
    if (!found || !m_Link.isValid())
        return;
    found->toNode()->m_ListAttachedComponents.append(m_Link.rawPointer()->toLink());
    ComponentUpdateTracker::componentUpdated(m_Node);
}

void Command_Node_AssignLink::undo()
{
    CALL_TRACE_GUARD();
    Data_Component *found = componentInCurrentScenario(m_Node);
    if (!found || !m_Link.isValid())
        return;
    // One entry goes, matching the one that redo appended.
    found->toNode()->m_ListAttachedComponents.removeOne(m_Link.rawPointer()->toLink());
    ComponentUpdateTracker::componentUpdated(m_Node);
}
