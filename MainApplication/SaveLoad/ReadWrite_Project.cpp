#include "SaveLoad/ReadWrite_Project.h"

#include "CallTraceGuard.h"
#include "Data/Data_Project.h"
#include "SaveLoad/ReadWrite_ScenarioManager.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

bool SaveLoadManager::ReadWrite::Project::exec(Data_Project *project)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_Project>(__LINE__, project, {{0, &v0}});
}

bool SaveLoadManager::ReadWrite::Project::v0(Data_Project *project)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("PROJECT v0"), __LINE__);
    if (!ScenarioManager::exec(project->scenarioManager()))
        return Section::fail(__LINE__);
    return true;
}
