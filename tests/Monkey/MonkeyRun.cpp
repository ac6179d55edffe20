/*
 * Plays an action list in a fresh window on the generated project and stops at the first fault.
 * Ordinary actions run between MonkeyInvariants' before() and after(), while the check line undoes
 * and redoes each scenario's history and then saves and reopens the project. Both paths share the
 * baselines, the states that undoing everything must lead back to: they are taken whenever a
 * scenario's history is empty and dropped when an action makes them doubtful.
 */
#include "MonkeyRun.h"

#include "Commands/CommandManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "GUI/GuiFixture.h"
#include "GUI/Panels/Component/ComponentsPanel.h"
#include "GUI/Panels/Properties/PropertiesPanel.h"
#include "MonkeyActions.h"
#include "MonkeyInvariants.h"
#include "MonkeyProjectGenerator.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_View.h"
#include "SaveLoad/CatalogDump.h"
#include "SaveLoad/ProjectDump.h"
#include "SaveLoad/ProjectLevelDump.h"
#include "Support/CanonicalState.h"

#include <QPushButton>
#include <QUndoStack>

#include <cstdio>

namespace {

Data_Project *monkeyProject()
{
    return ProgramManager::activeProject();
}

// What the file keeps of a project, field by field.
QStringList monkeySavedFields(Data_Project *project)
{
    // The comparison goes by position, so both sides must be built by this one function, in this
    // order.
    return projectLevelDump(project) + CatalogDump::manager(project->catalogManager()) +
           ProjectDump(project, false).lines();
}

QString monkeyFirstDifference(const QStringList &actual, const QStringList &expected)
{
    // A missing line reads as empty in the comparison and as "(none)" in the text. Lists that
    // agree give an empty text.
    for (qsizetype i = 0; i < qMax(actual.size(), expected.size()); ++i)
        if (actual.value(i) != expected.value(i))
            return QStringLiteral("%1 (expected %2)")
                .arg(actual.value(i, QStringLiteral("(none)")), expected.value(i, QStringLiteral("(none)")));
    return QString();
}

} // namespace

MonkeyRun::MonkeyRun(GuiFixture &fixture) : m_Fixture(fixture)
{
}

QString MonkeyRun::kind(const QString &fault)
{
    // "a ghost stays with nothing dragged: type 3" becomes "a ghost stays with nothing dragged".
    // Whatever varies from run to run therefore belongs after the first colon and space of a
    // fault's text.
    const qsizetype colon = fault.indexOf(QStringLiteral(": "));
    return colon < 0 ? fault : fault.left(colon);
}

