// The catchment sub-panel driven as a user drives it: catchments picked through the selection,
// values typed into the real fields, the manual switch and the land-use table button clicked.
// Peak flows are worked out by hand from the rational formula Q = 2.778 C i A (L/s, mm/h, ha).
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "DataGetter.h"
#include "Forms/CatalogFormInput.h"
#include "GUI/Panels/Properties/PropertiesPanel_Catchment.h"
#include "PropertiesPanelFixture.h"
#include "Results/ResultsManager.h"
#include "Support/TestRegistry.h"
#include "UnitsManager.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The panel fixture with one catchment K, entered by hand: 2 ha, coefficient 0.5, 16 minutes; the
// only rainfall record gives i = 1000 / t^0.5, so 250 mm/h at 16 minutes. Flows show in L/s with
// one decimal.
class CatchmentPanelFixture : public PropertiesPanelFixture
{
public:
    CatchmentPanelFixture()
    {
        Data_ProjectOptions::s_ProjectUnits_Flow = FlowUnitCodes::LitresPerSecond;
        Data_StormManager *storms = project->stormManager();
        storms->removeAllRecords_IDF();
        auto *record = new Data_Storm_IDFRecord;
        record->m_Name = QStringLiteral("sqrt");
        record->m_A = 1000.0;
        record->m_B = 0.0;
        record->m_C = 0.5;
        storms->addRecord_IDF(record);
        storms->m_MinorSystemIDFRecordIndex_UncontrolledFlows = 0;
        storms->m_MinorSystemIDFRecordIndex_ControlledFlows = 0;
        catchment = net->catchment(QStringLiteral("K"));
        catchment->setFlag_AreaAndRunoffCoefSetManually(true);
        catchment->setArea(2.0);
        catchment->setRunoffCoef(0.5);
        catchment->setTimeOfConcentration(16.0);
    }

    ~CatchmentPanelFixture()
    {
        ResultsManager::reset();
    }

    template <typename Widget = QLineEditWithUnits> static Widget *field(const char *name)
    {
        return child<Widget>(ComponentType::Catchment, name);
    }

    static QCheckBox *manualBox()
    {
        return field<QCheckBox>("checkBox_LandUseToggle");
    }

    static QPushButton *tableButton()
    {
        return field<QPushButton>("pushButton_Table");
    }

    static bool grey(const QLineEdit *edit)
    {
        return edit->isReadOnly() &&
               edit->palette().brush(QPalette::Active, QPalette::Text).color() == QColor(Qt::darkGray);
    }

    // What the field shows, in internal units; NaN when it shows no number.
    static double shown(const char *name)
    {
        static const QHash<QByteArray, UnitRole> roles = {
            {"lineEdit_Area", UnitRoles::LandArea},
            {"lineEdit_RunoffCoef", UnitRoles::Coefficient3Decimals},
            {"lineEdit_TimeOfConc", UnitRoles::Time},
            {"lineEdit_PeakFlow", UnitRoles::Flow}};
        // The number before the unit text ("694.5 L/s").
        bool ok = false;
        const double user = field(name)->text().section(QLatin1Char(' '), 0, 0).toDouble(&ok);
        return ok ? UnitsManager::convertUnitsFromUserToInternal(user, roles.value(name)) : std::nan("");
    }

    // Peak flow in m3/s of the fixture's record.
    static double peakFlow(double runoffCoef, double area, double minutes)
    {
        return 0.002778 * runoffCoef * (1000.0 / std::sqrt(minutes)) * area;
    }

    Data_Component_Catchment *catchment = nullptr;
};

} // namespace

class tst_PropertiesPanel_Catchment : public QObject
{
    Q_OBJECT

