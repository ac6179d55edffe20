// The units dialog sets how every value is shown: the project's units on OK (then the design is
// re-run and the histories cleared before the autosave and the refresh), the defaults of new
// projects when asked or when the configured ones were unusable, and nothing on Cancel.
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "Forms/FormsFixture.h"
#include "Formulas/Rational.h"
#include "ProgramManager.h"
#include "Support/TestRegistry.h"

#include "ConfigManager.h"

#include <QCheckBox>

#include <cmath>

namespace {

// The configured defaults as codes, -1 for a missing one.
QList<int> configuredDefaults()
{
    Maybe<UnitSystem> system = ConfigManager::getParam_DefaultUnitSystem();
    Maybe<FlowUnits> flow = ConfigManager::getParam_DefaultFlowUnits();
    Maybe<LandSurfaceAreaUnits> landArea = ConfigManager::getParam_DefaultLandSurfaceAreaUnits();
    return {system.hasValue() ? int(system.value()) : -1, flow.hasValue() ? int(flow.value()) : -1,
            landArea.hasValue() ? int(landArea.value()) : -1};
}

QStringList comboItems(QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

} // namespace

class tst_Form_Units : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsConfiguredDefaultsWithoutProject()
    {
        GuiFixture fixture;
        fixture.sandbox.writeConfig(
            "DefaultUnitSystem: SI\nDefaultFlowUnits: CMS\nDefaultLandSurfaceAreaUnits: M2\n");
        fixture.dialogs.forms = {[](QDialog *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Unit Selection"));
            QCOMPARE(formWidget<QComboBox>(form, "comboBox_UnitSystem")->currentText(),
                     QStringLiteral("SI (Metric)"));
            QCOMPARE(formWidget<QComboBox>(form, "comboBox_Flow")->currentText(), QStringLiteral("cms"));
            QCOMPARE(formWidget<QComboBox>(form, "comboBox_LandArea")->currentText(),
                     QStringLiteral("m\u00b2"));
            // Valid defaults and the menu's call: the default box is the user's choice.
            QVERIFY(formWidget<QCheckBox>(form, "checkBox_SetAsDefault")->isEnabled());
            QVERIFY(!formWidget<QCheckBox>(form, "checkBox_SetAsDefault")->isChecked());
            // Another unit system refills both lists, each on its first item.
            chooseItem(formWidget<QComboBox>(form, "comboBox_UnitSystem"), 1);
            QCOMPARE(comboItems(formWidget<QComboBox>(form, "comboBox_Flow")), QStringList({"cfs", "gpm"}));
            QCOMPARE(comboItems(formWidget<QComboBox>(form, "comboBox_LandArea")),
                     QStringList({"acre", "ft\u00b2"}));
            QCOMPARE(formWidget<QComboBox>(form, "comboBox_Flow")->currentIndex(), 0);
            QCOMPARE(formWidget<QComboBox>(form, "comboBox_LandArea")->currentIndex(), 0);
            // Cancel writes nothing.
            clickButton(form, "pushButton_Cancel");
        }};
        GuiManager::openForm_Units(false);
        QCOMPARE(fixture.dialogs.formsRun, QStringList({"Form_Units"}));
        QCOMPARE(configuredDefaults(), QList<int>({0, 1, 0}));
    }

    // Each choice of the lists to its codes, through the project (OK with a project open) and
    // through the configuration (the default box): the land-area list is larger unit first.
    void okStoresTheChosenCodes_data()
    {
        QTest::addColumn<int>("system");
        QTest::addColumn<int>("flow");
        QTest::addColumn<int>("landArea");
        QTest::addColumn<int>("flowCode");
        QTest::addColumn<int>("landAreaCode");
        QTest::newRow("L/s, ha") << 0 << 0 << 0 << 0 << 1;
        QTest::newRow("cms, m2") << 0 << 1 << 1 << 1 << 0;
        QTest::newRow("cfs, ft2") << 1 << 0 << 1 << 2 << 2;
        QTest::newRow("gpm, acre") << 1 << 1 << 0 << 3 << 3;
    }