QString MonkeyRun::play(const QStringList &actions, qsizetype *failedStep)
{
    GuiFixture fixture;
    fixture.window->resize(1200, 800);
    fixture.window->show();
    // The setup faults return before any step and leave failedStep as the caller set it.
    if (!QTest::qWaitForWindowExposed(fixture.window))
        return QStringLiteral("setup: the window was not shown");
    fixture.window->activateWindow();
    if (!fixture.clickMenuEntry(QStringLiteral("File"), QStringLiteral("New")) || !monkeyProject())
        return QStringLiteral("setup: no new project");
    MonkeyProjectGenerator::generate(fixture.folder.path());
    fixture.clickMenuEntry(QStringLiteral("Plan"), QStringLiteral("Zoom to Extents"));

    MonkeyRun run(fixture);
    // The generator has just emptied the histories, so this takes the generated state as the first
    // baseline.
    run.rememberUnchangedScenarios();
    MonkeyInvariants invariants;
    for (qsizetype step = 0; step < actions.size(); ++step) {
        const QString &action = actions.at(step);
        std::printf("monkey step %lld: %s\n", static_cast<long long>(step), qPrintable(action));
        // Flushed before the action runs: a crash would lose a buffered line, and
        // MonkeyProcess::run() would name an earlier step.
        std::fflush(stdout);
        QString fault;
        if (action == MonkeyActions::check()) {
            fault = run.check();
        } else {
            const bool outside = MonkeyActions::mayChangeOutsideHistory(action);
            // A form that changes data outside the history clears the histories and may make a
            // step of the design at once: where the undo of everything lands is then unknown.
            QHash<const Data_Scenario *, const QUndoCommand *> firstSteps;
            // An empty history gives null for its first command, so the comparison after the
            // action also notices a history that began or was emptied.
            if (outside)
                for (Data_Scenario *scenario : monkeyProject()->scenarioManager()->listScenarios())
                    firstSteps.insert(scenario, scenario->m_UndoStack->command(0));
            // Nothing that changes data may come between this and perform(), or it would be blamed
            // on the action.
            invariants.before(outside);
            if (!MonkeyActions::perform(action, fixture.dialogs))
                fault = QStringLiteral("not an action: ") + action;
            else
                fault = invariants.after();
            // A different first command means that the history was started anew from a state
            // nobody recorded. Without its baseline, the scenario is still undone and redone in a
            // check, but not compared with a start.
            if (outside && monkeyProject())
                for (Data_Scenario *scenario : monkeyProject()->scenarioManager()->listScenarios())
                    if (scenario->m_UndoStack->command(0) != firstSteps.value(scenario, nullptr))
                        run.m_Baselines.remove(scenario);
        }
        // Replaces any other fault and ends the run, since the next steps and the baselines need a
        // project.
        if (!monkeyProject())
            fault = QStringLiteral("the project was closed");
        if (!fault.isEmpty()) {
            if (failedStep)
                *failedStep = step;
            return fault;
        }
        run.rememberUnchangedScenarios();
    }
    return QString();
}

void MonkeyRun::rememberUnchangedScenarios()
{
    // With no steps, the present state is where undoing everything ends. The count is used and not
    // the index: a history undone to step 0 still holds its steps and keeps the baseline it had.
    for (Data_Scenario *scenario : monkeyProject()->scenarioManager()->listScenarios())
        if (scenario->m_UndoStack->count() == 0)
            m_Baselines.insert(scenario, CanonicalState::of(scenario));
}

QString MonkeyRun::check()
{
    // The user puts down whatever the plan holds first.
    QTest::keyClick(PlanManager::currentView(), Qt::Key_Escape);
    QTest::keyClick(PlanManager::currentView(), Qt::Key_Escape);
    // Undo comes first because reopening replaces the project, and the steps made so far go with
    // it. After a fault here the project is not saved.
    QString fault = undoAndRedoEverything();
    if (fault.isEmpty())
        fault = saveAndReopen();
    // The project as it was opened is where the next undo of everything must arrive.
    m_Baselines.clear();
    // The old entries were keyed by scenarios of the project before it was reopened. If the
    // opening failed there may be no project to take new ones from.
    if (monkeyProject())
        rememberUnchangedScenarios();
    return fault;
}

QString MonkeyRun::saveAndReopen()
{
    const QString path = m_Fixture.folder.filePath(QStringLiteral("monkey.mv"));
    // The number of messages before saving tells a new message from an old one; otherwise the
    // success of an earlier check could pass for this one.
    const qsizetype messages = m_Fixture.popUps.messages.size();
    m_Fixture.dialogs.fileAnswers = {path};
    m_Fixture.clickMenuEntry(QStringLiteral("File"), QStringLiteral("Save As"));
    // Cleared so that this path cannot answer a file dialog opened by a later action.
    m_Fixture.dialogs.fileAnswers.clear();
    if (m_Fixture.popUps.messages.size() == messages ||
        m_Fixture.popUps.messages.last().text != QStringLiteral("Project file saved successfully."))
        return QStringLiteral("the project was not saved: %1")
            .arg(m_Fixture.popUps.messages.size() > messages ? m_Fixture.popUps.messages.last().text
                                                              : QStringLiteral("no message"));
    // Read before opening, while the saved project is still the active one.
    const QStringList saved = monkeySavedFields(monkeyProject());
    ProgramManager::openProject(path, false);
    if (!monkeyProject() || ProgramManager::programState() != ProgramState::ProjectOpen ||
        ProgramManager::activeProjectFilePath() != path)
        return QStringLiteral("the saved project does not open: %1")
            .arg(m_Fixture.popUps.messages.isEmpty() ? QStringLiteral("no message")
                                                     : m_Fixture.popUps.messages.last().text);
    const QStringList read = monkeySavedFields(monkeyProject());
    if (read != saved)
        return QStringLiteral("the reopened project differs from the saved one: ") +
               monkeyFirstDifference(read, saved);
    return QString();
}

