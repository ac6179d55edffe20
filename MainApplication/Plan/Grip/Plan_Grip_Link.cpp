/*
 * Drags the tip of a link to a new target. Grabbing shows the ghost and sets up what the tip can
 * snap to, dragging moves the tip with the cursor, and dropping hands the snapped component to one
 * reassign command. The data changes only on that drop, so cancelling just redraws the link from
 * it.
 */
#include "Plan_Grip_Link.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Data_Project.h"
#include "DataGetter.h"
#include "Plan/Component/Plan_Component_Link.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_ComponentPreviewManager.h"
#include "Plan/Plan_SnapManager.h"
#include "ProgramManager.h"

Plan_Grip_Link::Plan_Grip_Link(Plan_Component_Link *link)
    : Plan_GripShape(CALL_TRACE_INIT(link), 15.0), m_LinkPlan(link)
{
}

void Plan_Grip_Link::grabGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushGrabbed);
    m_LinkPlan->showGhost();
    Data_Project *project = ProgramManager::activeProject();
    Maybe<Data_Component_Link *> found = DataGetter::Component::link(
        m_LinkPlan->componentID(), project ? project->currentScenario() : nullptr);
    // Without the link's data the grip stays held, but no snap targets are set up here.
    if (!found.hasValue())
        return;
    Data_Component_Link *link = found.value();
    Data_Component *source = link->source();
    Plan_SnapManager::canSnapTo_Nodes();
    Plan_SnapManager::canSnapTo_StorageAreas();
    // Control devices are added only when the link starts at a node or a storage area.
    if (source && (source->isNode() || source->isStorageArea()))
        Plan_SnapManager::canSnapTo_ControlDevices();
    // The source and the current target are left out: one would loop the link onto itself, the
    // other would change nothing.
    if (source)
        Plan_SnapManager::excludeComponent(source->id());
    if (link->target())
        Plan_SnapManager::excludeComponent(link->target()->id());
    if (Plan_Component *sourcePlan = source ? PlanManager::getPlanComponent(source->id()) : nullptr)
        Plan_ComponentPreviewManager::excludeComponentsFromLinkingToSourceComponent(sourcePlan);
}

void Plan_Grip_Link::dragGrip(const QPointF &scenePosition)
{
    CALL_TRACE_GUARD();
    setGripPosition(scenePosition);
    m_LinkPlan->targetGripMoved(gripPosition(), true);
}

bool Plan_Grip_Link::applyGrip(const QPointF &)
{
    CALL_TRACE_GUARD();
    // The snap decides the target, not the drop position. With nothing snapped, false is returned
    // before brush, ghost or snapping are touched, so the drag can go on.
    Maybe<ComponentID> snapped = Plan_SnapManager::getSnappedComponentID();
    if (!snapped.hasValue())
        return false;
    setBrush(s_BrushIdle);
    m_LinkPlan->hideGhost();
    // No member is used after this call, since the refresh that follows an edit may delete the
    // grip.
    CommandManager::Data::Link::reassignTarget(m_LinkPlan->componentID(), snapped.value());
    Plan_SnapManager::deactivate();
    return true;
}

void Plan_Grip_Link::cancelGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushIdle);
    m_LinkPlan->hideGhost();
    m_LinkPlan->updateFromData();
}
