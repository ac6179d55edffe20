#pragma once

#include "Application/AppDataSandbox.h"
#include "Commands/CommandManager.h"
#include "ComponentUpdateTracker.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/NetworkFixture.h"
#include "ProgramManager.h"
#include "Results/AutomatedDesignCalculations.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SelectionManager.h"
#include "Support/PopUpRecorder.h"

#include <QUndoStack>

#include <memory>

// An open metric project with one scenario and one current layer with automated design on, in a
// sandboxed application-data folder. Closing a series does not run the design: tests run it
// themselves with design(), whose write-back becomes an undo step of its own.
class DesignFixture
{
public:
    DesignFixture()
    {
        ProgramManager::reset();
        CommandManager::reset();
        SelectionManager::reset();
        SaveLoadManager::reset();
        ComponentUpdateTracker::reset();
        project = ProgramManager::createEmptyProject();
        scenario = new Data_Scenario;
        project->scenarioManager()->m_ListScenarios.append(scenario);
        project->scenarioManager()->m_CurrentScenario = scenario;
        layer = new Data_Layer;
        project->layerManager()->addLayer(layer);
        ProgramManager::setProgramState(ProgramState::ProjectOpen);
        CommandManager::disableAutomaticDesignUpdating();
        net = std::make_unique<NetworkFixture>(scenario);
    }

    ~DesignFixture()
    {
        net.reset();
        ProgramManager::reset();
        CommandManager::reset();
        SelectionManager::reset();
        SaveLoadManager::reset();
        ComponentUpdateTracker::reset();
        Data_ProjectOptions::setDefaultOptions();
    }

    DesignFixture(const DesignFixture &) = delete;
    DesignFixture &operator=(const DesignFixture &) = delete;

    Data_LayerRules *rules() const
    {
        return layer->rules();
    }

    QUndoStack *stack() const
    {
        return scenario->m_UndoStack;
    }

    void design()
    {
        AutomatedDesignCalculations::updateDesign();
    }

    AppDataSandbox sandbox;
    PopUpRecorder popUps;
    Data_Project *project = nullptr;
    Data_Scenario *scenario = nullptr;
    Data_Layer *layer = nullptr;
    std::unique_ptr<NetworkFixture> net;
};
