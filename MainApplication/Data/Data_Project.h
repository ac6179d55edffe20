#pragma once

class Data_ScenarioManager;
class Data_CatalogManager;
class Data_ImageManager;
class Data_StormManager;
class Data_LayerManager;
class Data_LandUseManager;
class Data_RatingCurveManager;
class Data_Scenario;
class Data_Layer;

// The open project: a holder of the managers of each kind of project data. ProgramManager creates,
// holds and deletes it; the project-wide options are static and not part of it.
class Data_Project
{
public:
    Data_Project();
    ~Data_Project();
    Data_Project(const Data_Project &) = delete;
    Data_Project &operator=(const Data_Project &) = delete;

    Data_ScenarioManager *scenarioManager() const;
    Data_CatalogManager *catalogManager() const;
    Data_ImageManager *imageManager() const;
    Data_StormManager *stormManager() const;
    Data_LayerManager *layerManager() const;
    Data_LandUseManager *landUseManager() const;
    Data_RatingCurveManager *ratingCurveManager() const;

    Data_Scenario *currentScenario() const;
    Data_Layer *currentLayer() const;

private:
    // Created in the constructor, deleted in the destructor, never replaced in between.
    Data_ScenarioManager *m_ScenarioManager;
    Data_CatalogManager *m_CatalogManager;
    Data_ImageManager *m_ImageManager;
    Data_StormManager *m_StormManager;
    Data_LayerManager *m_LayerManager;
    Data_LandUseManager *m_LandUseManager;
    Data_RatingCurveManager *m_RatingCurveManager;
};
