// A conduit's stored fields and locks, and what it derives from its nodes and its catalog record:
// inverts of locked ends, obverts, covers, lengths, slopes, drops and the design checks.
#include "Application/AppDataSandbox.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Data_ProjectOptions.h"
#include "NetworkFixture.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

// Two nodes without catalogs 100 m apart along x, so the slope is the fall / 100.
struct StraightRun
{
    // Must stay the first member: members are initialised in the order of declaration, and the
    // ones below are created through this fixture.
    NetworkFixture network;
    Data_Component_Node *upstream = network.node(QPointF(0, 0));
    Data_Component_Node *downstream = network.node(QPointF(100, 0));
    Data_Catalog_Conduit_Pipe *catalog = network.circularPipe(0.3, 0.05);
    Data_Component_Conduit *conduit = network.conduit(upstream, downstream, catalog);

    // Holds the downstream invert at 100.0 and raises the upstream one, so a slope of 0.01 puts it
    // at 101.0. This gives the requested slope only while the nodes are 100 m apart.
    void setSlope(double slope)
    {
        conduit->setInvertDS(100.0);
        conduit->setInvertUS(100.0 + slope * 100.0);
    }
};

} // namespace

// Tests build small networks with NetworkFixture, set inverts, locks or catalogs, and compare what
// the conduit derives from them. The calculations also read static project options, which some
// tests change, so init() and cleanup() put the defaults back around each test.
class tst_Data_Conduit : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;

