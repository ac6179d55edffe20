/*
 * Runs the drag of either conduit end through the preview objects. The end's own grabGrip must
 * have activated the previews and set the snap rules first; after that each drag step updates the
 * previews, and a click applies them or a cancel drops them.
 */
#include "Plan_Grip_ConduitEnd.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Plan/Component/Plan_Component_Conduit.h"
#include "Plan/Object/Plan_ObjectInterface_HasPreview.h"
#include "Plan/Plan_SnapManager.h"

Plan_Grip_ConduitEnd::Plan_Grip_ConduitEnd(Plan_Component_Conduit *conduit)
    : Plan_GripShape(CALL_TRACE_INIT(conduit), 14.0), m_ConduitPlan(conduit)
{
}

void Plan_Grip_ConduitEnd::dragGrip(const QPointF &scenePosition)
{
    CALL_TRACE_GUARD();
    setGripPosition(scenePosition);
    Plan_ObjectInterface_HasPreview::updateAllPreviews();
}

bool Plan_Grip_ConduitEnd::applyGrip(const QPointF &)
{
    CALL_TRACE_GUARD();
    Maybe<ComponentID> snapped = Plan_SnapManager::getSnappedComponentID();
    // Returning here leaves the brush, the previews and the snap rules as they are, so the drag
    // simply goes on.
    if (!snapped.hasValue() || !acceptsSnapTarget(snapped.value().componentType()))
        return false;
    setBrush(s_BrushIdle);
    CommandManager::startCommandSeries(QStringLiteral("Move conduit"));
    Plan_ObjectInterface_HasPreview::applyAllPreviews();
    CommandManager::endCommandSeries();
    Plan_SnapManager::deactivate();
    return true;
}

void Plan_Grip_ConduitEnd::cancelGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushIdle);
    Plan_ObjectInterface_HasPreview::cancelAllPreviews();
}
