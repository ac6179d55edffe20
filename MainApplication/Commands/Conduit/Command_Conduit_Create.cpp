/*
 * Puts a new conduit and its label into the scenario as one undoable step and attaches the conduit
 * to its end nodes; undo reverses both. Only component IDs are kept as members, so redo and undo
 * look the nodes up afresh on each run and skip an end that is absent from the current scenario.
 */
#include "Command_Conduit_Create.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_Node.h"

// The conduit must not be null, since its ID is read unchecked; the label and either node may be
// null and are then stored as INVALID_ID.
Command_Conduit_Create::Command_Conduit_Create(Data_Component_Conduit *conduit, Data_Component_Node *nodeUS,
                                               Data_Component_Node *nodeDS,
                                               Data_Component_ConduitLabel *conduitLabel)
    : m_Conduit(CALL_TRACE_INIT(conduit->id())),
      m_ConduitLabel(conduitLabel ? conduitLabel->id() : ComponentID::INVALID_ID),
      m_NodeUS(nodeUS ? nodeUS->id() : ComponentID::INVALID_ID),
      m_NodeDS(nodeDS ? nodeDS->id() : ComponentID::INVALID_ID)
{
    conduit->m_NodeUS = nodeUS;
    conduit->m_NodeDS = nodeDS;
    hold({conduit, conduitLabel});
}

void Command_Conduit_Create::redo()
{
    CALL_TRACE_GUARD();
    // Nodes and tracker stay untouched when this fails, so no node is made to list a conduit that
    // was not placed.
    if (!putIntoScenario({m_Conduit, m_ConduitLabel}))
        return;
    ComponentUpdateTracker::componentAdded(m_Conduit);
    ComponentUpdateTracker::componentAdded(m_ConduitLabel);
    for (const ComponentID &end : {m_NodeUS, m_NodeDS}) {
        if (!end.isValid())
            continue;
        if (Data_Component *node = componentInCurrentScenario(end)) {
            node->toNode()->attachConduit(m_Conduit.rawPointer());
            ComponentUpdateTracker::componentUpdated(end);
        }
    }
}

void Command_Conduit_Create::undo()
{
    CALL_TRACE_GUARD();
    if (!takeOutOfScenario({m_Conduit, m_ConduitLabel}))
        return;
    ComponentUpdateTracker::componentRemoved(m_Conduit);
    ComponentUpdateTracker::componentRemoved(m_ConduitLabel);
    for (const ComponentID &end : {m_NodeUS, m_NodeDS}) {
        if (!end.isValid())
            continue;
        if (Data_Component *node = componentInCurrentScenario(end)) {
            node->toNode()->detachConduit(m_Conduit.rawPointer());
            ComponentUpdateTracker::componentUpdated(end);
        }
    }
}
