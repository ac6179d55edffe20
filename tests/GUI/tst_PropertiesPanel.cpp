// The properties panel driven as a user drives it: components are picked through the selection,
// values typed into the real fields and locks clicked, and every edit is checked in the data and
// in the undo history. Expected texts are worked out by hand from the fixture's numbers.
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Data_Layer.h"
#include "Data/Data_ScenarioManager.h"
#include "PropertiesPanelFixture.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/ResultsManager.h"
#include "ResultsTablesFixture.h"
#include "Support/TestRegistry.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include <cstdlib>
#include <utility>

namespace {

// Zero-width space, U+200B. It draws nothing, but it is part of the string, so "100.00" with it
// and "100.00" without it do not compare equal.
const QChar k_Marker(0x200B);

// Expected text of a field that shows a number and nothing else, as the elevation and cover fields
// do: the number followed by the marker. The slope field ("1.00 %") and the result fields are
// compared without it, so use this only where the field really carries the marker.
QString bare(const QString &number)
{
    return number + k_Marker;
}

} // namespace

// Each test builds its own fixture first and only then looks up widgets through the static helpers
// of F. The fixture's conduit C1 has inverts of 100.00 m and 99.50 m over 50 m, an inside height
// of 0.30 m and a wall of 0.05 m, and the expected texts follow from these. Undo steps are counted
// from a number taken after the selection, so an edit that should do nothing is caught when the
// count moves.
class tst_PropertiesPanel : public QObject
{
    Q_OBJECT

    using F = PropertiesPanelFixture;

private Q_SLOTS:
    // A selection of one kind gives a single combo entry and that kind's sub-panel at once. A
    // mixed selection puts "Items" in front and shows no sub-panel until a kind is picked.
    void selectionComboCountsKindsAndShowsTheirSubPanel()
    {
        F f;
        QComboBox *selection = F::combo("comboBox_Selection");
        QVERIFY(F::texts(selection).isEmpty());
        QVERIFY(F::shownKinds().isEmpty());

        SelectionManager::selectComponent_Single_Reset(f.conduit->id());
        QCOMPARE(F::texts(selection), QStringList({"Conduits (1)"}));
        QCOMPARE(F::shownKinds(), QList<quint16>({ComponentType::Conduit}));
        // The panel makes room for the whole sub-panel, its refreshed heading included.
        QTRY_VERIFY(F::panel()->width() >= F::subPanel(ComponentType::Conduit)->minimumSizeHint().width());

        // Two gauges, a conduit and a node: Items first and current, then the kinds in their order.
        Data_Component_FlowGage *g1 = f.net->flowGage(QStringLiteral("G1"));
        Data_Component_FlowGage *g2 = f.net->flowGage(QStringLiteral("G2"));
        // The ids are passed as gauge, conduit, gauge, node, yet the combo is expected to list
        // nodes, conduits, then gauges: the order belongs to the kinds, not to the selection. The
        // Items count is the sum, 1 + 1 + 2 = 4.
        SelectionManager::selectComponents_Group_Reset({g1->id(), f.conduit->id(), g2->id(), f.nodeA->id()});
        QCOMPARE(F::texts(selection),
                 QStringList({"Items (4)", "Nodes (1)", "Conduits (1)", "FlowGages (2)"}));
        QCOMPARE(selection->currentIndex(), 0);
        QVERIFY(F::shownKinds().isEmpty());

        // The user picks the gauges; a refresh after an edit keeps that choice.
        selection->setFocus();
        // From index 0 (Items), three presses pass Nodes and Conduits and end on FlowGages at
        // index 3.
        QTest::keyClick(selection, Qt::Key_Down);
        QTest::keyClick(selection, Qt::Key_Down);
        QTest::keyClick(selection, Qt::Key_Down);
        QCOMPARE(selection->currentText(), QStringLiteral("FlowGages (2)"));
        QCOMPARE(F::shownKinds(), QList<quint16>({ComponentType::FlowGage}));
        // The renamed node is selected but is not of the kind picked, so the edit refreshes the
        // panel without touching a gauge. Without the choice being kept, the combo would be back
        // on "Items (4)" here and the sub-panel gone.
        CommandManager::Data::Component::name(f.nodeA->id(), QStringLiteral("A2"));
        QCOMPARE(selection->currentText(), QStringLiteral("FlowGages (2)"));
        QCOMPARE(F::shownKinds(), QList<quint16>({ComponentType::FlowGage}));

        // The choice of gauges must not outlive them: with just a catchment selected, the combo
        // holds its kind alone and the gauge sub-panel gives way.
        Data_Component_Catchment *catchment = f.net->catchment(QStringLiteral("K"));
        SelectionManager::selectComponent_Single_Reset(catchment->id());
        QCOMPARE(F::texts(selection), QStringList({"Catchments (1)"}));
        QCOMPARE(F::shownKinds(), QList<quint16>({ComponentType::Catchment}));

        SelectionManager::clearSelection();
        QVERIFY(F::texts(selection).isEmpty());
        QVERIFY(F::shownKinds().isEmpty());
    }

