#pragma once

#include <QList>

class Data_Scenario;

// The project's scenarios in the user's order and the current one. Switching the current
// scenario rebuilds the whole plan.
class Data_ScenarioManager
{
public:
    Data_ScenarioManager();
    ~Data_ScenarioManager();
    Data_ScenarioManager(const Data_ScenarioManager &) = delete;
    Data_ScenarioManager &operator=(const Data_ScenarioManager &) = delete;

    QList<Data_Scenario *> listScenarios() const;
    Data_Scenario *currentScenario() const;
    void setCurrentScenario(Data_Scenario *scenario);
    // The views learn of the current scenario's components, as at a switch to it from nothing,
    // without the results, autosave and refresh that end one: for a project just read, whose
    // opener runs those once, when the project is in place.
    void announceCurrentScenario();
    void addScenario(Data_Scenario *scenario);
    void removeScenario(Data_Scenario *scenario);
    void moveScenarioUp(Data_Scenario *scenario);
    void moveScenarioDown(Data_Scenario *scenario);

    // The project file reader and the new-project code fill these directly (no refresh, no
    // autosave of a half-built project); the current scenario is null or an element of the list.
    Data_Scenario *m_CurrentScenario;
    QList<Data_Scenario *> m_ListScenarios;

private:
    void showScenario(Data_Scenario *scenario);
};
