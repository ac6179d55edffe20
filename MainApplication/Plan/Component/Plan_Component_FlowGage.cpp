/*
 * Shows one flow gauge as an icon with two grips, one at its centre and one offset from it. Data
 * flows one way here: updateFromData looks the gauge up in the current scenario and hands its
 * position to placeAt, which calls back into updateGripPosition. A gauge may have several links,
 * so both grips are made whatever links exist already.
 */
#include "Plan_Component_FlowGage.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_Link.h"
#include "DataGetter.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/Grip/Plan_Grip_FlowGage_AssignGagedComponent.h"
#include "Plan/Grip/Plan_Grip_FlowGage_Position.h"
#include "Plan/PlanManager.h"

namespace {

constexpr int k_PlanFlowGageGripPosition = 0;
constexpr int k_PlanFlowGageGripAssign = 1;

} // namespace

Plan_Component_FlowGage::Plan_Component_FlowGage(ComponentID id)
    : Plan_Component_Icon(CALL_TRACE_INIT(id), QStringLiteral(":/GUI/Resources/Images/FlowGage.png"),
                          QStringLiteral(":/GUI/Resources/Images/FlowGage_Ghost.png"))
{
    updateFromData();
}

Plan_Component_FlowGage::~Plan_Component_FlowGage()
{
    CALL_TRACE_GUARD();
    // The base destructor could no longer dispatch to this class's deleteGrips, so the grips go
    // first.
    deleteGrips();
}

double Plan_Component_FlowGage::assignGripOffset()
{
    CALL_TRACE_GUARD();
    // Widened to double this is about 1.6200000048, not 1.62; a plain double literal would shift
    // the grip slightly and upset exact comparisons.
    return double(1.62f);
}

QList<Plan_Component *> Plan_Component_FlowGage::listPlanLinks()
{
    CALL_TRACE_GUARD();
    QList<Plan_Component *> items;
    Maybe<Data_Component_FlowGage *> gage = DataGetter::Component::flowGage(m_ComponentID, currentScenario());
    if (!gage.hasValue())
        return items;
    // Links without a plan item are skipped, so the list can be shorter than the data's and its
    // indices need not match: three links, one of them without an item, give two entries.
    for (Data_Component_Link *link : gage.value()->links())
        if (Plan_Component *item = PlanManager::getPlanComponent(link->id()))
            items.append(item);
    return items;
}

void Plan_Component_FlowGage::updateFromData()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_FlowGage *> gage = DataGetter::Component::flowGage(m_ComponentID, currentScenario());
    if (gage.hasValue())
        placeAt(gage.value()->position());
}

void Plan_Component_FlowGage::createGrips()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::addGrip(this, new Plan_Grip_FlowGage_Position(this), k_PlanFlowGageGripPosition);
    Plan_GripManager::addGrip(this, new Plan_Grip_FlowGage_AssignGagedComponent(this),
                              k_PlanFlowGageGripAssign);
    updateGripPosition();
}

void Plan_Component_FlowGage::updateGripPosition()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::setGripPosition(this, scenePos(), k_PlanFlowGageGripPosition);
    // A gauge at (5, 10) has its assign grip at about (5, 8.38). The offset is in scene units, so
    // the icon's scale does not affect it.
    Plan_GripManager::setGripPosition(this, scenePos() - QPointF(0.0, assignGripOffset()),
                                      k_PlanFlowGageGripAssign);
}

void Plan_Component_FlowGage::deleteGrips()
{
    CALL_TRACE_GUARD();
    // Both slots are the ones createGrips fills; a grip added there needs its index here too.
    Plan_GripManager::deleteGrip(this, k_PlanFlowGageGripPosition);
    Plan_GripManager::deleteGrip(this, k_PlanFlowGageGripAssign);
}
