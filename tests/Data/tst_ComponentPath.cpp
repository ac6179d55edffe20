// The two path types: counts, lengths, lock states at the ends, the lateral and diverging tests
// and the edits, each checked on ComponentPath and on SewerPath alike.
#include "Application/AppDataSandbox.h"
#include "ComponentPath.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_ProjectOptions.h"
#include "NetworkFixture.h"
#include "SewerPath.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <memory>

namespace {

// Adds the components in list order, so the first entry becomes the downstream end and the last
// the upstream end. The lists in these tests therefore read from the outfall upwards.
template <typename Path> Path pathOf(const QList<Data_Component *> &components)
{
    Path path;
    for (Data_Component *component : components)
        path.addComponent(component);
    return path;
}

// Walks the path with begin and end, so a comparison with a list checks order as well as content.
template <typename Path> QList<Data_Component *> elements(const Path &path)
{
    QList<Data_Component *> list;
    for (Data_Component *component : path)
        list.append(component);
    return list;
}

template <typename Path> QList<Data_Component *> elementsReversed(const Path &path)
{
    QList<Data_Component *> list;
    for (auto component = path.rbegin(); component != path.rend(); ++component)
        list.append(*component);
    return list;
}

// A run from upstream N2 through C1, N1 and C0 to the outfall N0, in 1200 mm manholes.
struct Run
{
    // Members are initialised in declaration order: the network must come first, then the manhole
    // type, the nodes and the conduits, because each initialiser uses the ones above it.
    NetworkFixture network;
    Data_Catalog_Node_ManholeAndCatchbasin *manholes = network.circularManhole(1.2, 0.1);
    // The offset of 30 and 40 from N1 at the origin gives a 3-4-5 triangle, so C0 is exactly 50
    // long.
    Data_Component_Node *n0 = network.node(QPointF(30, 40), manholes);
    Data_Component_Node *n1 = network.node(QPointF(0, 0), manholes);
    Data_Component_Node *n2 = network.node(QPointF(0, -20), manholes);
    Data_Component_Conduit *c0 = network.conduit(n1, n0); // 50 m
    Data_Component_Conduit *c1 = network.conduit(n2, n1); // 20 m

