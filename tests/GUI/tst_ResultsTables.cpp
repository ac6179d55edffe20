// The three result tables show the stored results of the open project, converted and rounded for
// the user, and follow every edit; with the issue list they live once per project. Hand values are
// worked in ResultsTablesFixture.h; every number is also checked against ResultsManager's.
#include "Data/Data_ScenarioManager.h"
#include "GUI/Forms/Form_IssueList.h"
#include "GUI/ResultsTable_PeakFlowSummaryTable.h"
#include "GUI/ResultsTable_ScenarioSummary.h"
#include "GUI/ResultsTable_StorageGroupSummary.h"
#include "Results/IssueManager.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/Result_StorageGroup.h"
#include "ResultsTablesFixture.h"
#include "Support/TestRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>

namespace {

// Each window in these tests is opened through this menu, so the menu entry is exercised along
// with the window behind it.
const QString k_ResultsMenu = QStringLiteral("Results");

} // namespace

// Each test opens its window from the menu and reads the cells as text. It compares them first
// with values worked by hand and then with the stored results formatted by the fixture, so a wrong
// calculation and a wrong column or rounding show up separately. The window and table pointers are
// kept across edits, because an edit has to refresh the open window and not replace it.
class tst_ResultsTables : public QObject
{
    Q_OBJECT

    std::unique_ptr<ResultsTablesFixture> f;

    // Reads the results of the fixture's own scenario, whichever scenario is current. It asks
    // ResultsManager again on each call, so no pointer is kept across a recalculation.
    const Result_ScenarioRationalStorageAndPeakFlows *result() const
    {
        return ResultsManager::getResult_RationalStorageAndPeakFlows(f->scenario);
    }

    // Gives null when the menu click fails, when no window is registered under the value, and when
    // the window is of another type, since qobject_cast passes null through. One QVERIFY on the
    // returned pointer therefore covers all three.
    template <typename Table> Table *open(const QString &entry, GuiManager::ProjectWindow which)
    {
        if (!f->clickMenuEntry(k_ResultsMenu, entry))
            return nullptr;
        return qobject_cast<Table *>(GuiManager::projectWindow(which));
    }

    // The menu text and the enum value must belong to the same window: a mismatch would give null
    // from the cast in open().
    ResultsTable_ScenarioSummary *openScenarioSummary()
    {
        return open<ResultsTable_ScenarioSummary>(QStringLiteral("Quantity Control (Current Scenario)"),
                                                  GuiManager::ProjectWindow::ResultsTable_ScenarioSummary);
    }

    ResultsTable_StorageGroupSummary *openStorageGroups()
    {
        return open<ResultsTable_StorageGroupSummary>(
            QStringLiteral("Quantity Control (Storage Groups)"),
            GuiManager::ProjectWindow::ResultsTable_StorageGroupSummary);
    }

    ResultsTable_PeakFlowSummaryTable *openPeakFlows()
    {
        return open<ResultsTable_PeakFlowSummaryTable>(
            QStringLiteral("Quantity Control (All Scenarios)"),
            GuiManager::ProjectWindow::ResultsTable_PeakFlowSummary);
    }

    // A second scenario, made current, whose catchment drains to a node: no storage group.
    Data_Scenario *addScenarioWithoutGroups()
    {
        // The scenario is filled before addScenario takes it, so the catchment is already there
        // when it becomes current. Area 1.0, coefficient 1.0 and time 10.0 give 0.175696 cms, the
        // flow of one fixture catchment, which the tests read as 0.176 cms or 175.7 L/s. Callers
        // read their open window straight afterwards, without a refresh of their own.
        auto *added = new Data_Scenario;
        added->m_Name = QStringLiteral("Open");
        NetworkFixture plain(added);
        Data_Component_Catchment *k = plain.catchment(QStringLiteral("K2"));
        k->setArea(1.0);
        k->setRunoffCoef(1.0);
        k->setTimeOfConcentration(10.0);
        plain.link(k, plain.node(QStringLiteral("N")));
        f->project->scenarioManager()->addScenario(added);
        return added;
    }

    // Through the storage group combo box, as a user picks a group with the keyboard.
    static void chooseGroup(QComboBox *combo, int index)
    {
        // Key presses reach the combo box only with the focus. At most one of the two loops runs,
        // one step a press: from 0 to 1 takes a single Down. The index must be an existing entry,
        // because a loop ends only once the current index reaches it.
        combo->setFocus();
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            QTest::keyClick(combo, Qt::Key_Up);
    }

private Q_SLOTS:
    // Runs before each test function and before each data row, so every row of singleInstances
    // starts with a project of its own.
    void init()
    {
        f = std::make_unique<ResultsTablesFixture>();
    }

