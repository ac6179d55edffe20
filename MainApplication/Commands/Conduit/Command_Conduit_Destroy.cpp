/*
 * Removes a conduit and its label from the scenario and can bring them back. Redo records the
 * conduit's place and the primary outlet at the upstream node before detaching; undo uses both to
 * rebuild that node's list. The end nodes are not stored here: both methods read them from the
 * conduit, which is why undo first fetches it from the held components.
 */
#include "Command_Conduit_Destroy.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_Node.h"

namespace {
ComponentID conduitDestroyLabelOf(const Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    return conduit->conduitLabel() ? conduit->conduitLabel()->id() : ComponentID::INVALID_ID;
}

ComponentID conduitDestroyIdOf(const Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    return node ? node->id() : ComponentID::INVALID_ID;
}
} // namespace

Command_Conduit_Destroy::Command_Conduit_Destroy(const Data_Component_Conduit *conduit)
    : m_Conduit(CALL_TRACE_INIT(conduit->id())), m_PositionAtNodeUS(-1)
{
}

void Command_Conduit_Destroy::redo()
{
    CALL_TRACE_GUARD();
    Data_Component *found = componentInCurrentScenario(m_Conduit);
    if (!found)
        return;
    Data_Component_Conduit *conduit = found->toConduit();
    const ComponentID label = conduitDestroyLabelOf(conduit);
    // The label ID is read from the conduit beforehand because both must leave the scenario in one
    // call.
    if (!takeOutOfScenario({m_Conduit, label}))
        return;
    Data_Component_Node *nodeUS = conduit->nodeUS();
    Data_Component_Node *nodeDS = conduit->nodeDS();
    // Place and primary outlet have to be read before detachConduit, which takes the conduit off
    // the list and may change the primary.
    m_PositionAtNodeUS = nodeUS ? nodeUS->m_ListAttachedComponents.indexOf(conduit) : -1;
    Data_Component_Conduit *primary = nodeUS ? nodeUS->primaryDownstreamConduit() : nullptr;
    m_PrimaryAtNodeUS = primary ? primary->id() : ComponentID::INVALID_ID;
    if (nodeUS)
        nodeUS->detachConduit(conduit);
    if (nodeDS)
        nodeDS->detachConduit(conduit);
    ComponentUpdateTracker::componentRemoved(m_Conduit);
    ComponentUpdateTracker::componentRemoved(label);
    ComponentUpdateTracker::componentUpdated(conduitDestroyIdOf(nodeUS));
    ComponentUpdateTracker::componentUpdated(conduitDestroyIdOf(nodeDS));
}

void Command_Conduit_Destroy::undo()
{
    CALL_TRACE_GUARD();
    // After redo the conduit is no longer in the scenario, so it is looked up among the components
    // this command holds.
    Data_Component *held = heldComponent(m_Conduit);
    if (!held)
        return;
    Data_Component_Conduit *conduit = held->toConduit();
    const ComponentID label = conduitDestroyLabelOf(conduit);
    if (!putIntoScenario({m_Conduit, label}))
        return;
    Data_Component_Node *nodeUS = conduit->nodeUS();
    Data_Component_Node *nodeDS = conduit->nodeDS();
    if (nodeUS) {
        QList<Data_Component *> &attached = nodeUS->m_ListAttachedComponents;
        // With a recorded place of 1 and a list now holding A and C, the conduit returns between
        // them. A place of -1, or one beyond the end of the list, appends instead.
        if (m_PositionAtNodeUS < 0 || m_PositionAtNodeUS > attached.size())
            attached.append(conduit);
        else
            attached.insert(m_PositionAtNodeUS, conduit);
        // This follows the insertion, because the former primary may be the very conduit being
        // restored.
        restorePrimaryOutlet(nodeUS, m_PrimaryAtNodeUS.isValid() ? m_PrimaryAtNodeUS.rawPointer()->toConduit()
                                                                 : nullptr);
    }
    if (nodeDS)
        nodeDS->attachConduit(conduit);
    ComponentUpdateTracker::componentAdded(m_Conduit);
    ComponentUpdateTracker::componentAdded(label);
    ComponentUpdateTracker::componentUpdated(conduitDestroyIdOf(nodeUS));
    ComponentUpdateTracker::componentUpdated(conduitDestroyIdOf(nodeDS));
}
