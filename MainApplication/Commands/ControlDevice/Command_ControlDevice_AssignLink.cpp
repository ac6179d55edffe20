/*
 * Sets or clears a control device's downstream link. The command keeps ids rather than pointers
 * and looks the device up again on each run, so both directions do nothing when the current
 * scenario lacks it.
 */
#include "Command_ControlDevice_AssignLink.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Link.h"

Command_ControlDevice_AssignLink::Command_ControlDevice_AssignLink(
    const Data_Component_ControlDevice *controlDevice, const Data_Component_Link *link)
    : m_ControlDevice(CALL_TRACE_INIT(controlDevice->id())),
      m_Link(link ? link->id() : ComponentID::INVALID_ID)
{
}

void Command_ControlDevice_AssignLink::redo()
{
    CALL_TRACE_GUARD();
    Data_Component *found = componentInCurrentScenario(m_ControlDevice);
    if (!found)
        return;
    // A null link given to the constructor was stored as an invalid id, which clears the device's
    // link here and is not resolved to a pointer.
    found->toControlDevice()->m_Link = m_Link.isValid() ? m_Link.rawPointer()->toLink() : nullptr;
    ComponentUpdateTracker::componentUpdated(m_ControlDevice);
}

void Command_ControlDevice_AssignLink::undo()
{
    CALL_TRACE_GUARD();
    Data_Component *found = componentInCurrentScenario(m_ControlDevice);
    if (!found)
        return;
    found->toControlDevice()->m_Link = nullptr;
    ComponentUpdateTracker::componentUpdated(m_ControlDevice);
}
