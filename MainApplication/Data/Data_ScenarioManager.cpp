/*
 * Keeps the project's scenarios in order and decides which one the views show. A switch goes
 * through setCurrentScenario: the plan drops its active tool, showScenario reports the old
 * components as removed and the new ones as added, and the closing calls follow. Adding a
 * scenario, or removing the current one, takes the same path, while a move only swaps two entries
 * and runs the closing calls. The listed scenarios are owned here, and a component that several of
 * them list must be deleted by one alone.
 */
#include "Data_ScenarioManager.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component.h"
#include "Data/Data_Scenario.h"
#include "GUI/GuiManager.h"
#include "Plan/Plan_Scene.h"
#include "ProgramManager.h"
#include "Results/ResultsManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SelectionManager.h"

#include <QSet>

namespace {

// Ends a change to the list or a switch. The refresh comes last, after the results are updated.
void runClosingCalls()
{
    CALL_TRACE_GUARD();
    ResultsManager::updateResults();
    SaveLoadManager::autosave();
    GuiManager::refresh();
}

} // namespace

Data_ScenarioManager::Data_ScenarioManager() : m_CurrentScenario(CALL_TRACE_INIT(nullptr)) {}

Data_ScenarioManager::~Data_ScenarioManager()
{
    CALL_TRACE_GUARD();
    // A project file may list one component in several scenarios, which then share it: only the
    // first of them deletes it.
    QSet<const Data_Component *> listedBefore;
    for (Data_Scenario *scenario : std::as_const(m_ListScenarios)) {
        // A list of its own, so the removals below do not disturb the loop.
        const QList<Data_Component *> components = scenario->listComponents();
        for (Data_Component *component : components)
            if (listedBefore.contains(component))
                scenario->removeComponent(component);
        // Entered only after the whole scenario is checked, so a component repeated within one
        // scenario does not count as listed by an earlier one.
        for (Data_Component *component : components)
            listedBefore.insert(component);
    }
    // Deletion waits until each shared component is left in one scenario, since a scenario deletes
    // what it still owns.
    for (Data_Scenario *scenario : std::as_const(m_ListScenarios))
        delete scenario;
}

QList<Data_Scenario *> Data_ScenarioManager::listScenarios() const
{
    CALL_TRACE_GUARD();
    return m_ListScenarios;
}

Data_Scenario *Data_ScenarioManager::currentScenario() const
{
    CALL_TRACE_GUARD();
    return m_CurrentScenario;
}

void Data_ScenarioManager::setCurrentScenario(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    // Outside the ProjectOpen state even the same scenario is shown again in full.
    if (ProgramManager::programState() == ProgramState::ProjectOpen && scenario == m_CurrentScenario)
        return;
    // A grip or drawing tool held on the plan belongs to the scenario that goes.
    Plan_Scene::returnToDefaultState();
    showScenario(scenario);
    runClosingCalls();
}

void Data_ScenarioManager::announceCurrentScenario()
{
    CALL_TRACE_GUARD();
    // The views showed nothing of a project just read: its components only arrive.
    Data_Scenario *scenario = m_CurrentScenario;
    // With null here showScenario skips its removal loop.
    m_CurrentScenario = nullptr;
    showScenario(scenario);
}

void Data_ScenarioManager::showScenario(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    SelectionManager::clearSelection();
    if (m_CurrentScenario)
        for (Data_Component *component : m_CurrentScenario->listComponents())
            ComponentUpdateTracker::componentRemoved(component->id());
    // Changed between the loops: removals are reported while the old scenario is current,
    // additions once the new one is. Either may be null.
    m_CurrentScenario = scenario;
    if (m_CurrentScenario)
        for (Data_Component *component : m_CurrentScenario->listComponents())
            ComponentUpdateTracker::componentAdded(component->id());
}

void Data_ScenarioManager::addScenario(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    // Listed first, so that the current scenario is an element of the list.
    m_ListScenarios.append(scenario);
    setCurrentScenario(scenario);
}

void Data_ScenarioManager::removeScenario(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    const qsizetype index = m_ListScenarios.indexOf(scenario);
    if (index < 0)
        return;
    // The switch comes before the deletion, because showScenario still reads the old components.
    // With A, B, C, removing a current B shows A, and removing a current A shows B.
    if (scenario == m_CurrentScenario) {
        if (m_ListScenarios.size() == 1)
            setCurrentScenario(nullptr);
        else if (index > 0)
            setCurrentScenario(m_ListScenarios.at(index - 1));
        else
            setCurrentScenario(m_ListScenarios.at(1));
    }
    // Out of the list first, or the search below would find the scenario itself as another holder.
    m_ListScenarios.removeAt(index);
    // Components it shares with another scenario stay alive there.
    for (Data_Component *component : scenario->listComponents())
        for (const Data_Scenario *other : std::as_const(m_ListScenarios))
            if (other->containsComponent(component)) {
                scenario->removeComponent(component);
                // One other holder is enough; going on could remove the component twice.
                break;
            }
    delete scenario;
    // After a switch these have already run, but with the removed scenario still listed.
    runClosingCalls();
}

void Data_ScenarioManager::moveScenarioUp(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    // The search starts at 1, so the first scenario gives -1 and stays where it is.
    const qsizetype index = m_ListScenarios.indexOf(scenario, 1);
    if (index < 1)
        return;
    m_ListScenarios.swapItemsAt(index - 1, index);
    runClosingCalls();
}

void Data_ScenarioManager::moveScenarioDown(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    const qsizetype index = m_ListScenarios.indexOf(scenario);
    if (index < 0 || index >= m_ListScenarios.size() - 1)
        return;
    m_ListScenarios.swapItemsAt(index, index + 1);
    runClosingCalls();
}
