#include "Support/BenchProject.h"

#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "DefaultCatalogs.h"
#include "ProgramManager.h"

Data_Scenario *BenchProject::createMetricDesign(Data_Catalog_Conduit_Pipe **pipes,
                                                Data_Catalog_Node_ManholeAndCatchbasin **manholes)
{
    Data_Project *project = ProgramManager::createEmptyProject();
    auto *scenario = new Data_Scenario;
    project->scenarioManager()->m_ListScenarios.append(scenario);
    project->scenarioManager()->m_CurrentScenario = scenario;
    project->layerManager()->addLayer(new Data_Layer);
    project->stormManager()->setDefaultIDFRecords();
    *pipes = DefaultCatalogs::Metric::getDefaultCatalog_StormSewer();
    project->catalogManager()->m_ListCatalogs_Conduit_Pipe.append(*pipes);
    if (manholes) {
        *manholes = DefaultCatalogs::Metric::getDefaultCatalog_Manhole_Circular();
        project->catalogManager()->m_ListCatalogs_Node_ManholeAndCatchbasin.append(*manholes);
    }
    ProgramManager::setProgramState(ProgramState::ProjectOpen);
    return scenario;
}
