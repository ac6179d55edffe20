/*
 * Checks how DataWalker cuts a network into paths, each listed from the start component outwards,
 * with a condition function naming the components at which a path ends. Two generations of
 * searches are compared on the same small networks; the one marked _NEW takes the scenario and no
 * direction, and walks upstream. Each test draws its network through the fixture, runs the
 * searches and compares the paths as strings of component names, so the order of the paths counts
 * as well as their content.
 */
#include "DataWalker.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"
#include "WalkSupport.h"

#include <QTest>

namespace {

// A template because the two generations return different path types. Each path becomes one string
// such as "A C1 M"; its elements are dereferenced, so none may be null.
template <typename Path> QStringList pathNames(const QList<Path> &paths)
{
    QStringList names;
    for (const Path &path : paths) {
        QStringList one;
        for (const Data_Component *component : path)
            one.append(component->name());
        names.append(one.join(QLatin1Char(' ')));
    }
    return names;
}

bool endsAtM(Data_Component *component)
{
    return component->name() == QLatin1String("M");
}

// Holds at the node from which branchOrder starts, to show that a search tests its condition only
// beyond the start.
bool endsAtStart(Data_Component *component)
{
    return component->name() == QLatin1String("X");
}

bool endsAtMOrN(Data_Component *component)
{
    return component->name() == QLatin1String("M") || component->name() == QLatin1String("N");
}

} // namespace