    void newProjectAfterASelectionShowsNoStaleSubPanel()
    {
        F f;
        // A sub-panel has to be on show before the project goes, otherwise the empty panel checked
        // at the end would prove nothing.
        SelectionManager::selectComponent_Single_Reset(f.conduit->id());
        QCOMPARE(F::shownKinds(), QList<quint16>({ComponentType::Conduit}));
        // The project closes while the panel is disabled; the next project starts with nothing.
        f.popUps.answers = {1}; // "Save changes?": No
        QVERIFY(f.clickMenuEntry(QStringLiteral("File"), QStringLiteral("New")));
        QVERIFY(F::texts(F::combo("comboBox_Selection")).isEmpty());
        QVERIFY(F::shownKinds().isEmpty());
    }

    void scenarioChoiceMakesItCurrent()
    {
        F f;
        auto *other = new Data_Scenario;
        other->m_Name = QStringLiteral("Other");
        // Put straight into the manager's list, not through a command, and before the selection,
        // so both scenarios exist by the time the combo is read. The test does not delete the
        // scenario itself.
        f.project->scenarioManager()->m_ListScenarios.append(other);
        SelectionManager::selectComponent_Single_Reset(f.conduit->id());
        QComboBox *scenarios = F::combo("comboBox_Scenario");
        QCOMPARE(F::texts(scenarios), QStringList({f.scenario->name(), "Other"}));
        QCOMPARE(scenarios->currentIndex(), 0);

        scenarios->setFocus();
        QTest::keyClick(scenarios, Qt::Key_Down);
        QCOMPARE(f.project->currentScenario(), other);
        QCOMPARE(scenarios->currentIndex(), 1);
        // The selected conduit belongs to the first scenario, so changing scenario has to drop the
        // selection and the sub-panel with it.
        QVERIFY(SelectionManager::currentSelection_All().isEmpty());
        QVERIFY(F::shownKinds().isEmpty());
    }

    // Qt Test calls this function before the test of the same name and runs that test once per
    // row. The values streamed into a row must follow the order of the columns, and QFETCH finds
    // them by column name.
    void conduitHeaderAndValuesInProjectUnits_data()
    {
        QTest::addColumn<UnitSystem>("system");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("elevations"); // invert, obvert, bottom, top: US then DS
        // In metres nothing needs rounding. From the upstream invert of 100.00: obvert 100.00 +
        // 0.30 = 100.30, bottom 100.00 - 0.05 = 99.95, top 100.30 + 0.05 = 100.35. The feet row is
        // the one that shows the rounding: inverts to the nearest hundredth, bottoms down, obverts
        // and tops up.
        QTest::addRow("metric") << UnitSystem(UnitSystems::Metric) << "Elevations (m):"
                                << QStringList({"100.00", "99.50", "100.30", "99.80", "99.95", "99.45",
                                                "100.35", "99.85"});
        // 100 m = 328.0840 ft, 99.5 = 326.4436, 100.3 = 329.0682 (up 329.07), 99.8 = 327.4278 (up 327.43),
        // 99.95 = 327.9199 (down 327.91), 99.45 = 326.2795 (down 326.27), 100.35 = 329.2323 (up 329.24),
        // 99.85 = 327.5919 (up 327.60).
        QTest::addRow("imperial") << UnitSystem(UnitSystems::Imperial) << "Elevations (ft):"
                                  << QStringList({"328.08", "326.44", "329.07", "327.43", "327.91", "326.27",
                                                  "329.24", "327.60"});
    }