    using F = CatchmentPanelFixture;

private Q_SLOTS:
    void newCatchmentShowsItsInvalidAreaAndHidesForTwo()
    {
        F f;
        const ComponentID id = CommandManager::Data::Catchment::create(QPointF(10, 10));
        SelectionManager::selectComponent_Single_Reset(id);
        QCOMPARE(F::shownKinds(), QList<quint16>({ComponentType::Catchment}));
        Maybe<Data_Component_Catchment *> found = DataGetter::Component::catchment(id, f.scenario);
        QVERIFY(found.hasValue());
        Data_Component_Catchment *created = found.value();
        QCOMPARE(F::field<QLineEdit>("lineEdit_Name")->text(), created->name());
        QCOMPARE(F::shown("lineEdit_Area"), 0.0);
        QCOMPARE(F::shown("lineEdit_RunoffCoef"), 0.0);
        QCOMPARE(F::shown("lineEdit_TimeOfConc"), 10.0);
        // Area 0 is invalid; a coefficient of 0 is within 0 to 1.
        QVERIFY(F::marked(F::field("lineEdit_Area")));
        QVERIFY(!F::marked(F::field("lineEdit_RunoffCoef")));
        QVERIFY(!F::marked(F::field("lineEdit_TimeOfConc")));
        // From its land uses: both fields shown only, the table button offered.
        QVERIFY(!F::manualBox()->isChecked());
        QVERIFY(F::field("lineEdit_Area")->isReadOnly());
        QVERIFY(F::grey(F::field("lineEdit_RunoffCoef")));
        QVERIFY(F::tableButton()->isEnabled());
        QCOMPARE(F::field<QLineEdit>("lineEdit_Outlet")->text(), QStringLiteral("No outlet"));
        QVERIFY(F::grey(F::field<QLineEdit>("lineEdit_Outlet")));
        QVERIFY(F::grey(F::field("lineEdit_PeakFlow")));
        QCOMPARE(F::shown("lineEdit_PeakFlow"), 0.0);

        SelectionManager::selectComponents_Group_Reset({id, f.catchment->id()});
        QCOMPARE(F::texts(F::combo("comboBox_Selection")), QStringList({"Catchments (2)"}));
        QVERIFY(F::shownKinds().isEmpty());
    }