private Q_SLOTS:
    // QtTest calls this before each test function, and for a data-driven one before each row.
    void init()
    {
        m_Sandbox = std::make_unique<AppDataSandbox>();
        Data_ProjectOptions::setDefaultOptions();
    }
    // Also runs after a test that failed halfway, so an option changed by that test cannot reach
    // the next one. The options are reset while the sandbox still exists, the reverse of the order
    // in init().
    void cleanup()
    {
        Data_ProjectOptions::setDefaultOptions();
        m_Sandbox.reset();
    }

    void newConduitAndLabel()
    {
        Data_Component_Conduit conduit;
        QCOMPARE(conduit.componentType(), ComponentType::Conduit);
        QVERIFY(conduit.id() == ComponentID(&conduit, ComponentType::Conduit));
        QCOMPARE(conduit.invertUS(), 0.0);
        QCOMPARE(conduit.invertDS(), 0.0);
        QCOMPARE(conduit.lockedElevationUS(), 0.0);
        QCOMPARE(conduit.lockedElevationTypeDS(), LockedElevationTypes::None);
        QVERIFY(!conduit.isInvertUSLocked());
        QVERIFY(!conduit.isInvertDSLocked());
        QCOMPARE(conduit.targetSlope(), 0.0);
        QCOMPARE(conduit.lockedMinCoverUS(), 0.0);
        QCOMPARE(conduit.catalogIndex(), qint64(0));
        QVERIFY(!conduit.catalog());
        QVERIFY(!conduit.nodeUS());
        QVERIFY(!conduit.nodeDS());
        QVERIFY(!conduit.conduitLabel());
        // Covers and drops of a conduit without nodes are 0, never a read through null.
        QCOMPARE(conduit.coverUS(), 0.0);
        QCOMPARE(conduit.dropDS(), 0.0);
        QCOMPARE(conduit.lengthNominal(), 0.0);

        Data_Component_ConduitLabel label;
        QCOMPARE(label.componentType(), ComponentType::ConduitLabel);
        QVERIFY(!label.conduit());
        QCOMPARE(label.positionType(), ConduitLabelPositionTypes::Automatic);
        QCOMPARE(label.relativePosition(), QPointF(0, 0));
        // The relation consists of two pointers, one on each side, and the test sets both by hand.
        conduit.m_ConduitLabel = &label;
        label.m_ConduitComponent = &conduit;
        label.setPositionType(ConduitLabelPositionTypes::Manual);
        label.setRelativePosition(QPointF(12.5, -3.0));
        QCOMPARE(conduit.conduitLabel(), &label);
        QCOMPARE(label.conduit(), &conduit);
        QCOMPARE(label.positionType(), ConduitLabelPositionTypes::Manual);
        QCOMPARE(label.relativePosition(), QPointF(12.5, -3.0));
    }

    void flagsAreIndependent()
    {
        using Getter = std::function<bool(const Data_Component_Conduit &)>;
        using Setter = std::function<void(Data_Component_Conduit &, bool)>;
        // Each entry pairs the getter and the setter of one flag. A new flag is covered only once
        // its pair is added here.
        const QList<std::pair<Getter, Setter>> flags = {
            {&Data_Component_Conduit::flag_SlopeLocked, &Data_Component_Conduit::setFlag_SlopeLocked},
            {&Data_Component_Conduit::flag_CatalogLocked, &Data_Component_Conduit::setFlag_CatalogLocked},
            {&Data_Component_Conduit::flag_CatalogIndexLocked,
             &Data_Component_Conduit::setFlag_CatalogIndexLocked},
            {&Data_Component_Conduit::flag_MinCoverUSLocked,
             &Data_Component_Conduit::setFlag_MinCoverUSLocked},
            {&Data_Component_Conduit::flag_MinCoverDSLocked,
             &Data_Component_Conduit::setFlag_MinCoverDSLocked},
            {&Data_Component_Conduit::flag_Temporary, &Data_Component_Conduit::setFlag_Temporary},
        };
        for (qsizetype set = 0; set < flags.size(); ++set) {
            // A fresh conduit for each round keeps the flags of the previous round out of this
            // one.
            Data_Component_Conduit conduit;
            // Every other flag on, then this one toggled: only its own bit moves.
            for (qsizetype other = 0; other < flags.size(); ++other)
                flags.at(other).second(conduit, other != set);
            flags.at(set).second(conduit, true);
            for (qsizetype other = 0; other < flags.size(); ++other)
                QVERIFY2(flags.at(other).first(conduit), qPrintable(QString::number(set)));
            // If two flags shared a bit, switching this one off would also switch off the other,
            // and the loop below would find it.
            flags.at(set).second(conduit, false);
            for (qsizetype other = 0; other < flags.size(); ++other)
                QCOMPARE(flags.at(other).first(conduit), other != set);
        }
    }

    void nodesByDirection()
    {
        NetworkFixture network;
        Data_Component_Node *upstream = network.node();
        Data_Component_Node *downstream = network.node();
        Data_Component_Conduit *conduit = network.conduit(upstream, downstream);
        QCOMPARE(conduit->node(PathDirections::Upstream), upstream);
        QCOMPARE(conduit->node(PathDirections::Downstream), downstream);
        // Only Upstream selects the upstream node. Any other value tried here, including Both and
        // the invalid -1, gives the downstream one.
        QCOMPARE(conduit->node(PathDirections::Both), downstream);
        QCOMPARE(conduit->node(-1), downstream);
        QCOMPARE(conduit->nodes(), QList<Data_Component_Node *>({upstream, downstream}));
    }

    void lockedInverts_data()
    {
        QTest::addColumn<int>("lockType");
        QTest::addColumn<double>("lockedElevation");
        QTest::addColumn<double>("expectedInvert");
        // Pipe of 0.300 m inner diameter with a 0.050 m wall; the unlocked invert is 98.123.
        QTest::newRow("not locked: the unlocked invert") << 0 << 100.0 << 98.123;
        QTest::newRow("invert, kept unrounded") << 1 << 100.004 << 100.004;
        QTest::newRow("obvert 100.00 - 0.30") << 2 << 100.0 << 99.70;
        // 100.009 - 0.30 = 99.709, which goes down to 99.70; rounding to the nearest hundredth
        // would give 99.71.
        QTest::newRow("obvert rounds down") << 2 << 100.009 << 99.70;
        // 99.994 + 0.05 = 100.044, which goes up to 100.05 although 100.04 is nearer. An invert
        // derived from the bottom rounds the opposite way to one derived from the obvert.
        QTest::newRow("bottom 99.994 + 0.05 rounds up") << 3 << 99.994 << 100.05;
        // A result that already falls on a whole hundredth must stay there; rounding up may not
        // add another 0.01.
        QTest::newRow("bottom 99.95 + 0.05 is exactly 100.00") << 3 << 99.95 << 100.0;
        QTest::newRow("top 100.00 - 0.05 - 0.30") << 4 << 100.0 << 99.65;
        // An unknown type still counts as locked, so the invert becomes 0.0 and does not fall back
        // to the unlocked 98.123.
        QTest::newRow("unknown lock type") << 5 << 100.0 << 0.0;
    }

    void lockedInverts()
    {
        QFETCH(int, lockType);
        QFETCH(double, lockedElevation);
        QFETCH(double, expectedInvert);
        NetworkFixture network;
        Data_Component_Conduit *conduit =
            network.conduit(network.node(), network.node(QPointF(50, 0)), network.circularPipe(0.3, 0.05));
        conduit->setInvertUS(98.123);
        conduit->setInvertDS(98.123);
        // Storing an elevation does not lock the end. The lock type decides, which is why the row
        // with type 0 still expects 98.123 despite its elevation of 100.0.
        conduit->setLockedElevationUS(lockedElevation);
        conduit->setLockedElevationDS(lockedElevation);

        // Each end on its own: the other end stays at its unlocked invert.
        conduit->setLockedElevationTypeUS(LockedElevationType(lockType));
        QCOMPARE(conduit->isInvertUSLocked(), lockType != 0);
        QCOMPARE(conduit->invertUS(), expectedInvert);
        QCOMPARE(conduit->invertDS(), 98.123);
        // The upstream lock is released first, so that the downstream end is tested alone.
        conduit->setLockedElevationTypeUS(LockedElevationTypes::None);
        conduit->setLockedElevationTypeDS(LockedElevationType(lockType));
        QCOMPARE(conduit->isInvertDSLocked(), lockType != 0);
        QCOMPARE(conduit->invertDS(), expectedInvert);
        QCOMPARE(conduit->invertUS(), 98.123);

        // Clearing the lock brings back the unlocked invert unchanged.
        conduit->setLockedElevationTypeDS(LockedElevationTypes::None);
        QCOMPARE(conduit->invertDS(), 98.123);
        // The entered invert is kept apart from the derived one, so locking an end never
        // overwrites it.
        QCOMPARE(conduit->unlockedInvertDS(), 98.123);
    }

    void elevationsAndCovers()
    {
        NetworkFixture network;
        Data_Component_Node *upstream = network.node(QPointF(0, 0));
        Data_Component_Node *downstream = network.node(QPointF(50, 0));
        Data_Component_Conduit *conduit =
            network.conduit(upstream, downstream, network.circularPipe(0.3, 0.05));
        // The upstream obvert is locked at 100.0 and the downstream invert is entered as 99.5, so
        // the checks below follow both routes. Upstream, the invert is 100.0 - 0.3 = 99.7 and the
        // bottom lies one wall lower, at 99.65. Downstream, the obvert is 99.5 + 0.3 = 99.8 and
        // the top one wall higher, at 99.85.
        conduit->setLockedElevationTypeUS(LockedElevationTypes::Obvert);
        conduit->setLockedElevationUS(100.0);
        conduit->setInvertDS(99.5);
        upstream->setTop(101.5);
        downstream->setTop(99.8);
        downstream->setInvert(99.4);

        QCOMPARE(conduit->invertUS(), 99.70);
        QCOMPARE(conduit->obvertUS(), 100.0);
        QCOMPARE(conduit->topUS(), 100.05);
        QCOMPARE(conduit->bottomUS(), 99.65);
        QCOMPARE(conduit->obvertDS(), 99.8);
        QCOMPARE(conduit->topDS(), 99.85);
        QCOMPARE(conduit->bottomDS(), 99.45);
        // 101.50 - 100.05; the downstream top 99.85 stands above the node's top 99.80: no cover.
        QCOMPARE(conduit->coverUS(), 1.45);
        QCOMPARE(conduit->coverDS(), 0.0);
        // The drop is the height of the conduit's invert above the node's, 99.5 - 99.4. QCOMPARE
        // allows doubles a tiny relative error, so the binary remainder of the subtraction does no
        // harm.
        QCOMPARE(conduit->dropDS(), 0.1);

        // Minimum covers from the record (1.0) unless locked; a cover within 0.01 is not below.
        QCOMPARE(conduit->minCoverUS(), 1.0);
        QVERIFY(!conduit->isCoverUSBelowMin());
        QVERIFY(conduit->isCoverDSBelowMin());
        // The locked value is stored but has no effect until its flag is set, so the record's 1.0
        // still applies.
        conduit->setLockedMinCoverUS(1.455);
        QCOMPARE(conduit->minCoverUS(), 1.0);
        conduit->setFlag_MinCoverUSLocked(true);
        QCOMPARE(conduit->minCoverUS(), 1.455);
        // The cover of 1.45 is 0.005 short of 1.455, which the tolerance of 0.01 accepts. Against
        // 1.47 below it is 0.02 short and fails.
        QVERIFY(!conduit->isCoverUSBelowMin());
        conduit->setLockedMinCoverUS(1.47);
        QVERIFY(conduit->isCoverUSBelowMin());
        // Zero is a valid locked minimum, not a sign that nothing is set: the cover of 0.0 now
        // passes although the record asks for 1.0.
        conduit->setLockedMinCoverDS(0.0);
        conduit->setFlag_MinCoverDSLocked(true);
        QVERIFY(!conduit->isCoverDSBelowMin());
    }

    void crossSections_data()
    {
        QTest::addColumn<int>("geometry");
        QTest::addColumn<double>("dimension1");
        QTest::addColumn<double>("dimension2");
        QTest::addColumn<double>("wall");
        QTest::addColumn<double>("innerWidth");
        QTest::addColumn<double>("innerHeight");
        QTest::addColumn<double>("outerWidth");
        QTest::addColumn<double>("outerHeight");
        // The wall counts twice, 0.6 + 2 * 0.075 = 0.75. A circular section takes its height from
        // the first dimension, so the second may stay 0.0.
        QTest::newRow("circular 0.600, wall 0.075") << 0 << 0.6 << 0.0 << 0.075 << 0.6 << 0.6 << 0.75 << 0.75;
        // Width and height grow separately, 1.2 + 0.3 = 1.5 and 0.9 + 0.3 = 1.2, so swapped
        // dimensions would be noticed.
        QTest::newRow("rectangular 1.2 x 0.9, wall 0.15")
            << 1 << 1.2 << 0.9 << 0.15 << 1.2 << 0.9 << 1.5 << 1.2;
    }

    void crossSections()
    {
        QFETCH(int, geometry);
        QFETCH(double, dimension1);
        QFETCH(double, dimension2);
        QFETCH(double, wall);
        NetworkFixture network;
        Data_Catalog_Conduit_Pipe *catalog = network.pipeCatalog(CatalogGeometry(geometry));
        // A decoy at index 0 whose values differ from those expected. A conduit that ignored its
        // catalog index would read this record and fail.
        catalog->addRecord(0, "small", "", 0.1, 0.1, 0.01, false, 10.0, 0.01, 0.2, 0.5);
        // The last four arguments are read back below as the maximum length, the minimum and
        // maximum slope, and the minimum cover.
        catalog->addRecord(0, "Size B", "B", dimension1, dimension2, wall, false, 120.0, 0.004, 0.08, 1.2);
        Data_Component_Conduit conduit;
        conduit.setCatalog(catalog);
        conduit.setCatalogIndex(1);

        // Created before the first accessor is called, so that it records any pop-up they raise.
        PopUpRecorder popUps;
        // QTEST compares with the named column of the current row. The two columns fetched below
        // are needed as variables only to work out the halves.
        QTEST(conduit.innerWidth(), "innerWidth");
        QTEST(conduit.innerHeight(), "innerHeight");
        QTEST(conduit.outerWidth(), "outerWidth");
        QTEST(conduit.outerHeight(), "outerHeight");
        QFETCH(double, innerWidth);
        QFETCH(double, outerHeight);
        QCOMPARE(conduit.innerHalfWidth(), 0.5 * innerWidth);
        QCOMPARE(conduit.outerHalfHeight(), 0.5 * outerHeight);
        QCOMPARE(conduit.wallThickness(), wall);
        // Neither the roughness nor the material is passed to addRecord, so these values come from
        // the catalog as the fixture builds it.
        QCOMPARE(conduit.roughness(), 0.013);
        QCOMPARE(conduit.nominalSize(), QStringLiteral("Size B"));
        QCOMPARE(conduit.materialNameShort(), QStringLiteral("CONC"));
        QCOMPARE(conduit.materialNameFull(), QStringLiteral("Concrete"));
        QCOMPARE(conduit.slopeMin(), 0.004);
        QCOMPARE(conduit.slopeMax(), 0.08);
        QCOMPARE(conduit.lengthMax(), 120.0);
        QCOMPARE(conduit.minCoverDS(), 1.2);
        // The matching geometry accessor is chosen, so no geometry warning shows.
        QVERIFY(popUps.messages.isEmpty());
    }

    // Accessors that cannot reach a suitable record log a debug message and return zero or an
    // empty string, so callers get a value but no error status.
    void wrongOrMissingCatalogGivesNeutralValues()
    {
        NetworkFixture network;
        Data_Component_Conduit conduit;
        conduit.setName("CON.1");
        PopUpRecorder popUps;

        // One ignoreMessage covers one message, so each failing call below needs its own, placed
        // before it. The test also fails if an announced message never comes.
        QTest::ignoreMessage(QtDebugMsg, "ERROR: conduit \"CON.1\" has no pipe catalog");
        QCOMPARE(conduit.innerHeight(), 0.0);

        // A manhole catalog on a conduit.
        conduit.setCatalog(network.circularManhole(1.2, 0.1));
        QTest::ignoreMessage(QtDebugMsg, "ERROR: wrong catalog type");
        QCOMPARE(conduit.innerWidth(), 0.0);
        QTest::ignoreMessage(QtDebugMsg, "ERROR: wrong catalog type");
        QCOMPARE(conduit.nominalSize(), QString());
        QTest::ignoreMessage(QtDebugMsg, "ERROR: wrong catalog type");
        QCOMPARE(conduit.roughness(), 0.0);

        // A pipe catalog of custom geometry has no inner width.
        Data_Catalog_Conduit_Pipe *custom = network.pipeCatalog(CatalogGeometry::Custom);
        custom->addRecord(0, "odd", "", 0.5, 0.5, 0.05, false, 10.0, 0.01, 0.2, 0.5);
        conduit.setCatalog(custom);
        QTest::ignoreMessage(QtDebugMsg, "ERROR: wrong catalog type");
        QCOMPARE(conduit.innerWidth(), 0.0);
        // The wall thickness does not depend on the geometry, so it can be read where the inner
        // width cannot.
        QCOMPARE(conduit.wallThickness(), 0.05);

        // A record index outside the catalog reads nothing out of range.
        conduit.setCatalog(network.circularPipe(0.3, 0.05));
        // The fixture's catalog holds a single record, so 0 is the only valid index. Both a text
        // and a number are read, to cover both kinds of neutral value.
        conduit.setCatalogIndex(3);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("record index 3 is outside the 1 records"));
        QCOMPARE(conduit.innerWidth(), 0.0);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("record index 3 is outside the 1 records"));
        QCOMPARE(conduit.materialNameFull(), QString());
        // A negative index is rejected like one that is too large.
        conduit.setCatalogIndex(-1);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("record index -1 is outside"));
        QCOMPARE(conduit.slopeMax(), 0.0);
        // These cases are reported in the log only; none may raise a pop-up.
        QVERIFY(popUps.messages.isEmpty());
    }

    void lengthsAndSlopesWithCircularManholes()
    {
        NetworkFixture network;
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = network.circularManhole(1.2, 0.1);
        Data_Component_Node *upstream = network.node(QPointF(0, 0), manholes);
        Data_Component_Node *downstream = network.node(QPointF(30, 40), manholes);
        Data_Component_Conduit *conduit =
            network.conduit(upstream, downstream, network.circularPipe(0.3, 0.05));
        conduit->setInvertUS(100.0);
        conduit->setInvertDS(99.5);

        // Centre to centre 50 m; inner wall to inner wall 50 - 0.6 - 0.6.
        QCOMPARE(conduit->lengthNominal(), 50.0);
        // Half the inner diameter of 1.2 is taken off at each end. The manhole's own wall of 0.1
        // plays no part.
        QCOMPARE(conduit->lengthActual(), 48.8);
        // Each slope divides the same fall of 0.5 by its own length: 0.5 / 50 here and 0.5 / 48.8
        // for the actual one.
        QCOMPARE(conduit->slopeNominal(), 0.01);
        QCOMPARE(conduit->slopeActual(), 0.5 / 48.8);
        // sqrt(48.8^2 + 0.5^2), from the actual length whatever the option.
        QCOMPARE(conduit->length3D(), 48.802561408188396);
        // With the default options length() and slope() return the nominal values.
        QCOMPARE(conduit->length(), 50.0);
        QCOMPARE(conduit->slope(), 0.01);
        // The option is static and read at each call, so the same conduit switches to the actual
        // values without being changed. cleanup() restores the default.
        Data_ProjectOptions::s_HowToCalculateConduitLengthAndSlope = 1;
        QCOMPARE(conduit->length(), 48.8);
        QCOMPARE(conduit->slope(), 0.5 / 48.8);
        QCOMPARE(conduit->length3D(), 48.802561408188396);

        QCOMPARE(conduit->positionUS(), QPointF(0, 0));
        // The line starts at the downstream node, so its first point is (30, 40).
        QCOMPARE(conduit->lineDownstreamToUpstream(), QLineF(30, 40, 0, 0));
        // atan2(-40, 30) as Qt counts angles (y down): 360 - 53.13.
        QVERIFY(qAbs(conduit->angle() - (360.0 - std::atan2(40.0, 30.0) * 180.0 / std::numbers::pi)) < 1e-9);
    }

    void lengthAndAnglesFollowTheEnds()
    {
        NetworkFixture network;
        Data_Component_Node *upstream = network.node(QPointF(0, 0));
        Data_Component_Node *downstream = network.node(QPointF(30, 40));
        Data_Component_Conduit *conduit =
            network.conduit(upstream, downstream, network.circularPipe(0.3, 0.05));
        QCOMPARE(conduit->lengthNominal(), 50.0);
        // About 306.87 degrees. The opposite direction is 180 less, about 126.87.
        const double towards = 360.0 - std::atan2(40.0, 30.0) * 180.0 / std::numbers::pi;
        QVERIFY(qAbs(conduit->angle() - towards) < 1e-9);
        QVERIFY(qAbs(conduit->angleDownstreamToUpstream() - (towards - 180.0)) < 1e-9);

        // Asked again after each move, the answers are those of the new ends.
        downstream->setPosition(QPointF(0, 10));
        QCOMPARE(conduit->lengthNominal(), 10.0);
        QCOMPARE(conduit->angle(), 270.0); // straight down the page, y growing downwards
        QCOMPARE(conduit->angleDownstreamToUpstream(), 90.0);
        // Both ends now have y = 10 and the conduit runs towards +x, which is angle 0.
        upstream->setPosition(QPointF(-24, 10));
        QCOMPARE(conduit->lengthNominal(), 24.0);
        QCOMPARE(conduit->angle(), 0.0);
        QCOMPARE(conduit->angleDownstreamToUpstream(), 180.0);

        // A new end node, not only a moved one.
        Data_Component_Node *elsewhere = network.node(QPointF(-24, 17));
        // The pointer is replaced directly. From (-24, 10) to (-24, 17) the conduit is 7 m long
        // and points down the page again.
        conduit->m_NodeDS = elsewhere;
        QCOMPARE(conduit->lengthNominal(), 7.0);
        QCOMPARE(conduit->angle(), 270.0);
        // The original end is put back before the fixture goes out of scope.
        conduit->m_NodeDS = downstream;
    }

    void lengthsWithoutNodeCatalogsOrWithRectangularNodes()
    {
        NetworkFixture network;
        Data_Component_Conduit *plain = network.conduit(
            network.node(QPointF(0, 0)), network.node(QPointF(0, 25)), network.circularPipe(0.3, 0.05));
        // Without node catalogs there are no walls to measure from, so nothing is taken off the 25
        // m between the centres.
        QCOMPARE(plain->lengthActual(), plain->lengthNominal());
        QCOMPARE(plain->lengthActual(), 25.0);

        // A box of 2.0 x 1.0 with 0.2 walls at each end: the conduit along x enters through the
        // short sides (half of length 1, whatever the plan's width style).
        Data_Catalog_Node_ManholeAndCatchbasin *boxes = network.rectangularManhole(2.0, 1.0, 0.2);
        Data_Component_Conduit *boxed = network.conduit(
            network.node(QPointF(0, 0), boxes), network.node(QPointF(20, 0), boxes), plain->catalog());
        for (quint16 style : {0, 1, 2}) {
            Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = style;
            // 20 - 1 - 1 = 18 for each of the three styles. The difference is checked with a
            // tolerance of 1e-5, wider than the one QCOMPARE would apply.
            QVERIFY(qAbs(boxed->lengthActual() - 18.0) < 1e-5);
        }
    }

    void coincidentNodesGiveZeroLengths()
    {
        NetworkFixture network;
        Data_Component_Conduit *conduit = network.conduit(
            network.node(QPointF(5, 5)), network.node(QPointF(5, 5)), network.circularPipe(0.3, 0.05));
        conduit->setInvertUS(100.0);
        conduit->setInvertDS(99.0);
        QCOMPARE(conduit->lengthNominal(), 0.0);
        // The slope is a plain division by the length. A fall of 1.0 over zero length gives
        // infinity, and no fall over zero length, as below, gives NaN. Code that uses the slope of
        // coincident nodes has to expect both.
        QVERIFY(std::isinf(conduit->slopeNominal()));
        conduit->setInvertDS(100.0);
        QVERIFY(std::isnan(conduit->slopeNominal()));
    }

    void checkSlope_data()
    {
        // Expected results: 0 for an accepted slope, 2 for a locked slope off its target on either
        // side, -1 for a free slope below the record's minimum and 1 for one above its maximum.
        QTest::addColumn<bool>("locked");
        QTest::addColumn<double>("slope");
        QTest::addColumn<int>("expected");
        // Locked at 0.0100 with the default tolerances 0.0005 below and 0.0004 above, plus 5e-5.
        QTest::newRow("locked, on target") << true << 0.0100 << 0;
        QTest::newRow("locked, lower bound") << true << 0.0095 << 0;
        QTest::newRow("locked, upper bound") << true << 0.0104 << 0;
        // The real limit is 0.0100 - 0.0005 - 0.00005 = 0.00945, so 0.00946 still passes while
        // 0.0094 fails.
        QTest::newRow("locked, just under the lower bound") << true << 0.00946 << 0;
        // On the steep side the limit is 0.0100 + 0.0004 + 0.00005 = 0.01045, which 0.01044 just
        // meets.
        QTest::newRow("locked, just over the upper bound") << true << 0.01044 << 0;
        QTest::newRow("locked, too flat") << true << 0.0094 << 2;
        QTest::newRow("locked, too steep") << true << 0.0106 << 2;
        // Record limits 0.005 and 0.1.
        QTest::newRow("free, between the limits") << false << 0.02 << 0;
        QTest::newRow("free, at min - tolerance") << false << 0.0045 << 0;
        // The limit is 0.005 - 0.0005 - 0.00005 = 0.00445. The next row's 0.0044 lies below it.
        QTest::newRow("free, within 5e-5 below that") << false << 0.00446 << 0;
        QTest::newRow("free, below min") << false << 0.0044 << -1;
        QTest::newRow("free, at max + tolerance") << false << 0.1004 << 0;
        // The limit is 0.1 + 0.0004 + 0.00005 = 0.10045, so 0.1005 is too steep.
        QTest::newRow("free, above max") << false << 0.1005 << 1;
        QTest::newRow("free, the target is ignored") << false << 0.01 << 0;
    }

    void checkSlope()
    {
        QFETCH(bool, locked);
        QFETCH(double, slope);
        QFETCH(int, expected);
        StraightRun run;
        run.conduit->setTargetSlope(0.01);
        // The target is set in either case and the flag decides whether it counts. Unlocked, a
        // slope of 0.02 passes although the target is 0.01, since only the record's limits apply.
        run.conduit->setFlag_SlopeLocked(locked);
        run.setSlope(slope);
        QCOMPARE(run.conduit->checkSlope(), expected);
    }

    void lengthAboveMax()
    {
        StraightRun run; // the record allows 100 m; the run is 100 m long
        QVERIFY(!run.conduit->isLengthAboveMax());
        // A length equal to the maximum is allowed; one hundredth of a metre more is not.
        run.downstream->setPosition(QPointF(100.01, 0));
        QVERIFY(run.conduit->isLengthAboveMax());
    }

    void deflectionAtTheDownstreamNode_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<double>("deflection");
        QTest::addColumn<bool>("exceeded");
        // The outlet leaves the node at (0, 0) towards +x; the drop table ends at 90 degrees.
        QTest::newRow("straight through") << QPointF(-10, 0) << 0.0 << false;
        // The conduit arrives heading along (10, -10), which is 45 degrees away from the outlet's
        // +x direction.
        QTest::newRow("45 degrees") << QPointF(-10, 10) << 45.0 << false;
        QTest::newRow("right angle") << QPointF(0, 10) << 90.0 << false;
        // The deflection has no sign: a bend to either side gives 90.
        QTest::newRow("right angle from the other side") << QPointF(0, -10) << 90.0 << false;
        // The conduit arrives heading along (-10, -10), so the flow nearly doubles back. 135
        // degrees lies beyond the last row of the table.
        QTest::newRow("135 degrees") << QPointF(10, 10) << 135.0 << true;
    }

    void deflectionAtTheDownstreamNode()
    {
        QFETCH(QPointF, from);
        QFETCH(double, deflection);
        QFETCH(bool, exceeded);
        NetworkFixture network;
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = network.circularManhole(1.2, 0.1);
        // Each row pairs an angle with a drop. The angle of the last row is the largest deflection
        // allowed, and reaching exactly 90 does not exceed it.
        manholes->m_ListMinDrops = {{45.0, 0.03}, {90.0, 0.06}};
        Data_Component_Node *node = network.node(QPointF(0, 0), manholes);
        Data_Catalog_Conduit_Pipe *pipes = network.circularPipe(0.3, 0.05);
        Data_Component_Conduit *incoming = network.conduit(network.node(from), node, pipes);
        // The deflection is measured against the conduit that leaves the node, so this outlet must
        // exist although the test never refers to it again.
        network.conduit(node, network.node(QPointF(10, 0)), pipes);
        QVERIFY(qAbs(incoming->deflectionAngleDS() - deflection) < 1e-9);
        QCOMPARE(incoming->isMaxDeflectionAngleExceeded(), exceeded);
    }

    void maxDeflectionNeedsACatalogWithADropTable()
    {
        NetworkFixture network;
        Data_Component_Node *node = network.node(QPointF(0, 0));
        Data_Component_Conduit *incoming = network.conduit(network.node(QPointF(10, 10)), node);
        network.conduit(node, network.node(QPointF(10, 0)));
        QCOMPARE(incoming->deflectionAngleDS(), 135.0);
        // The bend is measured without a catalog, but with no drop table there is no limit to
        // exceed.
        QVERIFY(!incoming->isMaxDeflectionAngleExceeded());
        // A node catalog without drop rows sets no limit.
        node->setCatalog(network.circularManhole(1.2, 0.1));
        QVERIFY(!incoming->isMaxDeflectionAngleExceeded());
        // Just within 0.005 of the last row's end angle.
        Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(node->catalog())->m_ListMinDrops = {{134.996, 0.1}};
        // 134.996 + 0.005 = 135.001 covers the bend of 135, whereas 134.99 + 0.005 = 134.995 in
        // the next check does not. The table is replaced in the catalog itself, so the conduit
        // reads it afresh each time.
        QVERIFY(!incoming->isMaxDeflectionAngleExceeded());
        Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(node->catalog())->m_ListMinDrops = {{134.99, 0.1}};
        QVERIFY(incoming->isMaxDeflectionAngleExceeded());
    }

    void primaryLateralAndSecondary()
    {
        NetworkFixture network;
        Data_Component_Node *junction = network.node(QPointF(0, 0));
        Data_Component_Node *lateral = network.node(QPointF(10, 0));
        lateral->setNodeCategory(NodeCategories::Lateral);
        // Creation order matters: the first conduit to leave the junction becomes its primary
        // outlet and the next one a secondary.
        Data_Component_Conduit *first = network.conduit(junction, lateral);
        Data_Component_Conduit *second = network.conduit(junction, network.node(QPointF(0, 10)));
        QVERIFY(first->isPrimaryConduit());
        QVERIFY(!first->isSecondaryConduit());
        QVERIFY(second->isSecondaryConduit());
        // Lateral depends on the category of the node at the downstream end, not on the rank among
        // the outlets, so a conduit can be both primary and lateral.
        QVERIFY(first->isLateralConduit());
        QVERIFY(!second->isLateralConduit());
        // Detaching the first outlet promotes the next one.
        junction->detachConduit(first);
        // Nothing was called on the second conduit itself; its rank follows from the outlets still
        // attached to the junction.
        QVERIFY(second->isPrimaryConduit());
    }
};

// The moc output included below is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
MORNVALE_TEST(tst_Data_Conduit);
#include "tst_Data_Conduit.moc"