    void conduitHeaderAndValuesInProjectUnits()
    {
        QFETCH(UnitSystem, system);
        QFETCH(QString, header);
        QFETCH(QStringList, elevations);
        F f;
        // Set before the selection, because selecting the conduit is what fills the fields, and
        // they must be filled in the units under test.
        Data_ProjectOptions::s_ProjectUnits_System = system;
        SelectionManager::selectComponent_Single_Reset(f.conduit->id());
        QCOMPARE(F::child<QLabel>(ComponentType::Conduit, "label_Elevations")->text(), header);
        // "US" and "DS" each stand centred over their column of fields, inside the panel.
        for (const auto &[heading, field] : {std::pair{"label_ElevationsUS", "lineEdit_InvertUS"},
                                             std::pair{"label_ElevationsDS", "lineEdit_InvertDS"}}) {
            auto *label = F::child<QLabel>(ComponentType::Conduit, heading);
            QWidget *column = F::child(ComponentType::Conduit, field);
            QWidget *panel = label->parentWidget();
            // Both rectangles are mapped into the label's parent, since positions taken from
            // widgets with different parents could not be compared. mapTo() needs that parent to
            // be an ancestor of the field too.
            const QRect over(label->mapTo(panel, QPoint(0, 0)), label->size());
            const QRect under(column->mapTo(panel, QPoint(0, 0)), column->size());
            // The last two letters of the object name double as the expected text:
            // "label_ElevationsUS" gives "US".
            QCOMPARE(label->text(), QString::fromLatin1(heading).right(2));
            // QRect works in whole pixels, so the centre of an even width falls half a pixel off;
            // one pixel of difference is therefore accepted.
            QVERIFY2(std::abs(over.center().x() - under.center().x()) <= 1, heading);
            QVERIFY(over.bottom() < under.top());
            QVERIFY(over.right() < panel->width());
        }
        // Must stay in the order of the elevations column, invert, obvert, bottom, top, each US
        // then DS, because the loop pairs the two lists by index.
        const QStringList names = {"lineEdit_InvertUS", "lineEdit_InvertDS", "lineEdit_ObvertUS",
                                   "lineEdit_ObvertDS", "lineEdit_BottomUS", "lineEdit_BottomDS",
                                   "lineEdit_TopUS",    "lineEdit_TopDS"};
        for (qsizetype index = 0; index < names.size(); ++index)
            QCOMPARE(F::child(ComponentType::Conduit, names.at(index).toLatin1().constData())->text(),
                     bare(elevations.at(index)));
        QCOMPARE(F::child<QLineEdit>(ComponentType::Conduit, "lineEdit_Name")->text(), QStringLiteral("C1"));
        QCOMPARE(F::child<QComboBox>(ComponentType::Conduit, "comboBox_Catalog")->currentText(),
                 QStringLiteral("Test Pipes"));
        QCOMPARE(F::texts(F::child<QComboBox>(ComponentType::Conduit, "comboBox_NominalSize")),
                 QStringList({"300", "450"}));
    }

    // Each end of a conduit holds one elevation lock at a time. Typing into a field, or clicking
    // its lock, makes that field's kind the locked one and releases the other; the remaining
    // elevations of the end are worked out from it. Every such action is one undo step.
    void typedElevationsLockTheirEndByKind()
    {
        F f;
        SelectionManager::selectComponent_Single_Reset(f.conduit->id());
        const int steps = f.undoSteps();
        auto *invertUS = F::child(ComponentType::Conduit, "lineEdit_InvertUS");
        F::type(invertUS, QStringLiteral("100.10"));
        QCOMPARE(f.conduit->lockedElevationTypeUS(), LockedElevationTypes::Invert);
        QCOMPARE(f.conduit->invertUS(), 100.1);
        QCOMPARE(f.undoSteps(), steps + 1);
        QVERIFY(invertUS->isLocked());
        // Only the field typed into shows a lock, although the other three elevations of this end
        // have moved along with it.
        for (const char *name : {"lineEdit_ObvertUS", "lineEdit_BottomUS", "lineEdit_TopUS"})
            QVERIFY(!F::child(ComponentType::Conduit, name)->isLocked());

        // A top replaces the invert lock; the invert follows: 100.50 - 0.05 - 0.30 = 100.15.
        auto *topUS = F::child(ComponentType::Conduit, "lineEdit_TopUS");
        F::type(topUS, QStringLiteral("100.50"));
        QCOMPARE(f.conduit->lockedElevationTypeUS(), LockedElevationTypes::Top);
        QCOMPARE(f.conduit->invertUS(), 100.15);
        QCOMPARE(f.undoSteps(), steps + 2);
        QVERIFY(topUS->isLocked());
        QVERIFY(!invertUS->isLocked());
        QCOMPARE(invertUS->text(), bare(QStringLiteral("100.15")));

        // The downstream end locked by invert moves to its obvert, 99.50 + 0.30, then unlocks.
        F::type(F::child(ComponentType::Conduit, "lineEdit_InvertDS"), QStringLiteral("99.40"));
        QCOMPARE(f.conduit->lockedElevationTypeDS(), LockedElevationTypes::Invert);
        auto *obvertDS = F::child(ComponentType::Conduit, "lineEdit_ObvertDS");
        // Nothing is typed here: the lock button takes the elevation the obvert has now. With the
        // invert at 99.40 that is 99.40 + 0.30 = 99.70, so the pipe stays where it is and only the
        // kind of lock changes.
        F::clickLock(obvertDS);
        QCOMPARE(f.conduit->lockedElevationTypeDS(), LockedElevationTypes::Obvert);
        QCOMPARE(f.conduit->lockedElevationDS(), 99.4 + 0.3);
        QVERIFY(obvertDS->isLocked());
        QVERIFY(!F::child(ComponentType::Conduit, "lineEdit_InvertDS")->isLocked());
        // A click on the lock already held releases it and leaves the end with no lock.
        F::clickLock(obvertDS);
        QCOMPARE(f.conduit->lockedElevationTypeDS(), LockedElevationTypes::None);
        QVERIFY(!obvertDS->isLocked());
        // The five steps are the typed invert US, the typed top US, the typed invert DS, the lock
        // moved to the obvert, and the unlock.
        QCOMPARE(f.undoSteps(), steps + 5);
    }

