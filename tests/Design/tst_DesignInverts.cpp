#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/NetworkFixture.h"
#include "DesignFixture.h"
#include "ProgramManager.h"
#include "Results/AutomatedDesignCalculations.h"
#include "SewerPath.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QTest>

#include <cmath>
#include <initializer_list>
#include <memory>

namespace {

using ADC = AutomatedDesignCalculations;

// An open project whose current scenario and layer the design reads, with a pipe catalog of two
// sizes and manhole catalogs with a 0.03 m minimum drop. Elevations are rounded at 2 decimals;
// the slope tolerances are 0.0005 below and 0.0004 above, lengths are centre to centre.
//   300 mm: wall 0.04, slopes 0.005 to 0.05
//   450 mm: wall 0.05, slopes 0.004 to 0.04
class InvertsNetwork
{
public:
    InvertsNetwork()
    {
        ProgramManager::reset();
        Data_Project *project = ProgramManager::createEmptyProject();
        scenario = new Data_Scenario;
        project->scenarioManager()->m_ListScenarios.append(scenario);
        project->scenarioManager()->m_CurrentScenario = scenario;
        layer = new Data_Layer;
        project->layerManager()->addLayer(layer);
        net = std::make_unique<NetworkFixture>(scenario);

        pipes = net->pipeCatalog();
        pipes->addRecord(0, QStringLiteral("300mm"), QString(), 0.30, 0.0, 0.04, false, 100.0, 0.005, 0.05,
                         1.2);
        pipes->addRecord(0, QStringLiteral("450mm"), QString(), 0.45, 0.0, 0.05, false, 100.0, 0.004, 0.04,
                         1.2);
        manholes = manholeCatalog(true);
        clearDesignState();
    }

    ~InvertsNetwork()
    {
        clearDesignState();
        ProgramManager::reset();
    }

    InvertsNetwork(const InvertsNetwork &) = delete;
    InvertsNetwork &operator=(const InvertsNetwork &) = delete;

    // 1200 mm manholes whose drop table asks 0.03 m at any deflection.
    Data_Catalog_Node_ManholeAndCatchbasin *manholeCatalog(bool allowDropToExceedMinDrop)
    {
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = net->manholeCatalog();
        catalog->addRecord(0, QStringLiteral("1200mm"), 1.2, 0.0, 0.1, 1.0, 1.0, 0.0);
        catalog->m_ListMinDrops.append({180.0, 0.03});
        catalog->m_AllowDropToExceedMinDrop = allowDropToExceedMinDrop;
        return catalog;
    }

    Data_Component_Node *node(const char *name, double x, double y,
                              Data_Catalog_Node_ManholeAndCatchbasin *catalog = nullptr)
    {
        Data_Component_Node *created = net->node(QString::fromLatin1(name), QPointF(x, y));
        created->setCatalog(catalog);
        return created;
    }

    Data_Component_Node *lockedNode(const char *name, double x, double y, double invert,
                                    Data_Catalog_Node_ManholeAndCatchbasin *catalog = nullptr)
    {
        Data_Component_Node *created = node(name, x, y, catalog);
        created->setInvert(invert);
        created->setFlag_InvertLocked(true);
        return created;
    }

    // Size index 0 is 300 mm, 1 is 450 mm.
    Data_Component_Conduit *pipe(const char *name, Data_Component_Node *upstream,
                                 Data_Component_Node *downstream, qint64 size = 0)
    {
        Data_Component_Conduit *created = net->conduit(QString::fromLatin1(name), upstream, downstream);
        created->setCatalog(pipes);
        created->setCatalogIndex(size);
        return created;
    }

    // The upstream end locked at an invert, as a locked node invert fixes its outgoing pipe.
    static void lockInvertUS(Data_Component_Conduit *conduit, double invert)
    {
        conduit->setLockedElevationUS(invert);
        conduit->setLockedElevationTypeUS(LockedElevationTypes::Invert);
    }

    // From the downstream end upstream.
    static SewerPath path(std::initializer_list<Data_Component *> components)
    {
        SewerPath built;
        for (Data_Component *component : components)
            built.addComponent(component);
        return built;
    }

    static void clearDesignState()
    {
        ADC::s_ListSewerPaths_FreeDS_FreeUS.clear();
        ADC::s_ListSewerPaths_LockedDS_FreeUS.clear();
        ADC::s_ListSewerPaths_FreeDS_LockedUS.clear();
        ADC::s_ListSewerPaths_LockedDS_LockedUS.clear();
        ADC::s_ListSewerPaths_LateralAndSecondary.clear();
        ADC::s_ListConduitsHeldAtMinSlope.clear();
        ADC::s_ListSplitNodes.clear();
        ADC::s_ListMinCoverConduits.clear();
        ADC::s_LockedLockedPathGroup.clear();
        ADC::s_ListNodesWithTemporaryInvertLock.clear();
        ADC::s_ListConduitsWithTemporaryInvertLockUS.clear();
        ADC::s_ListConduitsWithNewInverts.clear();
        ADC::s_ListNewInvertsUS.clear();
        ADC::s_ListNewInvertsDS.clear();
        ADC::s_ListNumbersWithNewInverts.clear();
    }