    // Each row typed into in turn: what is stored afterwards and whether it took an undo step. A
    // refused entry is replaced by the stored value.
    void typedValuesAreCheckedBeforeTheyAreStored_data()
    {
        QTest::addColumn<QByteArray>("fieldName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("area 0") << QByteArray("lineEdit_Area") << "0" << 0.0 << true;
        QTest::newRow("area -1") << QByteArray("lineEdit_Area") << "-1" << 2.0 << false;
        QTest::newRow("area text") << QByteArray("lineEdit_Area") << "abc" << 2.0 << false;
        QTest::newRow("area 3.25") << QByteArray("lineEdit_Area") << "3.25" << 3.25 << true;
        QTest::newRow("coefficient 1.2") << QByteArray("lineEdit_RunoffCoef") << "1.2" << 0.5 << false;
        QTest::newRow("coefficient -0.1") << QByteArray("lineEdit_RunoffCoef") << "-0.1" << 0.5 << false;
        QTest::newRow("coefficient 1") << QByteArray("lineEdit_RunoffCoef") << "1" << 1.0 << true;
        QTest::newRow("coefficient 0") << QByteArray("lineEdit_RunoffCoef") << "0" << 0.0 << true;
        QTest::newRow("time 0") << QByteArray("lineEdit_TimeOfConc") << "0" << 16.0 << false;
        QTest::newRow("time -5") << QByteArray("lineEdit_TimeOfConc") << "-5" << 16.0 << false;
        QTest::newRow("time 25") << QByteArray("lineEdit_TimeOfConc") << "25" << 25.0 << true;
    }

    void typedValuesAreCheckedBeforeTheyAreStored()
    {
        QFETCH(QByteArray, fieldName);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(bool, accepted);
        F f;
        SelectionManager::selectComponent_Single_Reset(f.catchment->id());
        QLineEditWithUnits *edit = F::field(fieldName.constData());
        const QString before = edit->text();
        const int steps = f.undoSteps();
        F::type(edit, typed);
        const double value = fieldName == "lineEdit_Area"         ? f.catchment->area()
                             : fieldName == "lineEdit_RunoffCoef" ? f.catchment->runoffCoef_Raw()
                                                                  : f.catchment->timeOfConcentration();
        QCOMPARE(value, stored);
        QCOMPARE(f.undoSteps(), steps + (accepted ? 1 : 0));
        QCOMPARE(F::shown(fieldName.constData()), stored);
        if (!accepted)
            QCOMPARE(edit->text(), before);
        QCOMPARE(F::marked(edit), fieldName == "lineEdit_Area" && stored == 0.0);
    }

    void invalidTimeOfConcLosesItsColourOnceFixed()
    {
        F f;
        f.catchment->setTimeOfConcentration(0.0);
        SelectionManager::selectComponent_Single_Reset(f.catchment->id());
        QLineEditWithUnits *time = F::field("lineEdit_TimeOfConc");
        QVERIFY(F::marked(time));
        QVERIFY(!time->isReadOnly());
        F::type(time, QStringLiteral("12"));
        QCOMPARE(f.catchment->timeOfConcentration(), 12.0);
        QVERIFY(!F::marked(time));
    }

    void manualSwitchChangesModeInOneStep()
    {
        F f;
        f.catchment->setArea(2.345);
        f.catchment->setRunoffCoef(0.6789);
        f.catchment->setFlag_AreaAndRunoffCoefSetManually(false);
        SelectionManager::selectComponent_Single_Reset(f.catchment->id());
        QVERIFY(!F::manualBox()->isChecked());
        QVERIFY(F::tableButton()->isEnabled());

        // To manual: the values stay, rounded as they were shown (3 decimals each).
        const int steps = f.undoSteps();
        QTest::mouseClick(F::manualBox(), Qt::LeftButton);
        QVERIFY(f.catchment->flag_AreaAndRunoffCoefSetManually());
        QCOMPARE(f.catchment->area(), 2.345);
        QCOMPARE(f.catchment->runoffCoef_Raw(), 0.679);
        QCOMPARE(f.catchment->listLandUseAreas(), QList<double>({0.0, 0.0, 0.0}));
        QCOMPARE(f.undoSteps(), steps + 1);
        QVERIFY(F::manualBox()->isChecked());
        QVERIFY(!F::tableButton()->isEnabled());
        for (const char *name : {"lineEdit_Area", "lineEdit_RunoffCoef"}) {
            QVERIFY(!F::field(name)->isReadOnly());
            QVERIFY(!F::marked(F::field(name)));
        }

        // Back to land uses: area and coefficient 0 until the table is edited.
        QTest::mouseClick(F::manualBox(), Qt::LeftButton);
        QVERIFY(!f.catchment->flag_AreaAndRunoffCoefSetManually());
        QCOMPARE(f.catchment->area(), 0.0);
        QCOMPARE(f.catchment->runoffCoef_Raw(), 0.0);
        QCOMPARE(f.undoSteps(), steps + 2);
        QVERIFY(!F::manualBox()->isChecked());
        QVERIFY(F::tableButton()->isEnabled());
        QVERIFY(F::field("lineEdit_Area")->isReadOnly());
        QVERIFY(F::marked(F::field("lineEdit_Area")));
        QVERIFY(F::grey(F::field("lineEdit_RunoffCoef")));

        // Undo brings the manual mode and its values back (it clears the selection first).
        CommandManager::undoCommand();
        SelectionManager::selectComponent_Single_Reset(f.catchment->id());
        QVERIFY(F::manualBox()->isChecked());
        QCOMPARE(F::shown("lineEdit_Area"), 2.345);
        QVERIFY(!F::tableButton()->isEnabled());
    }

    // Showing a catchment's mode is no edit: picking catchments of either mode in turn changes
    // neither of them and leaves no undo step.
    void showingTheModeChangesNothing()
    {
        F f;
        Data_Component_Catchment *fromLandUses = f.net->catchment(QStringLiteral("L"));
        fromLandUses->setArea(1.5);
        fromLandUses->setRunoffCoef(0.3);
        fromLandUses->setLandUseAreas({1.5, 0.0, 0.0});
        const int steps = f.undoSteps();
        for (int round = 0; round < 2; ++round) {
            SelectionManager::selectComponent_Single_Reset(fromLandUses->id());
            QVERIFY(!F::manualBox()->isChecked());
            SelectionManager::selectComponent_Single_Reset(f.catchment->id());
            QVERIFY(F::manualBox()->isChecked());
        }
        QCOMPARE(f.undoSteps(), steps);
        QVERIFY(f.catchment->flag_AreaAndRunoffCoefSetManually());
        QCOMPARE(f.catchment->area(), 2.0);
        QVERIFY(!fromLandUses->flag_AreaAndRunoffCoefSetManually());
        QCOMPARE(fromLandUses->listLandUseAreas(), QList<double>({1.5, 0.0, 0.0}));
    }

    // Return in a field that is only shown still finishes an edit: the area and coefficient derived
    // from the land uses keep their full precision rather than take the rounded display.
    void derivedValuesIgnoreReturnInTheirShownFields()
    {
        F f;
        f.catchment->setFlag_AreaAndRunoffCoefSetManually(false);
        f.catchment->setLandUseAreas({1.23456, 0.0, 0.0});
        f.catchment->setArea(1.23456);
        f.catchment->setRunoffCoef(0.25);
        SelectionManager::selectComponent_Single_Reset(f.catchment->id());
        const int steps = f.undoSteps();
        for (const char *name : {"lineEdit_Area", "lineEdit_RunoffCoef"}) {
            QLineEditWithUnits *edit = F::field(name);
            F::enter(edit);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        QCOMPARE(f.catchment->area(), 1.23456);
        QCOMPARE(f.catchment->runoffCoef_Raw(), 0.25);
        QCOMPARE(f.undoSteps(), steps);
    }

    void outletFollowsTheLink()
    {
        F f;
        SelectionManager::selectComponent_Single_Reset(f.catchment->id());
        QLineEdit *outlet = F::field<QLineEdit>("lineEdit_Outlet");
        QCOMPARE(outlet->text(), QStringLiteral("No outlet"));
        CommandManager::Data::Catchment::assignLink(f.catchment->id(), f.nodeB->id());
        QCOMPARE(outlet->text(), QStringLiteral("B"));
        CommandManager::Data::Catchment::assignLink(f.catchment->id(), f.nodeA->id());
        QCOMPARE(outlet->text(), QStringLiteral("A"));
        CommandManager::undoCommand();
        SelectionManager::selectComponent_Single_Reset(f.catchment->id());
        QCOMPARE(outlet->text(), QStringLiteral("B"));
        CommandManager::undoCommand();
        SelectionManager::selectComponent_Single_Reset(f.catchment->id());
        QCOMPARE(outlet->text(), QStringLiteral("No outlet"));
    }

    // After every series the peak flow is the one of the stored values; a move changes none.
    void peakFlowFollowsEverySeries()
    {
        F f;
        SelectionManager::selectComponent_Single_Reset(f.catchment->id());
        // Half the shown step of 0.1 L/s, and a little.
        const double tolerance = 0.06e-3;
        // 2.778 x 0.5 x 250 x 2 = 694.5 L/s.
        QVERIFY(qAbs(F::shown("lineEdit_PeakFlow") - F::peakFlow(0.5, 2.0, 16.0)) < tolerance);
        QVERIFY(qAbs(F::peakFlow(0.5, 2.0, 16.0) - 0.6945) < 1e-9);

        F::type(F::field("lineEdit_Area"), QStringLiteral("3"));
        QVERIFY(qAbs(F::shown("lineEdit_PeakFlow") - F::peakFlow(0.5, 3.0, 16.0)) < tolerance);
        F::type(F::field("lineEdit_TimeOfConc"), QStringLiteral("25"));
        // 2.778 x 0.5 x 200 x 3 = 833.4 L/s.
        QVERIFY(qAbs(F::shown("lineEdit_PeakFlow") - 0.8334) < tolerance);
        F::type(F::field("lineEdit_RunoffCoef"), QStringLiteral("0.8"));
        QVERIFY(qAbs(F::shown("lineEdit_PeakFlow") - F::peakFlow(0.8, 3.0, 25.0)) < tolerance);
        CommandManager::Data::Catchment::move(f.catchment->id(), QPointF(30, 40));
        QCOMPARE(f.catchment->position(), QPointF(30, 40));
        QVERIFY(qAbs(F::shown("lineEdit_PeakFlow") - F::peakFlow(0.8, 3.0, 25.0)) < tolerance);
        CommandManager::undoCommand();
        CommandManager::undoCommand();
        SelectionManager::selectComponent_Single_Reset(f.catchment->id());
        QVERIFY(qAbs(F::shown("lineEdit_PeakFlow") - 0.8334) < tolerance);
        CommandManager::undoCommand();
        SelectionManager::selectComponent_Single_Reset(f.catchment->id());
        QVERIFY(qAbs(F::shown("lineEdit_PeakFlow") - F::peakFlow(0.5, 3.0, 16.0)) < tolerance);
        // To land uses: no area, no flow.
        QTest::mouseClick(F::manualBox(), Qt::LeftButton);
        QCOMPARE(F::shown("lineEdit_PeakFlow"), 0.0);
    }

    void nameIsRenamedInOneStep()
    {
        F f;
        SelectionManager::selectComponent_Single_Reset(f.catchment->id());
        const int steps = f.undoSteps();
        F::type(F::field<QLineEdit>("lineEdit_Name"), QStringLiteral("North lot"));
        QCOMPARE(f.catchment->name(), QStringLiteral("North lot"));
        QCOMPARE(f.undoSteps(), steps + 1);
    }

    // The button runs the land-use editor for the catchment; its Ok shows in the panel at once.
    void tableButtonOpensTheLandUseEditor()
    {
        F f;
        f.catchment->setFlag_AreaAndRunoffCoefSetManually(false);
        f.catchment->setArea(0.0);
        f.catchment->setRunoffCoef(0.0);
        f.catchment->setLandUseAreas({0.0, 0.0, 0.0});
        SelectionManager::selectComponent_Single_Reset(f.catchment->id());
        const int steps = f.undoSteps();
        f.dialogs.forms = {
            [](QDialog *form) {
                QTest::mouseClick(form->findChild<QPushButton *>("pushButton_Cancel"), Qt::LeftButton);
            },
            [](QDialog *form) {
                auto *table = form->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
                QVERIFY(table);
                // Lawn 0.25 and Roof 0.9.
                CatalogFormInput::typeIntoCell(table, 0, 2, QStringLiteral("1"));
                CatalogFormInput::typeIntoCell(table, 1, 2, QStringLiteral("3"));
                QTest::mouseClick(form->findChild<QPushButton *>("pushButton_Ok"), Qt::LeftButton);
            }};
        QTest::mouseClick(F::tableButton(), Qt::LeftButton);
        QCOMPARE(f.dialogs.formsRun, QStringList({"Form_CatchmentLandUseEditor"}));
        QCOMPARE(f.undoSteps(), steps);
        QCOMPARE(f.catchment->area(), 0.0);

        QTest::mouseClick(F::tableButton(), Qt::LeftButton);
        QCOMPARE(f.dialogs.formsRun.size(), 2);
        QCOMPARE(f.undoSteps(), steps + 1);
        QCOMPARE(f.scenario->m_UndoStack->undoText(), QStringLiteral("Catchment areas"));
        // (1 x 0.25 + 3 x 0.9) / 4 = 0.7375, stored as shown: 0.74.
        QCOMPARE(F::shown("lineEdit_Area"), 4.0);
        QVERIFY(!F::marked(F::field("lineEdit_Area")));
        QVERIFY(qAbs(f.catchment->runoffCoef_Raw() - 0.7375) < 0.005);
        QVERIFY(qAbs(F::shown("lineEdit_RunoffCoef") - f.catchment->runoffCoef_Raw()) <= 0.0005);
        QVERIFY(qAbs(F::shown("lineEdit_PeakFlow") - F::peakFlow(f.catchment->runoffCoef_Raw(), 4.0, 16.0)) <
                1e-4);

        // In manual mode the button is off: a click opens nothing.
        QTest::mouseClick(F::manualBox(), Qt::LeftButton);
        QTest::mouseClick(F::tableButton(), Qt::LeftButton);
        QCOMPARE(f.dialogs.formsRun.size(), 2);
    }

    // Without an open project (or once its catchment is gone) the refresh and every slot do
    // nothing: no message, no dialog, no step.
    void worksOnNothingWithoutAProject()
    {
        F f;
        SelectionManager::selectComponent_Single_Reset(f.catchment->id());
        auto *panel = static_cast<PropertiesPanel_Catchment *>(F::subPanel(ComponentType::Catchment));
        QVERIFY(f.clickMenuEntry(QStringLiteral("File"), QStringLiteral("Close")));
        PropertiesPanel_Catchment standalone(nullptr);
        for (PropertiesPanel_Catchment *each : {panel, &standalone}) {
            each->refresh();
            each->lineEdit_Name_EditingFinished();
            each->lineEdit_Area_EditingFinished();
            each->lineEdit_RunoffCoef_EditingFinished();
            each->lineEdit_TimeOfConc_EditingFinished();
            each->checkBox_LandUseToggle_Toggled(true);
            each->pushButton_Table_Clicked();
        }
        QVERIFY(f.dialogs.formsRun.isEmpty());
        QVERIFY(f.popUps.messages.isEmpty());
    }
};

MORNVALE_TEST(tst_PropertiesPanel_Catchment);
#include "tst_PropertiesPanel_Catchment.moc"