    void leavingOrRetypingShownElevationsChangesNothing_data()
    {
        QTest::addColumn<UnitSystem>("system");
        QTest::addColumn<QStringList>("shown"); // bottom, obvert, top: US then DS
        QTest::addRow("metric") << UnitSystem(UnitSystems::Metric)
                                << QStringList({"99.95", "99.45", "100.30", "99.80", "100.35", "99.85"});
        // These are rounded texts, so reading one back gives a different elevation: 327.91 ft is
        // 99.947 m, while the bottom stands at 99.95 m. If the retyped text were taken as a new
        // value, the pipe would drop by 3 mm and become locked.
        QTest::addRow("imperial") << UnitSystem(UnitSystems::Imperial)
                                  << QStringList(
                                         {"327.91", "326.27", "329.07", "327.43", "329.24", "327.60"});
    }

    // Covers the elevations worked out from the invert, whose shown text may be rounded up or
    // down. The inverts are left out, because typing one again can be a real change, as the next
    // test shows.
    void leavingOrRetypingShownElevationsChangesNothing()
    {
        QFETCH(UnitSystem, system);
        QFETCH(QStringList, shown);
        F f;
        Data_ProjectOptions::s_ProjectUnits_System = system;
        SelectionManager::selectComponent_Single_Reset(f.conduit->id());
        const int steps = f.undoSteps();
        const QList<const char *> names = {"lineEdit_BottomUS", "lineEdit_BottomDS", "lineEdit_ObvertUS",
                                           "lineEdit_ObvertDS", "lineEdit_TopUS",    "lineEdit_TopDS"};
        // Serves only as somewhere to move the focus to, so that the elevation field is left and
        // its editing ends.
        auto *name = F::child<QLineEdit>(ComponentType::Conduit, "lineEdit_Name");
        for (qsizetype index = 0; index < names.size(); ++index) {
            auto *field = F::child(ComponentType::Conduit, names.at(index));
            // In and out again, then in and Return.
            F::enter(field);
            F::enter(name);
            F::enter(field);
            QTest::keyClick(field, Qt::Key_Return);
            // The number shown, typed again.
            F::type(field, shown.at(index));
            // Checked after each field, not once at the end, so that a lock set by one field
            // cannot hide behind the next.
            QCOMPARE(f.undoSteps(), steps);
            QCOMPARE(f.conduit->lockedElevationTypeUS(), LockedElevationTypes::None);
            QCOMPARE(f.conduit->lockedElevationTypeDS(), LockedElevationTypes::None);
        }
        // The slope the field shows, entered and left, locks nothing and makes no step either.
        auto *slope = F::child(ComponentType::Conduit, "lineEdit_Slope");
        F::enter(slope);
        QTest::keyClick(slope, Qt::Key_Return);
        QCOMPARE(f.undoSteps(), steps);
        QVERIFY(!f.conduit->flag_SlopeLocked());
    }

    // The invert is stored as it is, not derived, so its shown text counts when typed: 100.00 over
    // a stored 100.004 moves the pipe by 4 mm and locks it. This is the opposite of what the
    // derived elevations do.
    void retypedInvertLocksWhenStoredWithMoreDecimals()
    {
        F f;
        f.conduit->setInvertUS(100.004);
        SelectionManager::selectComponent_Single_Reset(f.conduit->id());
        auto *invertUS = F::child(ComponentType::Conduit, "lineEdit_InvertUS");
        QCOMPARE(invertUS->text(), bare(QStringLiteral("100.00")));
        F::type(invertUS, QStringLiteral("100.00"));
        QCOMPARE(f.conduit->lockedElevationTypeUS(), LockedElevationTypes::Invert);
        QCOMPARE(f.conduit->invertUS(), 100.0);
    }

