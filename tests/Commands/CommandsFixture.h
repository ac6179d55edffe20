/*
 * Builds the open project that command tests edit, and takes it down again. The constructor resets
 * the managers, fills in the project and then hooks the observers, which append to one shared log.
 * Tests fill the current scenario with the component helpers, run commands, and read the log and
 * the undo stack. The managers and their observers are static, so fixtures must not overlap: the
 * destructor of one would unhook the other.
 */
#pragma once

#include "Application/AppDataSandbox.h"
#include "Commands/CommandManager.h"
#include "ComponentUpdateTracker.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "GUI/GuiManager.h"
#include "ProgramManager.h"
#include "Results/AutomatedDesignCalculations.h"
#include "Results/IssueManager.h"
#include "Results/ResultsManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SelectionManager.h"
#include "Support/PopUpRecorder.h"

#include <QList>
#include <QPointF>
#include <QStringList>
#include <QUndoStack>

#include <functional>
#include <memory>

// An open project (state 2) with two scenarios, the first current, in a sandboxed application-data
// folder. The hooks of the end of a series record, in order, what runs: "issues", "design",
// "autosave", "results" and "refresh" (an autosave shows up when the next hook finds the flag set).
// `design` is what the automated design does when it runs.
class CommandsFixture
{
public:
    CommandsFixture()
    {
        // The managers are static and keep their state between tests, so the resets come before
        // anything is built on them.
        ProgramManager::reset();
        CommandManager::reset();
        SelectionManager::reset();
        SaveLoadManager::reset();
        ComponentUpdateTracker::reset();

        project = ProgramManager::createEmptyProject();
        first = new Data_Scenario;
        project->scenarioManager()->m_ListScenarios.append(first);
        second = new Data_Scenario;
        project->scenarioManager()->m_ListScenarios.append(second);
        // stack() and the component helpers go through the current scenario, so it has to be set
        // before they are used.
        project->scenarioManager()->m_CurrentScenario = first;
        ProgramManager::setProgramState(ProgramState::ProjectOpen);

        pipes.m_Name = QStringLiteral("Pipes");
        pipes.m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
        pipes.addRecord(0, QStringLiteral("300mm"), QString(), 0.3, 0.0, 0.05, false, 100.0, 0.005, 0.1, 1.2);

        // The lambdas capture `this`, so the destructor has to take them out again.
        IssueManager::setResetObserver([this] { record(QStringLiteral("issues")); });
        AutomatedDesignCalculations::setDesignObserver([this] {
            record(QStringLiteral("design"));
            // Calling an empty std::function would throw, so a test that sets no design still gets
            // its "design" entry and nothing more.
            if (design)
                design();
        });
        ResultsManager::setUpdateObserver([this] { record(QStringLiteral("results")); });
        GuiManager::setRefreshObserver([this] { record(QStringLiteral("refresh")); });
        clearLog();
    }

    ~CommandsFixture()
    {
        // The hooks come off before the resets below, so that nothing these set off can write to
        // the log of a fixture being destroyed.
        IssueManager::setResetObserver({});
        AutomatedDesignCalculations::setDesignObserver({});
        ResultsManager::setUpdateObserver({});
        GuiManager::setRefreshObserver({});
        // Runs in the destructor's body, while `pipes` still exists: conduits of the project hold
        // its address.
        ProgramManager::reset();
        CommandManager::reset();
        SelectionManager::reset();
        SaveLoadManager::reset();
        ComponentUpdateTracker::reset();
    }

    // A copy would not be the object that the hooks captured, and its destructor would unhook the
    // first one.
    CommandsFixture(const CommandsFixture &) = delete;
    CommandsFixture &operator=(const CommandsFixture &) = delete;

    void clearLog()
    {
        log.clear();
        // A flag left set would put "autosave" in front of the next entry.
        SaveLoadManager::resetWasLastSaveAnAutosave();
    }

    QUndoStack *stack() const
    {
        return project->currentScenario()->m_UndoStack;
    }

    // Components put straight into the current scenario, as a project file would hold them.
    template <typename Kind> Kind *add()
    {
        // No command is involved, so the undo stack stays empty and a test can count steps from 0.
        auto *component = new Kind;
        project->currentScenario()->addComponent(component);
        return component;
    }

    Data_Component_Node *node(const QPointF &position = QPointF())
    {
        auto *node = add<Data_Component_Node>();
        auto *label = add<Data_Component_NodeLabel>();
        // The node and its label point at each other, and both directions have to be set.
        node->m_NodeLabel = label;
        label->m_NodeComponent = node;
        node->setPosition(position);
        return node;
    }

    // Attached at the end of both nodes' lists, sized by the one record of `pipes`.
    Data_Component_Conduit *conduit(Data_Component_Node *upstream, Data_Component_Node *downstream)
    {
        auto *conduit = add<Data_Component_Conduit>();
        auto *label = add<Data_Component_ConduitLabel>();
        conduit->m_ConduitLabel = label;
        label->m_ConduitComponent = conduit;
        conduit->m_NodeUS = upstream;
        conduit->m_NodeDS = downstream;
        conduit->setCatalog(&pipes);
        upstream->attachConduit(conduit);
        downstream->attachConduit(conduit);
        return conduit;
    }

    // Declared first, so it exists before the constructor's body runs the resets and is destroyed
    // after the other members.
    std::unique_ptr<AppDataSandbox> sandbox = std::make_unique<AppDataSandbox>();
    PopUpRecorder popUps;
    Data_Project *project = nullptr;
    Data_Scenario *first = nullptr;
    Data_Scenario *second = nullptr;
    // Record 0: 300 mm, minimum cover 1.2 m.
    Data_Catalog_Conduit_Pipe pipes;
    QStringList log;
    std::function<void()> design;

private:
    void record(const QString &step)
    {
        // An autosave has no hook of its own. One made between the design and the results is
        // written by the results hook as "autosave", "results", and clearing the flag keeps the
        // refresh hook from writing it again.
        if (SaveLoadManager::wasLastSaveAnAutosave()) {
            log.append(QStringLiteral("autosave"));
            SaveLoadManager::resetWasLastSaveAnAutosave();
        }
        log.append(step);
    }
};