    void okStoresTheChosenCodes()
    {
        QFETCH(int, system);
        QFETCH(int, flow);
        QFETCH(int, landArea);
        QFETCH(int, flowCode);
        QFETCH(int, landAreaCode);
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        const QByteArray configBefore = fixture.sandbox.readConfig();
        auto choose = [&](QDialog *form, bool asDefault) {
            chooseItem(formWidget<QComboBox>(form, "comboBox_UnitSystem"), system);
            chooseItem(formWidget<QComboBox>(form, "comboBox_Flow"), flow);
            chooseItem(formWidget<QComboBox>(form, "comboBox_LandArea"), landArea);
            if (asDefault)
                clickToggle(formWidget<QCheckBox>(form, "checkBox_SetAsDefault"));
            clickButton(form, "pushButton_Ok");
        };

        {
            CommitRecorder recorder;
            fixture.dialogs.forms = {[&](QDialog *form) { choose(form, false); }};
            QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("Units")));
            QCOMPARE(Data_ProjectOptions::projectUnits_System(), UnitSystem(system));
            QCOMPARE(Data_ProjectOptions::projectUnits_Flow(), FlowUnits(flowCode));
            QCOMPARE(Data_ProjectOptions::projectUnits_LandSurfaceArea(), LandSurfaceAreaUnits(landAreaCode));
            QCOMPARE(fixture.sandbox.readConfig(), configBefore);
            // The design before the histories are cleared, so that no undo step, the design's own
            // included, crosses the switch; the refresh last, after the autosave.
            QVERIFY(recorder.steps.contains(QStringLiteral("design undo:1 autosaved:0")));
            QVERIFY(!CommandManager::canUndo());
            QVERIFY(recorder.steps.last().startsWith(QStringLiteral("refresh")));
            QVERIFY(recorder.steps.last().endsWith(QStringLiteral("autosaved:1")));
        }
        checkSavedAndReopened(fixture);

        // The dialog shows the project's units again; with the default box checked they also
        // become the configuration's defaults.
        fixture.dialogs.forms = {[&](QDialog *form) {
            QCOMPARE(formWidget<QComboBox>(form, "comboBox_UnitSystem")->currentIndex(), system);
            QCOMPARE(formWidget<QComboBox>(form, "comboBox_Flow")->currentIndex(), flow);
            QCOMPARE(formWidget<QComboBox>(form, "comboBox_LandArea")->currentIndex(), landArea);
            choose(form, true);
        }};
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("Units")));
        QCOMPARE(configuredDefaults(), QList<int>({system, flowCode, landAreaCode}));
    }

    // A switch of unit system keeps the same rain: i = A / (t + B)^C scales with A, so each
    // record's A is converted, both ways, and the log says so in one line.
    void unitSwitchKeepsTheRain()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        Data_StormManager *storms = ProgramManager::activeProject()->stormManager();
        storms->removeAllRecords_IDF();
        auto *record = new Data_Storm_IDFRecord;
        record->m_Name = QStringLiteral("5-year");
        record->m_A = 1000.0;
        record->m_B = 5.0;
        record->m_C = 0.8;
        storms->addRecord_IDF(record);
        storms->m_MinorSystemIDFRecordIndex_UncontrolledFlows = 0;
        storms->m_MinorSystemIDFRecordIndex_ControlledFlows = 0;
        // 1000 / (10 + 5)^0.8 = 114.585 mm/hr at 10 minutes, by hand.
        const double at10Minutes = Rational::intensity(*record, 10.0);
        QVERIFY(std::abs(at10Minutes - 114.585) < 0.001);
        const auto switchTo = [](int system) {
            return [system](QDialog *form) {
                chooseItem(formWidget<QComboBox>(form, "comboBox_UnitSystem"), system);
                clickButton(form, "pushButton_Ok");
            };
        };

        fixture.dialogs.forms = {switchTo(1)};
        QTest::ignoreMessage(QtInfoMsg, "Units: the coefficient A of 1 rainfall record(s) converted from "
                                        "mm/hr to in/hr; the design storms are unchanged.");
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("Units")));
        QCOMPARE(Data_ProjectOptions::projectUnits_System(), UnitSystems::Imperial);
        QVERIFY(std::abs(record->A() - 39.3700787) < 1e-6);
        QCOMPARE(record->B(), 5.0);
        QCOMPARE(record->C(), 0.8);
        QVERIFY(std::abs(Rational::intensity(*record, 10.0) - at10Minutes) < 1e-9);

        // The same system again converts nothing.
        fixture.dialogs.forms = {switchTo(1)};
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("Units")));
        QVERIFY(std::abs(record->A() - 39.3700787) < 1e-6);

        fixture.dialogs.forms = {switchTo(0)};
        QTest::ignoreMessage(QtInfoMsg, "Units: the coefficient A of 1 rainfall record(s) converted from "
                                        "in/hr to mm/hr; the design storms are unchanged.");
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("Units")));
        QVERIFY(std::abs(record->A() - 1000.0) < 1e-9);
        QVERIFY(std::abs(Rational::intensity(*record, 10.0) - at10Minutes) < 1e-9);
    }

    void cancelChangesNothing()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        const QByteArray configBefore = fixture.sandbox.readConfig();
        CommitRecorder recorder;
        fixture.dialogs.forms = {[](QDialog *form) {
            chooseItem(formWidget<QComboBox>(form, "comboBox_UnitSystem"), 1);
            clickToggle(formWidget<QCheckBox>(form, "checkBox_SetAsDefault"));
            clickButton(form, "pushButton_Cancel");
        }};
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("Units")));
        QCOMPARE(Data_ProjectOptions::projectUnits_System(), UnitSystems::Metric);
        QCOMPARE(Data_ProjectOptions::projectUnits_Flow(), FlowUnitCodes::CubicMetresPerSecond);
        QCOMPARE(fixture.sandbox.readConfig(), configBefore);
        QVERIFY(CommandManager::canUndo());
        QVERIFY(!SaveLoadManager::wasLastSaveAnAutosave());
        QVERIFY(recorder.steps.isEmpty());
    }

    // A new project with unusable defaults asks for the units first: the default box is forced on,
    // and the choice becomes the configuration's defaults before the project takes them.
    void newProjectAsksForDefaults_data()
    {
        QTest::addColumn<QByteArray>("configBefore");
        QTest::addColumn<bool>("unitsAsked");
        QTest::newRow("no configuration") << QByteArray() << true;
        QTest::newRow("flow unit of the other system")
            << QByteArray("DefaultUnitSystem: SI\nDefaultFlowUnits: CFS\nDefaultLandSurfaceAreaUnits: HA\n")
            << true;
        QTest::newRow("valid defaults")
            << QByteArray("DefaultUnitSystem: SI\nDefaultFlowUnits: CMS\nDefaultLandSurfaceAreaUnits: HA\n")
            << false;
    }

    void newProjectAsksForDefaults()
    {
        QFETCH(QByteArray, configBefore);
        QFETCH(bool, unitsAsked);
        GuiFixture fixture;
        fixture.sandbox.writeConfig(configBefore);
        if (unitsAsked)
            fixture.dialogs.forms = {[](QDialog *form) {
                auto *asDefault = formWidget<QCheckBox>(form, "checkBox_SetAsDefault");
                QVERIFY(asDefault->isChecked());
                QVERIFY(!asDefault->isEnabled());
                // The corrected defaults are what the dialog proposes.
                QCOMPARE(formWidget<QComboBox>(form, "comboBox_Flow")->currentText(), QStringLiteral("cms"));
                chooseItem(formWidget<QComboBox>(form, "comboBox_Flow"), 0);
                chooseItem(formWidget<QComboBox>(form, "comboBox_LandArea"), 0);
                clickButton(form, "pushButton_Ok");
            }};
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("File"), QStringLiteral("New")));
        QCOMPARE(fixture.dialogs.formsRun.size(), unitsAsked ? 1 : 0);
        if (unitsAsked) {
            QCOMPARE(configuredDefaults(), QList<int>({0, 0, 1}));
            QCOMPARE(Data_ProjectOptions::projectUnits_Flow(), FlowUnitCodes::LitresPerSecond);
        }
        QVERIFY(ProgramManager::activeProject());
    }
};

MORNVALE_TEST(tst_Form_Units);
#include "tst_Form_Units.moc"
