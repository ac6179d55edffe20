// A new project holds exactly its defaults, in order, for each unit system.
#include "Application/AppDataSandbox.h"
#include "ComponentUpdateTracker.h"
#include "ConfigManager.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "DefaultCatalogs.h"
#include "GUI/GuiManager.h"
#include "GUI/Panels/Component/ComponentsPanel.h"
#include "GUI/Panels/Properties/PropertiesPanel.h"
#include "Plan/PlanManager.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "Results/ResultsManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SelectionManager.h"
#include "Support/DialogScript.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// "M x y", "L x y" per element, so that a path can be written out by hand.
QStringList elements(const QPainterPath &path)
{
    // Every element that is not a move is printed as L, so curve points would show as L too. An
    // empty path gives an empty list, which is how the node types without linework are written
    // below.
    QStringList list;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        list.append(QStringLiteral("%1 %2 %3")
                        .arg(element.isMoveTo() ? QLatin1Char('M') : QLatin1Char('L'))
                        .arg(element.x)
                        .arg(element.y));
    }
    return list;
}

// Flattens each record into three consecutive numbers, so one QCOMPARE of two lists catches a
// changed value, a missing record or a changed order. The overload for structures does the same,
// but its records sit in m_ListRecords.
QList<double> dimensions(const Data_Catalog_Conduit_Pipe *catalog)
{
    QList<double> list;
    for (const Data_Catalog_Conduit_Pipe_Record &record : catalog->m_Records)
        list << record.m_Dimension1 << record.m_Dimension2 << record.m_WallThickness;
    return list;
}

QList<double> dimensions(const Data_Catalog_Node_ManholeAndCatchbasin *catalog)
{
    QList<double> list;
    for (const Data_Catalog_Node_ManholeAndCatchbasin_Record &record : catalog->m_ListRecords)
        list << record.m_Dimension1 << record.m_Dimension2 << record.m_WallThickness;
    return list;
}

} // namespace

// The managers under test are static and keep their state between tests, so init() and cleanup()
// bracket each run, and each data row of defaults(), with resets. The tests differ in where the
// units come from: a written configuration, a form accepted as proposed, or a form answered by
// hand.
class tst_ProgramManager_NewProject : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;

