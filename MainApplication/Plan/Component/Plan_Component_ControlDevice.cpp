/*
 * Shows one control device as an icon on the plan and keeps its grips in step with the data. The
 * device pointer is not kept: each update or link query looks the device up again by id in the
 * current scenario, and an update that finds no device leaves the icon where it is. Both
 * createGrips and updateGripPosition ask planLink whether the downstream grip applies, while
 * deleteGrips clears all three slots regardless.
 */
#include "Plan_Component_ControlDevice.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Link.h"
#include "DataGetter.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/Grip/Plan_Grip_ControlDevice_AssignDownstreamLink.h"
#include "Plan/Grip/Plan_Grip_ControlDevice_AssignUpstreamLink.h"
#include "Plan/Grip/Plan_Grip_ControlDevice_Position.h"
#include "Plan/PlanManager.h"

namespace {

constexpr int k_PlanControlDeviceGripPosition = 0;
constexpr int k_PlanControlDeviceGripDownstream = 1;
constexpr int k_PlanControlDeviceGripUpstream = 2;

} // namespace

Plan_Component_ControlDevice::Plan_Component_ControlDevice(ComponentID id)
    : Plan_Component_Icon(CALL_TRACE_INIT(id), QStringLiteral(":/GUI/Resources/Images/ControlDevice.png"),
                          QStringLiteral(":/GUI/Resources/Images/ControlDevice_Ghost.png"))
{
    // The base constructor cannot reach this override, so the first placement happens here;
    // placeAt then positions the grip slots before createGrips has filled them.
    updateFromData();
}

Plan_Component_ControlDevice::~Plan_Component_ControlDevice()
{
    CALL_TRACE_GUARD();
    // Has to run in this destructor: once the base destructor starts, a virtual call no longer
    // reaches this class's deleteGrips.
    deleteGrips();
}

Plan_Component *Plan_Component_ControlDevice::planLink()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> device =
        DataGetter::Component::controlDevice(m_ComponentID, currentScenario());
    // A missing device and a missing downstream link both give null, so callers cannot tell the
    // two apart.
    if (!device.hasValue() || !device.value()->downstreamLink())
        return nullptr;
    return PlanManager::getPlanComponent(device.value()->downstreamLink()->id());
}

void Plan_Component_ControlDevice::updateFromData()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> device =
        DataGetter::Component::controlDevice(m_ComponentID, currentScenario());
    if (device.hasValue())
        placeAt(device.value()->position());
}

void Plan_Component_ControlDevice::createGrips()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::addGrip(this, new Plan_Grip_ControlDevice_Position(this),
                              k_PlanControlDeviceGripPosition);
    if (!planLink())
        Plan_GripManager::addGrip(this, new Plan_Grip_ControlDevice_AssignDownstreamLink(this),
                                  k_PlanControlDeviceGripDownstream);
    Plan_GripManager::addGrip(this, new Plan_Grip_ControlDevice_AssignUpstreamLink(this),
                              k_PlanControlDeviceGripUpstream);
    updateGripPosition();
}

void Plan_Component_ControlDevice::updateGripPosition()
{
    CALL_TRACE_GUARD();
    const QPointF centre = scenePos();
    Plan_GripManager::setGripPosition(this, centre, k_PlanControlDeviceGripPosition);
    // With the centre at (10, 20), the downstream grip goes to (10, 18) and the upstream one to
    // (10, 22), clear of the position grip in the middle.
    if (!planLink())
        Plan_GripManager::setGripPosition(this, centre - QPointF(0.0, 2.0),
                                          k_PlanControlDeviceGripDownstream);
    Plan_GripManager::setGripPosition(this, centre + QPointF(0.0, 2.0), k_PlanControlDeviceGripUpstream);
}

void Plan_Component_ControlDevice::deleteGrips()
{
    CALL_TRACE_GUARD();
    // The downstream slot is cleared even when createGrips skipped it, so a link gained or lost in
    // the meantime does not matter here.
    for (int index : {k_PlanControlDeviceGripPosition, k_PlanControlDeviceGripDownstream,
                      k_PlanControlDeviceGripUpstream})
        Plan_GripManager::deleteGrip(this, index);
}
