/*
 * Runs the sections of a project one after another, each on its own manager, for reading and
 * writing alike. The order of the calls is the file layout, so moving one changes the format; a
 * section added later needs its own versioned part, as the rating curves have in v4.
 */
#include "SaveLoad/ReadWrite_Project.h"

#include "CallTraceGuard.h"
#include "Data/Data_Project.h"
#include "SaveLoad/ReadWrite_CatalogManager.h"
#include "SaveLoad/ReadWrite_ImageManager.h"
#include "SaveLoad/ReadWrite_LandUseManager.h"
#include "SaveLoad/ReadWrite_LayerManager.h"
#include "SaveLoad/ReadWrite_RatingCurveManager.h"
#include "SaveLoad/ReadWrite_ScenarioManager.h"
#include "SaveLoad/ReadWrite_StormManager.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

bool SaveLoadManager::ReadWrite::Project::exec(Data_Project *project)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_Project>(__LINE__, project, {{0, &v0}, {4, &v4}});
}

bool SaveLoadManager::ReadWrite::Project::v0(Data_Project *project)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("PROJECT v0"), __LINE__);
    // The chain stops at the first section that fails, so the ones after it do not run on a stream
    // whose position is no longer known.
    if (!ScenarioManager::exec(project->scenarioManager()) ||
        !CatalogManager::exec(project->catalogManager()) || !ImageManager::exec(project->imageManager()) ||
        !StormManager::exec(project->stormManager()) || !LayerManager::exec(project->layerManager()) ||
        !LandUseManager::exec(project->landUseManager()))
        return Section::fail(__LINE__);
    return true;
}

bool SaveLoadManager::ReadWrite::Project::v4(Data_Project *project)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("PROJECT v4"), __LINE__);
    if (!RatingCurveManager::exec(project->ratingCurveManager()))
        return Section::fail(__LINE__);
    return true;
}