private Q_SLOTS:
    void init()
    {
        // The new sandbox is built before the assignment releases an old one. cleanup() has
        // already emptied the pointer, so two sandboxes never exist together.
        m_Sandbox = std::make_unique<AppDataSandbox>();
        ProgramManager::reset();
        SelectionManager::reset();
        SaveLoadManager::reset();
        ComponentUpdateTracker::reset();
        PlanManager::deactivate();
    }

    void cleanup()
    {
        // The observers go first: those set in defaults() capture its local lists by reference,
        // and these are gone by now. Cleanup also runs when a failed check has left the test
        // early, so this cannot be left to the end of the test body.
        GuiManager::setRefreshObserver({});
        ResultsManager::setUpdateObserver({});
        ProgramManager::reset();
        PlanManager::deactivate();
        // Released last, so that the resets above still run with the sandbox in place.
        m_Sandbox.reset();
    }

    void defaults_data()
    {
        // The text to store as the configuration; an empty value means that none is written and
        // the units form is expected.
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("imperial");
        QTest::newRow("metric") << QByteArray("DefaultUnitSystem: SI\nDefaultFlowUnits: LPS\n"
                                              "DefaultLandSurfaceAreaUnits: HA\n")
                                << false;
        QTest::newRow("imperial") << QByteArray("DefaultUnitSystem: US\nDefaultFlowUnits: CFS\n"
                                                "DefaultLandSurfaceAreaUnits: AC\n")
                                  << true;
        // The check completes and stores the defaults; the project takes them.
        QTest::newRow("no configuration") << QByteArray() << false;
    }

    void defaults()
    {
        // QFETCH looks a column up by name and type, so both must match the addColumn calls in
        // defaults_data().
        QFETCH(QByteArray, config);
        QFETCH(bool, imperial);
        if (!config.isEmpty())
            m_Sandbox->writeConfig(config);
        // Must exist before the project is created, since the check further down that no message
        // appeared relies on it.
        PopUpRecorder recorder;
        // Without usable defaults the units are asked for first; the user takes what is proposed.
        DialogScript dialogs;
        // Only the row without a configuration scripts a form. The formsRun check then holds the
        // other rows to no form at all.
        if (config.isEmpty())
            dialogs.forms = {[](QDialog *form) {
                QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("pushButton_Ok")),
                                  Qt::LeftButton);
            }};
        QList<quint32> refreshStates;
        QList<quint32> resultStates;
        // Each observer stores the program state at the moment it is called, so the lists show
        // both how often the call came and in which phase of the creation.
        GuiManager::setRefreshObserver([&] { refreshStates.append(ProgramManager::programState()); });
        ResultsManager::setUpdateObserver([&] { resultStates.append(ProgramManager::programState()); });
        // Called ahead of the creation, so that the later wasLastSaveAnAutosave() check follows an
        // autosave call and not just a reset.
        SaveLoadManager::autosave(); // whatever the last project left
        // ignoreMessage() also makes the test fail if the message never arrives, so it is set for
        // the imperial row only, and before the call that logs it.
        if (imperial)
            QTest::ignoreMessage(QtDebugMsg, "TODO: add remaining imperial catalogs");

        ProgramManager::createNewProject();
        QCOMPARE(dialogs.formsRun, config.isEmpty() ? QStringList({"Form_Units"}) : QStringList());
        if (config.isEmpty()) {
            // Read back after the creation, to show that the accepted proposal was stored. The
            // flow unit differs from the LPS of the metric row, so the two rows cover different
            // units. hasValue() is checked before value() is used.
            Maybe<UnitSystem> system = ConfigManager::getParam_DefaultUnitSystem();
            Maybe<FlowUnits> flow = ConfigManager::getParam_DefaultFlowUnits();
            Maybe<LandSurfaceAreaUnits> landArea = ConfigManager::getParam_DefaultLandSurfaceAreaUnits();
            QVERIFY(system.hasValue() && flow.hasValue() && landArea.hasValue());
            QCOMPARE(system.value(), UnitSystems::Metric);
            QCOMPARE(flow.value(), FlowUnitCodes::CubicMetresPerSecond);
            QCOMPARE(landArea.value(), LandSurfaceAreaUnitCodes::Hectares);
        }
        Data_Project *project = ProgramManager::activeProject();
        // A failing check returns from the test, so the lines below may use the pointer.
        QVERIFY(project);
        QVERIFY(recorder.messages.isEmpty());
        QCOMPARE(ProgramManager::programState(), ProgramState::ProjectOpen);
        QVERIFY(ProgramManager::activeProjectFileName().isEmpty());
        QVERIFY(ProgramManager::activeProjectFilePath().isEmpty());
        QVERIFY(!SaveLoadManager::wasLastSaveAnAutosave());
        // init() deactivated the plan, so being active here is the work of the creation.
        QVERIFY(PlanManager::isActive());
        // 1 then 2, and nothing in between: the first scenario is made current without a switch.
        QCOMPARE(refreshStates,
                 QList<quint32>({ProgramState::CreatingNewProject, ProgramState::ProjectOpen}));
        // Exactly one update of the results, made while the project is still being created and not
        // after it is open.
        QCOMPARE(resultStates, QList<quint32>({ProgramState::CreatingNewProject}));

        const QList<Data_Scenario *> scenarios = project->scenarioManager()->listScenarios();
        // The size is checked first because first() needs a list that is not empty.
        QCOMPARE(scenarios.size(), 1);
        // Compares addresses: the current scenario must be the listed object itself, not an equal
        // copy.
        QCOMPARE(project->currentScenario(), scenarios.first());
        QCOMPARE(scenarios.first()->name(), QStringLiteral("Scenario #1"));
        QVERIFY(scenarios.first()->listComponents().isEmpty());

        QCOMPARE(project->layerManager()->listLayers().size(), 1);
        QCOMPARE(project->currentLayer(), project->layerManager()->listLayers().first());
        QCOMPARE(project->currentLayer()->nameFull(), QStringLiteral("DEFAULT LAYER"));
        QCOMPARE(project->currentLayer()->nameShort(), QStringLiteral("STM"));

        const QList<Data_LandUseRecord> landUses = project->landUseManager()->m_Records;
        // Roof and Impervious share the coefficient 0.9, so it is the names that tell the last two
        // records apart and fix their order.
        QCOMPARE(landUses.size(), 3);
        QCOMPARE(landUses.at(0).m_LandUseName, QStringLiteral("Lawn"));
        QCOMPARE(landUses.at(0).m_RunoffCoef, 0.25);
        QCOMPARE(landUses.at(1).m_LandUseName, QStringLiteral("Roof"));
        QCOMPARE(landUses.at(1).m_RunoffCoef, 0.9);
        QCOMPARE(landUses.at(2).m_LandUseName, QStringLiteral("Impervious"));
        QCOMPARE(landUses.at(2).m_RunoffCoef, 0.9);

        // The expected names come from a separate manager filled by the same default routine, so a
        // change to the default storms needs no edit here. Only number, order and names are
        // compared.
        Data_StormManager expectedStorms;
        expectedStorms.setDefaultIDFRecords();
        QCOMPARE(project->stormManager()->numStorms(), expectedStorms.numStorms());
        for (int i = 0; i < expectedStorms.numStorms(); ++i)
            QCOMPARE(project->stormManager()->m_ListRecords_IDF.at(i)->name(),
                     expectedStorms.m_ListRecords_IDF.at(i)->name());

        // The catalogs of the unit system, in order.
        using Pipe = Data_Catalog_Conduit_Pipe *(*)();
        using Structure = Data_Catalog_Node_ManholeAndCatchbasin *(*)();
        namespace M = DefaultCatalogs::Metric;
        namespace I = DefaultCatalogs::Imperial;
        // Function pointers keep the builders uncalled until their turn in the loops below. The
        // position in each list is the position the catalog must have in the project.
        const QList<Pipe> pipeBuilders =
            imperial ? QList<Pipe>{I::getDefaultCatalog_StormSewer, I::getDefaultCatalog_BoxCulvert}
                     : QList<Pipe>{M::getDefaultCatalog_StormSewer, M::getDefaultCatalog_BoxCulvert};
        const QList<Structure> structureBuilders =
            imperial ? QList<Structure>{I::getDefaultCatalog_Manhole_Circular,
                                        I::getDefaultCatalog_Manhole_Rectangular,
                                        I::getDefaultCatalog_Catchbasin,
                                        I::getDefaultCatalog_DoubleCatchbasin,
                                        I::getDefaultCatalog_Headwall,
                                        I::getDefaultCatalog_Stub}
                     : QList<Structure>{
                           M::getDefaultCatalog_Manhole_Circular, M::getDefaultCatalog_Manhole_Rectangular,
                           M::getDefaultCatalog_Catchbasin,       M::getDefaultCatalog_DoubleCatchbasin,
                           M::getDefaultCatalog_Headwall,         M::getDefaultCatalog_Stub};
        const Data_CatalogManager *catalogs = project->catalogManager();
        QCOMPARE(catalogs->m_ListCatalogs_Conduit_Pipe.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // The builder returns a raw pointer, and the unique_ptr takes ownership and frees it
            // after each pass. dimensions() only borrows it.
            std::unique_ptr<Data_Catalog_Conduit_Pipe> expected(pipeBuilders.at(i)());
            QCOMPARE(catalogs->m_ListCatalogs_Conduit_Pipe.at(i)->name(), expected->name());
            QCOMPARE(dimensions(catalogs->m_ListCatalogs_Conduit_Pipe.at(i)), dimensions(expected.get()));
        }
        // The order matters beyond this loop: the node types below name their catalog by its index
        // in this list.
        QCOMPARE(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.size(), 6);
        for (int i = 0; i < 6; ++i) {
            std::unique_ptr<Data_Catalog_Node_ManholeAndCatchbasin> expected(structureBuilders.at(i)());
            QCOMPARE(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(i)->name(), expected->name());
            QCOMPARE(dimensions(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(i)),
                     dimensions(expected.get()));
        }

        // Each double catchbasin size shows one line across its centre, as long as its first length.
        const Data_Catalog_Node_ManholeAndCatchbasin *doubleCatchbasin =
            catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(3);
        // Without this check an empty catalog would skip the loop and pass unnoticed.
        QVERIFY(!doubleCatchbasin->m_ListRecords.isEmpty());
        for (const Data_Catalog_Node_ManholeAndCatchbasin_Record &record : doubleCatchbasin->m_ListRecords) {
            // The line runs from the positive end to the negative one. A first dimension of 1.2,
            // for example, gives half = 0.6 and the elements "M 0.6 0" and "L -0.6 0".
            const double half = record.m_Dimension1 / 2.0;
            QCOMPARE(elements(record.m_Linework),
                     QStringList({QStringLiteral("M %1 0").arg(half), QStringLiteral("L %1 0").arg(-half)}));
        }

        struct Type
        {
            // The linework here belongs to the type itself. DCB has none of its own, although the
            // records of its catalog carry the centre line checked above.
            QString shortName;
            QString hotkey;
            // Index into the structure catalogs: 0 is the circular manhole, shared by MH, CBMH and
            // DCBMH. No type defaults to index 1, the rectangular one.
            int nodeCatalog;
            QStringList linework;
        };
        // One list serves both unit systems. CBMH is a closed square of 0.6 by 0.6, its fifth
        // point repeating the first. DCBMH is 0.6 wide and 1.2 high, followed by a second stroke
        // across the middle at y = 0.
        const QList<Type> expectedTypes = {
            {"MH", "M", 0, {}},
            {"CB", "C", 2, {}},
            {"DCB", "D", 3, {}},
            {"CBMH", "B", 0, {"M -0.3 -0.3", "L 0.3 -0.3", "L 0.3 0.3", "L -0.3 0.3", "L -0.3 -0.3"}},
            {"DCBMH",
             "E",
             0,
             {"M -0.3 -0.6", "L 0.3 -0.6", "L 0.3 0.6", "L -0.3 0.6", "L -0.3 -0.6", "M -0.3 0", "L 0.3 0"}},
            {"HW", "H", 4, {}},
            {"STUB", "T", 5, {}},
        };
        QCOMPARE(catalogs->m_ListCustomNodeTypes.size(), expectedTypes.size());
        for (qsizetype i = 0; i < expectedTypes.size(); ++i) {
            const Data_CustomNodeType &type = catalogs->m_ListCustomNodeTypes.at(i);
            QCOMPARE(type.shortName(), expectedTypes.at(i).shortName);
            QCOMPARE(type.hotkey(), expectedTypes.at(i).hotkey);
            // Compared by address, so a type must point at the catalog held by this project and
            // not at another one with the same contents.
            QCOMPARE(type.defaultNodeCatalog(),
                     catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(expectedTypes.at(i).nodeCatalog));
            // Whatever the structure, the default downstream pipe is the first pipe catalog, the
            // storm sewer.
            QCOMPARE(type.defaultDownstreamPipeCatalog(), catalogs->m_ListCatalogs_Conduit_Pipe.at(0));
            QCOMPARE(elements(type.linework()), expectedTypes.at(i).linework);
        }
    }

    // A configuration that cannot be written keeps no defaults: the new project still takes the
    // units the user chose, and the user hears that they were not kept as the defaults.
    void unitsChosenWithoutAWritableConfiguration()
    {
        // A folder where the file should be: it can be neither read nor written.
        QVERIFY(QDir().mkpath(m_Sandbox->configPath()));
        PopUpRecorder recorder;
        DialogScript dialogs;
        // Runs while createNewProject() waits for the form. A failing check in here returns from
        // the lambda only, not from the test.
        dialogs.forms = {[](QDialog *form) {
            const QCheckBox *asDefault =
                form->findChild<QCheckBox *>(QStringLiteral("checkBox_SetAsDefault"));
            // Checked but disabled: the form shows the choice as made and does not let the user
            // change it.
            QVERIFY(asDefault->isChecked());
            QVERIFY(!asDefault->isEnabled());
            // US Customary, then its second flow unit (gpm); its first land area (acre) stays.
            for (const char *name : {"comboBox_UnitSystem", "comboBox_Flow"}) {
                // The unit system has to change before the flow unit, because the second entry
                // wanted here is that of the US Customary list. Each Down key moves one entry on.
                QComboBox *box = form->findChild<QComboBox *>(QLatin1String(name));
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Down);
            }
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("pushButton_Ok")),
                              Qt::LeftButton);
        }};
        QTest::ignoreMessage(QtDebugMsg, "TODO: add remaining imperial catalogs");

        ProgramManager::createNewProject();
        QCOMPARE(dialogs.formsRun, QStringList({"Form_Units"}));
        QVERIFY(ProgramManager::activeProject());
        QCOMPARE(Data_ProjectOptions::projectUnits_System(), UnitSystems::Imperial);
        QCOMPARE(Data_ProjectOptions::projectUnits_Flow(), FlowUnitCodes::GallonsPerMinute);
        QCOMPARE(Data_ProjectOptions::projectUnits_LandSurfaceArea(), LandSurfaceAreaUnitCodes::Acres);
        // One warning and no more, where the same call in defaults() must give no message at all.
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.first().title, QStringLiteral("Unit Selection"));
        QCOMPARE(recorder.messages.first().level, int(PopUpMessageManager::Warning));
        // The message has to name the path in the platform's own separators. On a failure the
        // second argument prints the text that was found.
        QVERIFY2(recorder.messages.first().text.contains(QDir::toNativeSeparators(m_Sandbox->configPath())),
                 qPrintable(recorder.messages.first().text));
        // The imperial catalogs came with the units.
        const std::unique_ptr<Data_Catalog_Conduit_Pipe> imperial(
            DefaultCatalogs::Imperial::getDefaultCatalog_StormSewer());
        // The name is enough to tell the unit system here; defaults() compares the dimensions.
        QCOMPARE(
            ProgramManager::activeProject()->catalogManager()->m_ListCatalogs_Conduit_Pipe.first()->name(),
            imperial->name());
    }

    void panelsFollowTheProject()
    {
        // With the units configured no form is expected, so this test needs no DialogScript.
        m_Sandbox->writeConfig(
            "DefaultUnitSystem: SI\nDefaultFlowUnits: CMS\nDefaultLandSurfaceAreaUnits: HA\n");
        GuiManager::init();
        ComponentsPanel *panel = GuiManager::componentsPanel();
        // The state before any project, so that the buttons seen later can only come from the
        // creation.
        QVERIFY(panel->customNodeTypeButtons().isEmpty());
        QVERIFY(!panel->isEnabled());

        ProgramManager::createNewProject();
        QStringList texts;
        for (QPushButton *button : panel->customNodeTypeButtons())
            texts.append(button->text());
        // The same seven names in the same order as the custom node types checked in defaults().
        QCOMPARE(texts, QStringList({"MH", "CB", "DCB", "CBMH", "DCBMH", "HW", "STUB"}));
        QVERIFY(panel->isEnabled());
        QVERIFY(GuiManager::propertiesPanel()->isEnabled());

        // Closing has to undo both effects of the creation: the buttons go and the two panels are
        // disabled again.
        ProgramManager::closeProject();
        QVERIFY(panel->customNodeTypeButtons().isEmpty());
        QVERIFY(!panel->isEnabled());
        QVERIFY(!GuiManager::propertiesPanel()->isEnabled());
        // Done here and not in cleanup(), since this is the only test that calls
        // GuiManager::init().
        GuiManager::reset();
    }
};

// The .moc include after this line brings in the meta-object code that Q_OBJECT needs for a class
// defined in a .cpp file; Qt Test finds the slots through it.
MORNVALE_TEST(tst_ProgramManager_NewProject);
#include "tst_ProgramManager_NewProject.moc"
