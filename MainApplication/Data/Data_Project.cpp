/*
 * Builds the seven managers of one project, hands out plain pointers to them and deletes them when
 * the project goes. The shortcuts for the current scenario and the current layer ask their manager
 * on every call and keep nothing here, so they follow a change of selection at once. The pointers
 * handed out stay the property of the project and must not be used after it is deleted.
 */
#include "Data_Project.h"

#include "CallTraceGuard.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_RatingCurveManager.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"

Data_Project::Data_Project()
{
    CALL_TRACE_GUARD();
    // The member pointers have no initial value in the class, so each one must be assigned here
    // before a getter may read it.
    m_ScenarioManager = new Data_ScenarioManager();
    m_CatalogManager = new Data_CatalogManager();
    m_ImageManager = new Data_ImageManager();
    m_StormManager = new Data_StormManager();
    m_LandUseManager = new Data_LandUseManager();
    m_LayerManager = new Data_LayerManager();
    m_RatingCurveManager = new Data_RatingCurveManager();
}

// The scenarios go first: they test the kind of every component they hold, images included, so the
// images must still exist while they are deleted.
Data_Project::~Data_Project()
{
    CALL_TRACE_GUARD();
    delete m_ScenarioManager;
    delete m_CatalogManager;
    // The scenario destructor skips image components, so deleting the scenarios above has left
    // them alone.
    delete m_ImageManager;
    delete m_StormManager;
    delete m_LandUseManager;
    delete m_LayerManager;
    delete m_RatingCurveManager;
}

Data_ScenarioManager *Data_Project::scenarioManager() const
{
    CALL_TRACE_GUARD();
    return m_ScenarioManager;
}

Data_CatalogManager *Data_Project::catalogManager() const
{
    CALL_TRACE_GUARD();
    return m_CatalogManager;
}

Data_ImageManager *Data_Project::imageManager() const
{
    CALL_TRACE_GUARD();
    return m_ImageManager;
}

Data_StormManager *Data_Project::stormManager() const
{
    CALL_TRACE_GUARD();
    return m_StormManager;
}

Data_LayerManager *Data_Project::layerManager() const
{
    CALL_TRACE_GUARD();
    return m_LayerManager;
}

Data_LandUseManager *Data_Project::landUseManager() const
{
    CALL_TRACE_GUARD();
    return m_LandUseManager;
}

Data_RatingCurveManager *Data_Project::ratingCurveManager() const
{
    CALL_TRACE_GUARD();
    return m_RatingCurveManager;
}

Data_Scenario *Data_Project::currentScenario() const
{
    CALL_TRACE_GUARD();
    return m_ScenarioManager->currentScenario();
}

Data_Layer *Data_Project::currentLayer() const
{
    CALL_TRACE_GUARD();
    return m_LayerManager->currentLayer();
}
