/*
 * Adds a link to a storage area's link list and takes it off again, reporting the storage area as
 * updated each time. Both directions do nothing when the storage area is not in the current
 * scenario or the command was built with a null link.
 */
#include "Command_StorageArea_AssignLink.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_StorageArea.h"

Command_StorageArea_AssignLink::Command_StorageArea_AssignLink(const Data_Component_StorageArea *storageArea,
                                                               const Data_Component_Link *link)
    : m_StorageArea(CALL_TRACE_INIT(storageArea->id())), m_Link(link ? link->id() : ComponentID::INVALID_ID)
{
}

void Command_StorageArea_AssignLink::redo()
{
    CALL_TRACE_GUARD();
    Data_Component *found = componentInCurrentScenario(m_StorageArea);
    if (!found || !m_Link.isValid())
        return;
    // Only the storage area is looked up in the scenario; the link is reached straight through its
    // stored address.
    found->toStorageArea()->m_listLinksDS.append(m_Link.rawPointer()->toLink());
    ComponentUpdateTracker::componentUpdated(m_StorageArea);
}

void Command_StorageArea_AssignLink::undo()
{
    CALL_TRACE_GUARD();
    Data_Component *found = componentInCurrentScenario(m_StorageArea);
    if (!found || !m_Link.isValid())
        return;
    found->toStorageArea()->m_listLinksDS.removeOne(m_Link.rawPointer()->toLink());
    ComponentUpdateTracker::componentUpdated(m_StorageArea);
}
