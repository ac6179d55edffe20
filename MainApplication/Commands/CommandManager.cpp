#include "CommandManager.h"

#include "CallTraceGuard.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "ProgramManager.h"

#include <QUndoStack>

void CommandManager::clearCommands()
{
    CALL_TRACE_GUARD();
    const quint32 previousState = ProgramManager::programState();
    ProgramManager::setProgramState(ProgramState::ClearingUndo);
    if (Data_Project *project = ProgramManager::activeProject())
        for (Data_Scenario *scenario : project->scenarioManager()->listScenarios())
            scenario->m_UndoStack->clear();
    ProgramManager::setProgramState(previousState);
}