    // Downstream to upstream, the order in which a path built by pathOf yields its components.
    QList<Data_Component *> all() const
    {
        return {n0, c0, n1, c1, n2};
    }
};

template <typename Path> void emptyAndSingleNode()
{
    Path empty;
    QCOMPARE(empty.numComponents(), qint64(0));
    QCOMPARE(empty.numNodes(), qint64(0));
    QCOMPARE(empty.numConduits(), qint64(0));
    QCOMPARE(empty.totalLengthNominal(), 0.0);
    QCOMPARE(empty.totalLengthActual(), 0.0);
    QVERIFY(!empty.firstDownstreamNode());
    QVERIFY(empty.begin() == empty.end());

    Data_Component_Node node;
    QVERIFY(!empty.contains(&node));
    Path single = pathOf<Path>({&node});
    QCOMPARE(single.numNodes(), qint64(1));
    QCOMPARE(single.numConduits(), qint64(0));
    QCOMPARE(single.totalLengthActual(), 0.0);
    QCOMPARE(single.firstDownstreamNode(), &node);
    QCOMPARE(single.invertLockTypeUS(), InvertLockTypes::None);
    QCOMPARE(single.invertLockTypeDS(), InvertLockTypes::None);
    // The flag changes after the path was built, so the lock state has to be read from the node at
    // the time of the call. The one node is both ends, so both queries change together.
    node.setFlag_InvertLocked(true);
    QCOMPARE(single.invertLockTypeUS(), InvertLockTypes::NodeInvert);
    QCOMPARE(single.invertLockTypeDS(), InvertLockTypes::NodeInvert);
    QVERIFY(!single.isLastUpstreamComponentADivergingNodeOnASecondaryPath());
    QVERIFY(!single.isFirstDownstreamComponentALateralNode());
    node.setNodeCategory(NodeCategories::Lateral);
    QVERIFY(single.isFirstDownstreamComponentALateralNode());
}

template <typename Path> void countsAndLengths()
{
    Run run;
    Data_Component_NodeLabel other; // paths may hold other kinds; they count as neither
    Path path = pathOf<Path>(run.all());
    // Added last, the label becomes the upstream end. It raises the component count to 6 while
    // nodes stay at 3 and conduits at 2.
    path.addComponent(&other);
    QCOMPARE(path.numComponents(), qint64(6));
    QCOMPARE(path.numNodes(), qint64(3));
    QCOMPARE(path.numConduits(), qint64(2));
    QCOMPARE(path.firstDownstreamNode(), run.n0);
    QCOMPARE(path.firstDownstreamComponent(), run.n0);
    QCOMPARE(path.lastUpstreamComponent(), &other);
    // 50 + 20 centre to centre; each conduit loses two inner radii of 0.6.
    QCOMPARE(path.totalLengthNominal(), 70.0);
    // C0 gives 50 - 1.2 = 48.8 and C1 gives 20 - 1.2 = 18.8, together 67.6.
    QCOMPARE(path.totalLengthActual(), 67.6);
    // The search passes over a leading conduit to the first node, and yields null when the path
    // holds no node.
    QCOMPARE(pathOf<Path>({run.c0, run.n1}).firstDownstreamNode(), run.n1);
    QVERIFY(!pathOf<Path>({run.c0}).firstDownstreamNode());
}

template <typename Path> void editsAndIteration()
{
    Run run;
    Path path = pathOf<Path>(run.all());
    QCOMPARE(elements(path), run.all());
    QCOMPARE(elementsReversed(path), QList<Data_Component *>({run.n2, run.c1, run.n1, run.c0, run.n0}));
    QCOMPARE(path[0], run.n0);
    QCOMPARE(path[3], run.c1);

    // A copy is a value of its own.
    Path copy = path;
    // The argument is the index of the last component to keep, not a count: index 4 keeps all
    // five, index 1 keeps two, and index 0 still keeps the first.
    copy.truncate(copy.numComponents() - 1);
    QCOMPARE(elements(copy), run.all());
    copy.truncate(1);
    QCOMPARE(elements(copy), QList<Data_Component *>({run.n0, run.c0}));
    QVERIFY(!copy.contains(run.n1));
    QVERIFY(path.contains(run.n1));
    QCOMPARE(path.numComponents(), qint64(5));
    copy.truncate(0);
    QCOMPARE(elements(copy), QList<Data_Component *>({run.n0}));

    // A component listed twice stays contained until both are gone.
    copy.addComponent(run.c0);
    copy.addComponent(run.n0);
    // The copy held N0, C0, N0. Cutting after index 1 drops the second N0, yet the first remains,
    // so contains must not forget a component when just one of its entries goes.
    copy.truncate(1);
    QVERIFY(copy.contains(run.n0));
    QVERIFY(copy.contains(run.c0));
    copy.truncate(0);
    QVERIFY(!copy.contains(run.c0));
    // Truncating keeps at least the component at the given index, so emptying the path takes
    // clear.
    copy.clear();
    QCOMPARE(copy.numComponents(), qint64(0));
    QVERIFY(!copy.contains(run.n0));
}

// Runs once per data row. The fetched names and types must match the columns added in
// lockStatesAtTheEnds_data.
template <typename Path> void lockStatesAtTheEnds()
{
    QFETCH(int, upstreamLock);
    QFETCH(int, downstreamLock);
    QFETCH(int, asLast);
    QFETCH(int, asFirst);
    Run run;
    run.c0->setLockedElevationTypeUS(LockedElevationType(upstreamLock));
    run.c0->setLockedElevationTypeDS(LockedElevationType(downstreamLock));
    // The conduit end facing the rest of the path is reported.
    QCOMPARE(pathOf<Path>({run.n0, run.c0}).invertLockTypeUS(), asLast);
    QCOMPARE(pathOf<Path>({run.c0, run.n1}).invertLockTypeDS(), asFirst);
    // Between two nodes the nodes are read, not the conduit.
    Path between = pathOf<Path>({run.n0, run.c0, run.n1});
    QCOMPARE(between.invertLockTypeUS(), InvertLockTypes::None);
    QCOMPARE(between.invertLockTypeDS(), InvertLockTypes::None);
    // N1 is the upstream end here, so only the upstream query changes; N0 at the other end stays
    // unlocked.
    run.n1->setFlag_InvertLocked(true);
    QCOMPARE(between.invertLockTypeUS(), InvertLockTypes::NodeInvert);
    QCOMPARE(between.invertLockTypeDS(), InvertLockTypes::None);
}

template <typename Path> void lateralAndDiverging()
{
    // D has two outlets: P first (primary), then S.
    NetworkFixture network;
    Data_Component_Node *d = network.node(QPointF(0, 0));
    Data_Component_Node *x = network.node(QPointF(10, 0));
    Data_Component_Node *y = network.node(QPointF(0, 10));
    Data_Component_Conduit *p = network.conduit(d, x);
    Data_Component_Conduit *s = network.conduit(d, y);
    y->setNodeCategory(NodeCategories::Lateral);

    // D is the last component and the path reaches it through S, its second outlet. Through P, the
    // first, the answer is no. It is also no when the path holds no conduit below D or ends in a
    // conduit.
    QVERIFY(pathOf<Path>({y, s, d}).isLastUpstreamComponentADivergingNodeOnASecondaryPath());
    QVERIFY(!pathOf<Path>({x, p, d}).isLastUpstreamComponentADivergingNodeOnASecondaryPath());
    QVERIFY(!pathOf<Path>({d}).isLastUpstreamComponentADivergingNodeOnASecondaryPath());
    QVERIFY(!pathOf<Path>({y, s}).isLastUpstreamComponentADivergingNodeOnASecondaryPath());
    QVERIFY(pathOf<Path>({y, s, d}).isFirstDownstreamComponentALateralNode());
    QVERIFY(!pathOf<Path>({x, p, d}).isFirstDownstreamComponentALateralNode());
    // A conduit at the downstream end is never a lateral node, whatever it drains to.
    QVERIFY(!pathOf<Path>({s, d}).isFirstDownstreamComponentALateralNode());
    // With one outlet left the node no longer diverges.
    d->detachConduit(p);
    QVERIFY(!pathOf<Path>({y, s, d}).isLastUpstreamComponentADivergingNodeOnASecondaryPath());
}

} // namespace

