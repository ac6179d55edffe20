// After a switch to feet and acres a field shows its stored value rounded: clicking into it and out
// again must leave the stored value whole, add no undo step and lock nothing; a value typed over it
// is still taken.
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "PropertiesPanelFixture.h"
#include "Support/TestRegistry.h"

#include <QStatusBar>

class tst_FieldsLeftAsShown : public QObject
{
    Q_OBJECT

    std::unique_ptr<PropertiesPanelFixture> f;

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<PropertiesPanelFixture>();
    }

    void cleanup()
    {
        f.reset();
    }

    void clickingInAndOutChangesNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        // What each field keeps and, typed over, takes: 100.123456 m shows 328.48 ft; 102.123456 m
        // 335.05 ft; 2.123456 ha 5.25 ac; 0.123456 m 0.41 ft.
        QTest::newRow("node invert") << int(ComponentType::Node) << "lineEdit_Invert" << "328.00";
        QTest::newRow("node top") << int(ComponentType::Node) << "lineEdit_Top" << "335.00";
        QTest::newRow("catchment area") << int(ComponentType::Catchment) << "lineEdit_Area" << "5.00";
        QTest::newRow("storage bottom +/-")
            << int(ComponentType::StorageArea) << "lineEdit_RelativeBottomElevationAdjustment" << "0.50";
    }

    void clickingInAndOutChangesNothing()
    {
        QFETCH(int, type);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        f->nodeA->setInvert(100.123456);
        f->nodeA->setTop(102.123456);
        Data_Component_Catchment *catchment = f->net->catchment(QStringLiteral("K"));
        catchment->setFlag_AreaAndRunoffCoefSetManually(true);
        catchment->setArea(2.123456);
        catchment->setRunoffCoef(0.5);
        catchment->setTimeOfConcentration(10.0);
        Data_Component_StorageArea *storage = f->net->storageArea(QStringLiteral("S"));
        storage->setBottomRelativeTo(BottomRelativeToCodes::InvertLowestLinked);
        storage->setRelativeBottomElevationAdjustment(0.123456);
        Data_ProjectOptions::s_ProjectUnits_System = UnitSystems::Imperial;
        Data_ProjectOptions::s_ProjectUnits_LandSurfaceArea = LandSurfaceAreaUnitCodes::Acres;

        const auto stored = [&]() -> double {
            if (field == QStringLiteral("lineEdit_Invert"))
                return f->nodeA->invert();
            if (field == QStringLiteral("lineEdit_Top"))
                return f->nodeA->top();
            if (field == QStringLiteral("lineEdit_Area"))
                return catchment->area();
            return storage->relativeBottomElevationAdjustment();
        };
        const ComponentID id = type == int(ComponentType::Node)        ? f->nodeA->id()
                               : type == int(ComponentType::Catchment) ? catchment->id()
                                                                       : storage->id();
        SelectionManager::selectComponent_Single_Reset(id);
        GuiManager::refresh();
        auto *edit = PropertiesPanelFixture::child(quint16(type), field.toLatin1().constData());
        QVERIFY(edit->isVisible() && !edit->isReadOnly());
        const double before = stored();
        const int steps = f->undoSteps();

        PropertiesPanelFixture::enter(edit);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(stored(), before);
        QCOMPARE(f->undoSteps(), steps);
        QVERIFY(!f->nodeA->flag_InvertLocked());
        QVERIFY(!f->nodeA->flag_TopLocked());

        // Typed over, the value is taken in the user's units.
        PropertiesPanelFixture::type(PropertiesPanelFixture::child(quint16(type), field.toLatin1().constData()),
                                     typed);
        QVERIFY(stored() != before);
        QCOMPARE(f->undoSteps(), steps + 1);
    }
};

MORNVALE_TEST(tst_FieldsLeftAsShown);

// A value the field cannot take is put back, the project stays as it was, and the status bar says
// why for a few seconds; no box interrupts the typing.
class tst_RefusedEntries : public QObject
{
    Q_OBJECT

