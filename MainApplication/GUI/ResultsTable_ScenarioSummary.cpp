/*
 * Shows the stored result of the current scenario with one row per IDF record and eight fixed
 * columns of flows and storage volumes. The constructor leaves the table without headers or
 * values, so refresh has to run before the dialog is useful and again after results, units or the
 * scenario change. Lists taken from the result are matched to the events by position, and a value
 * that is not available leaves its cell empty.
 */
#include "ResultsTable_ScenarioSummary.h"

#include "CallTraceGuard.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "GUI/ResultsTable_Cells.h"
#include "ProgramManager.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/ResultsManager.h"

#include <QIcon>
#include <QTableWidget>
#include <QVBoxLayout>

// The eight columns are fixed here and match the headers and column numbers in refresh, which
// changes the row count alone.
ResultsTable_ScenarioSummary::ResultsTable_ScenarioSummary(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), m_TableWidget(new QTableWidget(1, 8, this))
{
    setWindowIcon(QIcon(QStringLiteral(":/GUI/Resources/Images/QZA_Icon.png")));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_TableWidget);
}

QTableWidget *ResultsTable_ScenarioSummary::tableWidget() const
{
    CALL_TRACE_GUARD();
    return m_TableWidget;
}

void ResultsTable_ScenarioSummary::refresh()
{
    CALL_TRACE_GUARD();
    using namespace ResultsTable_Cells;
    // Rows are reused between refreshes, so old cells have to go first; otherwise an event without
    // a value would keep its earlier number.
    m_TableWidget->clearContents();
    // Set on each refresh because the unit texts are read at that moment, and ahead of the project
    // check so that an empty table has its headers too.
    m_TableWidget->setHorizontalHeaderLabels({
        QStringLiteral("Event"),
        headerWithUnit(QStringLiteral("Total\nUnmitigated\nFlow"), UnitRoles::Flow),
        headerWithUnit(QStringLiteral("Total\nMitigated\nFlow"), UnitRoles::Flow),
        headerWithUnit(QStringLiteral("Controlled\nFlow"), UnitRoles::Flow),
        headerWithUnit(QStringLiteral("Uncontrolled\nFlow"), UnitRoles::Flow),
        headerWithUnit(QStringLiteral("Overflow"), UnitRoles::Flow),
        headerWithUnit(QStringLiteral("Total\nStorage\nRequired"), UnitRoles::Volume),
        headerWithUnit(QStringLiteral("Total\nStorage\nProvided"), UnitRoles::Volume),
    });

    const Data_Project *project = ProgramManager::activeProject();
    // Without a project the rows go, while the window keeps its last title and size.
    if (!project) {
        m_TableWidget->setRowCount(0);
        return;
    }
    const QList<Data_Storm_IDFRecord *> events = project->stormManager()->listRecords_IDF();
    const int eventCount = int(events.size());
    m_TableWidget->setRowCount(eventCount);
    const Data_Scenario *scenario = project->currentScenario();
    const Result_ScenarioRationalStorageAndPeakFlows *result =
        scenario ? ResultsManager::getResult_RationalStorageAndPeakFlows(scenario) : nullptr;
    setWindowTitle(QStringLiteral("Quantity Control Summary: ") + (scenario ? scenario->name() : QString()));
    // Five storms give a height of 31 * 5 + 100 = 255.
    resize(840, 31 * project->stormManager()->numStorms() + 100);

    // Without a stored result the rows carry the event names only.
    QList<double> unmitigated, mitigated, controlled, overflow, required, provided;
    QList<bool> adequate;
    const bool hasMitigated = result && result->hasMitigatedFlows();
    // Without a result the lists stay empty, and the size checks in the loop then skip the values.
    if (result) {
        unmitigated = result->listTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs();
        result->getMitigatedFlowResults(&mitigated, &controlled, &overflow);
        required = result->listTotalStorageRequired();
        provided = result->listTotalStorageProvided();
        adequate = result->isAdequateStorageProvided();
    }
    for (int i = 0; i < eventCount; ++i) {
        setText(m_TableWidget, i, 0, events[i]->name());
        if (i < unmitigated.size())
            setNumber(m_TableWidget, i, 1, unmitigated[i], UnitRoles::Flow);
        // Without mitigated flows columns 2 to 7 stay blank, the storage volumes included.
        if (!hasMitigated || i >= mitigated.size())
            continue;
        setNumber(m_TableWidget, i, 2, mitigated[i], UnitRoles::Flow);
        setNumber(m_TableWidget, i, 3, controlled[i], UnitRoles::Flow);
        // The uncontrolled part is derived, not stored: a mitigated flow of 12 with 7.5 controlled
        // leaves 4.5. The difference is taken in internal units and converted afterwards, so it
        // may differ in the last decimal from the two rounded numbers beside it.
        setNumber(m_TableWidget, i, 4, mitigated[i] - controlled[i], UnitRoles::Flow);
        QTableWidgetItem *overflowCell = setNumber(m_TableWidget, i, 5, overflow[i], UnitRoles::Flow);
        if (i < required.size())
            setNumber(m_TableWidget, i, 6, required[i], UnitRoles::Volume);
        if (i < provided.size())
            setNumber(m_TableWidget, i, 7, provided[i], UnitRoles::Volume);
        // Storage that is not adequate is marked on the overflow cell, whereas the table of all
        // scenarios colours the mitigated flow.
        if (i < adequate.size() && !adequate[i])
            overflowCell->setBackground(k_InadequateStorage);
    }
}
