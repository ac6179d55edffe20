// The order in which the rational method computes the conduits: every conduit after the conduits
// that drain into it. Each expected order is worked out by hand from the walk's rules (conduits
// before links, last pushed first, laterals nearest the outlet first) on a small drawn network.
#include "DataWalker.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"
#include "WalkSupport.h"

#include <QtTest>

class tst_DataWalker_RationalList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void order_data()
    {
        QTest::addColumn<NetworkDrawing>("network");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("worked example") << NetworkDrawing(drawExampleNetwork) << walkNames("C0 C1 C3 C4 C2");
        // L5 lies 40 m from O, L 10 m: the lateral nearest the outlet is taken first, so it comes
        // last before C2.
        QTest::newRow("second lateral farther from the outlet") << NetworkDrawing([](NetworkFixture &net) {
            auto *o = net.node("O", QPointF(0, 0));
            auto *b = net.node("B", QPointF(100, 0));
            auto *a = net.node("A", QPointF(150, 0));
            auto *a2 = net.node("A2", QPointF(200, 0));
            auto *d = net.node("D", QPointF(100, 50));
            auto *c2 = net.conduit("C2", b, o);
            net.conduit("C0", a2, a);
            net.conduit("C1", a, b);
            net.conduit("C3", d, b);
            net.conduit("C4", net.node("E", QPointF(10, 40)), net.lateralNode("L", c2, QPointF(10, 0)));
            net.conduit("C5", net.node("F", QPointF(40, 40)), net.lateralNode("L5", c2, QPointF(40, 0)));
        }) << walkNames("C0 C1 C3 C5 C4 C2");
        // Both laterals 11.18 m from O: the one drawn first is pushed first, taken last, and so
        // comes first.
        QTest::newRow("laterals at equal distances") << NetworkDrawing([](NetworkFixture &net) {
            auto *o = net.node("O", QPointF(0, 0));
            auto *c2 = net.conduit("C2", net.node("B", QPointF(100, 0)), o);
            net.conduit("Ca", net.node("Ea"), net.lateralNode("La", c2, QPointF(10, 5)));
            net.conduit("Cb", net.node("Eb"), net.lateralNode("Lb", c2, QPointF(10, -5)));
        }) << walkNames("Ca Cb C2");
        // B leaves through C2 to O1 and C6 to O2; it is expanded once both are in the list.
        QTest::newRow("diverging node") << NetworkDrawing([](NetworkFixture &net) {
            auto *o1 = net.node("O1");
            auto *o2 = net.node("O2");
            auto *b = net.node("B");
            net.conduit("C2", b, o1);
            net.conduit("C6", b, o2);
            auto *a = net.node("A");
            net.conduit("C1", a, b);
            net.conduit("C0", net.node("A2"), a);
        }) << walkNames("C0 C1 C2 C6");
        // The diverging B of the last row, fed like the worked example, with C2's lateral from E;
        // H drains through C7 into G, which discharges into the storage area S overflowing to A.
        // C7 reaches A through links, so it comes before A's own conduit C0.
        QTest::newRow("branches, laterals, links and a diverging node")
            << NetworkDrawing([](NetworkFixture &net) {
                   auto *o1 = net.node("O1", QPointF(0, 0));
                   auto *o2 = net.node("O2", QPointF(0, 100));
                   auto *b = net.node("B", QPointF(100, 0));
                   auto *a = net.node("A", QPointF(150, 0));
                   auto *d = net.node("D", QPointF(100, 50));
                   auto *c2 = net.conduit("C2", b, o1);
                   net.conduit("C6", b, o2);
                   net.conduit("C1", a, b);
                   net.conduit("C3", d, b);
                   net.conduit("C0", net.node("A2", QPointF(200, 0)), a);
                   net.conduit("C4", net.node("E"), net.lateralNode("L", c2, QPointF(10, 0)));
                   auto *g = net.node("G");
                   net.conduit("C7", net.node("H"), g);
                   auto *s = net.storageArea("S");
                   net.link(g, s);
                   net.link(s, a);
               })
            << walkNames("C7 C0 C1 C3 C4 C2 C6");
        // The device V ends the network; N discharges into it.
        QTest::newRow("control device at the outlet") << NetworkDrawing([](NetworkFixture &net) {
            auto *n = net.node("N");
            auto *m = net.node("M");
            net.conduit("C1", m, n);
            net.conduit("C0", net.node("A"), m);
            net.link(n, net.controlDevice("V"));
        }) << walkNames("C0 C1");
        // N discharges into S1, which only overflows into S2: N is an end of its own.
        QTest::newRow("outfall into storage") << NetworkDrawing([](NetworkFixture &net) {
            auto *n = net.node("N");
            auto *a = net.node("A");
            net.conduit("C1", a, n);
            net.conduit("C0", net.node("A2"), a);
            auto *s1 = net.storageArea("S1");
            net.link(n, s1);
            net.link(s1, net.storageArea("S2"));
        }) << walkNames("C0 C1");
        // N leaves by C1 to M, which discharges into the device V, and overflows into the storage
        // area S, whose outlet is O2. The walk comes to N through S first (its link is on top), while
        // C1 is not yet listed: N waits for C1, so C0 still comes before C1.
        QTest::newRow("node reached through its link first") << NetworkDrawing([](NetworkFixture &net) {
            auto *v = net.controlDevice("V");
            auto *o2 = net.node("O2");
            auto *n = net.node("N");
            auto *m = net.node("M");
            net.conduit("C0", net.node("A"), n);
            net.conduit("C1", n, m);
            net.link(m, v);
            auto *s = net.storageArea("S");
            net.link(n, s);
            net.link(s, o2);
        }) << walkNames("C0 C1");
        QTest::newRow("no conduits") << NetworkDrawing([](NetworkFixture &net) {
            auto *n = net.node("N");
            net.node("M");
            net.link(net.catchment("CA"), n);
        }) << QStringList();
        QTest::newRow("closed loop without outlet") << NetworkDrawing([](NetworkFixture &net) {
            auto *n1 = net.node("N1");
            auto *n2 = net.node("N2");
            net.conduit("C1", n1, n2);
            net.conduit("C2", n2, n1);
        }) << QStringList();
        // B's second outlet C6 runs into the loop P-Q, which never drains: B is never expanded.
        QTest::newRow("diverging into a loop") << NetworkDrawing([](NetworkFixture &net) {
            auto *o = net.node("O");
            auto *b = net.node("B");
            auto *p = net.node("P");
            auto *q = net.node("Q");
            net.conduit("C2", b, o);
            net.conduit("C6", b, p);
            net.conduit("C7", p, q);
            net.conduit("C8", q, p);
            net.conduit("C1", net.node("A"), b);
        }) << walkNames("C2");
        // L sits on C2 and takes C4; B, the upstream node of C2, is itself a lateral node on C4.
        // Taking C4 would push C2 again, and C2 would push C4, for ever.
        QTest::newRow("lateral connections in a loop") << NetworkDrawing([](NetworkFixture &net) {
            auto *o = net.node("O");
            auto *b = net.node("B");
            auto *c2 = net.conduit("C2", b, o);
            auto *c4 = net.conduit("C4", net.node("X"), net.lateralNode("L", c2));
            net.lateralConnection(b, c4);
        }) << walkNames("C4 C2");
    }

    void order()
    {
        QFETCH(NetworkDrawing, network);
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        network(net);

        PopUpRecorder recorder;
        QTEST(walkNames(DataWalker::getWalkthroughList_RationalDesignSheet_NEW(&scenario)), "expected");
        QVERIFY(recorder.messages.isEmpty());
    }

    void emptyScenario()
    {
        Data_Scenario scenario;
        PopUpRecorder recorder;
        QVERIFY(DataWalker::getWalkthroughList_RationalDesignSheet_NEW(&scenario).isEmpty());
        QVERIFY(recorder.messages.isEmpty());
    }
};

MORNVALE_TEST(tst_DataWalker_RationalList);
#include "tst_DataWalker_RationalList.moc"