class tst_DataWalker_PathsByCondition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // X with conduits L0, L1, L2 entering it from dead ends: the first generation keeps L0 first and
    // reverses the rest, the second keeps their order; a condition at the start is ignored.
    void branchOrder()
    {
        // The scenario is declared before the fixture that is given its address, so it is
        // destroyed after it.
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        auto *x = net.node("X");
        net.conduit("L0", net.node("A0"), x);
        net.conduit("L1", net.node("A1"), x);
        net.conduit("L2", net.node("A2"), x);
        // Though the condition holds at X, each path runs on to its dead end.
        QCOMPARE(pathNames(DataWalker::getFirstOrderPathsFromComponentBasedOnCondition(
                     x, PathDirections::Upstream, endsAtStart)),
                 QStringList({"X L0 A0", "X L2 A2", "X L1 A1"}));
        QCOMPARE(pathNames(DataWalker::getFirstOrderPathsFromComponentBasedOnCondition_NEW(&scenario, x,
                                                                                           endsAtStart)),
                 QStringList({"X L0 A0", "X L1 A1", "X L2 A2"}));
        // a node with nothing upstream: one path holding only the start
        auto *a0 = componentNamed(scenario, "A0");
        // A null condition means that no component cuts the path.
        QCOMPARE(pathNames(DataWalker::getFirstOrderPathsFromComponentBasedOnCondition(
                     a0, PathDirections::Upstream, nullptr)),
                 QStringList({"A0"}));
        QCOMPARE(pathNames(DataWalker::getAllPathsFromComponentBasedOnCondition_NEW(&scenario, a0, nullptr)),
                 QStringList({"A0"}));
        // downstream without a condition, as the profile reads it
        QCOMPARE(pathNames(DataWalker::getFirstOrderPathsFromComponentBasedOnCondition(
                     a0, PathDirections::Downstream, nullptr)),
                 QStringList({"A0 L0 X"}));
    }

    // A line Z -> ... -> M -> ... -> A cut at M into two paths that share it; a condition at a dead
    // end starts no further search.
    void allPathsCutAtCondition()
    {
        // Conduits are given their upstream node first, so the flow runs Z, C2, M, C1, A.
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        auto *a = net.node("A");
        auto *m = net.node("M");
        auto *z = net.node("Z");
        net.conduit("C1", m, a);
        net.conduit("C2", z, m);
        // The first path ends at M because the condition holds there, and the search then starts
        // again from M; M therefore closes one path and opens the next.
        QCOMPARE(pathNames(DataWalker::getAllPathsFromComponentBasedOnCondition(a, PathDirections::Upstream,
                                                                                endsAtM)),
                 QStringList({"A C1 M", "M C2 Z"}));
        QCOMPARE(pathNames(DataWalker::getAllPathsFromComponentBasedOnCondition_NEW(&scenario, a, endsAtM)),
                 QStringList({"A C1 M", "M C2 Z"}));
        // The same cut seen from the other end: each path is now listed in the direction of flow.
        QCOMPARE(pathNames(DataWalker::getAllPathsFromComponentBasedOnCondition(z, PathDirections::Downstream,
                                                                                endsAtM)),
                 QStringList({"Z C2 M", "M C1 A"}));
    }

    // Links, storage areas, control devices and lateral conduits are stepped through by the second
    // generation only; nodes fed only by catchments add no one-element path.
    void newGenerationStepsAcrossLinks()
    {
        // Flow reaches O through P from two sides: from K through the storage area S and the node
        // B, and from E through Q, which joins P at the lateral node L.
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        auto *o = net.node("O");
        auto *b = net.node("B");
        auto *p = net.conduit("P", b, o);
        auto *lateral = net.lateralNode("L", p);
        net.conduit("Q", net.node("E"), lateral);
        auto *s = net.storageArea("S");
        net.link(s, b);
        auto *k = net.node("K");
        net.link(net.catchment("A1"), k);
        net.link(k, s);
        // P is repeated in both paths because they part on it, one going on to B and the other
        // turning off into Q. Neither the links nor the lateral node L are listed.
        QCOMPARE(pathNames(DataWalker::getAllPathsFromComponentBasedOnCondition_NEW(&scenario, o, nullptr)),
                 QStringList({"O P B S K", "O P Q E"}));
        // The first generation follows only the conduit P, so it ends at B, where the flow arrives
        // by a link.
        QCOMPARE(pathNames(DataWalker::getFirstOrderPathsFromComponentBasedOnCondition(
                     o, PathDirections::Upstream, nullptr)),
                 QStringList({"O P B"}));
        // K is fed by a catchment alone; the result is the single path holding the start, with no
        // second path for the catchment.
        QCOMPARE(pathNames(DataWalker::getAllPathsFromComponentBasedOnCondition_NEW(&scenario, k, nullptr)),
                 QStringList({"K"}));

        // The recorder takes over pop-ups while the search starts from a catchment, a start that
        // yields just itself; without it a pop-up would fail the test.
        PopUpRecorder popUps;
        QCOMPARE(pathNames(DataWalker::getFirstOrderPathsFromComponentBasedOnCondition_NEW(
                     &scenario, componentNamed(scenario, "A1"), nullptr)),
                 QStringList({"A1"}));
    }

    // Conduits drawn round in a circle, cut by conditions or not: every search returns.
    void closedLoopsReturn_data()
    {
        QTest::addColumn<int>("conditions");
        QTest::newRow("no condition") << 0;
        QTest::newRow("one cut") << 1;
        QTest::newRow("two cuts") << 2;
    }

    void closedLoopsReturn()
    {
        QFETCH(int, conditions);
        // The number of cuts picks the condition: none, at M, or at both M and N. The start A is
        // in neither condition.
        const DataWalker::PathCondition condition = conditions == 0   ? nullptr
                                                    : conditions == 1 ? endsAtM
                                                                      : endsAtMOrN;
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        auto *a = net.node("A");
        auto *m = net.node("M");
        auto *n = net.node("N");
        // The flow runs round A, C3, N, C2, M, C1 and back to A, so there is no dead end to stop a
        // search.
        net.conduit("C1", m, a);
        net.conduit("C2", n, m);
        net.conduit("C3", a, n);
        for (PathDirection direction : {PathDirections::Upstream, PathDirections::Downstream}) {
            const QList<SewerPath> paths =
                DataWalker::getAllPathsFromComponentBasedOnCondition(a, direction, condition);
            // Two cuts divide the circle into at most three stretches: A to M, M to N, and N back
            // to A. More paths would mean that a stretch was searched twice.
            QVERIFY(!paths.isEmpty() && paths.size() <= 3);
        }
        const QList<ComponentPath> paths =
            DataWalker::getAllPathsFromComponentBasedOnCondition_NEW(&scenario, a, condition);
        QVERIFY(!paths.isEmpty() && paths.size() <= 3);
        // Upstream from A the first conduit is C1. Only these four characters are compared, as the
        // rest of the path depends on where the condition cuts it.
        QCOMPARE(pathNames(paths).first().left(4), QStringLiteral("A C1"));
    }
};

MORNVALE_TEST(tst_DataWalker_PathsByCondition);
#include "tst_DataWalker_PathsByCondition.moc"
