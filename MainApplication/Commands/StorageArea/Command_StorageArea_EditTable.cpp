/*
 * Exchanges a storage area's whole table with the one kept in the command. Each run leaves the
 * replaced table in the command, so undo is simply another redo, and the two must alternate.
 */
#include "Command_StorageArea_EditTable.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_StorageArea.h"

Command_StorageArea_EditTable::Command_StorageArea_EditTable(const Data_Component_StorageArea *storageArea,
                                                             const QList<double> &elevations,
                                                             const QList<double> &areas)
    : m_StorageArea(CALL_TRACE_INIT(storageArea->id())), m_Elevations(elevations), m_Areas(areas)
{
}

void Command_StorageArea_EditTable::redo()
{
    CALL_TRACE_GUARD();
    Data_Component *found = componentInCurrentScenario(m_StorageArea);
    if (!found)
        return;
    Data_Component_StorageArea *storageArea = found->toStorageArea();
    // Both columns are swapped together, so that the rows of elevations and areas still belong to
    // each other.
    m_Elevations.swap(storageArea->m_ListRelativeElevations);
    m_Areas.swap(storageArea->m_ListAreas);
    ComponentUpdateTracker::componentUpdated(m_StorageArea);
}

void Command_StorageArea_EditTable::undo()
{
    CALL_TRACE_GUARD();
    redo();
}
