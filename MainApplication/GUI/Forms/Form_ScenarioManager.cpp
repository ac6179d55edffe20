/*
 * Shows the project's scenarios in a list and lets the user make one current, rename, add, delete
 * or reorder them. Each handler first turns the list's current row into a scenario by its
 * position, does nothing if there is none, and otherwise acts on it through the project's scenario
 * manager. The widget keeps names only, so the handlers that change the list or a name refill it
 * afterwards to keep rows and scenarios in step. Choosing a scenario is the one operation that
 * also closes the dialog.
 */
#include "Form_ScenarioManager.h"

#include "CallTraceGuard.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/GuiManager.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "ui_Form_ScenarioManager.h"

namespace {

// Null when no project is active. The handlers that start from getScenarioFromList() need no check
// of their own, because a scenario can only come from a manager that exists.
Data_ScenarioManager *formScenarioManagerScenarios()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    return project ? project->scenarioManager() : nullptr;
}

} // namespace

Form_ScenarioManager::Form_ScenarioManager(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_ScenarioManager)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Scenario Manager"), true);
    ui->pushButton_Close->setFocus();
    FormFields::makeNameOnly(ui->lineEdit_CurrentScenario);
    refresh();
}

Form_ScenarioManager::~Form_ScenarioManager()
{
    CALL_TRACE_GUARD();
    delete ui;
}

void Form_ScenarioManager::refresh()
{
    CALL_TRACE_GUARD();
    ui->listWidget_ScenarioNames->clear();
    const Data_ScenarioManager *scenarios = formScenarioManagerScenarios();
    if (!scenarios)
        return;
    const Data_Scenario *current = scenarios->currentScenario();
    ui->lineEdit_CurrentScenario->setText(current ? current->name() : QString());
    const QList<Data_Scenario *> list = scenarios->listScenarios();
    QStringList names;
    for (const Data_Scenario *scenario : list)
        names << scenario->name();
    // The position passed on is that of the current scenario, not of the row the user last worked
    // on. It is -1 when there is no current scenario, as indexOf() then finds nothing.
    FormFields::fillList(ui->listWidget_ScenarioNames, names, int(list.indexOf(current)));
}

// Relies on the rows standing in the same order as listScenarios(), which holds as long as
// refresh() has run since the last change to that list.
Data_Scenario *Form_ScenarioManager::getScenarioFromList() const
{
    CALL_TRACE_GUARD();
    const Data_ScenarioManager *scenarios = formScenarioManagerScenarios();
    if (!scenarios)
        return nullptr;
    const QList<Data_Scenario *> list = scenarios->listScenarios();
    const int row = ui->listWidget_ScenarioNames->currentRow();
    // currentRow() is -1 when no row is current, and the upper bound guards against a list that
    // has become shorter than the widget.
    return row >= 0 && row < list.size() ? list[row] : nullptr;
}

void Form_ScenarioManager::selectScenario()
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = getScenarioFromList();
    if (!scenario)
        return;
    formScenarioManagerScenarios()->setCurrentScenario(scenario);
    close();
}

void Form_ScenarioManager::on_pushButton_Select_clicked()
{
    CALL_TRACE_GUARD();
    selectScenario();
}

void Form_ScenarioManager::on_listWidget_ScenarioNames_itemDoubleClicked(QListWidgetItem *)
{
    CALL_TRACE_GUARD();
    selectScenario();
}

void Form_ScenarioManager::on_pushButton_Rename_clicked()
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = getScenarioFromList();
    if (!scenario)
        return;
    bool ok = false;
    // The old name appears in the title only; the input starts empty, so accepting it untouched
    // gives an empty name and changes nothing.
    const QString name = DialogSeam::getText(this, QStringLiteral("Rename Scenario: ") + scenario->name(),
                                             QStringLiteral("New name:"), QString(), &ok);
    if (!ok || name.isEmpty())
        return;
    // Exact, case-sensitive and untrimmed: its own name is taken too.
    for (const Data_Scenario *other : formScenarioManagerScenarios()->listScenarios()) {
        // With "Base" in the list, "Base" is refused while "base" and "Base " are accepted as
        // different names.
        if (other->name() == name) {
            PopUpMessageManager::popup(QStringLiteral("Invalid name"),
                                       QStringLiteral("The name \"") + name +
                                           QStringLiteral("\" is already in use."),
                                       2, __FILE__, __LINE__);
            GuiManager::refresh();
            return;
        }
    }
    // The name is written straight into the scenario and not through the manager, so this method
    // has to autosave and refresh by itself. The duplicate check must come first, as nothing here
    // puts the old name back.
    scenario->m_Name = name;
    SaveLoadManager::autosave();
    refresh();
    GuiManager::refresh();
}

void Form_ScenarioManager::on_pushButton_Add_clicked()
{
    CALL_TRACE_GUARD();
    Data_ScenarioManager *scenarios = formScenarioManagerScenarios();
    if (!scenarios)
        return;
    // The new scenario is handed to the manager and no pointer to it is kept here; the refill
    // below reads it back from the manager's list.
    scenarios->addScenario(new Data_Scenario);
    refresh();
}

void Form_ScenarioManager::on_pushButton_Delete_clicked()
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = getScenarioFromList();
    if (!scenario)
        return;
    Data_ScenarioManager *scenarios = formScenarioManagerScenarios();
    // Keeps the current scenario from being removed while it is in use. To delete it, the user
    // must first make another one current; if it is the sole scenario, it stays.
    if (scenario == scenarios->currentScenario()) {
        PopUpMessageManager::popup(QStringLiteral("Mornvale"),
                                   QStringLiteral("The current scenario can't be deleted."), 2, __FILE__,
                                   __LINE__);
        return;
    }
    scenarios->removeScenario(scenario);
    // The rows below the removed one have moved up, so the widget must be refilled before a row is
    // looked up again. The scenario pointer is not used after the removal.
    refresh();
}

void Form_ScenarioManager::on_pushButton_MoveUp_clicked()
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = getScenarioFromList();
    if (!scenario)
        return;
    // Whether the scenario is already first is not checked here; that case is left to the manager,
    // as is the last row when moving down.
    formScenarioManagerScenarios()->moveScenarioUp(scenario);
    refresh();
}

void Form_ScenarioManager::on_pushButton_MoveDown_clicked()
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = getScenarioFromList();
    if (!scenario)
        return;
    formScenarioManagerScenarios()->moveScenarioDown(scenario);
    refresh();
}

void Form_ScenarioManager::on_pushButton_Close_clicked()
{
    CALL_TRACE_GUARD();
    close();
}