    void cleanup()
    {
        // Runs after failed tests too. Without it the assignment in init() would build the new
        // fixture while the old one still existed.
        f.reset();
    }

    void scenarioSummary()
    {
        ResultsTable_ScenarioSummary *window = openScenarioSummary();
        QVERIFY(window);
        QTableWidget *table = window->tableWidget();
        QCOMPARE(window->windowTitle(), QStringLiteral("Quantity Control Summary: ") + f->scenario->name());
        // The height is 31 for each event plus 100: 131 with the single event here, and 100 with
        // none, as scenarioSummaryWithoutEvents() checks.
        QCOMPARE(window->size(), QSize(840, 31 + 100));
        const QStringList headers{"Event",
                                  "Total\nUnmitigated\nFlow\n(cms)",
                                  "Total\nMitigated\nFlow\n(cms)",
                                  "Controlled\nFlow\n(cms)",
                                  "Uncontrolled\nFlow\n(cms)",
                                  "Overflow\n(cms)",
                                  "Total\nStorage\nRequired\n(m³)",
                                  "Total\nStorage\nProvided\n(m³)"};
        QCOMPARE(table->columnCount(), headers.size());
        for (int column = 0; column < headers.size(); ++column)
            QCOMPARE(ResultsTablesFixture::header(table, column), headers[column]);
        // One row for each rainfall event, not for each catchment; the fixture starts with the
        // single event "sqrt".
        QCOMPARE(table->rowCount(), 1);

        // Both catchments 0.175696; D passes 0.01389, E nothing, T overflows all of L's 0.175696.
        const QStringList hand{"sqrt", "0.351", "0.190", "0.014", "0.176", "0.176", "", "374.0"};
        // The three lists are filled together and share the event index, so entry 0 of each
        // belongs to "sqrt".
        QList<double> mitigated, controlled, overflow;
        result()->getMitigatedFlowResults(&mitigated, &controlled, &overflow);
        // There is one entry fewer than columns, because the event name has no number: column c is
        // checked against stored[c - 1], so the overflow in column 5 is stored[4]. The
        // uncontrolled flow is worked out here as mitigated less controlled.
        const QList<double> stored{result()->listTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs()[0],
                                   mitigated[0],
                                   controlled[0],
                                   mitigated[0] - controlled[0],
                                   overflow[0],
                                   result()->listTotalStorageRequired()[0],
                                   result()->listTotalStorageProvided()[0]};
        for (int column = 0; column < 8; ++column) {
            const QTableWidgetItem *item = table->item(0, column);
            // The pointer must be checked first, since a cell that was never filled has no item
            // and the lines below read through it.
            QVERIFY(item);
            // The alignment comes back as an int, and QCOMPARE needs both sides to be of one type,
            // hence the cast.
            QCOMPARE(item->textAlignment(), int(Qt::AlignCenter));
            QVERIFY(!(item->flags() & Qt::ItemIsEditable));
            // A column without a hand value is covered by the comparison with the stored result
            // below.
            if (!hand[column].isEmpty())
                QCOMPARE(item->text(), hand[column]);
            // Columns 1 to 5 are flows and columns 6 and 7 are volumes, and each kind has its own
            // unit and rounding.
            if (column > 0)
                QCOMPARE(item->text(),
                         ResultsTablesFixture::number(stored[column - 1],
                                                      column > 5 ? UnitRoles::Volume : UnitRoles::Flow));
        }
        // T's storage is short: only the overflow is marked.
        for (int column = 0; column < 8; ++column)
            QCOMPARE(ResultsTablesFixture::coloured(table, 0, column), column == 5);

        // In L/s the flows carry one decimal.
        Data_ProjectOptions::s_ProjectUnits_Flow = FlowUnitCodes::LitresPerSecond;
        // The unit was written straight to the static option and not through a command, so the
        // open window has to be told to refresh. 0.351392 cms then reads 351.4 and 0.01389 cms
        // reads 13.9.
        GuiManager::refresh();
        QCOMPARE(ResultsTablesFixture::header(table, 1), QStringLiteral("Total\nUnmitigated\nFlow\n(L/s)"));
        QCOMPARE(ResultsTablesFixture::cell(table, 0, 1), QStringLiteral("351.4"));
        QCOMPARE(ResultsTablesFixture::cell(table, 0, 3), QStringLiteral("13.9"));

        // Another current scenario, without storage groups: its name and unmitigated flow only.
        addScenarioWithoutGroups();
        // The same open window now describes the newly current scenario; it isn't tied to the one
        // it was opened for.
        QCOMPARE(window->windowTitle(), QStringLiteral("Quantity Control Summary: Open"));
        QCOMPARE(ResultsTablesFixture::cell(table, 0, 0), QStringLiteral("sqrt"));
        // The unit is still litres per second here, so 0.175696 cms reads 175.7.
        QCOMPARE(ResultsTablesFixture::cell(table, 0, 1), QStringLiteral("175.7"));
        for (int column = 2; column < 8; ++column) {
            // The cells must have no item at all, which also shows that the values of the scenario
            // displayed before are gone.
            QVERIFY(!table->item(0, column));
            QVERIFY(!ResultsTablesFixture::coloured(table, 0, column));
        }
    }

