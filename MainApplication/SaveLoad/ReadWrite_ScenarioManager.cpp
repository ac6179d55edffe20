/*
 * Stores which scenario is current and then runs the section of each scenario in the manager's
 * list. Reading creates no scenarios, so the list must already hold them in the order of the file.
 */
#include "SaveLoad/ReadWrite_ScenarioManager.h"

#include "CallTraceGuard.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "SaveLoad/ReadWrite_Scenario.h"
#include "SaveLoad/Reference.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

bool SaveLoadManager::ReadWrite::ScenarioManager::exec(Data_ScenarioManager *manager)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_ScenarioManager>(__LINE__, manager, {{0, &v0}});
}

bool SaveLoadManager::ReadWrite::ScenarioManager::v0(Data_ScenarioManager *manager)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("SCENARIO MANAGER v0"), __LINE__);
    const QList<Data_Scenario *> scenarios = manager->m_ListScenarios;
    const bool writesFirstOnly = isWriting() && s_IsSavingTemplate;
    // value(0) gives null for an empty list, which the strict reference then refuses.
    Data_Scenario *current = writesFirstOnly ? scenarios.value(0) : manager->m_CurrentScenario;
    if (!Reference::strict<Data_Scenario>(__LINE__, "m_CurrentScenario", &current, "Scenario does not exist.",
                                          nullptr, "oldCurrentScenarioPointer"))
        return false;
    // Assigned on reading only, because a template is written with the first scenario as current
    // while the manager's own choice must stay unchanged.
    if (isReading())
        manager->m_CurrentScenario = current;
    for (Data_Scenario *scenario : writesFirstOnly ? scenarios.mid(0, 1) : scenarios)
        if (!Scenario::exec(scenario))
            return Section::fail(__LINE__);
    return true;
}
