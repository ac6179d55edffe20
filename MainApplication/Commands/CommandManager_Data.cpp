#include "CommandManager_Data.h"

#include "Data/Data_Project.h"
#include "ProgramManager.h"

Data_Scenario *CommandManager::Data::scenario()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    return project ? project->currentScenario() : nullptr;
}

bool CommandManager::Data::implicitLockingApplies()
{
    CALL_TRACE_GUARD();
    return isImplicitLockingEnabled() && !isCommandSeriesEnding();
}
