// Layer rules decide which designs pass: the velocity limit must follow the unit system of the
// moment the rules are made, and the runoff-coefficient check must hold its bounds exactly.
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_LayerRules.h"
#include "Data/Data_ProjectOptions.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <limits>

// Checks layers, the rules they carry and the manager that lists them. Each layer has its own
// rules object, which takes its velocity limit from the static unit system when it is made and
// keeps it from then on. A short name is looked up through the parent pointers at the time of the
// call, so changing a parent or an inherit flag shows at once. The manager keeps layers in the
// order added and makes each new one current.
class tst_Data_Layer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // The unit system is static and outlives a test, so it is put back to 0 after each one.
        Data_ProjectOptions::s_ProjectUnits_System = 0;
    }

    void ruleDefaults_data()
    {
        QTest::addColumn<UnitSystem>("system");
        QTest::addColumn<double>("velocityMax");
        QTest::newRow("metric") << UnitSystem(0) << 4.5;
        QTest::newRow("imperial, 10 ft/s") << UnitSystem(1) << 10.0 * 0.3048;
        // Only system 0 gets the metric limit. An unknown value such as 4 falls to the imperial
        // one, 10 * 0.3048 = 3.048.
        QTest::newRow("unknown system") << UnitSystem(4) << 10.0 * 0.3048;
    }

    void ruleDefaults()
    {
        QFETCH(UnitSystem, system);
        QFETCH(double, velocityMax);
        // Must be set before the rules are constructed, since that is when the limit is chosen.
        Data_ProjectOptions::s_ProjectUnits_System = system;
        Data_LayerRules rules;
        // Compared with == because QCOMPARE lets doubles differ slightly.
        QVERIFY(rules.conduit_VelocityMax() == velocityMax);
        // A later change of the unit system does not reach rules already made.
        Data_ProjectOptions::s_ProjectUnits_System = system == 0 ? 1 : 0;
        QVERIFY(rules.conduit_VelocityMax() == velocityMax);

        QVERIFY(rules.option_AutomateDesign());
        QVERIFY(rules.option_HighlightIssues());
        QVERIFY(rules.option_HoldMinSlopeOnLockedPaths());
        QVERIFY(!rules.option_BackwardsCompatibility_DontAccountForMinCoverAtLockedNodeTops());
        QVERIFY(!rules.option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign());
        QVERIFY(rules.conduit_FlowRatioMax() == 0.9);
    }

    void runoffCoefficient_data()
    {
        QTest::addColumn<double>("coefficient");
        QTest::addColumn<bool>("ok");
        QTest::newRow("zero") << 0.0 << true;
        QTest::newRow("one") << 1.0 << true;
        QTest::newRow("between") << 0.65 << true;
        QTest::newRow("just below zero") << -0.01 << false;
        QTest::newRow("just above one") << 1.01 << false;
        // The next double after 1.0. A check with any tolerance would let it pass.
        QTest::newRow("smallest step above one") << std::nextafter(1.0, 2.0) << false;
        QTest::newRow("negative zero") << -0.0 << true;
        // Comparisons with NaN are false, so the check must ask whether the value is inside the
        // bounds; asking whether it is outside would accept NaN.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false;
    }

    void runoffCoefficient()
    {
        QFETCH(double, coefficient);
        QFETCH(bool, ok);
        QCOMPARE(Data_LayerRules::catchment_CheckIfOk_RunoffCoef(coefficient), ok);
    }

    void invalidCatchmentLimits()
    {
        Data_Layer layer;
        // An area or time of exactly 0 is invalid; anything above passes.
        QVERIFY(layer.rules()->catchment_InvalidArea() == 0.0);
        QVERIFY(layer.rules()->catchment_InvalidTimeOfConc() == 0.0);
    }

    void layerNames()
    {
        Data_Layer layer;
        Maybe<Data_Layer *> noParent = layer.parent();
        QVERIFY(!noParent.hasValue());
        QCOMPARE(layer.nameFull(), QString());
        QCOMPARE(layer.nameShort(), QString());
        // Inheriting is the default, yet without a parent the layer falls back to its own short
        // name, "STM" below.
        QVERIFY(layer.m_InheritNameShortFromParent);

        layer.m_NameFull = QStringLiteral("DEFAULT LAYER");
        layer.m_NameShort = QStringLiteral("STM");
        QCOMPARE(layer.nameFull(), QStringLiteral("DEFAULT LAYER"));
        QCOMPARE(layer.nameShort(), QStringLiteral("STM"));

        // The short name comes down through every inheriting generation.
        Data_Layer grandparent;
        grandparent.m_NameShort = QStringLiteral("SAN");
        Data_Layer parent;
        parent.m_NameShort = QStringLiteral("WTR");
        parent.m_ParentLayer = &grandparent;
        layer.m_ParentLayer = &parent;
        Maybe<Data_Layer *> held = layer.parent();
        QVERIFY(held.hasValue());
        QCOMPARE(held.value(), &parent);
        // Both layer and parent inherit, so the search runs up to the grandparent. Once the parent
        // stops inheriting it ends there with "WTR", and once the layer does too, its own "STM" is
        // used.
        QCOMPARE(layer.nameShort(), QStringLiteral("SAN"));
        parent.m_InheritNameShortFromParent = false;
        QCOMPARE(layer.nameShort(), QStringLiteral("WTR"));
        layer.m_InheritNameShortFromParent = false;
        QCOMPARE(layer.nameShort(), QStringLiteral("STM"));
        // The full name is the layer's own whatever the flag says.
        QCOMPARE(layer.nameFull(), QStringLiteral("DEFAULT LAYER"));
    }

    void rulesAreTheLayersOwn()
    {
        Data_Layer first;
        Data_Layer second;
        first.rules()->m_Conduit_FlowRatioMax = 0.8;
        first.rules()->m_Option_HighlightIssues = false;
        QVERIFY(first.rules()->conduit_FlowRatioMax() == 0.8);
        QVERIFY(!first.rules()->option_HighlightIssues());
        QVERIFY(second.rules()->conduit_FlowRatioMax() == 0.9);
        // Repeated calls return the same object, so changes made through the pointer last.
        QCOMPARE(first.rules(), first.rules());
    }

    void manager()
    {
        Data_LayerManager manager;
        QCOMPARE(manager.currentLayer(), nullptr);
        QVERIFY(manager.listLayers().isEmpty());

        auto *first = new Data_Layer;
        auto *second = new Data_Layer;
        manager.addLayer(first);
        QCOMPARE(manager.currentLayer(), first);
        // A new layer becomes current even though another one was.
        manager.addLayer(second);
        QCOMPARE(manager.currentLayer(), second);
        QCOMPARE(manager.listLayers(), (QList<Data_Layer *>{first, second}));

        manager.setCurrentLayer(first);
        QCOMPARE(manager.currentLayer(), first);
        // Choosing the current layer again keeps it current; the call does not toggle.
        manager.setCurrentLayer(first);
        QCOMPARE(manager.currentLayer(), first);

        QTest::ignoreMessage(QtDebugMsg, "TO DO: removing layers not yet supported");
        manager.removeLayer();
        QCOMPARE(manager.listLayers(), (QList<Data_Layer *>{first, second}));
        QCOMPARE(manager.currentLayer(), first);
    }
};

MORNVALE_TEST(tst_Data_Layer);
#include "tst_Data_Layer.moc"
