/*
 * Moves one end of a conduit between two nodes by trading places: the stored node becomes the
 * conduit's end, and the node just left becomes the stored one. Redo and undo therefore each
 * prepare the other, and must alternate. Redo also records the list position and primary outlet at
 * the node it leaves, for undo to restore.
 */
#include "Command_Conduit_MoveEnd.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"

// Neither pointer may be null, as both IDs are read unchecked.
Command_Conduit_MoveEnd::Command_Conduit_MoveEnd(const Data_Component_Conduit *conduit,
                                                 const Data_Component_Node *newNode, PathDirection end)
    : m_Conduit(CALL_TRACE_INIT(conduit->id())), m_Node(newNode->id()), m_End(end), m_Position(-1)
{
}

Data_Component_Conduit *Command_Conduit_MoveEnd::conduit() const
{
    CALL_TRACE_GUARD();
    Data_Component *found = componentInCurrentScenario(m_Conduit);
    return found ? found->toConduit() : nullptr;
}

Data_Component_Node *Command_Conduit_MoveEnd::storedNode() const
{
    CALL_TRACE_GUARD();
    Data_Component *found = componentInCurrentScenario(m_Node);
    return found ? found->toNode() : nullptr;
}

void Command_Conduit_MoveEnd::setEnd(Data_Component_Conduit *conduit, Data_Component_Node *node) const
{
    CALL_TRACE_GUARD();
    if (m_End == PathDirections::Upstream)
        conduit->m_NodeUS = node;
    else
        conduit->m_NodeDS = node;
}

void Command_Conduit_MoveEnd::report(const Data_Component_Node *left,
                                     const Data_Component_Node *reached) const
{
    CALL_TRACE_GUARD();
    ComponentUpdateTracker::componentUpdated(left ? left->id() : ComponentID::INVALID_ID);
    ComponentUpdateTracker::componentUpdated(reached->id());
    ComponentUpdateTracker::componentUpdated(m_Conduit);
}

void Command_Conduit_MoveEnd::redo()
{
    CALL_TRACE_GUARD();
    Data_Component_Conduit *moved = conduit();
    Data_Component_Node *target = storedNode();
    if (!moved || !target)
        return;
    Data_Component_Node *left = moved->node(m_End);
    // Cleared first so that a conduit with no node at this end does not keep values from an
    // earlier redo.
    m_Position = -1;
    m_Primary = ComponentID::INVALID_ID;
    if (left) {
        // Position and primary outlet are read before detachConduit, which would otherwise lose
        // them.
        m_Position = left->m_ListAttachedComponents.indexOf(moved);
        Data_Component_Conduit *primary = left->primaryDownstreamConduit();
        m_Primary = primary ? primary->id() : ComponentID::INVALID_ID;
        left->detachConduit(moved);
    }
    setEnd(moved, target);
    target->attachConduit(moved);
    // Moving from A to B, m_Node holds B before redo, A after it, and B again after undo.
    m_Node = left ? left->id() : ComponentID::INVALID_ID;
    report(left, target);
}

void Command_Conduit_MoveEnd::undo()
{
    CALL_TRACE_GUARD();
    Data_Component_Conduit *moved = conduit();
    Data_Component_Node *restored = storedNode();
    if (!moved || !restored)
        return;
    Data_Component_Node *left = moved->node(m_End);
    if (left)
        left->detachConduit(moved);
    setEnd(moved, restored);
    QList<Data_Component *> &attached = restored->m_ListAttachedComponents;
    // A recorded place of 0 puts the conduit back at the front; -1, or a place past the end of the
    // list, appends it.
    if (m_Position < 0 || m_Position > attached.size())
        attached.append(moved);
    else
        attached.insert(m_Position, moved);
    // Done after the insertion, since the former primary may be the moved conduit itself.
    restorePrimaryOutlet(restored, m_Primary.isValid() ? m_Primary.rawPointer()->toConduit() : nullptr);
    m_Node = left ? left->id() : ComponentID::INVALID_ID;
    report(left, restored);
}
