/*
 * Fills a table from the stored results of all scenarios in the active project, without computing
 * any flows itself. The IDF records of the storm manager set the columns, and values are matched
 * to them by position, so event i stands in column i + 1. Each refresh empties the table and
 * inserts the rows again, one or two per scenario depending on whether its result has mitigated
 * flows.
 */
#include "ResultsTable_PeakFlowSummaryTable.h"

#include "CallTraceGuard.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "GUI/ResultsTable_Cells.h"
#include "ProgramManager.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/ResultsManager.h"

#include <QIcon>
#include <QTableWidget>
#include <QVBoxLayout>

ResultsTable_PeakFlowSummaryTable::ResultsTable_PeakFlowSummaryTable(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), m_TableWidget(new QTableWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    setWindowIcon(QIcon(QStringLiteral(":/GUI/Resources/Images/QZA_Icon.png")));
    layout->addWidget(m_TableWidget);
    // Runs last, since refresh needs the table; the dialog is filled as soon as it exists.
    refresh();
}

QTableWidget *ResultsTable_PeakFlowSummaryTable::tableWidget() const
{
    CALL_TRACE_GUARD();
    return m_TableWidget;
}

void ResultsTable_PeakFlowSummaryTable::refresh()
{
    CALL_TRACE_GUARD();
    using namespace ResultsTable_Cells;
    setWindowTitle(QStringLiteral("Quantity Control Summary: All Scenarios (") +
                   UnitsManager::unitString(UnitRoles::Flow) + QLatin1Char(')'));
    // Emptied before the project check, so that no rows of an earlier project remain when none is
    // open. Starting from zero rows also lets the loop below insert each row at its own index.
    m_TableWidget->clearContents();
    m_TableWidget->setRowCount(0);
    const Data_Project *project = ProgramManager::activeProject();
    if (!project)
        return;

    const QList<Data_Storm_IDFRecord *> events = project->stormManager()->listRecords_IDF();
    // One more than the events, for the scenario names: three events make four columns.
    m_TableWidget->setColumnCount(int(events.size()) + 1);
    m_TableWidget->setColumnWidth(0, 200);
    QStringList headers{QStringLiteral("Scenario")};
    for (const Data_Storm_IDFRecord *event : events)
        headers.append(event->name());
    m_TableWidget->setHorizontalHeaderLabels(headers);

    const QList<Data_Scenario *> scenarios = project->scenarioManager()->listScenarios();
    // The height counts one row per scenario, whatever the second rows.
    resize(100 * int(events.size()) + 240, 31 * int(scenarios.size()) + 120);

    const Qt::Alignment labelAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Index of the current scenario's first row. If the first of two scenarios has mitigated flows
    // and the second has not, the first takes rows 0 and 1 and the second takes row 2.
    int row = 0;
    for (const Data_Scenario *scenario : scenarios) {
        m_TableWidget->insertRow(row);
        const Result_ScenarioRationalStorageAndPeakFlows *result =
            ResultsManager::getResult_RationalStorageAndPeakFlows(scenario);
        // A scenario without a stored result keeps its label and no values.
        const bool hasMitigated = result && result->hasMitigatedFlows();
        // The name gets its "(Unmitigated)" ending only when a mitigated row follows that it must
        // be told apart from.
        setText(m_TableWidget, row, 0,
                scenario->name() + (hasMitigated ? QStringLiteral(" (Unmitigated)") : QString()),
                labelAlignment);
        if (result) {
            const QList<double> unmitigated = result->listTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs();
            // Stops at the shorter of the two lists, so a result with fewer values leaves the last
            // cells empty and one with more writes nothing past the last column.
            for (int i = 0; i < unmitigated.size() && i < events.size(); ++i)
                setNumber(m_TableWidget, row, i + 1, unmitigated[i], UnitRoles::Flow);
        }
        // From here on the result is not null, because hasMitigated includes that check.
        if (!hasMitigated) {
            ++row;
            continue;
        }
        m_TableWidget->insertRow(row + 1);
        setText(m_TableWidget, row + 1, 0, scenario->name() + QStringLiteral(" (Mitigated)"), labelAlignment);
        QList<double> mitigated, controlled, overflow;
        result->getMitigatedFlowResults(&mitigated, &controlled, &overflow);
        const QList<bool> adequate = result->isAdequateStorageProvided();
        for (int i = 0; i < mitigated.size() && i < events.size(); ++i) {
            QTableWidgetItem *cell = setNumber(m_TableWidget, row + 1, i + 1, mitigated[i], UnitRoles::Flow);
            // An event without an adequacy entry keeps the plain background; just an explicit
            // false colours the mitigated flow.
            if (i < adequate.size() && !adequate[i])
                cell->setBackground(k_InadequateStorage);
        }
        row += 2;
    }
}
