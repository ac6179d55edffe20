#include "CommandManager.h"

#include "CallTraceGuard.h"
#include "Commands/Command.h"
#include "Commands/Command_DesignedValues.h"
#include "ComponentUpdateTracker.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "GUI/GuiManager.h"
#include "Plan/PlanManager.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "Results/AutomatedDesignCalculations.h"
#include "Results/IssueManager.h"
#include "Results/ResultsManager.h"
#include "Results/ResultsManagerParts.h"
#include "SaveLoad/AutosaveRecords.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SelectionManager.h"

#include <QDebug>
#include <QUndoStack>

namespace {

// Number of series open now; never below 0.
qint32 s_SeriesDepth = 0;
// 1 from just before the issue reset until just after the undo step is ended.
quint32 s_SeriesEnding = 0;
bool s_ImplicitLocking = true;
bool s_AutomaticDesignUpdating = true;
// While the design runs on the side, its commands are carried out at once and dropped.
bool s_OnTheSide = false;
// The stack and its top step when the outermost series started: the step it pushes is another.
const QUndoStack *s_SeriesStack = nullptr;
const QUndoCommand *s_SeriesTopStep = nullptr;

QUndoStack *commandManagerUndoStack()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    Data_Scenario *scenario = project ? project->currentScenario() : nullptr;
    return scenario ? scenario->m_UndoStack : nullptr;
}

// The state an undo returns to is the one its series started from, and the state a redo returns
// to the one its series' design ended at when that design was the series' last step: the design
// takes back what it knew there, so the step's reports of what it put back send no part to be
// designed again.
void commandManagerPartsKnownAfterStep(const QUndoStack *stack, bool undo)
{
    CALL_TRACE_GUARD();
    const QUndoCommand *step = stack->command(undo ? stack->index() : stack->index() - 1);
    if (!step || step->childCount() == 0)
        return;
    if (undo) {
        for (int i = 0; i < step->childCount(); ++i)
            if (const auto *design = dynamic_cast<const Command_DesignedValues *>(step->child(i))) {
                AutomatedDesignCalculations::partsPutBack(design->knownBefore());
                return;
            }
        return;
    }
    if (const auto *design = dynamic_cast<const Command_DesignedValues *>(step->child(step->childCount() - 1)))
        AutomatedDesignCalculations::partsPutBack(design->knownAfter());
}

// What the results, the autosave and the plan keep for the way back through the last step: what
// stood when the outermost series or an undo or redo started, then which step leads back to it.
void commandManagerWayBackSeriesStarting()
{
    CALL_TRACE_GUARD();
    ResultsManager::seriesStarting();
    SaveLoadManager::AutosaveRecords::seriesStarting();
    PlanManager::seriesStarting();
}

void commandManagerWayBackStepStarting(const void *step, bool undo)
{
    CALL_TRACE_GUARD();
    ResultsManager::historyStepStarting(step, undo);
    SaveLoadManager::AutosaveRecords::historyStepStarting(step, undo);
    PlanManager::historyStepStarting(step, undo);
}

void commandManagerKeepWayBack(const void *step, bool undo)
{
    CALL_TRACE_GUARD();
    ResultsManager::keepWayBack(step, undo);
    SaveLoadManager::AutosaveRecords::keepWayBack(step, undo);
    PlanManager::keepWayBack(step, undo);
}

void commandManagerForgetWayBack()
{
    CALL_TRACE_GUARD();
    ResultsManager::forgetWayBack();
    SaveLoadManager::AutosaveRecords::forgetWayBack();
    PlanManager::forgetWayBack();
}

// Undo and redo share everything but the stack call and the message.
void commandManagerStepThroughHistory(bool undo)
{
    CALL_TRACE_GUARD();
    SelectionManager::clearSelection();
    IssueManager::resetCheckForErrors();
    QUndoStack *stack = commandManagerUndoStack();
    if (!stack || !(undo ? stack->canUndo() : stack->canRedo())) {
        PopUpMessageManager::popup(undo ? QStringLiteral("Undo") : QStringLiteral("Redo"),
                                   undo ? QStringLiteral("No commands to undo")
                                        : QStringLiteral("No commands to redo"),
                                   PopUpMessageManager::Information, __FILE__, __LINE__);
        return;
    }
    const QUndoCommand *step = stack->command(undo ? stack->index() - 1 : stack->index());
    commandManagerWayBackStepStarting(step, undo);
    if (undo)
        stack->undo();
    else
        stack->redo();
    commandManagerPartsKnownAfterStep(stack, undo);
    // Results before the autosave here, while the end of a series autosaves first.
    ResultsManager::updateResultsAfterEdit();
    SaveLoadManager::autosave();
    GuiManager::refresh();
    commandManagerKeepWayBack(step, !undo);
}

} // namespace

void CommandManager::startCommandSeries(const QString &text)
{
    CALL_TRACE_GUARD();
    if (s_SeriesEnding || s_OnTheSide)
        return;
    if (s_SeriesDepth == 0)
        if (QUndoStack *stack = commandManagerUndoStack()) {
            AutomatedDesignCalculations::seriesStarting();
            commandManagerWayBackSeriesStarting();
            s_SeriesStack = stack;
            s_SeriesTopStep = stack->command(stack->index() - 1);
            stack->beginMacro(text);
        }
    ++s_SeriesDepth;
}