    void scenarioSummaryWithoutEvents()
    {
        f->project->stormManager()->removeAllRecords_IDF();
        // The records are removed directly on the storm manager, so the results are recalculated
        // by hand before the window opens and reads them.
        ResultsManager::updateResults();
        ResultsTable_ScenarioSummary *window = openScenarioSummary();
        QVERIFY(window);
        QCOMPARE(window->tableWidget()->rowCount(), 0);
        // The headers don't depend on the events: all eight columns stay when there are no rows.
        QCOMPARE(window->tableWidget()->columnCount(), 8);
        QCOMPARE(window->size(), QSize(840, 100));
    }

    void storageGroupSummary()
    {
        ResultsTable_StorageGroupSummary *window = openStorageGroups();
        QVERIFY(window);
        QTableWidget *table = window->tableWidget();
        QComboBox *combo = window->comboBox();
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Quantity Control Storage Groups: ") + f->scenario->name());
        const QList<Result_StorageGroup *> groups = result()->listStorageGroups();
        // One group ends at device D and the other at device E. The rest of the test relies on
        // there being exactly two.
        QCOMPARE(groups.size(), 2);
        QVERIFY(combo->isEnabled());
        QCOMPARE(combo->count(), 2);
        auto *noGroups = window->findChild<QLabel *>(QStringLiteral("label_NoStorageGroups"));
        QVERIFY(noGroups);
        // The table and the message take turns: here the table shows, and in the scenario without
        // groups at the end it is the message.
        QVERIFY(table->isVisible());
        QVERIFY(!noGroups->isVisible());
        // The order of the groups isn't assumed. D's group is found by its first outflow device,
        // and as there are two groups the other one is 1 - indexD: if D is at 0 then E is at 1,
        // and the reverse.
        const int indexD = groups[0]->listComponents_OutflowControls().first() == f->deviceD ? 0 : 1;
        QCOMPARE(combo->itemText(indexD), QStringLiteral("D"));
        QCOMPARE(combo->itemText(1 - indexD), QStringLiteral("E"));

        chooseGroup(combo, indexD);
        QCOMPARE(table->columnCount(), 10);
        // The width follows the column count, 10 * 104 + 3 = 1043, and the height the events, 31 +
        // 125 = 156.
        QCOMPARE(window->size(), QSize(10 * 104 + 3, 31 + 125));
        // Nine columns are fixed and each outflow device adds one from position 4 on, carrying its
        // name. With one device that makes ten.
        const QStringList headers{"Event",
                                  "Depth\n(m)",
                                  "HWL\n(m)",
                                  "Unmitigated\nInflow\n(cms)",
                                  "Discharge From\nD\n(cms)",
                                  "Total\nDischarge From\nControl Devices\n(cms)",
                                  "Overflow\n(cms)",
                                  "Mitigated\nOutflow\n(cms)",
                                  "Storage\nRequired\n(m³)",
                                  "Storage\nProvided\n(m³)"};
        for (int column = 0; column < headers.size(); ++column)
            QCOMPARE(ResultsTablesFixture::header(table, column), headers[column]);
        const Result_StorageGroup *groupD = groups[indexD];
        // The depth is the water level above D's invert: 101.67 - 100.00 = 1.67. D is the only
        // device of its group and nothing overflows, so its own discharge, the total discharge and
        // the mitigated outflow are all 0.014.
        const QStringList handD{"sqrt",  "1.67",  "101.67", "0.176", "0.014",
                                "0.014", "0.000", "0.014",  "333.4", "334.0"};
        // The discharge of a single device is worked out from its flow at the stored water level;
        // the other values are read from the group's lists or, for the depth, derived from its
        // level.
        const QList<double> storedD{
            groupD->listResults_HWL()[0] - 100.0,         groupD->listResults_HWL()[0],
            groupD->listResults_UnmitigatedInflow()[0],   f->deviceD->flow(groupD->listResults_HWL()[0]),
            groupD->listResults_ControlledDischarge()[0], groupD->listResults_Overflow()[0],
            groupD->listResults_MitigatedOutflow()[0],    groupD->listResults_StorageRequired()[0],
            groupD->listResults_StorageProvided()[0]};
        // Runs parallel to storedD: two elevations, five flows, two volumes. An entry added to one
        // list needs its partner in the other, or the values after it are rounded in the wrong
        // unit.
        const QList<UnitRole> roles{UnitRoles::Elevation, UnitRoles::Elevation, UnitRoles::Flow,
                                    UnitRoles::Flow,      UnitRoles::Flow,      UnitRoles::Flow,
                                    UnitRoles::Flow,      UnitRoles::Volume,    UnitRoles::Volume};
        for (int column = 0; column < 10; ++column) {
            QCOMPARE(ResultsTablesFixture::cell(table, 0, column), handD[column]);
            if (column > 0)
                QCOMPARE(ResultsTablesFixture::cell(table, 0, column),
                         ResultsTablesFixture::number(storedD[column - 1], roles[column - 1]));
            // D's group has 334.0 provided for 333.4 required, so none of its cells is marked.
            QVERIFY(!ResultsTablesFixture::coloured(table, 0, column));
        }

        // E's pond is too small: full at its overflow elevation, all of L's inflow overflows.
        chooseGroup(combo, 1 - indexD);
        QCOMPARE(combo->currentIndex(), 1 - indexD);
        // The name in the device column belongs to the chosen group, so the headers have to be
        // rewritten on a change of group and not only the values.
        QCOMPARE(ResultsTablesFixture::header(table, 4), QStringLiteral("Discharge From\nE\n(cms)"));
        // E passes nothing, so the mitigated outflow is the overflow alone: 0.000 + 0.176 = 0.176.
        const QStringList handE{"sqrt",  "2.00",  "102.00", "0.176", "0.000",
                                "0.000", "0.176", "0.176",  "",      "40.0"};
        for (int column = 0; column < 10; ++column) {
            if (!handE[column].isEmpty())
                QCOMPARE(ResultsTablesFixture::cell(table, 0, column), handE[column]);
            // Only the overflow in column 6 is marked, not the storage columns that explain it.
            QCOMPARE(ResultsTablesFixture::coloured(table, 0, column), column == 6);
        }

        // An edit keeps the chosen group; L at 2 ha doubles E's inflow.
        CommandManager::Data::Catchment::area(f->catchmentL->id(), 2.0);
        // The edit goes through a command, which recalculates and refreshes the window. A refresh
        // that fell back to a fixed entry would show D's group for one of the two possible orders.
        QCOMPARE(combo->currentIndex(), 1 - indexD);
        QCOMPARE(ResultsTablesFixture::header(table, 4), QStringLiteral("Discharge From\nE\n(cms)"));
        // Twice 0.175696 is 0.351392, shown as 0.351.
        QCOMPARE(ResultsTablesFixture::cell(table, 0, 3), QStringLiteral("0.351"));

        // Without storage groups: "N/A", disabled, the nine fixed columns and the event names.
        addScenarioWithoutGroups();
        QCOMPARE(combo->count(), 1);
        QCOMPARE(combo->itemText(0), QStringLiteral("N/A"));
        QVERIFY(!combo->isEnabled());
        // With no group there is no device column, so only the fixed nine remain of the ten above.
        QCOMPARE(table->columnCount(), 9);
        QCOMPARE(ResultsTablesFixture::cell(table, 0, 0), QStringLiteral("sqrt"));
        for (int column = 1; column < 9; ++column)
            QVERIFY(!table->item(0, column));
        // Blank columns say nothing: the message stands in the table's place.
        QVERIFY(!table->isVisible());
        QVERIFY(noGroups->isVisible());
        QCOMPARE(noGroups->text(), QStringLiteral("No storage groups in this scenario."));
    }

