/*
 * Shows the choices for flow targets, either one setting for all events or a table with one row
 * per storm event of the active project. The constructor fills the scenario names and events and
 * sets the starting state; after that the slots only switch which controls are visible or enabled.
 * Visibility follows the target type and enabling follows the radio buttons, so the two do not
 * disturb each other.
 */
#include "Form_FlowTargetsManager.h"

#include "CallTraceGuard.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "GUI/Forms/FormFields.h"
#include "ProgramManager.h"
#include "ui_Form_FlowTargetsManager.h"

namespace {

// The values are positions in the target type box and must follow the order in which the
// constructor adds its entries, since the slot compares the box's index with them.
enum FormFlowTargetKind
{
    FormFlowTargetNone = 0,
    FormFlowTargetFixedValue = 1,
    FormFlowTargetMatchEvent = 2,
};

} // namespace

Form_FlowTargetsManager::Form_FlowTargetsManager(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_FlowTargetsManager)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Flow Targets Manager"), true);
    ui->pushButton_Cancel->setFocus();

    const Data_Project *project = ProgramManager::activeProject();
    if (project)
        for (const Data_Scenario *scenario : project->scenarioManager()->listScenarios())
            ui->comboBox_Scenario->addItem(scenario->name());

    ui->radioButton_ApplyToAll->setChecked(true);
    ui->comboBox_ApplyAll_FlowTargetType->addItems(
        {QStringLiteral("None"), QStringLiteral("Fixed Value"), QStringLiteral("Match Event")});
    // Setting the index in code does not emit activated, so the slot that shows and hides the
    // fields does not run; the three fields that "None" has no use for are hidden by hand below.
    ui->comboBox_ApplyAll_FlowTargetType->setCurrentIndex(FormFlowTargetNone);
    ui->comboBox_ApplyAll_Scenario->hide();
    ui->comboBox_ApplyAll_MatchEvent->hide();
    ui->lineEdit_ApplyAll_FixedValue->hide();

    // Without a project the event list is empty and the table gets no rows.
    const QList<Data_Storm_IDFRecord *> events =
        project ? project->stormManager()->listRecords_IDF() : QList<Data_Storm_IDFRecord *>();
    ui->tableWidget->setColumnCount(4);
    ui->tableWidget->setRowCount(int(events.size()));
    for (int column = 0; column < 4; ++column)
        ui->tableWidget->setColumnWidth(column, 140);
    for (int row = 0; row < events.size(); ++row) {
        auto *name = new QTableWidgetItem(events[row]->name());
        // Event names come from the project and serve as row labels, so they can be neither edited
        // nor selected.
        name->setFlags(name->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsSelectable));
        ui->tableWidget->setItem(row, 0, name);
    }
    // Checking a radio button in code emits no clicked signal, so the starting state is applied
    // here.
    checkApplyToRadioButtonStatus();
}

Form_FlowTargetsManager::~Form_FlowTargetsManager()
{
    CALL_TRACE_GUARD();
    delete ui;
}

void Form_FlowTargetsManager::checkApplyToRadioButtonStatus()
{
    CALL_TRACE_GUARD();
    // Only this button is read; when it is off, the individual choice is taken to be on.
    const bool all = ui->radioButton_ApplyToAll->isChecked();
    ui->comboBox_ApplyAll_FlowTargetType->setEnabled(all);
    ui->comboBox_ApplyAll_Scenario->setEnabled(all);
    ui->comboBox_ApplyAll_MatchEvent->setEnabled(all);
    ui->lineEdit_ApplyAll_FixedValue->setEnabled(all);
    ui->tableWidget->setEnabled(!all);
}

// Nothing stores flow targets, so Ok commits nothing and leaves the dialog open.
void Form_FlowTargetsManager::on_pushButton_Ok_clicked()
{
    CALL_TRACE_GUARD();
}

void Form_FlowTargetsManager::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    close();
}

void Form_FlowTargetsManager::on_comboBox_ApplyAll_FlowTargetType_activated(int index)
{
    CALL_TRACE_GUARD();
    ui->comboBox_ApplyAll_Scenario->setVisible(index == FormFlowTargetMatchEvent);
    ui->comboBox_ApplyAll_MatchEvent->setVisible(index == FormFlowTargetMatchEvent);
    ui->lineEdit_ApplyAll_FixedValue->setVisible(index == FormFlowTargetFixedValue);
}

void Form_FlowTargetsManager::on_radioButton_ApplyToAll_clicked()
{
    CALL_TRACE_GUARD();
    checkApplyToRadioButtonStatus();
}

void Form_FlowTargetsManager::on_radioButton_ApplyIndividually_clicked()
{
    CALL_TRACE_GUARD();
    checkApplyToRadioButtonStatus();
}