    void shownObvertRoundsUpWithoutDrift()
    {
        F f;
        // 0.80 + 0.30 = 1.1, stored as 1.1000000000000001: 110.00000000000001 hundredths.
        f.conduit->setInvertDS(0.8);
        SelectionManager::selectComponent_Single_Reset(f.conduit->id());
        auto *obvertDS = F::child(ComponentType::Conduit, "lineEdit_ObvertDS");
        // Obverts are rounded up, and a plain ceiling of 110.00000000000001 hundredths would give
        // 111, shown as 1.11. The rounding has to ignore such floating-point residue.
        QCOMPARE(obvertDS->text(), bare(QStringLiteral("1.10")));
        const int steps = f.undoSteps();
        F::type(obvertDS, QStringLiteral("1.10"));
        // The typed 1.10 also differs from the stored sum in its last bits; that must not pass for
        // an edit.
        QCOMPARE(f.undoSteps(), steps);
        QCOMPARE(f.conduit->lockedElevationTypeDS(), LockedElevationTypes::None);
    }

    // Follows one lock through its life: locking copies the slope into the target, a new target is
    // compared with the slope, and unlocking hides the target again.
    void slopeLockTakesTheShownSlopeAsTarget()
    {
        F f;
        Data_ProjectOptions::s_ProjectUnits_Slope_Conduit = SlopeUnitCodes::Percent;
        SelectionManager::selectComponent_Single_Reset(f.conduit->id());
        auto *slope = F::child(ComponentType::Conduit, "lineEdit_Slope");
        auto *target = F::child(ComponentType::Conduit, "lineEdit_TargetSlope");
        auto *lock = F::child<QPushButton>(ComponentType::Conduit, "lockButton_Slope");
        auto *form = F::subPanel(ComponentType::Conduit)->findChild<QFormLayout *>();
        QCOMPARE(slope->text(), QStringLiteral("1.00 %"));
        // The target's whole form row, label included, is hidden as long as the slope is not
        // locked.
        QVERIFY(!form->isRowVisible(target));

        const int steps = f.undoSteps();
        QTest::mouseClick(lock, Qt::LeftButton);
        QVERIFY(f.conduit->flag_SlopeLocked());
        // The field shows percent but the data holds a ratio: 0.50 m over 50 m is 0.01, shown as
        // 1.00 %.
        QCOMPARE(f.conduit->targetSlope(), 0.01);
        QCOMPARE(f.undoSteps(), steps + 1);
        QVERIFY(form->isRowVisible(target));
        QVERIFY(slope->isReadOnly());
        QVERIFY(lock->isChecked());
        // Right after locking, the target equals the slope, so there is nothing to mark.
        QVERIFY(!F::marked(slope));

        // A target off the slope marks the slope.
        F::type(target, QStringLiteral("2.00"));
        QCOMPARE(f.conduit->targetSlope(), 0.02);
        QVERIFY(F::marked(slope));

        QTest::mouseClick(lock, Qt::LeftButton);
        QVERIFY(!f.conduit->flag_SlopeLocked());
        QVERIFY(!form->isRowVisible(target));
        QVERIFY(!slope->isReadOnly());
        QVERIFY(!lock->isChecked());
        // Three steps: the lock, the new target and the unlock.
        QCOMPARE(f.undoSteps(), steps + 3);
    }

    // A pipe that does not run downhill has no slope to lock at: the lock button says so in the
    // status bar and changes nothing.
    void slopeLockRefusedOnALevelOrUphillPipe_data()
    {
        QTest::addColumn<double>("invertDS");
        QTest::addColumn<QString>("said");
        const QString must = QStringLiteral(" is refused: the value must be more than 0 (at most 1e12).");
        // Length 50 m from an upstream invert of 100.00 m.
        QTest::newRow("level") << 100.0 << "Slope not locked: \"0.00\"" + must;
        // The fall is 100.00 - 100.25 = -0.25 m, and over 50 m that is -0.50 %. The message quotes
        // the number without its percent sign.
        QTest::newRow("uphill") << 100.25 << "Slope not locked: \"-0.50\"" + must;
        // 0.001 m in 50 m is 0.002 %, shown as 0.00 %.
        QTest::newRow("shown as 0") << 99.999 << "Slope not locked: \"0.00\"" + must;
    }

    // The slope is judged as shown, not as stored: the row with a fall of 0.001 m does run
    // downhill, but its text reads 0.00 and so it is refused like a level pipe.
    void slopeLockRefusedOnALevelOrUphillPipe()
    {
        QFETCH(double, invertDS);
        QFETCH(QString, said);
        F f;
        Data_ProjectOptions::s_ProjectUnits_Slope_Conduit = SlopeUnitCodes::Percent;
        f.conduit->setInvertDS(invertDS);
        SelectionManager::selectComponent_Single_Reset(f.conduit->id());
        auto *lock = F::child<QPushButton>(ComponentType::Conduit, "lockButton_Slope");
        auto *slope = F::child(ComponentType::Conduit, "lineEdit_Slope");
        const QString shown = slope->text();
        const int steps = f.undoSteps();
        QTest::mouseClick(lock, Qt::LeftButton);
        QCOMPARE(f.window->statusBar()->currentMessage(), said);
        QVERIFY(!f.conduit->flag_SlopeLocked());
        QCOMPARE(f.undoSteps(), steps);
        // A checkable button switches itself on when clicked, so after a refusal the panel has to
        // set it back, or it would show a lock the data does not have.
        QVERIFY(!lock->isChecked());
        QVERIFY(!slope->isReadOnly());
        QCOMPARE(slope->text(), shown);
    }

