#include "Plan_Grip_ConduitDS.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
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
    : Plan_GripShape(CALL_TRACE_INIT(conduit), 14.0), m_ConduitPlan(conduit)
{
}

void Plan_Grip_ConduitDS::grabGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushGrabbed);
    Plan_ObjectInterface_HasPreview::activateAllPreviews(m_ConduitPlan);
    Plan_SnapManager::reset();
    Plan_SnapManager::canSnapTo_Nodes();
    Plan_SnapManager::excludeComponent(m_ConduitPlan);
    Plan_SnapManager::excludeConduitEndNodes(m_ConduitPlan);
    Plan_SnapManager::excludeNodesLinkedToConduitUpstreamEndNode(m_ConduitPlan);
    Plan_SnapManager::excludeAllComponentsInFlowDirectionIncludingLateralConnections(m_ConduitPlan->componentID(),
                                                                                     PathDirections::Upstream);
    if (Maybe<Plan_Component_Node *> upstream = m_ConduitPlan->planNodeUS(); upstream.hasValue())
        Plan_SnapManager::canSnapTo_Conduits_Perpendicular(upstream.value()->pos());
    Data_Project *project = ProgramManager::activeProject();
    Data_Scenario *scenario = project ? project->currentScenario() : nullptr;
    Maybe<Data_Component_Conduit *> found = DataGetter::Component::conduit(m_ConduitPlan->componentID(), scenario);
    if (!found.hasValue() || !found.value()->nodeUS())
        return;
    // Two laterals from one node may not join the same main conduit twice over.
    for (Data_Component_Conduit *leaving : found.value()->nodeUS()->listConduitsDS())
        if (leaving->nodeDS() && leaving->nodeDS()->isLateral())
            if (Data_Component_Conduit *mainConduit = scenario->getMainConduitFromLateralNode(leaving->nodeDS()))
                Plan_SnapManager::excludeComponent(mainConduit->id());
}

void Plan_Grip_ConduitDS::dragGrip(const QPointF &scenePosition)
{
    CALL_TRACE_GUARD();
    setGripPosition(scenePosition);
    Plan_ObjectInterface_HasPreview::updateAllPreviews();
}

bool Plan_Grip_ConduitDS::applyGrip(const QPointF &)
{
    CALL_TRACE_GUARD();
    Maybe<ComponentID> snapped = Plan_SnapManager::getSnappedComponentID();
    if (!snapped.hasValue())
        return false;
    const quint16 type = snapped.value().componentType();
    if (type != ComponentType::Node && type != ComponentType::Conduit)
        return false;
    setBrush(s_BrushIdle);
    CommandManager::startCommandSeries(QStringLiteral("Move conduit"));
    Plan_ObjectInterface_HasPreview::applyAllPreviews();
    CommandManager::endCommandSeries();
    Plan_SnapManager::deactivate();
    return true;
}

void Plan_Grip_ConduitDS::cancelGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushIdle);
    Plan_ObjectInterface_HasPreview::cancelAllPreviews();
}
