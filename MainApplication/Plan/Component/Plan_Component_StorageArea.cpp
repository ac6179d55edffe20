/*
 * Puts a storage area's icon where the data has it and manages the grips around it. Position and
 * links are looked up by component id in the current scenario on each call, so nothing here holds
 * a data pointer. The grips live in Plan_GripManager under this item's address plus a fixed index,
 * so they must be added before they are positioned and deleted before the item goes.
 */
#include "Plan_Component_StorageArea.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "DataGetter.h"
#include "Plan/Component/Plan_Component_Link.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/Grip/Plan_Grip_StorageArea_AssignDownstreamLink.h"
#include "Plan/Grip/Plan_Grip_StorageArea_AssignUpstreamLink.h"
#include "Plan/Grip/Plan_Grip_StorageArea_Position.h"
#include "Plan/PlanManager.h"

namespace {

// Added to the owner's address to form the manager's key, so the three must differ.
constexpr int k_PlanStorageAreaGripPosition = 0;
constexpr int k_PlanStorageAreaGripDownstream = 1;
constexpr int k_PlanStorageAreaGripUpstream = 2;

} // namespace

Plan_Component_StorageArea::Plan_Component_StorageArea(ComponentID id)
    : Plan_Component_Icon(CALL_TRACE_INIT(id), QStringLiteral(":/GUI/Resources/Images/StorageArea.png"),
                          QStringLiteral(":/GUI/Resources/Images/StorageArea_Ghost.png"))
{
    updateFromData();
}

Plan_Component_StorageArea::~Plan_Component_StorageArea()
{
    CALL_TRACE_GUARD();
    // A grip left registered would point to a dead owner, and its key would block the grip of a
    // later item at the same address.
    deleteGrips();
}

QList<Plan_Component_Link *> Plan_Component_StorageArea::planLinksDS()
{
    CALL_TRACE_GUARD();
    QList<Plan_Component_Link *> items;
    Maybe<Data_Component_StorageArea *> storage =
        DataGetter::Component::storageArea(m_ComponentID, currentScenario());
    if (!storage.hasValue())
        return items;
    for (Data_Component_Link *link : storage.value()->listLinksDS())
        if (auto *item = dynamic_cast<Plan_Component_Link *>(PlanManager::getPlanComponent(link->id())))
            items.append(item);
    return items;
}

void Plan_Component_StorageArea::updateFromData()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_StorageArea *> storage =
        DataGetter::Component::storageArea(m_ComponentID, currentScenario());
    if (storage.hasValue())
        placeAt(storage.value()->position());
}

void Plan_Component_StorageArea::createGrips()
{
    CALL_TRACE_GUARD();
    // addGrip deletes the new grip when its index is taken, so a repeated call keeps the grips
    // already there.
    Plan_GripManager::addGrip(this, new Plan_Grip_StorageArea_Position(this), k_PlanStorageAreaGripPosition);
    Plan_GripManager::addGrip(this, new Plan_Grip_StorageArea_AssignDownstreamLink(this),
                              k_PlanStorageAreaGripDownstream);
    Plan_GripManager::addGrip(this, new Plan_Grip_StorageArea_AssignUpstreamLink(this),
                              k_PlanStorageAreaGripUpstream);
    updateGripPosition();
}

void Plan_Component_StorageArea::updateGripPosition()
{
    CALL_TRACE_GUARD();
    const QPointF centre = scenePos();
    Plan_GripManager::setGripPosition(this, centre, k_PlanStorageAreaGripPosition);
    // With the centre at (10, 50), the downstream grip goes to (10, 48) and the upstream one to
    // (10, 52).
    Plan_GripManager::setGripPosition(this, centre - QPointF(0.0, 2.0), k_PlanStorageAreaGripDownstream);
    Plan_GripManager::setGripPosition(this, centre + QPointF(0.0, 2.0), k_PlanStorageAreaGripUpstream);
}

void Plan_Component_StorageArea::deleteGrips()
{
    CALL_TRACE_GUARD();
    // deleteGrip ignores an index without a grip, so the destructor can call this whether or not
    // grips exist.
    for (int index :
         {k_PlanStorageAreaGripPosition, k_PlanStorageAreaGripDownstream, k_PlanStorageAreaGripUpstream})
        Plan_GripManager::deleteGrip(this, index);
}