    PopUpRecorder popUps;
    Data_Scenario *scenario = nullptr;
    Data_Layer *layer = nullptr;
    std::unique_ptr<NetworkFixture> net;
    Data_Catalog_Conduit_Pipe *pipes = nullptr;
    Data_Catalog_Node_ManholeAndCatchbasin *manholes = nullptr;
};

// Elevations are compared at the rounding step: a hundredth of a millimetre is far below it.
bool sameElevation(double actual, double expected)
{
    return std::fabs(actual - expected) < 1e-6;
}

#define COMPARE_ELEVATION(actual, expected)                                                                  \
    do {                                                                                                     \
        const double actualValue = (actual);                                                                 \
        const double expectedValue = (expected);                                                             \
        if (!sameElevation(actualValue, expectedValue))                                                      \
            QFAIL(qPrintable(QStringLiteral("%1 is %2, expected %3")                                         \
                                 .arg(QStringLiteral(#actual))                                               \
                                 .arg(actualValue, 0, 'g', 12)                                               \
                                 .arg(expectedValue, 0, 'g', 12)));                                          \
    } while (false)

} // namespace

class tst_DesignInverts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void obvertsAtAJunction_data();
    void obvertsAtAJunction();
    void lockMatchValues();
    void freePathFromTheOutlet_data();
    void freePathFromTheOutlet();
    void branchesMeetTheSharedPipeTheirPathsSettled();
    void lockedBranchesJoinAboveALockedOutlet();
    void fallBetweenTwoFixedInverts_data();
    void fallBetweenTwoFixedInverts();
    void surplusFallGoesIntoDrops_data();
    void surplusFallGoesIntoDrops();
    void maxSlopeDropsKeepTheirRoundingWithinACentimetre_data();
    void maxSlopeDropsKeepTheirRoundingWithinACentimetre();
    void secondaryPipeStartsAtOrAbovePrimaryCrown_data();
    void secondaryPipeStartsAtOrAbovePrimaryCrown();
    void lateralNodeFollowsTheMainCrown_data();
    void lateralNodeFollowsTheMainCrown();
    void minimumSlopeHeldOnLockedPaths_data();
    void minimumSlopeHeldOnLockedPaths();
    void designRunFromTheOutlet_data();
    void designRunFromTheOutlet();
    void conduitsOutsideTheDesignSheetKeepTheirInverts();
};

// A pipe u entering manhole N above the pipe d leaving it; d starts at 100.00.
void tst_DesignInverts::obvertsAtAJunction_data()
{
    QTest::addColumn<qint64>("sizeUpstream");
    QTest::addColumn<qint64>("sizeDownstream");
    QTest::addColumn<bool>("manhole");
    QTest::addColumn<double>("upstreamInvertDS");
    QTest::addColumn<double>("downstreamInvertUS");

    // 100.00 + 0.45 - 0.30 = 100.15: a drop of 0.15 clears the 0.03 minimum, crowns level.
    // Back: 100.15 + 0.30 - 0.45 = 100.00.
    QTest::newRow("300 mm into 450 mm") << qint64(0) << qint64(1) << true << 100.15 << 100.00;
    // 100.00 + 0.30 - 0.45 = 99.85 is a drop of -0.15: the minimum drop gives 100.03.
    // Back: 100.03 + 0.45 - 0.30 = 100.18 would be a drop of -0.15: 100.03 - 0.03 = 100.00.
    QTest::newRow("450 mm into 300 mm") << qint64(1) << qint64(0) << true << 100.03 << 100.00;
    // Without a catalog no drop applies: crowns level, 0.15 below the outlet pipe.
    QTest::newRow("450 mm into 300 mm, no catalog") << qint64(1) << qint64(0) << false << 99.85 << 100.00;
    // Equal sizes: the drop of 0 becomes the minimum 0.03.
    QTest::newRow("300 mm into 300 mm") << qint64(0) << qint64(0) << true << 100.03 << 100.00;
}

void tst_DesignInverts::obvertsAtAJunction()
{
    QFETCH(qint64, sizeUpstream);
    QFETCH(qint64, sizeDownstream);
    QFETCH(bool, manhole);
    QFETCH(double, upstreamInvertDS);
    QFETCH(double, downstreamInvertUS);

    InvertsNetwork network;
    auto *o = network.node("O", 0, 0);
    auto *n = network.node("N", 50, 0, manhole ? network.manholes : nullptr);
    auto *a = network.node("A", 100, 0);
    auto *d = network.pipe("d", n, o, sizeDownstream);
    auto *u = network.pipe("u", a, n, sizeUpstream);
    d->setInvertUS(100.00);

    COMPARE_ELEVATION(ADC::calculateUpstreamConduitInvertBasedOnMatchingObverts(u, d, false),
                      upstreamInvertDS);
    u->setInvertDS(upstreamInvertDS);
    COMPARE_ELEVATION(ADC::calculateDownstreamConduitInvertBasedOnMatchingObverts(u, d), downstreamInvertUS);
}

// Manhole N (minimum drop 0.03) at (50, 0) with the 300 mm c0 leaving it for O (manhole) at
// (0, 0), and entering it the 450 mm c2 from A and the 300 mm cL and 450 mm u2 from B and D.
void tst_DesignInverts::lockMatchValues()
{
    InvertsNetwork network;
    auto *o = network.lockedNode("O", 0, 0, 9.00, network.manholes);
    auto *n = network.node("N", 50, 0, network.manholes);
    auto *a = network.node("A", 100, 0);
    auto *b = network.node("B", 100, 1);
    auto *d = network.node("D", 100, -1);
    auto *c0 = network.pipe("c0", n, o);
    auto *c2 = network.pipe("c2", a, n, 1);
    auto *cl = network.pipe("cL", b, n);
    auto *u2 = network.pipe("u2", d, n, 1);

    // Downstream end a node locked at 9.00: its first minimum drop above it, 9.03.
    Maybe<double> value = ADC::getConduitLockedMatchInvertDS(InvertsNetwork::path({o, c0, n, c2, a}));
    QVERIFY(value.hasValue());
    COMPARE_ELEVATION(value.value(), 9.03);
    QVERIFY(!ADC::getConduitLockedMatchInvertDS(InvertsNetwork::path({o})).hasValue());

    // Downstream end c0 locked at its upstream end, 10.00: c2 matches crowns, 10.00 + 0.30 - 0.45
    // = 9.85, a drop of -0.15, so the minimum drop: 10.03.
    InvertsNetwork::lockInvertUS(c0, 10.00);
    value = ADC::getConduitLockedMatchInvertDS(InvertsNetwork::path({c0, n, c2, a}));
    QVERIFY(value.hasValue());
    COMPARE_ELEVATION(value.value(), 10.03);
    QVERIFY(!ADC::getConduitLockedMatchInvertDS(InvertsNetwork::path({c0, n})).hasValue());
    c0->setLockedElevationTypeUS(LockedElevationTypes::None);

    // Downstream end c0 locked at its downstream end: that invert.
    c0->setLockedElevationDS(9.50);
    c0->setLockedElevationTypeDS(LockedElevationTypes::Invert);
    value = ADC::getConduitLockedMatchInvertDS(InvertsNetwork::path({c0, n, c2, a}));
    QVERIFY(value.hasValue());
    COMPARE_ELEVATION(value.value(), 9.50);
    c0->setLockedElevationTypeDS(LockedElevationTypes::None);

    // Upstream end cL locked at its downstream end, 10.20. Alone with N: one minimum drop below,
    // 10.17. Above c0: crowns level gives 10.20, a drop of 0, so 10.20 - 0.03 = 10.17; with u2 also
    // locked at 10.10, 10.55 - 0.30 = 10.25 is a drop of -0.15, so 10.07, the lower.
    cl->setLockedElevationDS(10.20);
    cl->setLockedElevationTypeDS(LockedElevationTypes::Invert);
    value = ADC::getConduitLockedMatchInvertUS(InvertsNetwork::path({n, cl}));
    QVERIFY(value.hasValue());
    COMPARE_ELEVATION(value.value(), 10.17);
    value = ADC::getConduitLockedMatchInvertUS(InvertsNetwork::path({o, c0, n, cl}));
    QVERIFY(value.hasValue());
    COMPARE_ELEVATION(value.value(), 10.17);
    u2->setLockedElevationDS(10.10);
    u2->setLockedElevationTypeDS(LockedElevationTypes::Invert);
    value = ADC::getConduitLockedMatchInvertUS(InvertsNetwork::path({o, c0, n, cl}));
    QVERIFY(value.hasValue());
    COMPARE_ELEVATION(value.value(), 10.07);

    // Upstream end a locked node or a conduit locked upstream: their inverts.
    a->setInvert(10.50);
    a->setFlag_InvertLocked(true);
    value = ADC::getConduitLockedMatchInvertUS(InvertsNetwork::path({o, c0, n, c2, a}));
    QVERIFY(value.hasValue());
    COMPARE_ELEVATION(value.value(), 10.50);
    InvertsNetwork::lockInvertUS(c2, 10.40);
    value = ADC::getConduitLockedMatchInvertUS(InvertsNetwork::path({o, c0, n, c2}));
    QVERIFY(value.hasValue());
    COMPARE_ELEVATION(value.value(), 10.40);
}

// O <-c0 (50 m)- N <-c1 (40 m)- A, designed as a free path from the outlet.
void tst_DesignInverts::freePathFromTheOutlet_data()
{
    QTest::addColumn<qint64>("size0");
    QTest::addColumn<qint64>("size1");
    QTest::addColumn<bool>("manholes");
    QTest::addColumn<QList<double>>("inverts"); // c0 DS, c0 US, c1 DS, c1 US

    // Start at O's first minimum drop 0.03. c0 (450): 0.03 + 50 x (0.004 - 0.0005) = 0.205, up 0.21.
    // c1 (300): 0.21 + 0.45 - 0.30 = 0.36 (drop 0.15 > 0.03); 0.36 + 40 x 0.0045 = 0.54.
    QTest::newRow("300 mm into 450 mm")
        << qint64(1) << qint64(0) << true << QList<double>{0.03, 0.21, 0.36, 0.54};
    // c0 (300): 0.03 + 50 x 0.0045 = 0.255, up 0.26. c1 (450): 0.26 + 0.30 - 0.45 = 0.11 is below
    // the minimum drop: 0.26 + 0.03 = 0.29; 0.29 + 40 x 0.0035 = 0.43.
    QTest::newRow("450 mm into 300 mm")
        << qint64(0) << qint64(1) << true << QList<double>{0.03, 0.26, 0.29, 0.43};
    // An outlet without a catalog starts at 0: 0 + 0.175 = 0.18; 0.18 + 0.15 = 0.33; 0.33 + 0.18 = 0.51.
    QTest::newRow("no catalogs") << qint64(1) << qint64(0) << false << QList<double>{0.00, 0.18, 0.33, 0.51};
}

void tst_DesignInverts::freePathFromTheOutlet()
{
    QFETCH(qint64, size0);
    QFETCH(qint64, size1);
    QFETCH(bool, manholes);
    QFETCH(QList<double>, inverts);

    InvertsNetwork network;
    Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholes ? network.manholes : nullptr;
    auto *o = network.node("O", 0, 0, catalog);
    auto *n = network.node("N", 50, 0, catalog);
    auto *a = network.node("A", 90, 0);
    auto *c0 = network.pipe("c0", n, o, size0);
    auto *c1 = network.pipe("c1", a, n, size1);
    ADC::s_ListSewerPaths_FreeDS_FreeUS = {InvertsNetwork::path({o, c0, n, c1, a})};

    ADC::assignConduitInverts();

    COMPARE_ELEVATION(c0->invertDS(), inverts[0]);
    COMPARE_ELEVATION(c0->invertUS(), inverts[1]);
    COMPARE_ELEVATION(c1->invertDS(), inverts[2]);
    COMPARE_ELEVATION(c1->invertUS(), inverts[3]);
    QCOMPARE(ADC::s_ListConduitsWithNewInverts, (QList<Data_Component_Conduit *>{c0, c1}));
}

// O <-c0 (450 mm, 50 m)- N, with A -c1 (40 m)-> N and B -c2 (30 m)-> N, both 300 mm: two free
// paths from O that share O, c0 and N. The second one starts above the shared pipe the first one
// settled: c0 0.03 to 0.21 as in "300 mm into 450 mm"; c1 0.36 to 0.54; c2 0.36 + 30 x 0.0045 =
// 0.495, up to 0.50.
void tst_DesignInverts::branchesMeetTheSharedPipeTheirPathsSettled()
{
    InvertsNetwork network;
    auto *o = network.node("O", 0, 0, network.manholes);
    auto *n = network.node("N", 50, 0, network.manholes);
    auto *a = network.node("A", 90, 0);
    auto *b = network.node("B", 50, 30);
    auto *c0 = network.pipe("c0", n, o, 1);
    auto *c1 = network.pipe("c1", a, n);
    auto *c2 = network.pipe("c2", b, n);
    ADC::s_ListSewerPaths_FreeDS_FreeUS = {InvertsNetwork::path({o, c0, n, c1, a}),
                                           InvertsNetwork::path({o, c0, n, c2, b})};

    ADC::assignConduitInverts();

    COMPARE_ELEVATION(c0->invertDS(), 0.03);
    COMPARE_ELEVATION(c0->invertUS(), 0.21);
    COMPARE_ELEVATION(c1->invertDS(), 0.36);
    COMPARE_ELEVATION(c1->invertUS(), 0.54);
    COMPARE_ELEVATION(c2->invertDS(), 0.36);
    COMPARE_ELEVATION(c2->invertUS(), 0.50);
    QCOMPARE(ADC::s_ListConduitsWithNewInverts, (QList<Data_Component_Conduit *>{c0, c1, c2}));
}

// O (locked 10.00) <-c0- J; A (locked 12.00) -c1-> J; B (locked 11.50) -c2-> J; all 300 mm, 100 m,
// no catalogs. The locked nodes fix their outgoing pipes' upstream ends.
void tst_DesignInverts::lockedBranchesJoinAboveALockedOutlet()
{
    InvertsNetwork network;
    auto *o = network.lockedNode("O", 0, 0, 10.00);
    auto *j = network.node("J", 100, 0);
    auto *a = network.lockedNode("A", 200, 0, 12.00);
    auto *b = network.lockedNode("B", 100, 100, 11.50);
    auto *c0 = network.pipe("c0", j, o);
    auto *c1 = network.pipe("c1", a, j);
    auto *c2 = network.pipe("c2", b, j);
    InvertsNetwork::lockInvertUS(c1, 12.00);
    InvertsNetwork::lockInvertUS(c2, 11.50);
    ADC::s_ListSewerPaths_LockedDS_LockedUS = {InvertsNetwork::path({o, c0, j, c1}),
                                               InvertsNetwork::path({o, c0, j, c2}),
                                               InvertsNetwork::path({c1, a}), InvertsNetwork::path({c2, b})};

    ADC::assignConduitInverts();

    // Each pipe: minimum fall 100 x 0.0045 = 0.45, capacity to 0.0054 is 0.54 - 0.45 = 0.09.
    // Through c1: 2.00 of fall, 1.10 above the minimums: 0.09 each, then 0.92 shared by length,
    // 0.46 each: c0 falls 1.00 and ends 11.00. Through c2: 1.50 of fall, 0.60 above: 0.09 each,
    // 0.21 each: c0 ends 10.75. c0 takes the lower: 10.75.
    COMPARE_ELEVATION(c0->invertDS(), 10.00);
    COMPARE_ELEVATION(c0->invertUS(), 10.75);
    // Each branch again from the junction, crowns level with c0: c1 from 10.75 to its lock 12.00,
    // c2 from 10.75 to 11.50.
    COMPARE_ELEVATION(c1->invertDS(), 10.75);
    COMPARE_ELEVATION(c1->invertUS(), 12.00);
    COMPARE_ELEVATION(c2->invertDS(), 10.75);
    COMPARE_ELEVATION(c2->invertUS(), 11.50);
}

// O (locked 10.00) <-c0- N1 (manhole, minimum drop 0.03) <-c1- A (locked), pipes of 100 m.
void tst_DesignInverts::fallBetweenTwoFixedInverts_data()
{
    QTest::addColumn<qint64>("size0");
    QTest::addColumn<double>("upstreamLock");
    QTest::addColumn<QList<double>>("inverts"); // c0 DS, c0 US, c1 DS, c1 US

    // Minimum falls 0.45 + 0.45 and the drop 0.03: exactly 0.93 above 10.00 takes the minimums.
    QTest::newRow("exact fall") << qint64(0) << 10.93 << QList<double>{10.00, 10.45, 10.48, 10.93};
    // 0.04 more is shared by length: 0.02 each (both below their capacity of 0.09).
    QTest::newRow("a little more fall") << qint64(0) << 10.97 << QList<double>{10.00, 10.47, 10.50, 10.97};
    // c0 of 450 mm (slope from 0.004): drop 0.45 - 0.30 = 0.15, minimums 0.35 + 0.45. 11.01 leaves
    // 0.06, all on c0, whose minimum slope is the flatter (capacity 0.44 - 0.35 = 0.09).
    QTest::newRow("flatter catalog steepens first")
        << qint64(1) << 11.01 << QList<double>{10.00, 10.41, 10.56, 11.01};
}

void tst_DesignInverts::fallBetweenTwoFixedInverts()
{
    QFETCH(qint64, size0);
    QFETCH(double, upstreamLock);
    QFETCH(QList<double>, inverts);

    InvertsNetwork network;
    auto *o = network.lockedNode("O", 0, 0, 10.00);
    auto *n1 = network.node("N1", 100, 0, network.manholes);
    auto *a = network.lockedNode("A", 200, 0, upstreamLock);
    auto *c0 = network.pipe("c0", n1, o, size0);
    auto *c1 = network.pipe("c1", a, n1);

    ADC::assignConduitInvertsBetweenTwoFixedInverts(InvertsNetwork::path({o, c0, n1, c1, a}), 10.00,
                                                    upstreamLock);

    COMPARE_ELEVATION(c0->invertDS(), inverts[0]);
    COMPARE_ELEVATION(c0->invertUS(), inverts[1]);
    COMPARE_ELEVATION(c1->invertDS(), inverts[2]);
    COMPARE_ELEVATION(c1->invertUS(), inverts[3]);
}

// O (locked 10.00) <-c0- N1 <-c1- N2 <-c2- A (locked 20.00); 300 mm pipes of 50 m, N1 and N2
// manholes allowing drops. Steepest falls 50 x 0.0504 = 2.52 each: 7.56 of the 10.00, and the
// surplus 2.44 less the minimum drops 0.06 leaves 2.38 of extra drop.
void tst_DesignInverts::surplusFallGoesIntoDrops_data()
{
    QTest::addColumn<bool>("outletAllowsDrops");
    QTest::addColumn<QList<double>>("inverts"); // c0 DS, c0 US, c1 DS, c1 US, c2 DS, c2 US

    // Three nodes take drops (A is the lock): O first, 2.38 / 3 = 0.7933, up to 10.80. The other
    // 1.58 halves: N1 drops 0.03 + 0.79 = 0.82; c2 starts on the rest of the surplus, 0.82 more.
    QTest::newRow("outlet allows drops") << true << QList<double>{10.80, 13.32, 14.14, 16.66, 17.48, 20.00};
    // The outlet takes no drop: N1 drops 0.03 + 2.38 / 2 = 1.22, N2 the remaining 1.22.
    QTest::newRow("outlet allows no drop")
        << false << QList<double>{10.00, 12.52, 13.74, 16.26, 17.48, 20.00};
}

void tst_DesignInverts::surplusFallGoesIntoDrops()
{
    QFETCH(bool, outletAllowsDrops);
    QFETCH(QList<double>, inverts);

    InvertsNetwork network;
    auto *o = network.lockedNode("O", 0, 0, 10.00, network.manholeCatalog(outletAllowsDrops));
    auto *n1 = network.node("N1", 50, 0, network.manholes);
    auto *n2 = network.node("N2", 100, 0, network.manholes);
    auto *a = network.lockedNode("A", 150, 0, 20.00);
    auto *c0 = network.pipe("c0", n1, o);
    auto *c1 = network.pipe("c1", n2, n1);
    auto *c2 = network.pipe("c2", a, n2);

    ADC::assignConduitInvertsBetweenTwoFixedInverts(InvertsNetwork::path({o, c0, n1, c1, n2, c2, a}), 10.00,
                                                    20.00);

    const QList<Data_Component_Conduit *> conduits{c0, c1, c2};
    for (qsizetype i = 0; i < conduits.size(); ++i) {
        COMPARE_ELEVATION(conduits[i]->invertDS(), inverts[2 * i]);
        COMPARE_ELEVATION(conduits[i]->invertUS(), inverts[2 * i + 1]);
    }
}

// Six 300 mm pipes of 10 m in a straight line, no catalogs: each steepest fall is
// 10 x 0.0504 = 0.504, 0.50 rounded down. The four middle nodes take the extra drops.
void tst_DesignInverts::maxSlopeDropsKeepTheirRoundingWithinACentimetre_data()
{
    QTest::addColumn<int>("dropCount");
    QTest::addColumn<double>("surplus");
    QTest::addColumn<double>("extra");
    QTest::addColumn<QList<double>>("inverts"); // DS and US of each pipe, downstream first

    // 0.02 over 5 nodes: 0.004 each, rounded up to 0.01 with 0.006 carried; the second drop
    // carries 0.012 and gives back a centimetre (0.00), and so on: 0.01, 0.00, 0.01, 0.00. The
    // last pipe starts 1.00 - 0.02 = 0.98 above the one below it.
    QTest::newRow("carried rounding")
        << 5 << 1.00 << 0.02
        << QList<double>{0.00, 0.50, 0.51, 1.01, 1.01, 1.51, 1.52, 2.02, 2.02, 2.52, 3.50, 4.00};
    // No node left for an extra drop: the middle nodes keep their plain drops of 0.
    QTest::newRow("no drop count") << 0 << 0.00 << 0.00 << QList<double>{0.00, 0.50, 0.50, 1.00, 1.00, 1.50,
                                                                         1.50, 2.00, 2.00, 2.50, 2.50, 3.00};
}

void tst_DesignInverts::maxSlopeDropsKeepTheirRoundingWithinACentimetre()
{
    QFETCH(int, dropCount);
    QFETCH(double, surplus);
    QFETCH(double, extra);
    QFETCH(QList<double>, inverts);

    InvertsNetwork network;
    QList<Data_Component_Node *> nodes;
    for (int i = 0; i <= 6; ++i)
        nodes.append(network.node("N", 10.0 * i, 0));
    QList<Data_Component_Conduit *> conduits;
    for (int i = 0; i < 6; ++i)
        conduits.append(network.pipe("c", nodes[i + 1], nodes[i]));

    ADC::assignConduitInverts_MaxSlopeWithDrops(conduits, 0.00, dropCount, surplus, extra);

    for (qsizetype i = 0; i < conduits.size(); ++i) {
        COMPARE_ELEVATION(conduits[i]->invertDS(), inverts[2 * i]);
        COMPARE_ELEVATION(conduits[i]->invertUS(), inverts[2 * i + 1]);
    }
}

// Manhole N sends its flow down the primary pc (450 mm, 50 m) to O1 and relieves through the
// secondary sc (300 mm, 40 m) to O2. pc is designed first from O1: 0.00 up to
// 0.00 + 50 x 0.0035 = 0.175, 0.18; its crown is 0.63.
void tst_DesignInverts::secondaryPipeStartsAtOrAbovePrimaryCrown_data()
{
    QTest::addColumn<bool>("outletLocked");
    QTest::addColumn<double>("outletInvert");
    QTest::addColumn<double>("invertUS");
    QTest::addColumn<double>("invertDS");

    // Free O2: sc starts at the crown, 0.63, and falls at its minimum 40 x 0.0045 = 0.18.
    QTest::newRow("free outlet") << false << 0.0 << 0.63 << 0.45;
    // O2 locked at 0.60: from there at the minimum slope sc ends 0.78, above the crown: kept.
    QTest::newRow("outlet locked high") << true << 0.60 << 0.78 << 0.60;
    // O2 locked at 0.30: the minimum slope would end 0.48, below the crown: sc is designed
    // between 0.30 and the crown.
    QTest::newRow("outlet locked low") << true << 0.30 << 0.63 << 0.30;
}

void tst_DesignInverts::secondaryPipeStartsAtOrAbovePrimaryCrown()
{
    QFETCH(bool, outletLocked);
    QFETCH(double, outletInvert);
    QFETCH(double, invertUS);
    QFETCH(double, invertDS);

    InvertsNetwork network;
    auto *o1 = network.node("O1", 0, 0);
    auto *o2 = network.node("O2", 50, -40);
    auto *n = network.node("N", 50, 0);
    auto *pc = network.pipe("pc", n, o1, 1);
    auto *sc = network.pipe("sc", n, o2, 0);
    if (outletLocked) {
        o2->setInvert(outletInvert);
        o2->setFlag_InvertLocked(true);
    }
    // A stored locked elevation that must survive the pass's own lock.
    sc->setLockedElevationUS(7.77);
    ADC::s_ListSewerPaths_FreeDS_FreeUS = {InvertsNetwork::path({o1, pc, n})};
    ADC::s_ListSewerPaths_LateralAndSecondary = {InvertsNetwork::path({o2, sc, n})};

    ADC::assignConduitInverts();

    COMPARE_ELEVATION(pc->invertUS(), 0.18);
    QVERIFY(sc->invertUS() >= pc->obvertUS() - 1e-9);
    COMPARE_ELEVATION(sc->invertUS(), invertUS);
    COMPARE_ELEVATION(sc->invertDS(), invertDS);
    QCOMPARE(sc->lockedElevationTypeUS(), LockedElevationTypes::None);
    QCOMPARE(sc->lockedElevationUS(), 7.77);
    QCOMPARE(o2->flag_InvertLocked(), outletLocked);
}

// Main M (300 mm) from K (100, 0) to the free outlet O (0, 0); lateral node L on it at (60, 0);
// lateral cl (40 m) from U (60, 40) to L. M: 0.00 up to 100 x 0.0045 = 0.45; at L, 40 m below K,
// its crown is 0.75 - 40 x 0.0045 = 0.57.
void tst_DesignInverts::lateralNodeFollowsTheMainCrown_data()
{
    QTest::addColumn<qint64>("lateralSize");
    QTest::addColumn<bool>("lockedByUser");
    QTest::addColumn<bool>("lateralsAccounted");
    QTest::addColumn<double>("lateralNodeInvert");
    QTest::addColumn<double>("invertDS");
    QTest::addColumn<double>("invertUS");

    // L: 0.57 - 0.30 = 0.27. cl meets the main's crown with its own: 0.27, up 40 x 0.0045 = 0.18.
    QTest::newRow("300 mm lateral") << qint64(0) << false << true << 0.27 << 0.27 << 0.45;
    // L: 0.57 - 0.45 = 0.12 (crowns level). The larger cl meets the main at its invert,
    // 0.57 - 0.30 = 0.27, up 40 x 0.0035 = 0.14.
    QTest::newRow("450 mm lateral") << qint64(1) << false << true << 0.12 << 0.27 << 0.41;
    // A lateral node whose invert the user locked keeps it.
    QTest::newRow("lateral node locked") << qint64(0) << true << true << 0.20 << 0.27 << 0.45;
    // Laterals not accounted: the lateral path is not extended onto the main, and cl starts at
    // L's invert like any pipe from its outlet: 0.12, up 0.14 to 0.26.
    QTest::newRow("450 mm lateral, laterals not accounted")
        << qint64(1) << false << false << 0.12 << 0.12 << 0.26;
}

void tst_DesignInverts::lateralNodeFollowsTheMainCrown()
{
    QFETCH(qint64, lateralSize);
    QFETCH(bool, lockedByUser);
    QFETCH(bool, lateralsAccounted);
    QFETCH(double, lateralNodeInvert);
    QFETCH(double, invertDS);
    QFETCH(double, invertUS);

    InvertsNetwork network;
    auto *o = network.node("O", 0, 0);
    auto *k = network.node("K", 100, 0);
    auto *m = network.pipe("M", k, o);
    auto *u = network.node("U", 60, 40);
    auto *l = network.net->lateralNode(QStringLiteral("L"), m, QPointF(60, 0));
    auto *cl = network.pipe("cl", u, l, lateralSize);
    if (lockedByUser) {
        l->setInvert(0.20);
        l->setFlag_InvertLocked(true);
    }
    network.layer->m_Rules.m_Option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign =
        !lateralsAccounted;
    ADC::s_ListSewerPaths_FreeDS_FreeUS = {InvertsNetwork::path({o, m, k})};
    if (lateralsAccounted)
        ADC::s_ListSewerPaths_FreeDS_FreeUS.append(InvertsNetwork::path({o, m, l, cl, u}));
    ADC::s_ListSewerPaths_LateralAndSecondary = {InvertsNetwork::path({l, cl, u})};

    ADC::assignConduitInverts();

    COMPARE_ELEVATION(m->invertDS(), 0.00);
    COMPARE_ELEVATION(m->invertUS(), 0.45);
    COMPARE_ELEVATION(l->invert(), lateralNodeInvert);
    QCOMPARE(l->flag_InvertLocked(), lockedByUser);
    COMPARE_ELEVATION(cl->invertDS(), invertDS);
    COMPARE_ELEVATION(cl->invertUS(), invertUS);
}

// Main M (300 mm, 100 m) from K (100, 0) to O (0, 0), O locked at 10.00; lateral node L on M at
// (50, 0); lateral cl (300 mm, 30 m) from U (50, 30), locked at 11.00, to L. The user gave cl a
// target slope of 0.02 without locking it.
void tst_DesignInverts::minimumSlopeHeldOnLockedPaths_data()
{
    QTest::addColumn<bool>("hold");
    QTest::addColumn<double>("mainInvertUS");
    QTest::addColumn<double>("lateralInvertDS");

    // Path O-M-L-cl with 1.00 of fall; M counts only its 50 m below L: minimum 0.23, steepest 2.52.
    // Held: cl's falls at 0.005 are 0.14 / 0.15 / 0.16, the target 0.15 is taken; M gets
    // 1.00 - 0.15 = 0.85 (0.23, then 0.04 to 0.0054, then 0.58). M at L: 10.85, carried on over
    // its upper 50 m: 10.85 + 0.85 = 11.70. L then takes M's crown: 12.00 - 50 x 0.017 - 0.30 = 10.85.
    QTest::newRow("held at minimum slope") << true << 11.70 << 10.85;
    // Not held: both free, minimums 0.23 + 0.14, 0.04 + 0.02 to 0.0054, then 0.57 shared by
    // length over 80 m: M 0.36, cl 0.21. M at L: 10.63, carried on: 11.26; its crown at L is
    // 11.56 - 50 x 0.0126 = 10.93, L 10.63.
    QTest::newRow("free") << false << 11.26 << 10.63;
}

void tst_DesignInverts::minimumSlopeHeldOnLockedPaths()
{
    QFETCH(bool, hold);
    QFETCH(double, mainInvertUS);
    QFETCH(double, lateralInvertDS);

    InvertsNetwork network;
    network.layer->m_Rules.m_Option_HoldMinSlopeOnLockedPaths = hold;
    auto *o = network.lockedNode("O", 0, 0, 10.00);
    auto *k = network.node("K", 100, 0);
    auto *m = network.pipe("M", k, o);
    auto *u = network.lockedNode("U", 50, 30, 11.00);
    auto *l = network.net->lateralNode(QStringLiteral("L"), m, QPointF(50, 0));
    auto *cl = network.pipe("cl", u, l);
    InvertsNetwork::lockInvertUS(cl, 11.00);
    cl->setTargetSlope(0.02);
    ADC::s_ListSewerPaths_LockedDS_LockedUS = {InvertsNetwork::path({o, m, l, cl}),
                                               InvertsNetwork::path({cl, u})};
    ADC::s_ListSewerPaths_LockedDS_FreeUS = {InvertsNetwork::path({o, m, k})};
    ADC::s_ListSewerPaths_LateralAndSecondary = {InvertsNetwork::path({l, cl})};
    ADC::s_ListConduitsHeldAtMinSlope = {cl};

    ADC::assignConduitInverts();

    COMPARE_ELEVATION(m->invertDS(), 10.00);
    COMPARE_ELEVATION(m->invertUS(), mainInvertUS);
    COMPARE_ELEVATION(l->invert(), lateralInvertDS);
    QVERIFY(!l->flag_InvertLocked());
    // The lateral runs from L's invert (its crown on the main's) to its lock.
    COMPARE_ELEVATION(cl->invertDS(), lateralInvertDS);
    COMPARE_ELEVATION(cl->invertUS(), 11.00);
    // The user's own slope settings come back.
    QCOMPARE(cl->targetSlope(), 0.02);
    QVERIFY(!cl->flag_SlopeLocked());
}

// A whole design run: O (manhole, first minimum drop 0.05) <-C (300 mm, 50 m)- A, no flows.
void tst_DesignInverts::designRunFromTheOutlet_data()
{
    QTest::addColumn<bool>("outletLocked");
    QTest::addColumn<QList<double>>("inverts"); // C DS, C US, O, A

    // Free: C starts at O's first minimum drop, 0.05, and rises 50 x 0.0045 = 0.225: 0.275, up
    // to 0.28. O sits one minimum drop below its pipe, at 0.
    QTest::newRow("free outlet") << false << QList<double>{0.05, 0.28, 0.00, 0.28};
    // O locked at 10.00: C starts one minimum drop above it, 10.05, and rises to 10.28.
    QTest::newRow("locked outlet") << true << QList<double>{10.05, 10.28, 10.00, 10.28};
}

void tst_DesignInverts::designRunFromTheOutlet()
{
    QFETCH(bool, outletLocked);
    QFETCH(QList<double>, inverts);

    DesignFixture f;
    Data_Catalog_Node_ManholeAndCatchbasin *manholes = f.net->circularManhole(1.2, 0.1);
    manholes->m_ListMinDrops.append({90.0, 0.05});
    auto *a = f.net->node(QStringLiteral("A"), QPointF(50.0, 0.0));
    auto *o = f.net->node(QStringLiteral("O"), QPointF(0.0, 0.0));
    o->setCatalog(manholes);
    auto *c = f.net->conduit(QStringLiteral("C"), a, o);
    c->setCatalog(f.net->circularPipe(0.3, 0.05));
    if (outletLocked) {
        o->setInvert(10.00);
        o->setFlag_InvertLocked(true);
    }

    f.design();

    COMPARE_ELEVATION(c->invertDS(), inverts[0]);
    COMPARE_ELEVATION(c->invertUS(), inverts[1]);
    COMPARE_ELEVATION(o->invert(), inverts[2]);
    COMPARE_ELEVATION(a->invert(), inverts[3]);
    QCOMPARE(o->flag_InvertLocked(), outletLocked);
    QCOMPARE(c->lockedElevationTypeUS(), LockedElevationTypes::None);
    // One undo step takes the inverts back.
    f.stack()->undo();
    QCOMPARE(c->invertDS(), 0.0);
    QCOMPARE(c->invertUS(), 0.0);
}

// Every stored field that the design works on in place, of every conduit and node.
static QList<double> storedDesignFields(const Data_Scenario *scenario)
{
    QList<double> fields;
    for (const Data_Component_Conduit *c : scenario->listConduits())
        fields << c->unlockedInvertUS() << c->unlockedInvertDS() << c->lockedElevationUS()
               << c->lockedElevationDS() << c->lockedElevationTypeUS() << c->lockedElevationTypeDS()
               << c->targetSlope() << c->flag_SlopeLocked() << double(c->catalogIndex());
    for (const Data_Component_Node *n : scenario->listNodes())
        fields << n->invert() << n->top() << n->flag_InvertLocked() << double(n->catalogIndex());
    return fields;
}

// O <-C2- N <-C1- A, and N also linked to A: the walk of the design sheet waits at N for a link it
// never takes, so C1 is left out of the design, while its sewer path from O still reaches it.
void tst_DesignInverts::conduitsOutsideTheDesignSheetKeepTheirInverts()
{
    DesignFixture f;
    auto *a = f.net->node(QStringLiteral("A"), QPointF(100.0, 0.0));
    auto *n = f.net->node(QStringLiteral("N"), QPointF(50.0, 0.0));
    auto *o = f.net->node(QStringLiteral("O"), QPointF(0.0, 0.0));
    Data_Catalog_Conduit_Pipe *pipes = f.net->circularPipe(0.3, 0.05);
    auto *c1 = f.net->conduit(QStringLiteral("C1"), a, n);
    auto *c2 = f.net->conduit(QStringLiteral("C2"), n, o);
    c1->setCatalog(pipes);
    c2->setCatalog(pipes);
    c1->setInvertUS(55.5);
    c1->setInvertDS(55.0);
    f.net->link(n, a);
    const QList<double> before = storedDesignFields(f.scenario);

    f.design();

    QCOMPARE(ADC::s_ListConduits, QList<Data_Component_Conduit *>{c2});
    QCOMPARE(c1->unlockedInvertUS(), 55.5);
    QCOMPARE(c1->unlockedInvertDS(), 55.0);
    // C2 is designed, through the write-back alone: its undo leaves nothing of the run behind.
    QCOMPARE(f.stack()->count(), 1);
    QVERIFY(c2->invertUS() > c2->invertDS());
    f.stack()->undo();
    QCOMPARE(storedDesignFields(f.scenario), before);
}

MORNVALE_TEST(tst_DesignInverts);
#include "tst_DesignInverts.moc"