    // Two outlet devices of one group, A then B: "A, B", eleven columns, depth from the lower one.
    void storageGroupWithTwoOutlets()
    {
        // A joins D at the same pond, and its invert lies 0.5 above D's. Both changes are made
        // directly on the data, so the results must be recalculated before the window is opened.
        Data_Component_ControlDevice *a = f->device(QStringLiteral("A"), 0.005, f->pondS);
        a->setInvert(100.5);
        ResultsManager::updateResults();
        ResultsTable_StorageGroupSummary *window = openStorageGroups();
        QVERIFY(window);
        // Stays at -1 when no group contains A, and the check after the loop then stops the test
        // before the list is indexed.
        int index = -1;
        const QList<Result_StorageGroup *> groups = result()->listStorageGroups();
        for (int i = 0; i < groups.size(); ++i)
            if (groups[i]->listComponents_OutflowControls().contains(a))
                index = i;
        QVERIFY(index >= 0);
        // The device order is taken from the result, and the combo box text and the column order
        // are both held to it.
        const QList<Data_Component_ControlDevice *> devices = groups[index]->listComponents_OutflowControls();
        QCOMPARE(devices.size(), 2);
        chooseGroup(window->comboBox(), index);
        QCOMPARE(window->comboBox()->itemText(index), devices[0]->name() + ", " + devices[1]->name());
        QTableWidget *table = window->tableWidget();
        QCOMPARE(table->columnCount(), 11);
        // Both devices share one water level, so this value gives the depth and each discharge.
        // Measured from A's invert of 100.5 the depth would come out 0.5 too small.
        const double level = groups[index]->listResults_HWL()[0];
        // D's invert 100.00 is the lowest, whichever device comes first.
        QCOMPARE(ResultsTablesFixture::cell(table, 0, 1), ResultsTablesFixture::number(level - 100.0, 0));
        // The two devices take columns 4 and 5, which moves the total discharge and all columns
        // after it one further to the right than with one device.
        for (int j = 0; j < 2; ++j) {
            QCOMPARE(ResultsTablesFixture::header(table, 4 + j),
                     "Discharge From\n" + devices[j]->name() + "\n(cms)");
            QCOMPARE(ResultsTablesFixture::cell(table, 0, 4 + j),
                     ResultsTablesFixture::number(devices[j]->flow(level), UnitRoles::Flow));
        }
    }

