/*
 * Sets the snap rules for the upstream end of a conduit, which may only be dropped on a node;
 * Plan_Grip_ConduitEnd does the rest of the drag. grabGrip first sets the exclusions that need
 * only the plan item, then reads the conduit's data to exclude nodes tied to it through laterals.
 * When the conduit is itself a lateral, the search goes on to its main conduit and, if that is a
 * lateral too, to the next one.
 */
#include "Plan_Grip_ConduitUS.h"

#include "CallTraceGuard.h"
#include "ComponentPathBase.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "Plan/Component/Plan_Component_Conduit.h"
#include "Plan/Object/Plan_ObjectInterface_HasPreview.h"
#include "Plan/Plan_SnapManager.h"
#include "ProgramManager.h"

namespace {

// Accepts null, so the result of a main conduit lookup can be passed straight in. Each end is
// checked too, since a conduit may lack a node there.
void planGripUSExcludeNodes(Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    if (conduit) {
        if (conduit->nodeUS())
            Plan_SnapManager::excludeComponent(conduit->nodeUS()->id());
        if (conduit->nodeDS())
            Plan_SnapManager::excludeComponent(conduit->nodeDS()->id());
    }
}

// The upstream nodes of the laterals that join the main conduit (but the one at skipped).
void planGripUSExcludeLateralSources(Data_Scenario *scenario, Data_Component_Conduit *mainConduit,
                                     const Data_Component_Node *skipped)
{
    CALL_TRACE_GUARD();
    for (Data_Component_Node *lateral : scenario->getLateralNodesFromMainConduit(mainConduit)) {
        // With skipped null no lateral is passed over.
        if (lateral == skipped)
            continue;
        // Only the first conduit at the lateral node is looked at, taken as the one that joins
        // there; an empty list or a missing upstream node leaves nothing to exclude.
        const QList<Data_Component_Conduit *> conduits = lateral->listConduitsAll();
        if (!conduits.isEmpty() && conduits.first()->nodeUS())
            Plan_SnapManager::excludeComponent(conduits.first()->nodeUS()->id());
    }
}

} // namespace

Plan_Grip_ConduitUS::Plan_Grip_ConduitUS(Plan_Component_Conduit *conduit)
    : Plan_Grip_ConduitEnd(CALL_TRACE_INIT(conduit))
{
}

void Plan_Grip_ConduitUS::grabGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushGrabbed);
    Plan_ObjectInterface_HasPreview::activateAllPreviews(m_ConduitPlan);
    Plan_SnapManager::reset();
    Plan_SnapManager::canSnapTo_Nodes();
    Plan_SnapManager::excludeConduitEndNodes(m_ConduitPlan);
    Plan_SnapManager::excludeNodesLinkedToConduitDownstreamEndNode(m_ConduitPlan);
    // Starting the conduit from something downstream of it would close a loop.
    Plan_SnapManager::excludeAllComponentsInFlowDirectionIncludingLateralConnections(m_ConduitPlan->componentID(),
                                                                                     PathDirections::Downstream);
    Data_Project *project = ProgramManager::activeProject();
    Data_Scenario *scenario = project ? project->currentScenario() : nullptr;
    Maybe<Data_Component_Conduit *> found = DataGetter::Component::conduit(m_ConduitPlan->componentID(), scenario);
    // Without data the exclusions above still hold, and the ones that depend on laterals are left
    // out.
    if (!found.hasValue())
        return;
    Data_Component_Conduit *conduit = found.value();
    // A node that drains into this conduit through a lateral would close a loop.
    planGripUSExcludeLateralSources(scenario, conduit, nullptr);
    if (!conduit->isLateralConduit())
        return;
    // Nor may a lateral start at its main conduit's ends, two levels up.
    Data_Component_Conduit *mainConduit = scenario->getMainConduitFromLateralNode(conduit->nodeDS());
    if (!mainConduit)
        return;
    planGripUSExcludeNodes(mainConduit);
    // If laterals A and B both join M and A is grabbed, the upstream node of B is excluded,
    // because two laterals from one node may not join the same main conduit. The lateral node of A
    // itself is passed over.
    planGripUSExcludeLateralSources(scenario, mainConduit, conduit->nodeDS());
    // If M in turn joins T as a lateral, the end nodes of T are excluded as well; the search stops
    // there, whatever T joins.
    if (mainConduit->isLateralConduit())
        planGripUSExcludeNodes(scenario->getMainConduitFromLateralNode(mainConduit->nodeDS()));
}

bool Plan_Grip_ConduitUS::acceptsSnapTarget(quint16 componentType) const
{
    CALL_TRACE_GUARD();
    return componentType == ComponentType::Node;
}
