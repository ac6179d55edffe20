/*
 * Reports each outlet link of a moved storage area as updated, because those links are drawn from
 * its position.
 */
#include "Command_StorageArea_Position.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Link.h"

void Command_StorageArea_Position::reportDrawnFrom(Data_Component_StorageArea *storageArea)
{
    CALL_TRACE_GUARD();
    for (Data_Component_Link *link : storageArea->listLinksDS())
        ComponentUpdateTracker::componentUpdated(link->id());
}