    void peakFlowSummary()
    {
        ResultsTable_PeakFlowSummaryTable *window = openPeakFlows();
        QVERIFY(window);
        QTableWidget *table = window->tableWidget();
        QCOMPARE(window->windowTitle(), QStringLiteral("Quantity Control Summary: All Scenarios (cms)"));
        // One column for the scenario names and one for each event.
        QCOMPARE(table->columnCount(), 2);
        QCOMPARE(table->columnWidth(0), 200);
        QCOMPARE(ResultsTablesFixture::header(table, 0), QStringLiteral("Scenario"));
        QCOMPARE(ResultsTablesFixture::header(table, 1), QStringLiteral("sqrt"));
        // A scenario with storage groups takes two rows, unmitigated and then mitigated; one
        // without groups takes a single row, as the second half of this test shows.
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(ResultsTablesFixture::cell(table, 0, 0), f->scenario->name() + " (Unmitigated)");
        QCOMPARE(ResultsTablesFixture::cell(table, 1, 0), f->scenario->name() + " (Mitigated)");
        QCOMPARE(table->item(0, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
        QCOMPARE(ResultsTablesFixture::cell(table, 0, 1), QStringLiteral("0.351"));
        QCOMPARE(ResultsTablesFixture::cell(table, 1, 1), QStringLiteral("0.190"));
        QList<double> mitigated, controlled, overflow;
        result()->getMitigatedFlowResults(&mitigated, &controlled, &overflow);
        QCOMPARE(ResultsTablesFixture::cell(table, 1, 1),
                 ResultsTablesFixture::number(mitigated[0], UnitRoles::Flow));
        QVERIFY(!ResultsTablesFixture::coloured(table, 0, 1));
        // The mitigated flow is marked because it contains T's overflow; the unmitigated flow
        // above it is not.
        QVERIFY(ResultsTablesFixture::coloured(table, 1, 1));
        // The width is 100 for each event plus 240, and the height 31 for each scenario plus 120:
        // 340 by 151 here.
        QCOMPARE(window->size(), QSize(100 + 240, 31 + 120));

        // A second event and a second scenario without groups: one more row, one more column, and
        // the height counts scenarios, not rows.
        f->addRecord(QStringLiteral("double"), 400.0);
        addScenarioWithoutGroups();
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(ResultsTablesFixture::header(table, 2), QStringLiteral("double"));
        // Two rows for the fixture's scenario and one for "Open", whose name carries no suffix.
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(ResultsTablesFixture::cell(table, 2, 0), QStringLiteral("Open"));
        QCOMPARE(ResultsTablesFixture::cell(table, 2, 1), QStringLiteral("0.176"));
        // The second event doubles the flow: 2 * 0.175696 = 0.351392.
        QCOMPARE(ResultsTablesFixture::cell(table, 2, 2), QStringLiteral("0.351"));
        // Two events and two scenarios give 440 by 182. Counting the three rows instead would give
        // a height of 213.
        QCOMPARE(window->size(), QSize(2 * 100 + 240, 2 * 31 + 120));
    }

    // Every window: a second opening shows the same one; closed by its title bar it is hidden and
    // still follows the edits; the first refresh after the project closes deletes it, and the next
    // opening makes a new one.
    void singleInstances_data()
    {
        QTest::addColumn<QString>("entry");
        // The window travels as an int, a type Qt Test can store as it is, and the test casts it
        // back to the enum.
        QTest::addColumn<int>("which");
        // Row and column name a cell that depends on K's area: the unmitigated flow, in column 1
        // of two tables and column 3 of the storage groups. The issue list has no table, so its -1
        // values are never used.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("peak flows") << "Quantity Control (All Scenarios)"
                                    << int(GuiManager::ProjectWindow::ResultsTable_PeakFlowSummary) << 0 << 1;
        QTest::newRow("scenario") << "Quantity Control (Current Scenario)"
                                  << int(GuiManager::ProjectWindow::ResultsTable_ScenarioSummary) << 0 << 1;
        QTest::newRow("storage groups")
            << "Quantity Control (Storage Groups)"
            << int(GuiManager::ProjectWindow::ResultsTable_StorageGroupSummary) << 0 << 3;
        QTest::newRow("issues") << "Issue List" << int(GuiManager::ProjectWindow::IssueList) << -1 << -1;
    }

    void singleInstances()
    {
        QFETCH(QString, entry);
        QFETCH(int, which);
        QFETCH(int, row);
        QFETCH(int, column);
        const auto window = GuiManager::ProjectWindow(which);
        // What the window shows of K's change: its inflow, or its issue.
        const auto shown = [&](QWidget *opened) {
            // The issue list returns here, before row and column are read.
            if (auto *issues = qobject_cast<Form_IssueList *>(opened))
                return issues->findChild<QTextBrowser *>(QStringLiteral("textBrowser"))->toPlainText();
            // The table is looked up as a child because the window is known only as a QWidget at
            // this point.
            return ResultsTablesFixture::cell(opened->findChild<QTableWidget *>(), row, column);
        };
        // The storage group table shows K's group.
        const auto chooseK = [&](QWidget *opened) {
            // Without this the table could stand on the other group, whose inflow doesn't change
            // with K's area, and the comparison after the edit would fail. Windows of other types
            // are left alone.
            if (auto *groups = qobject_cast<ResultsTable_StorageGroupSummary *>(opened))
                chooseGroup(
                    groups->comboBox(),
                    result()->listStorageGroups()[0]->listComponents_Catchments().contains(f->catchmentK)
                        ? 0
                        : 1);
        };

        QVERIFY(f->clickMenuEntry(k_ResultsMenu, entry));
        // A QPointer turns null when its widget is deleted, which lets the test tell a hidden
        // window from a deleted one.
        QPointer<QWidget> first = GuiManager::projectWindow(window);
        QVERIFY(first);
        // With no parent it is a window of its own, and no parent widget deletes it.
        QVERIFY(!first->parent());
        QVERIFY(first->isVisible());
        chooseK(first);
        // Read after the group is chosen, so that later readings are of the same cell and the same
        // group.
        const QString before = shown(first);
        QVERIFY(f->clickMenuEntry(k_ResultsMenu, entry));
        QCOMPARE(GuiManager::projectWindow(window), first.data());

        // Closed by the title bar: hidden, alive, still refreshed by the next edit.
        QVERIFY(first->close());
        QVERIFY(!first->isVisible());
        // The pointer is still set, so closing has hidden the window and not deleted it.
        QVERIFY(first);
        // An area of 0.0 changes both kinds of window at once: K's flow disappears from the tables
        // and the report gains an issue.
        CommandManager::Data::Catchment::area(f->catchmentK->id(), 0.0);
        if (window == GuiManager::ProjectWindow::IssueList) {
            QVERIFY(IssueManager::issuesText().contains("K: Invalid area\n"));
            // The tables are read while still hidden; the issue list is shown again before its
            // text is read.
            first->show();
        }
        QVERIFY(shown(first) != before);
        QVERIFY(f->clickMenuEntry(k_ResultsMenu, entry));
        QCOMPARE(GuiManager::projectWindow(window), first.data());
        QVERIFY(first->isVisible());

        // Undo brings the first value back.
        CommandManager::undoCommand();
        // The cell or report must return to the very same text, with the window and the chosen
        // group unchanged since the first reading.
        QCOMPARE(shown(first), before);

        // The project closes: the refresh after it deletes the window; a new project gets a new one.
        f->popUps.answers = {1}; // no saving
        QVERIFY(f->clickMenuEntry("File", "Close"));
        // The window must be gone by the time the menu click returns, with no further event
        // handling by the test.
        QVERIFY(!first);
        // The lookup has to give null as well, and not the address of the deleted window.
        QVERIFY(!GuiManager::projectWindow(window));
        QVERIFY(f->clickMenuEntry("File", "New"));
        QVERIFY(f->clickMenuEntry(k_ResultsMenu, entry));
        // Only its existence is checked. Comparing addresses would prove nothing, since a new
        // window may be given the memory of the old one.
        QVERIFY(GuiManager::projectWindow(window));
    }

    // The issue list shows the report as it stands, line by line, and an empty one as "No issues.".
    void issueListFollowsTheReport()
    {
        QVERIFY(f->clickMenuEntry(k_ResultsMenu, "Issue List"));
        auto *list =
            qobject_cast<Form_IssueList *>(GuiManager::projectWindow(GuiManager::ProjectWindow::IssueList));
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("Issue List"));
        auto *browser = list->findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
        // Fetches the report anew on each call, so each comparison is with the report at that
        // moment.
        const auto shownReport = [] {
            const QString report = IssueManager::issuesText();
            return report.isEmpty() ? QStringLiteral("No issues.") : report;
        };
        QVERIFY(browser->isReadOnly());
        QCOMPARE(browser->toPlainText(), shownReport());
        // The report may hold other entries at the start; only the "Invalid" ones matter to the
        // steps below.
        QVERIFY(!browser->toPlainText().contains("Invalid"));

        // Two separate commands make two undo steps, which is why two undo calls follow further
        // down.
        CommandManager::Data::Catchment::area(f->catchmentK->id(), 0.0);
        CommandManager::Data::Catchment::timeOfConc(f->catchmentK->id(), 0.0);
        // The two lines must follow each other directly, so this checks their order and the line
        // break as well as their text.
        QVERIFY(browser->toPlainText().contains("K: Invalid area\nK: Invalid time of concentration"));
        QCOMPARE(browser->toPlainText(), shownReport());

        // Its Close button hides it; the next opening shows the report of now.
        QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("pushButton")), Qt::LeftButton);
        QVERIFY(!list->isVisible());
        CommandManager::undoCommand();
        CommandManager::undoCommand();
        QVERIFY(f->clickMenuEntry(k_ResultsMenu, "Issue List"));
        // The Close button hides the window just as the title bar does, and the menu brings the
        // same one back.
        QCOMPARE(GuiManager::projectWindow(GuiManager::ProjectWindow::IssueList), list);
        QVERIFY(!browser->toPlainText().contains("Invalid"));
        QCOMPARE(browser->toPlainText(), shownReport());

        // With nothing to report the list says so.
        IssueManager::reset();
        // The report was emptied directly, without an edit that would refresh the windows, so the
        // list is refreshed by hand.
        list->refresh();
        QVERIFY(IssueManager::issuesText().isEmpty());
        QCOMPARE(browser->toPlainText(), QStringLiteral("No issues."));
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the generated .moc file has to be included
// after it; without that include its meta-object code would be missing at link time.
MORNVALE_TEST(tst_ResultsTables);
#include "tst_ResultsTables.moc"
