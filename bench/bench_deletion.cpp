// Deleting selections of generated networks of 1,000, 10,000 and 30,000 conduits: every tenth node,
// and every node. The cascade (links, conduits, lateral nodes and their connections, control
// devices, rotations) runs as one step on the GUI thread, so it must grow with the number of
// components it deletes. Undo and redo of that step are timed beside it. The end of the series
// (autosave, results) is not timed: the benchmark holds a series open around the deletion, as a
// caller's series would, and the automated design is switched off.
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "ProgramManager.h"
#include "SelectionManager.h"
#include "Support/NetworkGenerator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QUndoStack>

#include <algorithm>
#include <cstdio>

namespace {

struct DeletionFigures
{
    qsizetype components = 0;
    qsizetype selected = 0;
    qsizetype deleted = 0;
    double deleteMs = 0.0;
    double undoMs = 0.0;
    double redoMs = 0.0;
};

double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// A fresh project holding one generated network; every step-th node is selected and deleted.
DeletionFigures deleteNodes(qint64 conduits, int step)
{
    Data_Project *project = ProgramManager::createEmptyProject();
    auto *scenario = new Data_Scenario;
    project->scenarioManager()->m_ListScenarios.append(scenario);
    project->scenarioManager()->m_CurrentScenario = scenario;
    ProgramManager::setProgramState(ProgramState::ProjectOpen);

    NetworkGenerator::Options options;
    options.conduits = conduits;
    options.outlets = int(std::max<qint64>(1, conduits / 2000));
    options.extendNewest = 0.6;
    options.lateralShare = 0.15;
    NetworkGenerator::generate(scenario, options);

    DeletionFigures figures;
    figures.components = scenario->listComponents().size();
    const QList<Data_Component_Node *> nodes = scenario->listNodes();
    QList<ComponentID> picked;
    for (qsizetype i = 0; i < nodes.size(); i += step)
        picked.append(nodes.at(i)->id());
    SelectionManager::selectComponents_Group_Reset(picked);
    figures.selected = SelectionManager::currentSelection_All().size();

    QElapsedTimer timer;
    CommandManager::startCommandSeries(QStringLiteral("Benchmark"));
    timer.start();
    CommandManager::Data::deleteSelectedComponents();
    figures.deleteMs = elapsedMs(timer);
    CommandManager::endCommandSeries();
    figures.deleted = figures.components - scenario->listComponents().size();

    QUndoStack *stack = scenario->m_UndoStack;
    timer.start();
    stack->undo();
    figures.undoMs = elapsedMs(timer);
    timer.start();
    stack->redo();
    figures.redoMs = elapsedMs(timer);
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The end of each series autosaves: into the test folders, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    CommandManager::disableAutomaticDesignUpdating();
    std::printf("%9s %6s %10s %9s %8s %10s %10s %9s %9s\n", "conduits", "every", "components", "selected",
                "deleted", "delete ms", "ns/deleted", "undo ms", "redo ms");
    for (const qint64 size : {qint64(1000), qint64(10000), qint64(30000)}) {
        for (const int step : {10, 1}) {
            const DeletionFigures figures = deleteNodes(size, step);
            std::printf("%9lld %6d %10lld %9lld %8lld %10.2f %10.0f %9.2f %9.2f\n", size, step,
                        qint64(figures.components), qint64(figures.selected), qint64(figures.deleted),
                        figures.deleteMs,
                        figures.deleteMs * 1e6 / double(std::max<qsizetype>(1, figures.deleted)),
                        figures.undoMs, figures.redoMs);
        }
    }
    ProgramManager::closeProject();
    return 0;
}