    std::unique_ptr<PropertiesPanelFixture> f;

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<PropertiesPanelFixture>();
    }

    void cleanup()
    {
        f.reset();
    }

    void theStatusBarSaysWhy_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        const int node = int(ComponentType::Node);
        const int catchment = int(ComponentType::Catchment);
        const QString plan = QStringLiteral("must be a plan coordinate between -1e9 and 1e9 m.");
        QTest::newRow("position far out") << node << "lineEdit_PositionX" << "1e308"
                                          << "Position (X) kept its value: \"1e308\" is refused: the value " + plan;
        QTest::newRow("position of 20 digits")
            << node << "lineEdit_PositionY" << "99999999999999999999"
            << "Position (Y) kept its value: \"99999999999999999999\" is refused: the value " + plan;
        QTest::newRow("letters") << catchment << "lineEdit_Area" << "abc"
                                 << "Area kept its value: \"abc\" is not a number.";
        QTest::newRow("NaN") << catchment << "lineEdit_Area" << "nan"
                             << "Area kept its value: \"nan\" is not a number.";
        QTest::newRow("negative area")
            << catchment << "lineEdit_Area" << "-3"
            << "Area kept its value: \"-3\" is refused: the value must be 0 or more (at most 1e12).";
        QTest::newRow("an area of 1e308")
            << catchment << "lineEdit_Area" << "1e308"
            << "Area kept its value: \"1e308\" is refused: the value must be 0 or more (at most 1e12).";
        // Numbers beyond a double's range are numbers still: too large, or too near to 0.
        const QString digits401 = QStringLiteral("1") + QString(400, QLatin1Char('0'));
        QTest::newRow("1e309") << catchment << "lineEdit_Area" << "1e309"
                               << "Area kept its value: \"1e309\" is too large.";
        QTest::newRow("-1e309") << catchment << "lineEdit_Area" << "-1e309"
                                << "Area kept its value: \"-1e309\" is too large.";
        QTest::newRow("401 digits") << catchment << "lineEdit_Area" << digits401
                                    << "Area kept its value: \"" + digits401 + "\" is too large.";
        QTest::newRow("1e-400") << catchment << "lineEdit_Area" << "1e-400"
                                << "Area kept its value: \"1e-400\" is too small.";
        QTest::newRow("0.(400 zeros)1") << node << "lineEdit_PositionX"
                                        << "0." + QString(400, QLatin1Char('0')) + "1"
                                        << "Position (X) kept its value: \"0." + QString(400, QLatin1Char('0')) +
                                               "1\" is too small.";
        QTest::newRow("1e309x") << catchment << "lineEdit_Area" << "1e309x"
                                << "Area kept its value: \"1e309x\" is not a number.";
        QTest::newRow("a slope uphill")
            << int(ComponentType::Conduit) << "lineEdit_Slope" << "-1"
            << "Slope kept its value: \"-1\" is refused: the value must be more than 0 (at most 1e12).";
    }

    void theStatusBarSaysWhy()
    {
        QFETCH(int, type);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, said);
        Data_Component_Catchment *catchment = f->net->catchment(QStringLiteral("K"));
        catchment->setFlag_AreaAndRunoffCoefSetManually(true);
        catchment->setArea(2.0);
        const ComponentID id = type == int(ComponentType::Node)        ? f->nodeA->id()
                               : type == int(ComponentType::Catchment) ? catchment->id()
                                                                       : f->conduit->id();
        SelectionManager::selectComponent_Single_Reset(id);
        GuiManager::refresh();
        const QPointF position = f->nodeA->position();
        const double slope = f->conduit->slope();
        const int steps = f->undoSteps();
        const int boxes = int(f->popUps.messages.size());

        PropertiesPanelFixture::type(PropertiesPanelFixture::child(quint16(type), field.toLatin1().constData()),
                                     typed);
        QCOMPARE(f->window->statusBar()->currentMessage(), said);
        QCOMPARE(f->nodeA->position(), position);
        QCOMPARE(catchment->area(), 2.0);
        QCOMPARE(f->conduit->slope(), slope);
        QVERIFY(!f->conduit->flag_SlopeLocked());
        QCOMPARE(f->undoSteps(), steps);
        QCOMPARE(int(f->popUps.messages.size()), boxes);
        // The field shows the stored value again.
        QVERIFY(!PropertiesPanelFixture::child(quint16(type), field.toLatin1().constData())->text().contains(typed));
    }

    // Each elevation field of a conduit is named by its label as the panel shows it (some keep the
    // refused text until the next refresh).
    void conduitElevationsNamedByTheirLabels_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        for (const char *kind : {"Bottom", "Invert", "Obvert", "Top"})
            for (const char *end : {"US", "DS"})
                QTest::newRow(qPrintable(QStringLiteral("lineEdit_%1%2").arg(kind, end)))
                    << QStringLiteral("lineEdit_%1%2").arg(kind, end) << QStringLiteral("%1 (%2)").arg(kind, end);
    }

    void conduitElevationsNamedByTheirLabels()
    {
        QFETCH(QString, field);
        QFETCH(QString, label);
        SelectionManager::selectComponent_Single_Reset(f->conduit->id());
        GuiManager::refresh();
        const int steps = f->undoSteps();
        PropertiesPanelFixture::type(
            PropertiesPanelFixture::child(quint16(ComponentType::Conduit), field.toLatin1().constData()),
            QStringLiteral("abc"));
        QCOMPARE(f->window->statusBar()->currentMessage(), label + " kept its value: \"abc\" is not a number.");
        QCOMPARE(f->undoSteps(), steps);
        QCOMPARE(f->conduit->lockedElevationTypeUS(), LockedElevationTypes::None);
        QCOMPARE(f->conduit->lockedElevationTypeDS(), LockedElevationTypes::None);
    }
};

MORNVALE_TEST(tst_RefusedEntries);

#include "tst_FieldsLeftAsShown.moc"
