// A selection ordered into a chain of nodes and conduits, and that chain extended along the shortest
// route through the conduits to a clicked node. Conduit lengths follow from the node positions
// (nodes without a catalog have no walls, so every measure of length is centre to centre).
#include "Data/Data_ProjectOptions.h"
#include "DataWalker.h"
#include "Support/TestRegistry.h"
#include "WalkSupport.h"

#include <QtTest>

namespace {

// N0 (0,0) <-C1- N1 (10,0) <-C2- N2 (20,0) <-C3- N3 (30,0), and the branch N4 (10,10) -C4-> N1.
void drawRun(NetworkFixture &net)
{
    auto *n0 = net.node("N0", QPointF(0, 0));
    auto *n1 = net.node("N1", QPointF(10, 0));
    auto *n2 = net.node("N2", QPointF(20, 0));
    auto *n3 = net.node("N3", QPointF(30, 0));
    auto *n4 = net.node("N4", QPointF(10, 10));
    net.conduit("C1", n1, n0);
    net.conduit("C2", n2, n1);
    net.conduit("C3", n3, n2);
    net.conduit("C4", n4, n1);
    net.catchment("K");
}

QStringList noValue()
{
    return {QStringLiteral("no value")};
}

QStringList chainNames(Maybe<QList<Data_Component *>> chain)
{
    if (!chain.hasValue())
        return noValue();
    return walkNames(chain.value());
}

} // namespace

class tst_DataWalker_ShortestPath : public QObject
{
    Q_OBJECT

    quint16 m_LengthOption = 0;

private Q_SLOTS:
    void init()
    {
        m_LengthOption = Data_ProjectOptions::s_HowToCalculateConduitLengthAndSlope;
    }
    void cleanup()
    {
        Data_ProjectOptions::s_HowToCalculateConduitLengthAndSlope = m_LengthOption;
    }

    void chainFromGroup_data()
    {
        QTest::addColumn<QStringList>("group");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("one conduit") << walkNames("C2") << walkNames("N1 C2 N2");
        QTest::newRow("one node") << walkNames("N2") << walkNames("N2");
        QTest::newRow("other kinds ignored") << walkNames("K N2") << walkNames("N2");
        // Grows from C3: N2 attaches in front, then C2, N1, C1; the end conduits get their nodes.
        QTest::newRow("scrambled") << walkNames("C3 N1 C1 N2 C2") << walkNames("N0 C1 N1 C2 N2 C3 N3");
        // The direction is the one the chain grew in from the group's first element.
        QTest::newRow("grown backwards") << walkNames("N1 C2 C1") << walkNames("N2 C2 N1 C1 N0");
        QTest::newRow("grown forwards") << walkNames("N1 C1 C2") << walkNames("N0 C1 N1 C2 N2");
        QTest::newRow("nodes without their conduit") << walkNames("N1 N2") << noValue();
        QTest::newRow("two conduits without their node") << walkNames("C1 C2") << noValue();
        QTest::newRow("branch") << walkNames("N1 C1 C2 C4") << noValue();
        QTest::newRow("nothing to chain") << walkNames("K") << noValue();
        QTest::newRow("empty") << QStringList() << noValue();
    }

    void chainFromGroup()
    {
        QFETCH(QStringList, group);
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        drawRun(net);
        QTEST(chainNames(
                  DataWalker::getValidNodeConduitPathFromGroupOfComponents(componentsNamed(scenario, group))),
              "expected");
    }