QString MonkeyRun::undoAndRedoEverything()
{
    Data_ScenarioManager *scenarios = monkeyProject()->scenarioManager();
    const QList<Data_Scenario *> list = scenarios->listScenarios();
    // Kept as an index because the scenario box is operated by position.
    const qsizetype current = list.indexOf(scenarios->currentScenario());
    PropertiesPanel *panel = GuiManager::propertiesPanel();
    ComponentsPanel *tools = GuiManager::componentsPanel();
    for (qsizetype i = 0; i < list.size(); ++i) {
        Data_Scenario *scenario = list.at(i);
        panel->comboBox_Scenario_Activated(int(i));
        // Makes sure that the box and the list have the same order; the Undo and Redo buttons
        // below are meant to act on this scenario.
        if (monkeyProject()->currentScenario() != scenario)
            return QStringLiteral("the scenario could not be chosen: %1").arg(scenario->m_Name);
        const QStringList before = CanonicalState::of(scenario);
        QUndoStack *stack = scenario->m_UndoStack;
        // Steps the user undid stay undone.
        const int index = stack->index();
        // The guard ends the loop when a click has no effect: a history of 5 steps allows 7
        // clicks, and the test after the loop then reports what is left.
        for (int guard = stack->count() + 2; stack->canUndo() && guard > 0; --guard)
            QTest::mouseClick(tools->undoButton(), Qt::LeftButton);
        if (stack->canUndo())
            return QStringLiteral("the Undo button stops short: %1 steps left").arg(stack->index());
        QString fault = MonkeyInvariants::planItems();
        if (fault.isEmpty())
            fault = MonkeyInvariants::references(monkeyProject());
        if (!fault.isEmpty())
            return QStringLiteral("after undoing everything, ") + fault;
        // Scenarios without a baseline skip only this comparison.
        if (m_Baselines.contains(scenario)) {
            const QStringList undone = CanonicalState::of(scenario);
            if (undone != m_Baselines.value(scenario))
                return QStringLiteral("undoing everything does not give back the start: %1: %2")
                    .arg(scenario->m_Name, monkeyFirstDifference(undone, m_Baselines.value(scenario)));
        }
        // Redoes up to the step where the history stood, not to its end: at step 3 of 5 it takes 3
        // clicks and leaves the last two steps undone.
        for (int guard = index + 2; stack->index() < index && guard > 0; --guard)
            QTest::mouseClick(tools->redoButton(), Qt::LeftButton);
        if (stack->index() != index)
            return QStringLiteral("the Redo button stops short: at step %1 of %2").arg(stack->index()).arg(index);
        const QStringList redone = CanonicalState::of(scenario);
        if (redone != before)
            return QStringLiteral("redoing everything does not give back the end: %1: %2")
                .arg(scenario->m_Name, monkeyFirstDifference(redone, before));
        // The data can be right while the plan is not, so the items are matched again after
        // redoing.
        fault = MonkeyInvariants::planItems();
        if (!fault.isEmpty())
            return QStringLiteral("after redoing everything, ") + fault;
    }
    // Returns to the scenario the user had chosen, so that the check leaves the run where it was.
    panel->comboBox_Scenario_Activated(int(current));
    return QString();
}
