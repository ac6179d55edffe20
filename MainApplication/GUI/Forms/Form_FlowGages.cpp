/*
 * Gathers the flow gauges of all scenarios in the active project and shows, for the name picked,
 * one line per matching gauge with its scenario and two peak flows. The constructor brings the
 * results up to date, then fills the name list; selecting the first name there triggers the
 * results, as does each later change of selection. Both refresh methods share the gauge and
 * scenario lists, which hold plain pointers into the project.
 */
#include "Form_FlowGages.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "GUI/Forms/FormFields.h"
#include "ProgramManager.h"
#include "Results/ResultsManager.h"
#include "ui_Form_FlowGages.h"

Form_FlowGages::Form_FlowGages(QWidget *parent) : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_FlowGages)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Flow Gages"), true);
    // Connected before the names are filled, so that selecting the first row already shows its
    // results.
    connect(ui->listWidget_FlowGages, &QListWidget::currentItemChanged, this,
            &Form_FlowGages::refreshFlowGageResults);
    // The flows must match the network as it stands.
    ResultsManager::updateResults();
    refreshFlowGageNames();
}

Form_FlowGages::~Form_FlowGages()
{
    CALL_TRACE_GUARD();
    delete ui;
}

void Form_FlowGages::refreshFlowGageNames()
{
    CALL_TRACE_GUARD();
    m_ListFlowGages.clear();
    m_ListScenarios.clear();
    m_ListNames.clear();
    ui->listWidget_FlowGages->clear();
    const Data_Project *project = ProgramManager::activeProject();
    if (!project)
        return;
    for (Data_Scenario *scenario : project->scenarioManager()->listScenarios())
        for (Data_Component *component : scenario->listComponents())
            if (component->isFlowGage()) {
                // Gauge and scenario are appended together, which keeps the two lists matched by
                // index. The name list loses that match once its duplicates are removed.
                m_ListFlowGages.append(component->toFlowGage());
                m_ListNames.append(component->name());
                m_ListScenarios.append(scenario);
            }
    m_ListNames.removeDuplicates();
    ui->listWidget_FlowGages->addItems(m_ListNames);
    ui->listWidget_FlowGages->setCurrentRow(0);
}

void Form_FlowGages::refreshFlowGageResults()
{
    CALL_TRACE_GUARD();
    ui->listWidget_Scenarios->clear();
    ui->listWidget_PeakFlowDesignSheet->clear();
    ui->listWidget_PeakFlowUnmitigated->clear();
    const QListWidgetItem *current = ui->listWidget_FlowGages->currentItem();
    if (!current)
        return;
    const QString name = current->text();
    // Goes through all gauges instead of stopping at the first match: the name stands for one
    // gauge in each of several scenarios. Each match adds one line to all three lists, so equal
    // rows belong together.
    for (int i = 0; i < m_ListFlowGages.size(); ++i) {
        Data_Component_FlowGage *gage = m_ListFlowGages[i];
        if (gage->name() != name)
            continue;
        ui->listWidget_Scenarios->addItem(m_ListScenarios[i]->name());
        // Internal units on purpose, whatever the project's flow units.
        ui->listWidget_PeakFlowDesignSheet->addItem(
            QString::number(ResultsManager::getResult_Rational_DesignSheetPeakFlowToFlowGage(gage), 'f', 3));
        ui->listWidget_PeakFlowUnmitigated->addItem(QString::number(
            ResultsManager::getResult_Rational_UnmitigatedPeakFlowToFlowGage(m_ListScenarios[i], gage), 'f',
            3));
    }
}

void Form_FlowGages::on_pushButton_Close_clicked()
{
    CALL_TRACE_GUARD();
    close();
}
