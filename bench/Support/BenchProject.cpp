/*
 * Builds the open project that the design benchmarks work on. createMetricDesign fills a new
 * project with what drawing needs, and createDesignNetwork calls it and then runs NetworkGenerator
 * over the new scenario in three steps: network, design data, labels. The catalogs come back
 * through the caller's pointers because the later steps assign them to conduits and nodes.
 */
#include "Support/BenchProject.h"

#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "DefaultCatalogs.h"
#include "ProgramManager.h"

// pipes is written without a check and must point to a pointer. manholes may be null: no manhole
// catalog is made then, and the node type names none.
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
    // The node type every node is of, naming the catalogs a manhole placed and a pipe drawn from it
    // take, as in a project the program makes.
    project->catalogManager()->m_ListCustomNodeTypes.append(Data_CustomNodeType(
        QStringLiteral("MH"), QStringLiteral("M"), manholes ? *manholes : nullptr, *pipes));
    // Comes last, so the project counts as open only once its scenario, layer, rainfall, catalogs
    // and node type are in place.
    ProgramManager::setProgramState(ProgramState::ProjectOpen);
    return scenario;
}

BenchProject::DesignNetwork BenchProject::createDesignNetwork(const DesignCase &designCase)
{
    Data_Catalog_Conduit_Pipe *pipes = nullptr;
    Data_Catalog_Node_ManholeAndCatchbasin *manholes = nullptr;
    DesignNetwork made;
    made.scenario = createMetricDesign(&pipes, &manholes);
    NetworkGenerator::Options options;
    options.conduits = designCase.conduits;
    options.outlets = designCase.outlets;
    options.branching = 3;
    options.extendNewest = designCase.extendNewest;
    options.lateralShare = 0.15;
    options.catchmentShare = 0.8;
    made.network = NetworkGenerator::generate(made.scenario, options);
    NetworkGenerator::DesignOptions designData;
    designData.pipes = pipes;
    designData.conduitsPerStorageGroup = designCase.conduitsPerStorageGroup;
    // Works on the conduits and catchments that generate has drawn, so it cannot come before it.
    made.devices = NetworkGenerator::addDesignData(made.scenario, designData);
    // Covers the outlets and lateral nodes too, not only the nodes between conduits.
    for (Data_Component_Node *node : made.scenario->listNodes())
        node->setCatalog(manholes);
    NetworkGenerator::addLabels(made.scenario);
    return made;
}
