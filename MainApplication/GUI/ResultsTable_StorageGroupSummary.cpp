/*
 * Builds and fills a dialog that shows one storage group's results against the project's storm
 * events. The constructor only lays out the widgets; refresh() does the rest, reading project,
 * scenario, result and groups anew in that order and falling back to null or an empty list
 * wherever one is absent. A pick in the combo box stores its index and runs the same refresh(), so
 * the index is the one piece of state that steers what is shown. Cells are written through the
 * ResultsTable_Cells helpers, which take each value's unit role.
 */
#include "ResultsTable_StorageGroupSummary.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "GUI/ResultsTable_Cells.h"
#include "ProgramManager.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/Result_StorageGroup.h"
#include "Results/ResultsManager.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

ResultsTable_StorageGroupSummary::ResultsTable_StorageGroupSummary(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), m_TableWidget(new QTableWidget(this)),
      m_ComboBox(new QComboBox(this)),
      m_Label_NoStorageGroups(new QLabel(QStringLiteral("No storage groups in this scenario."), this))
{
    setWindowIcon(QIcon(QStringLiteral(":/GUI/Resources/Images/QZA_Icon.png")));
    auto *layout = new QVBoxLayout(this);
    auto *chooser = new QHBoxLayout;
    chooser->addStretch();
    chooser->addWidget(new QLabel(QStringLiteral("Storage Group Control Devices:"), this));
    m_ComboBox->setMinimumContentsLength(30);
    chooser->addWidget(m_ComboBox);
    layout->addLayout(chooser);
    layout->addWidget(m_TableWidget);
    m_Label_NoStorageGroups->setObjectName(QStringLiteral("label_NoStorageGroups"));
    m_Label_NoStorageGroups->setAlignment(Qt::AlignCenter);
    m_Label_NoStorageGroups->hide();
    layout->addWidget(m_Label_NoStorageGroups, 1);
    // activated is emitted for a user's pick and not when code changes the index, so refresh() can
    // clear and refill the box without calling itself again.
    connect(m_ComboBox, &QComboBox::activated, this, &ResultsTable_StorageGroupSummary::comboBox_Activated);
}

QTableWidget *ResultsTable_StorageGroupSummary::tableWidget() const
{
    CALL_TRACE_GUARD();
    return m_TableWidget;
}

QComboBox *ResultsTable_StorageGroupSummary::comboBox() const
{
    CALL_TRACE_GUARD();
    return m_ComboBox;
}

// The index is stored before refresh(), which reads it to pick the group and to select the same
// entry in the rebuilt box.
void ResultsTable_StorageGroupSummary::comboBox_Activated(int index)
{
    CALL_TRACE_GUARD();
    m_ChosenGroupIndex = index;
    refresh();
}