    void slopeInRiseOverRunLeftAsShownLocksNothing()
    {
        F f;
        // 0.5 / 47 = 0.010638 shows as 0.01 V:H; read back it would be a slope of 0.0100.
        f.conduit->setInvertDS(100.0 - 0.5);
        // Moves the downstream node so that the pipe is 47 m long instead of 50, which makes the
        // slope one that two decimals cannot hold.
        f.nodeB->setPosition(QPointF(47, 0));
        Data_ProjectOptions::s_ProjectUnits_Slope_Conduit = SlopeUnitCodes::RiseOverRun;
        SelectionManager::selectComponent_Single_Reset(f.conduit->id());
        auto *slope = F::child(ComponentType::Conduit, "lineEdit_Slope");
        QCOMPARE(slope->text(), QStringLiteral("0.01 V:H"));
        const int steps = f.undoSteps();
        // The field is entered and confirmed with nothing typed. Were the text read back, the
        // slope would be locked at 0.0100 in place of 0.010638.
        F::enter(slope);
        QTest::keyClick(slope, Qt::Key_Return);
        QVERIFY(!f.conduit->flag_SlopeLocked());
        QCOMPARE(f.undoSteps(), steps);
    }

    // An unlocked cover comes from the catalog, 1.20 here; a locked one is the conduit's own.
    // Locking starts from the cover shown, so the value does not jump.
    void minCoverLockTakesTheShownCover()
    {
        F f;
        SelectionManager::selectComponent_Single_Reset(f.conduit->id());
        auto *minCoverUS = F::child(ComponentType::Conduit, "lineEdit_MinCoverUS");
        QCOMPARE(minCoverUS->text(), bare(QStringLiteral("1.20")));
        const int steps = f.undoSteps();
        F::clickLock(minCoverUS);
        QVERIFY(f.conduit->flag_MinCoverUSLocked());
        QCOMPARE(f.conduit->minCoverUS(), 1.2);
        QVERIFY(minCoverUS->isLocked());
        QCOMPARE(minCoverUS->text(), bare(QStringLiteral("1.20")));
        QCOMPARE(f.undoSteps(), steps + 1);
        // A cover typed into the locked field stays locked; unlocking gives the catalog's back.
        F::type(minCoverUS, QStringLiteral("1.50"));
        QCOMPARE(f.conduit->minCoverUS(), 1.5);
        F::clickLock(minCoverUS);
        QVERIFY(!f.conduit->flag_MinCoverUSLocked());
        QCOMPARE(f.conduit->minCoverUS(), 1.2);
        QCOMPARE(f.undoSteps(), steps + 3);
        // Undone in one step, the lock and the cover go together.
        CommandManager::undoCommand();
        CommandManager::undoCommand();
        CommandManager::undoCommand();
        QVERIFY(!f.conduit->flag_MinCoverUSLocked());
        // Looks at the conduit's own stored cover. minCoverUS() would not do, since it gives the
        // catalog's 1.2 for any unlocked conduit, even if a stored cover had been left behind.
        QCOMPARE(f.conduit->lockedMinCoverUS(), 0.0);
    }

    void nominalSizeChoiceLocksIt()
    {
        F f;
        SelectionManager::selectComponent_Single_Reset(f.conduit->id());
        auto *sizes = F::child<QComboBox>(ComponentType::Conduit, "comboBox_NominalSize");
        sizes->setFocus();
        // A key press goes through the combo as a user's choice does and makes QComboBox emit
        // activated(), which setCurrentIndex() does not. One step down leads from 300 at index 0
        // to 450 at index 1.
        QTest::keyClick(sizes, Qt::Key_Down);
        QCOMPARE(f.conduit->catalogIndex(), 1);
        QVERIFY(f.conduit->flag_CatalogIndexLocked());
        QVERIFY(F::child<QPushButton>(ComponentType::Conduit, "lockButton_NominalSize")->isChecked());
        // The obvert follows the larger pipe: 100.00 + 0.45.
        QCOMPARE(F::child(ComponentType::Conduit, "lineEdit_ObvertUS")->text(),
                 bare(QStringLiteral("100.45")));
    }