void CommandManager::endCommandSeries()
{
    CALL_TRACE_GUARD();
    if (s_SeriesEnding || s_OnTheSide)
        return;
    if (s_SeriesDepth == 0) {
        qDebug().noquote() << QStringLiteral("CRITICAL: EXTRA END SERIES COMMAND ENCOUNTERED. SET BREAKPOINT "
                                             "HERE AND RUN IN DEBUG TO FIND IT.");
        return;
    }
    if (--s_SeriesDepth != 0)
        return;

    s_SeriesEnding = 1;
    IssueManager::resetCheckForErrors();
    if (s_AutomaticDesignUpdating)
        AutomatedDesignCalculations::updateDesignAfterEdit();
    if (QUndoStack *stack = commandManagerUndoStack())
        stack->endMacro();
    s_SeriesEnding = 0;
    SaveLoadManager::autosave();
    ResultsManager::updateResultsAfterEdit();
    GuiManager::refresh();
    // Undoing the step the series pushed returns to what its start stood on.
    QUndoStack *stack = commandManagerUndoStack();
    const QUndoCommand *step = stack && stack == s_SeriesStack ? stack->command(stack->index() - 1) : nullptr;
    commandManagerKeepWayBack(step != s_SeriesTopStep ? step : nullptr, true);
    s_SeriesStack = nullptr;
    s_SeriesTopStep = nullptr;
}

void CommandManager::pushCommand(Command *command)
{
    CALL_TRACE_GUARD();
    if (s_OnTheSide) {
        command->redo();
        delete command;
        return;
    }
    QUndoStack *stack = commandManagerUndoStack();
    if (!stack) {
        qDebug() << "ERROR: a command was pushed without a current scenario";
        delete command;
        return;
    }
    // A step of its own, outside any series: no undo or redo leads back to the results before it.
    if (s_SeriesDepth == 0 && !s_SeriesEnding)
        commandManagerForgetWayBack();
    stack->push(command);
}

bool CommandManager::isCommandSeriesInProgress()
{
    CALL_TRACE_GUARD();
    return s_SeriesDepth != 0;
}

bool CommandManager::isCommandSeriesEnding()
{
    CALL_TRACE_GUARD();
    return s_SeriesEnding != 0;
}

void CommandManager::setCommandsOnTheSide(bool onTheSide)
{
    CALL_TRACE_GUARD();
    s_OnTheSide = onTheSide;
    // What runs on the side is put back before anyone reads it: nothing to report.
    ComponentUpdateTracker::setUpdatesMuted(onTheSide);
}

void CommandManager::enableImplicitLocking()
{
    CALL_TRACE_GUARD();
    s_ImplicitLocking = true;
}

void CommandManager::disableImplicitLocking()
{
    CALL_TRACE_GUARD();
    s_ImplicitLocking = false;
}

bool CommandManager::isImplicitLockingEnabled()
{
    CALL_TRACE_GUARD();
    return s_ImplicitLocking;
}

void CommandManager::enableAutomaticDesignUpdating()
{
    CALL_TRACE_GUARD();
    s_AutomaticDesignUpdating = true;
}

void CommandManager::disableAutomaticDesignUpdating()
{
    CALL_TRACE_GUARD();
    s_AutomaticDesignUpdating = false;
}

bool CommandManager::isAutomaticDesignUpdatingEnabled()
{
    CALL_TRACE_GUARD();
    return s_AutomaticDesignUpdating;
}

bool CommandManager::canUndo()
{
    CALL_TRACE_GUARD();
    QUndoStack *stack = commandManagerUndoStack();
    return stack && stack->canUndo();
}

bool CommandManager::canRedo()
{
    CALL_TRACE_GUARD();
    QUndoStack *stack = commandManagerUndoStack();
    return stack && stack->canRedo();
}

void CommandManager::undoCommand()
{
    CALL_TRACE_GUARD();
    commandManagerStepThroughHistory(true);
}

void CommandManager::redoCommand()
{
    CALL_TRACE_GUARD();
    commandManagerStepThroughHistory(false);
}

void CommandManager::clearCommands()
{
    CALL_TRACE_GUARD();
    const quint32 previousState = ProgramManager::programState();
    ProgramManager::setProgramState(ProgramState::ClearingUndo);
    if (Data_Project *project = ProgramManager::activeProject())
        for (Data_Scenario *scenario : project->scenarioManager()->listScenarios())
            scenario->m_UndoStack->clear();
    ProgramManager::setProgramState(previousState);
    // The history goes when something outside the components changed (catalogs, rainfall, options):
    // neither the next design nor the next results can take any part as it stands.
    AutomatedDesignCalculations::forgetParts();
    ResultsManagerParts::forget();
    commandManagerForgetWayBack();
}

void CommandManager::reset()
{
    CALL_TRACE_GUARD();
    s_SeriesDepth = 0;
    s_SeriesEnding = 0;
    s_SeriesStack = nullptr;
    s_SeriesTopStep = nullptr;
    s_ImplicitLocking = true;
    s_AutomaticDesignUpdating = true;
    s_OnTheSide = false;
    ComponentUpdateTracker::setUpdatesMuted(false);
}