class tst_ComponentPath : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;

private Q_SLOTS:
    // QtTest calls this before each test function and before each data row, so every run gets a
    // fresh sandbox and default options.
    void init()
    {
        m_Sandbox = std::make_unique<AppDataSandbox>();
        Data_ProjectOptions::setDefaultOptions();
    }
    void cleanup()
    {
        // Without this reset, the next init would construct its new sandbox before the assignment
        // destroyed the old one, and the two would overlap.
        m_Sandbox.reset();
    }

    // The slot has the same name as the template and hides it inside the class, hence the leading
    // :: on the calls.
    void emptyAndSingleNode()
    {
        ::emptyAndSingleNode<ComponentPath>();
        // A failed QCOMPARE or QVERIFY returns only from the template, not from this slot, so the
        // failure has to be asked for before going on to the second path type.
        if (!QTest::currentTestFailed())
            ::emptyAndSingleNode<SewerPath>();
        QVERIFY(!SewerPath().lastUpstreamConduitWithUnlockedElevationDS());
    }

    void countsAndLengths()
    {
        ::countsAndLengths<ComponentPath>();
        if (!QTest::currentTestFailed())
            ::countsAndLengths<SewerPath>();
    }

    void editsAndIteration()
    {
        ::editsAndIteration<ComponentPath>();
        if (!QTest::currentTestFailed())
            ::editsAndIteration<SewerPath>();
    }

    // QtTest finds this table by the test's name plus _data. The values are the locks set on C0's
    // upstream and downstream ends, then the results expected with C0 as last and as first
    // component.
    void lockStatesAtTheEnds_data()
    {
        QTest::addColumn<int>("upstreamLock");
        QTest::addColumn<int>("downstreamLock");
        QTest::addColumn<int>("asLast");
        QTest::addColumn<int>("asFirst");
        QTest::newRow("not locked") << 0 << 0 << 0 << 0;
        // With a single locked end, that end is reported from both positions, even when it faces
        // away from the rest of the path.
        QTest::newRow("upstream end locked") << 1 << 0 << 2 << 2;
        QTest::newRow("downstream end locked") << 0 << 4 << 3 << 3;
        // With both ends locked the position decides: as last component C0 faces the path with its
        // downstream end, giving 3, and as first with its upstream end, giving 2.
        QTest::newRow("both ends locked") << 2 << 3 << 3 << 2;
    }

    void lockStatesAtTheEnds()
    {
        ::lockStatesAtTheEnds<ComponentPath>();
        if (!QTest::currentTestFailed())
            ::lockStatesAtTheEnds<SewerPath>();
    }

    void lateralAndDiverging()
    {
        ::lateralAndDiverging<ComponentPath>();
        if (!QTest::currentTestFailed())
            ::lateralAndDiverging<SewerPath>();
    }

    // Rebasing drops what lies downstream of the given component and keeps the component itself as
    // the new downstream end. The present first component, or one not in the path, changes
    // nothing.
    void rebase()
    {
        Run run;
        ComponentPath path = pathOf<ComponentPath>(run.all());
        path.rebase(run.n0);
        QCOMPARE(elements(path), run.all());
        Data_Component_Node stranger;
        path.rebase(&stranger);
        QCOMPARE(elements(path), run.all());
        path.rebase(run.n1);
        QCOMPARE(elements(path), QList<Data_Component *>({run.n1, run.c1, run.n2}));
        QVERIFY(!path.contains(run.c0));
        QCOMPARE(path.firstDownstreamNode(), run.n1);
    }

    void sewerPathEdits()
    {
        Run run;
        SewerPath path = pathOf<SewerPath>({run.c0, run.n1, run.c1, run.n2});
        // Asked before the edit, so the path counts its components from then on.
        QVERIFY(!path.contains(run.n0));
        path.addComponentAtDownstreamEnd(run.n0);
        QCOMPARE(elements(path), run.all());
        QVERIFY(path.contains(run.n0));

        Data_Component_Node stranger;
        path.removeDownstreamComponentsUpTo(&stranger);
        QCOMPARE(path.numComponents(), qint64(5));
        // Unlike rebase, the named component goes too: N0 and C0 are removed and N1 becomes the
        // first.
        path.removeDownstreamComponentsUpTo(run.c0);
        QCOMPARE(elements(path), QList<Data_Component *>({run.n1, run.c1, run.n2}));
        QVERIFY(!path.contains(run.n0));
        // Naming the last component removes everything and leaves an empty path.
        path.removeDownstreamComponentsUpTo(run.n2);
        QCOMPARE(path.numComponents(), qint64(0));
        QVERIFY(!path.contains(run.n2));
    }

    // The search starts at the upstream end, so C1 is found before C0. The path is const and built
    // once; the answers change because the locks are read from the conduits at each call.
    void lastUpstreamConduitWithUnlockedDownstreamEnd()
    {
        Run run;
        const SewerPath path = pathOf<SewerPath>(run.all());
        QCOMPARE(path.lastUpstreamConduitWithUnlockedElevationDS(), run.c1);
        run.c1->setLockedElevationTypeDS(LockedElevationTypes::Top);
        run.c0->setLockedElevationTypeUS(LockedElevationTypes::Invert); // the other end does not count
        QCOMPARE(path.lastUpstreamConduitWithUnlockedElevationDS(), run.c0);
        // Now both conduits are locked at their downstream ends, so there is none to return and
        // the result is null.
        run.c0->setLockedElevationTypeDS(LockedElevationTypes::Invert);
        QVERIFY(!path.lastUpstreamConduitWithUnlockedElevationDS());
    }
};

// Q_OBJECT is used in a .cpp file, so the moc file has to be included below, after the class
// definition.
MORNVALE_TEST(tst_ComponentPath);
#include "tst_ComponentPath.moc"