    void resultsAndTheirMarks()
    {
        F f;
        SelectionManager::selectComponent_Single_Reset(f.conduit->id());
        const QList<const char *> names = {"lineEdit_Flow", "lineEdit_Capacity", "lineEdit_PercentFull",
                                           "lineEdit_VelocityFull", "lineEdit_VelocityActual"};
        ResultsManager::reset();
        // The results are changed behind the panel's back, here and below, so each change needs a
        // refresh before the fields are read.
        GuiManager::refresh();
        for (const char *name : names)
            QCOMPARE(F::child<QLineEdit>(ComponentType::Conduit, name)->text(), QStringLiteral("No results"));

        ResultsManager::updateResults();
        // Fetched only after updateResults(), because the reset above has left no results to look
        // up.
        Result_Rational_Conduit *result = ResultsManager::getResult_Rational_Conduit(f.conduit);
        QVERIFY(result);
        auto *percent = F::child<QLineEdit>(ComponentType::Conduit, "lineEdit_PercentFull");
        auto *velocity = F::child<QLineEdit>(ComponentType::Conduit, "lineEdit_VelocityActual");
        // Default rules: at most 90 % full and 3 m/s... whichever the layer holds, 85 % is below it.
        Data_LayerRules *rules = f.project->currentLayer()->rules();
        result->m_FlowFull = 0.1;
        result->m_FlowActual = 0.085;
        // Exactly at the limit, which still counts as allowed; the 0.01 added further down is what
        // brings the mark.
        result->m_VelocityActual = rules->conduit_VelocityMax();
        GuiManager::refresh();
        QCOMPARE(percent->text(), QStringLiteral("85.0"));
        QVERIFY(!F::marked(percent));
        QVERIFY(!F::marked(velocity));
        result->m_FlowActual = 0.095;
        result->m_VelocityActual = rules->conduit_VelocityMax() + 0.01;
        // Only a refresh, not updateResults(), which would work the results out again and lose the
        // numbers set by hand.
        GuiManager::refresh();
        QCOMPARE(percent->text(), QStringLiteral("95.0"));
        QVERIFY(F::marked(percent));
        QVERIFY(F::marked(velocity));
        // With no full flow there is nothing to divide by: the field says N/A, and the mark left
        // by the 95 % has to go.
        result->m_FlowFull = 0.0;
        GuiManager::refresh();
        QCOMPARE(percent->text(), QStringLiteral("N/A"));
        QVERIFY(!F::marked(percent));
    }

    // Conduits have no shared view: the combo counts two of them, but the sub-panel stays hidden
    // until one is selected alone. Flow gauges and links, in contrast, keep theirs and show
    // "Varies".
    void severalConduitsHideTheSubPanel()
    {
        F f;
        Data_Component_Conduit *second =
            f.net->conduit(f.nodeB, f.net->node(QStringLiteral("O")), f.pipes, 0);
        SelectionManager::selectComponents_Group_Reset({f.conduit->id(), second->id()});
        QCOMPARE(F::texts(F::combo("comboBox_Selection")), QStringList({"Conduits (2)"}));
        QVERIFY(F::shownKinds().isEmpty());
        SelectionManager::selectComponent_Single_Reset(second->id());
        QCOMPARE(F::shownKinds(), QList<quint16>({ComponentType::Conduit}));
    }

