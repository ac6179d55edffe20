/*
 * Sets the snap rules for the downstream end of a conduit and leaves dragging, dropping and
 * cancelling to Plan_Grip_ConduitEnd. grabGrip starts the previews, allows nodes and conduits as
 * targets, and then takes out the ones this conduit may not join. At the click acceptsSnapTarget
 * lets only those two types through.
 */
#include "Plan_Grip_ConduitDS.h"

#include "CallTraceGuard.h"
#include "ComponentPathBase.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "Plan/Component/Plan_Component_Conduit.h"
#include "Plan/Component/Plan_Component_Node.h"
#include "Plan/Object/Plan_ObjectInterface_HasPreview.h"
#include "Plan/Plan_SnapManager.h"
#include "ProgramManager.h"

Plan_Grip_ConduitDS::Plan_Grip_ConduitDS(Plan_Component_Conduit *conduit)
    : Plan_Grip_ConduitEnd(CALL_TRACE_INIT(conduit))
{
}

void Plan_Grip_ConduitDS::grabGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushGrabbed);
    Plan_ObjectInterface_HasPreview::activateAllPreviews(m_ConduitPlan);
    // The rules below add to snap state that other grips use too, so the reset has to come before
    // them.
    Plan_SnapManager::reset();
    Plan_SnapManager::canSnapTo_Nodes();
    Plan_SnapManager::excludeComponent(m_ConduitPlan);
    Plan_SnapManager::excludeConduitEndNodes(m_ConduitPlan);
    Plan_SnapManager::excludeNodesLinkedToConduitUpstreamEndNode(m_ConduitPlan);
    // Joining the downstream end to something upstream of this conduit would close a loop.
    Plan_SnapManager::excludeAllComponentsInFlowDirectionIncludingLateralConnections(m_ConduitPlan->componentID(),
                                                                                     PathDirections::Upstream);
    // The perpendicular is drawn from the end that stays fixed; with no upstream node item, this
    // grab does not offer conduits as targets.
    if (Maybe<Plan_Component_Node *> upstream = m_ConduitPlan->planNodeUS(); upstream.hasValue())
        Plan_SnapManager::canSnapTo_Conduits_Perpendicular(upstream.value()->pos());
    Data_Project *project = ProgramManager::activeProject();
    Data_Scenario *scenario = project ? project->currentScenario() : nullptr;
    Maybe<Data_Component_Conduit *> found = DataGetter::Component::conduit(m_ConduitPlan->componentID(), scenario);
    // The rules set so far stay in force; only the check on laterals below is left out when the
    // conduit has no data or no upstream node.
    if (!found.hasValue() || !found.value()->nodeUS())
        return;
    // Two laterals from one node may not join the same main conduit twice over.
    for (Data_Component_Conduit *leaving : found.value()->nodeUS()->listConduitsDS())
        if (leaving->nodeDS() && leaving->nodeDS()->isLateral())
            if (Data_Component_Conduit *mainConduit = scenario->getMainConduitFromLateralNode(leaving->nodeDS()))
                Plan_SnapManager::excludeComponent(mainConduit->id());
}

bool Plan_Grip_ConduitDS::acceptsSnapTarget(quint16 componentType) const
{
    CALL_TRACE_GUARD();
    return componentType == ComponentType::Node || componentType == ComponentType::Conduit;
}