    void extension_data()
    {
        QTest::addColumn<NetworkDrawing>("network");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("chain");
        QTest::addColumn<QStringList>("expected");

        // N2 reaches N1 and N3 at 10 m; N1 leads on to N0 at 20 m, before N4 at 20 m.
        QTest::newRow("one-node chain")
            << NetworkDrawing(drawRun) << "N2" << walkNames("N0") << walkNames("N0 C1 N1 C2 N2");
        // A to Z along the chain; S is 10 m from Z and only 50 m from A by the way round through R.
        const NetworkDrawing aroundTheChain = [](NetworkFixture &net) {
            auto *a = net.node("A", QPointF(0, 0));
            auto *m = net.node("M", QPointF(20, 0));
            auto *z = net.node("Z", QPointF(40, 0));
            auto *s = net.node("S", QPointF(50, 0));
            auto *r = net.node("R", QPointF(0, 50));
            net.conduit("Cam", a, m);
            net.conduit("Cmz", m, z);
            net.conduit("Csz", s, z);
            net.conduit("Cra", r, a);
        };
        QTest::newRow("nearer the last end")
            << aroundTheChain << "S" << walkNames("A Cam M Cmz Z") << walkNames("A Cam M Cmz Z Csz S");
        QTest::newRow("nearer the first end")
            << aroundTheChain << "R" << walkNames("A Cam M Cmz Z") << walkNames("R Cra A Cam M Cmz Z");
        // S is 1 m from the inner node B but may not run along the chain: it goes round to C.
        QTest::newRow("never along the chain") << NetworkDrawing([](NetworkFixture &net) {
            auto *a = net.node("A", QPointF(0, 0));
            auto *b = net.node("B", QPointF(10, 0));
            auto *c = net.node("C", QPointF(20, 0));
            auto *s = net.node("S", QPointF(10, 1));
            net.conduit("Cab", a, b);
            net.conduit("Cbc", b, c);
            net.conduit("Csb", s, b);
            net.conduit("Csc", s, c);
        }) << "S" << walkNames("A Cab B Cbc C") << walkNames("A Cab B Cbc C Csc S");
        // S has a conduit straight to Z (40 m), drawn first, and a way through the 3 m manhole M
        // (2 x 18.53 m between walls, as this row measures): the record of Z is made by the
        // straight conduit and then improved through M, whose record was made later.
        QTest::newRow("improved route") << NetworkDrawing([](NetworkFixture &net) {
            Data_ProjectOptions::s_HowToCalculateConduitLengthAndSlope = 1;
            auto *z = net.node("Z", QPointF(0, 0));
            auto *s = net.node("S", QPointF(40, 0));
            auto *m = net.node(QPointF(20, 1), net.circularManhole(3.0, 0.1));
            m->setName("M");
            net.conduit("Cy", net.node("Y", QPointF(-10, 0)), z);
            net.conduit("Clong", s, z);
            net.conduit("Cs", s, m);
            net.conduit("Cmz", m, z);
        }) << "S" << walkNames("Y Cy Z") << walkNames("Y Cy Z Cmz M Cs S");
        // S meets the end A first (36.06 m) and then the end B (22.36 m): the route leads to the
        // nearer end.
        QTest::newRow("nearer end found second") << NetworkDrawing([](NetworkFixture &net) {
            auto *a = net.node("A", QPointF(0, 0));
            auto *b = net.node("B", QPointF(40, 0));
            auto *s = net.node("S", QPointF(30, 20));
            net.conduit("C1", a, b);
            net.conduit("Csa", s, a);
            net.conduit("Csb", s, b);
        }) << "S" << walkNames("A C1 B") << walkNames("A C1 B Csb S");
        QTest::newRow("isolated start") << NetworkDrawing([](NetworkFixture &net) {
            drawRun(net);
            net.node("N9");
        }) << "N9" << walkNames("N0") << noValue();
        QTest::newRow("no way to the chain") << NetworkDrawing([](NetworkFixture &net) {
            drawRun(net);
            net.conduit("C5", net.node("N5"), net.node("N6"));
        }) << "N5" << walkNames("N0 C1 N1") << noValue();
        QTest::newRow("empty chain") << NetworkDrawing(drawRun) << "N3" << QStringList() << noValue();
    }

    void extension()
    {
        QFETCH(NetworkDrawing, network);
        QFETCH(QString, start);
        QFETCH(QStringList, chain);
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        network(net);
        Data_Component *startNode = componentNamed(scenario, start);
        QVERIFY(startNode && startNode->isNode());
        const QList<Data_Component *> chainComponents = componentsNamed(scenario, chain);
        QVERIFY(!chainComponents.contains(nullptr));

        QTEST(chainNames(DataWalker::getShortestPathBetweenComponents(startNode->toNode(), chainComponents)),
              "expected");
    }
};

MORNVALE_TEST(tst_DataWalker_ShortestPath);
#include "tst_DataWalker_ShortestPath.moc"