    void flowGaugeShowsPeakFlowsInCubicMetresOrVaries()
    {
        // A different fixture from the other tests, one that brings a catchment to produce flow.
        // The static helpers of F still serve to find the panel's widgets.
        ResultsTablesFixture f;
        Data_ProjectOptions::s_ProjectUnits_Flow = FlowUnitCodes::LitresPerSecond;
        Data_Component_FlowGage *g = f.net->flowGage(QStringLiteral("G"));
        Data_Component_FlowGage *h = f.net->flowGage(QStringLiteral("H"));
        // Only G is linked to the catchment; H stays without a link.
        f.net->link(g, f.catchmentK);
        ResultsManager::updateResults();
        const QList<const char *> fields = {"lineEdit_Name", "lineEdit_DesignSheet", "lineEdit_Unmitigated",
                                            "lineEdit_Mitigated"};

        SelectionManager::selectComponents_Group_Reset({g->id(), h->id()});
        for (const char *name : fields)
            QCOMPARE(F::child<QLineEdit>(ComponentType::FlowGage, name)->text(), QStringLiteral("Varies"));
        // A name typed for two gauges at once could not belong to both, so the field can be edited
        // only when one is selected.
        QVERIFY(F::child<QLineEdit>(ComponentType::FlowGage, "lineEdit_Name")->isReadOnly());

        // K: 1 ha at C 1.0 under 200 / sqrt(10) mm/h = 0.175696 m3/s, shown in m3/s in an L/s project.
        SelectionManager::selectComponent_Single_Reset(g->id());
        auto *name = F::child<QLineEdit>(ComponentType::FlowGage, "lineEdit_Name");
        QVERIFY(!name->isReadOnly());
        QCOMPARE(name->text(), QStringLiteral("G"));
        // In the project's L/s this would read about 176; 0.176 shows that the field keeps to m3/s
        // whatever the project's flow unit.
        QCOMPARE(F::child<QLineEdit>(ComponentType::FlowGage, "lineEdit_DesignSheet")->text(),
                 QStringLiteral("0.176"));
        QCOMPARE(F::child<QLineEdit>(ComponentType::FlowGage, "lineEdit_Unmitigated")->text(),
                 QStringLiteral("0.176"));
        QCOMPARE(F::child<QLineEdit>(ComponentType::FlowGage, "lineEdit_Mitigated")->text(), QString());

        const int steps = int(f.scenario->m_UndoStack->count());
        // Key presses need a focused field, and a widget has the focus only in an active window,
        // so the test waits for that before typing.
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window));
        F::type(name, QStringLiteral("Gauge 1"));
        QCOMPARE(g->name(), QStringLiteral("Gauge 1"));
        QCOMPARE(int(f.scenario->m_UndoStack->count()), steps + 1);
    }

    // Negative numbers and text that is no number are refused: the flow stays, the field returns
    // to what it showed and no undo step is made. Zero is the lowest value accepted.
    void flowInputRefusesNegativeFlows()
    {
        F f;
        Data_Component_FlowInput *input = f.net->flowInput(QStringLiteral("Q"));
        input->setFlow(0.25);
        Data_Component_FlowInput *other = f.net->flowInput(QStringLiteral("R"));
        f.net->link(other, f.nodeA);
        SelectionManager::selectComponent_Single_Reset(input->id());
        auto *flow = F::child(ComponentType::FlowInput, "lineEdit_Flow");
        const QString shown = flow->text();
        QVERIFY(shown.startsWith(QStringLiteral("0.25")));
        QCOMPARE(F::child<QLineEdit>(ComponentType::FlowInput, "lineEdit_Outlet")->text(),
                 QStringLiteral("No outlet"));

        const int steps = f.undoSteps();
        F::type(flow, QStringLiteral("-1"));
        QCOMPARE(input->flow(), 0.25);
        QCOMPARE(f.undoSteps(), steps);
        QCOMPARE(flow->text(), shown);
        F::type(flow, QStringLiteral("abc"));
        QCOMPARE(flow->text(), shown);
        F::type(flow, QStringLiteral("0"));
        QCOMPARE(input->flow(), 0.0);
        // One step for the zero alone; the two refused entries have added none.
        QCOMPARE(f.undoSteps(), steps + 1);

        SelectionManager::selectComponent_Single_Reset(other->id());
        QCOMPARE(F::child<QLineEdit>(ComponentType::FlowInput, "lineEdit_Outlet")->text(),
                 QStringLiteral("A"));
        SelectionManager::selectComponents_Group_Reset({input->id(), other->id()});
        QVERIFY(F::shownKinds().isEmpty());
    }

    // A link's name is made of its ends, source then target, joined by ">". None of the three
    // fields can be edited, since they only repeat what the link connects.
    void linkShowsItsEndsOrVaries()
    {
        F f;
        Data_Component_FlowInput *input = f.net->flowInput(QStringLiteral("Q"));
        Data_Component_Link *first = f.net->link(input, f.nodeA);
        Data_Component_Catchment *catchment = f.net->catchment(QStringLiteral("K"));
        Data_Component_Link *second = f.net->link(catchment, f.nodeB);
        SelectionManager::selectComponent_Single_Reset(first->id());
        QCOMPARE(F::child<QLineEdit>(ComponentType::Link, "lineEdit_Name")->text(), QStringLiteral("Q>A"));
        QCOMPARE(F::child<QLineEdit>(ComponentType::Link, "lineEdit_Source")->text(), QStringLiteral("Q"));
        QCOMPARE(F::child<QLineEdit>(ComponentType::Link, "lineEdit_Target")->text(), QStringLiteral("A"));
        for (const char *name : {"lineEdit_Name", "lineEdit_Source", "lineEdit_Target"})
            QVERIFY(F::child<QLineEdit>(ComponentType::Link, name)->isReadOnly());

        // The links are Q>A and K>B, which differ in name, source and target, so all three fields
        // must say "Varies".
        SelectionManager::selectComponents_Group_Reset({first->id(), second->id()});
        for (const char *name : {"lineEdit_Name", "lineEdit_Source", "lineEdit_Target"})
            QCOMPARE(F::child<QLineEdit>(ComponentType::Link, name)->text(), QStringLiteral("Varies"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file:
// it brings in the meta-object code through which Qt Test finds the slots.
MORNVALE_TEST(tst_PropertiesPanel);
#include "tst_PropertiesPanel.moc"