void ResultsTable_StorageGroupSummary::refresh()
{
    CALL_TRACE_GUARD();
    using namespace ResultsTable_Cells;
    const Data_Project *project = ProgramManager::activeProject();
    const Data_Scenario *scenario = project ? project->currentScenario() : nullptr;
    setWindowTitle(QStringLiteral("Quantity Control Storage Groups: ") +
                   (scenario ? scenario->name() : QString()));
    const Result_ScenarioRationalStorageAndPeakFlows *result =
        scenario ? ResultsManager::getResult_RationalStorageAndPeakFlows(scenario) : nullptr;
    const QList<Result_StorageGroup *> groups =
        result ? result->listStorageGroups() : QList<Result_StorageGroup *>();

    m_ComboBox->clear();
    // The index may come from a longer list: a stored 2 with two groups now present falls back to
    // 0. This has to precede the uses of the index below, setCurrentIndex() and
    // groups[m_ChosenGroupIndex].
    if (m_ChosenGroupIndex < 0 || m_ChosenGroupIndex >= groups.size())
        m_ChosenGroupIndex = 0;
    if (groups.isEmpty()) {
        m_ComboBox->addItem(QStringLiteral("N/A"));
        m_ComboBox->setEnabled(false);
    } else {
        m_ComboBox->setEnabled(true);
        // One entry per group in list order, even when a group has no device and its text is
        // empty, so that an entry's index is also the group's index.
        for (const Result_StorageGroup *group : groups) {
            QStringList names;
            for (const Data_Component_ControlDevice *device : group->listComponents_OutflowControls())
                names.append(device->name());
            m_ComboBox->addItem(names.join(QStringLiteral(", ")));
        }
        // Filling a cleared box selects its first entry, so the remembered choice is set again
        // here.
        m_ComboBox->setCurrentIndex(m_ChosenGroupIndex);
    }
    // Columns without a value say nothing: with no group the message stands in the table's place.
    m_TableWidget->setVisible(!groups.isEmpty());
    m_Label_NoStorageGroups->setVisible(groups.isEmpty());
    const Result_StorageGroup *group = groups.isEmpty() ? nullptr : groups[m_ChosenGroupIndex];
    const QList<Data_Component_ControlDevice *> devices =
        group ? group->listComponents_OutflowControls() : QList<Data_Component_ControlDevice *>();
    const int n = int(devices.size());

    // Old cells are dropped first, since a row without a result gets only its event name below and
    // would otherwise keep earlier numbers.
    m_TableWidget->clearContents();
    // Four columns stand before the devices and five after them. With n = 2 that makes 11: devices
    // in columns 4 and 5, then total discharge 6, overflow 7, outflow 8, storage required 9 and
    // provided 10. The headers and the cell writes below must keep this same order.
    m_TableWidget->setColumnCount(n + 9);
    m_TableWidget->setRowCount(1);
    const int stormCount = project ? project->stormManager()->numStorms() : 0;
    // Two devices and ten storms give 11 * 104 + 3 = 1147 by 31 * 10 + 125 = 435 pixels.
    resize((n + 9) * 104 + 3, 31 * stormCount + 125);

    QStringList headers{QStringLiteral("Event"),
                        headerWithUnit(QStringLiteral("Depth"), UnitRoles::Elevation),
                        headerWithUnit(QStringLiteral("HWL"), UnitRoles::Elevation),
                        headerWithUnit(QStringLiteral("Unmitigated\nInflow"), UnitRoles::Flow)};
    for (const Data_Component_ControlDevice *device : devices)
        headers.append(headerWithUnit(QStringLiteral("Discharge From\n") + device->name(), UnitRoles::Flow));
    headers += {headerWithUnit(QStringLiteral("Total\nDischarge From\nControl Devices"), UnitRoles::Flow),
                headerWithUnit(QStringLiteral("Overflow"), UnitRoles::Flow),
                headerWithUnit(QStringLiteral("Mitigated\nOutflow"), UnitRoles::Flow),
                headerWithUnit(QStringLiteral("Storage\nRequired"), UnitRoles::Volume),
                headerWithUnit(QStringLiteral("Storage\nProvided"), UnitRoles::Volume)};
    m_TableWidget->setHorizontalHeaderLabels(headers);

    const QList<Data_Storm_IDFRecord *> events =
        project ? project->stormManager()->listRecords_IDF() : QList<Data_Storm_IDFRecord *>();
    m_TableWidget->setRowCount(int(events.size()));

    double lowestInvert = 0.0;
    double lowestOverflow = 0.0;
    QList<double> hwl, inflow, discharge, overflow, outflow, required, provided;
    if (group) {
        // A group comes only from a scenario's result, so scenario is not null here.
        group->calculateLowestOutflowControlInvertAndOverflowElevation(scenario, &lowestInvert,
                                                                       &lowestOverflow);
        hwl = group->listResults_HWL();
        inflow = group->listResults_UnmitigatedInflow();
        discharge = group->listResults_ControlledDischarge();
        overflow = group->listResults_Overflow();
        outflow = group->listResults_MitigatedOutflow();
        required = group->listResults_StorageRequired();
        provided = group->listResults_StorageProvided();
    }
    // The result lists are bounds-checked one by one: a list shorter than the HWL list leaves its
    // cell unwritten and yields null, which the overflow cell's user must test.
    const auto setListed = [this](int row, int column, const QList<double> &values, UnitRole role) {
        return row < values.size() ? setNumber(m_TableWidget, row, column, values[row], role) : nullptr;
    };
    for (int i = 0; i < events.size(); ++i) {
        setText(m_TableWidget, i, 0, events[i]->name());
        // Row i pairs event i with entry i of the result lists. An event beyond the HWL list, or
        // any event when there is no group, shows its name alone.
        if (!group || i >= hwl.size())
            continue;
        const double level = hwl[i];
        // Depth is measured from the group's lowest outflow invert: a level of 101.5 over an
        // invert of 99.0 shows 2.5.
        setNumber(m_TableWidget, i, 1, level - lowestInvert, UnitRoles::Elevation);
        setNumber(m_TableWidget, i, 2, level, UnitRoles::Elevation);
        setListed(i, 3, inflow, UnitRoles::Flow);
        setListed(i, n + 4, discharge, UnitRoles::Flow);
        QTableWidgetItem *overflowCell = setListed(i, n + 5, overflow, UnitRoles::Flow);
        setListed(i, n + 6, outflow, UnitRoles::Flow);
        setListed(i, n + 7, required, UnitRoles::Volume);
        setListed(i, n + 8, provided, UnitRoles::Volume);
        // The colour marks an event whose storage falls short, whatever the overflow figure itself
        // says.
        if (overflowCell && !group->isAdequateStorageProvided(i))
            overflowCell->setBackground(k_InadequateStorage);
        // Each device's discharge at the event's level, by its own rule: not a stored result.
        for (int j = 0; j < n; ++j)
            setNumber(m_TableWidget, i, 4 + j, devices[j]->flow(level), UnitRoles::Flow);
    }
}
