// The basic moves of the walks: which links a walk may follow, the ends of a network, what a
// relative storage area or control device is linked to, and the search for the first upstream
// components of given kinds. Expected orders are worked out by hand from small drawn networks.
#include "DataWalker.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"
#include "WalkSupport.h"

#include <QtTest>

namespace {

// O <-C2- B, B fed by C1 from A and C3 from D; the lateral L on C2 takes C4 from E. B also receives a
// catchment CB and the storage area S, which receives the catchment CS and the control device V
// (itself fed by the node Z); the flow input FA drains to A.
void drawSearchNetwork(NetworkFixture &net)
{
    auto *o = net.node("O");
    auto *b = net.node("B");
    auto *a = net.node("A");
    auto *d = net.node("D");
    auto *e = net.node("E");
    auto *c2 = net.conduit("C2", b, o);
    net.conduit("C1", a, b);
    net.conduit("C3", d, b);
    net.conduit("C4", e, net.lateralNode("L", c2));
    net.link(net.catchment("CB"), b);
    auto *s = net.storageArea("S");
    net.link(s, b);
    net.link(net.catchment("CS"), s);
    auto *v = net.controlDevice("V");
    net.link(v, s);
    net.link(net.node("Z"), v);
    net.link(net.flowInput("FA"), a);
}

} // namespace

class tst_DataWalker_Walking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validPathLinks()
    {
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        auto *n = net.node("N");
        auto *m = net.node("M");
        auto *v = net.controlDevice("V");
        auto *draining = net.storageArea("Sout");
        auto *closed = net.storageArea("Sclosed");
        auto *chained = net.storageArea("Schain");
        auto *catchment = net.catchment("CA");
        // N's links, in the order drawn: only those to a node, a control device or storage that
        // drains to more than storage are paths.
        net.link(n, m);
        net.link(n, v);
        net.link(n, draining);
        net.link(n, closed);
        net.link(n, chained);
        net.link(n, catchment);
        net.link(chained, closed);
        net.link(draining, m);

        QCOMPARE(walkNames(DataWalker::getValidPathLinksDS(n)), walkNames("N>M N>V N>Sout"));
        QCOMPARE(walkNames(DataWalker::getValidPathLinksDS(draining)), walkNames("Sout>M"));
        QVERIFY(DataWalker::getValidPathLinksDS(chained).isEmpty());
        QVERIFY(DataWalker::getValidPathLinksDS(v).isEmpty()); // no downstream link
        QVERIFY(DataWalker::getValidPathLinksDS(catchment).isEmpty());
        QVERIFY(DataWalker::getValidPathLinksDS(nullptr).isEmpty());

        // Into M: paths come from nodes, storage areas and control devices that receive flow
        // themselves; catchments, flow inputs, gauges and a downstream-only device bring no path.
        auto *onlyDownstream = net.controlDevice("Vdown");
        auto *bothSides = net.controlDevice("Vboth");
        net.link(onlyDownstream, m);
        net.link(bothSides, m);
        net.link(net.node("Z"), bothSides);
        net.link(net.catchment("CM"), m);
        net.link(net.flowInput("F"), m);
        net.link(net.flowGage("G"), m);
        QCOMPARE(walkNames(DataWalker::getValidPathLinksUS(m, &scenario)), walkNames("N>M Sout>M Vboth>M"));
        QCOMPARE(walkNames(DataWalker::getValidPathLinksUS(draining, &scenario)), walkNames("N>Sout"));
        QCOMPARE(walkNames(DataWalker::getValidPathLinksUS(bothSides, &scenario)), walkNames("Z>Vboth"));
        QVERIFY(DataWalker::getValidPathLinksUS(catchment, &scenario).isEmpty());
    }

    void ends_data()
    {
        QTest::addColumn<NetworkDrawing>("network");
        QTest::addColumn<QStringList>("nodesUpstream");
        QTest::addColumn<QStringList>("nodesDownstream");
        QTest::addColumn<QStringList>("componentsUpstream");
        QTest::addColumn<QStringList>("componentsDownstream");
        // The same two listings with lateral nodes included.
        QTest::addColumn<QStringList>("componentsUpstreamAll");
        QTest::addColumn<QStringList>("componentsDownstreamAll");

        QTest::newRow("single node") << NetworkDrawing([](NetworkFixture &net) { net.node("X"); })
                                     << walkNames("X") << walkNames("X") << walkNames("X") << walkNames("X")
                                     << walkNames("X") << walkNames("X");
        QTest::newRow("closed loop") << NetworkDrawing([](NetworkFixture &net) {
            auto *n1 = net.node("N1");
            auto *n2 = net.node("N2");
            net.conduit("C1", n1, n2);
            net.conduit("C2", n2, n1);
        }) << QStringList() << QStringList()
                                     << QStringList() << QStringList() << QStringList() << QStringList();
        // N ends no conduit but discharges into the device, which ends the network.
        QTest::newRow("control device at the outlet") << NetworkDrawing([](NetworkFixture &net) {
            auto *n = net.node("N");
            net.conduit("C1", net.node("A"), n);
            net.link(n, net.controlDevice("V"));
        }) << walkNames("A") << walkNames("N") << walkNames("A")
                                                      << walkNames("V") << walkNames("A") << walkNames("V");
        QTest::newRow("outfall into closed storage") << NetworkDrawing([](NetworkFixture &net) {
            auto *n = net.node("N");
            net.conduit("C1", net.node("A"), n);
            auto *s1 = net.storageArea("S1");
            net.link(n, s1);
            net.link(s1, net.storageArea("S2"));
        }) << walkNames("A") << walkNames("N") << walkNames("A")
                                                     << walkNames("N") << walkNames("A") << walkNames("N");
        QTest::newRow("storage overflowing to a node") << NetworkDrawing([](NetworkFixture &net) {
            auto *n = net.node("N");
            net.conduit("C1", net.node("A"), n);
            auto *s = net.storageArea("S");
            net.link(n, s);
            net.link(s, net.node("M"));
        }) << walkNames("A M") << walkNames("N M") << walkNames("A")
                                                       << walkNames("M") << walkNames("A") << walkNames("M");
        QTest::newRow("storage at the top") << NetworkDrawing([](NetworkFixture &net) {
            auto *s = net.storageArea("S");
            auto *n = net.node("N");
            net.conduit("C1", n, net.node("O"));
            net.link(s, n);
        }) << walkNames("N") << walkNames("O")
                                            << walkNames("S") << walkNames("O") << walkNames("S")
                                            << walkNames("O");
        QTest::newRow("fed without a path") << NetworkDrawing([](NetworkFixture &net) {
            auto *n = net.node("N");
            net.conduit("C1", n, net.node("O"));
            net.link(net.catchment("CA"), n);
            net.link(net.flowInput("F"), n);
            net.link(net.controlDevice("V"), n); // downstream link only
        }) << walkNames("N") << walkNames("O")
                                            << walkNames("N") << walkNames("O") << walkNames("N")
                                            << walkNames("O");
        QTest::newRow("fed through a control device") << NetworkDrawing([](NetworkFixture &net) {
            auto *z = net.node("Z");
            auto *n = net.node("N");
            net.conduit("C1", n, net.node("O"));
            auto *v = net.controlDevice("V");
            net.link(z, v);
            net.link(v, n);
        }) << walkNames("Z N") << walkNames("Z O") << walkNames("Z")
                                                      << walkNames("O") << walkNames("Z") << walkNames("O");
        QTest::newRow("lateral node")
            << NetworkDrawing(drawExampleNetwork) << walkNames("A2 D E") << walkNames("O")
            << walkNames("A2 D E") << walkNames("O") << walkNames("A2 D E") << walkNames("O L");
    }

    void ends()
    {
        QFETCH(NetworkDrawing, network);
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        network(net);

        QTEST(walkNames(DataWalker::listNodes_UpstreamEnd(&scenario, false)), "nodesUpstream");
        QTEST(walkNames(DataWalker::listNodes_DownstreamEnd(&scenario, false)), "nodesDownstream");
        QTEST(walkNames(DataWalker::listComponents_UpstreamEnd(&scenario, false)), "componentsUpstream");
        QTEST(walkNames(DataWalker::listComponents_DownstreamEnd(&scenario, false)), "componentsDownstream");
        QTEST(walkNames(DataWalker::listComponents_UpstreamEnd(&scenario, true)), "componentsUpstreamAll");
        QTEST(walkNames(DataWalker::listComponents_DownstreamEnd(&scenario, true)),
              "componentsDownstreamAll");
    }

    void lateralNodesAsEnds()
    {
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        drawExampleNetwork(net);
        QCOMPARE(walkNames(DataWalker::listNodes_DownstreamEnd(&scenario, false)), walkNames("O"));
        QCOMPARE(walkNames(DataWalker::listNodes_DownstreamEnd(&scenario, true)), walkNames("O L"));
        // A lateral node without its lateral conduit is an end both ways once laterals count.
        net.lateralNode("L2", componentNamed(scenario, "C0")->toConduit());
        QCOMPARE(walkNames(DataWalker::listNodes_UpstreamEnd(&scenario, false)), walkNames("A2 D E"));
        QCOMPARE(walkNames(DataWalker::listNodes_UpstreamEnd(&scenario, true)), walkNames("A2 D E L2"));
        QCOMPARE(walkNames(DataWalker::listNodes_AtEnd(&scenario, PathDirections::Downstream, true)),
                 walkNames("O L L2"));
    }

    void linkedComponentsOfRelativeComponents()
    {
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        auto *s = net.storageArea("S");
        net.link(net.node("A"), s);
        net.link(s, net.node("M"));
        net.link(net.catchment("CB"), s);
        net.link(s, net.storageArea("S2"));
        auto *v = net.controlDevice("V");
        net.link(net.node("Z"), v);
        net.link(net.storageArea("Y"), v);
        auto *unlinked = net.controlDevice("W");
        net.link(net.node("Z2"), unlinked);
        net.link(v, net.node("N"));

        // Sources in link order first, then what it discharges into.
        QCOMPARE(walkNames(DataWalker::getAllLinkedComponentsFromRelativeComponent(&scenario, s)),
                 walkNames("A CB M S2"));
        QCOMPARE(walkNames(DataWalker::getAllLinkedComponentsFromRelativeComponent(&scenario, v)),
                 walkNames("Z Y N"));
        QCOMPARE(walkNames(DataWalker::getAllLinkedComponentsFromRelativeComponent(&scenario, unlinked)),
                 walkNames("Z2"));
        QVERIFY(
            DataWalker::getAllLinkedComponentsFromRelativeComponent(&scenario, componentNamed(scenario, "N"))
                .isEmpty());
    }

    void firstUpstreamOfGivenType_data()
    {
        QTest::addColumn<NetworkDrawing>("network");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<quint16>>("wanted");
        QTest::addColumn<bool>("followLaterals");
        QTest::addColumn<QStringList>("expected");

        const QList<quint16> rationalRequest{ComponentType::Catchment, ComponentType::FlowInput,
                                             ComponentType::Conduit, ComponentType::ControlDevice};
        // Looks through B and the storage area S; stops at every conduit, catchment and device.
        QTest::newRow("rational request") << NetworkDrawing(drawSearchNetwork) << "C2" << rationalRequest
                                          << true << walkNames("C4 C1 C3 CB CS V");
        QTest::newRow("without laterals")
            << NetworkDrawing(drawSearchNetwork) << "C2"
            << QList<quint16>{ComponentType::Conduit, ComponentType::Catchment, ComponentType::FlowInput,
                              ComponentType::ControlDevice}
            << false << walkNames("C1 C3 CB CS V");
        QTest::newRow("conduits entering the upstream node")
            << NetworkDrawing(drawSearchNetwork) << "C2" << QList<quint16>{ComponentType::Conduit} << false
            << walkNames("C1 C3");
        QTest::newRow("from a link") << NetworkDrawing(drawSearchNetwork) << "V>S"
                                     << QList<quint16>{ComponentType::Node} << false << walkNames("Z");

        // X takes Ca from A and Cb from B; A takes Ca2 from A2. Each catchment drains to the node in
        // its name. The whole branch of Ca is searched before Cb is.
        const NetworkDrawing twoBranches = [](NetworkFixture &net) {
            auto *x = net.node("X");
            auto *a = net.node("A");
            auto *b = net.node("B");
            auto *a2 = net.node("A2");
            net.conduit("Ca", a, x);
            net.conduit("Cb", b, x);
            net.conduit("Ca2", a2, a);
            net.link(net.catchment("KA"), a);
            net.link(net.catchment("KA2"), a2);
            net.link(net.catchment("KB"), b);
        };
        QTest::newRow("depth first") << twoBranches << "X" << QList<quint16>{ComponentType::Catchment} << true
                                     << walkNames("KA KA2 KB");
        QTest::newRow("nothing entering")
            << twoBranches << "A2" << QList<quint16>{ComponentType::Conduit} << true << QStringList();

        // The storage area S overflows to N, which discharges back into S: the search comes round
        // to its start, which is not marked visited.
        QTest::newRow("loop back to the start") << NetworkDrawing([](NetworkFixture &net) {
            auto *s = net.storageArea("S");
            auto *n = net.node("N");
            net.link(s, n);
            net.link(n, s);
        }) << "S" << QList<quint16>{ComponentType::StorageArea}
                                                << false << walkNames("S");
        QTest::newRow("loop without anything wanted") << NetworkDrawing([](NetworkFixture &net) {
            auto *n1 = net.node("N1");
            auto *n2 = net.node("N2");
            net.conduit("C1", n1, n2);
            net.conduit("C2", n2, n1);
        }) << "C1" << QList<quint16>{ComponentType::Catchment}
                                                      << true << QStringList();
    }

    void firstUpstreamOfGivenType()
    {
        QFETCH(NetworkDrawing, network);
        QFETCH(QString, start);
        QFETCH(QList<quint16>, wanted);
        QFETCH(bool, followLaterals);
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        network(net);
        Data_Component *startComponent = componentNamed(scenario, start);
        QVERIFY(startComponent);

        QList<Data_Component *> result;
        QList<Data_Component *> visited;
        PopUpRecorder recorder;
        DataWalker::getFirstUpstreamComponentsOfGivenType(&scenario, startComponent, wanted, result, visited,
                                                          followLaterals);
        QTEST(walkNames(result), "expected");
        QVERIFY(recorder.messages.isEmpty());
        for (Data_Component *component : std::as_const(result))
            QVERIFY(visited.contains(component));
    }

    void firstUpstreamKeepsTheCallersLists()
    {
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        drawSearchNetwork(net);
        const QList<quint16> wanted{ComponentType::Conduit, ComponentType::Catchment};

        // What the caller already visited is not entered again, nor what lies only behind it.
        QList<Data_Component *> result{componentNamed(scenario, "CB")};
        QList<Data_Component *> visited{componentNamed(scenario, "C1"), componentNamed(scenario, "S")};
        DataWalker::getFirstUpstreamComponentsOfGivenType(&scenario, componentNamed(scenario, "C2"), wanted,
                                                          result, visited, false);
        QCOMPARE(walkNames(result), walkNames("CB C3"));
        QCOMPARE(walkNames(visited), walkNames("C1 S B C3 CB"));
    }

    void firstUpstreamFromACatchment()
    {
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        drawSearchNetwork(net);
        QList<Data_Component *> result;
        QList<Data_Component *> visited;
        PopUpRecorder recorder;
        DataWalker::getFirstUpstreamComponentsOfGivenType(&scenario, componentNamed(scenario, "CB"),
                                                          {ComponentType::Catchment}, result, visited, true);
        QVERIFY(result.isEmpty());
        QVERIFY(visited.isEmpty());
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.first().title, QStringLiteral("ERROR"));
        QCOMPARE(recorder.messages.first().text,
                 QStringLiteral("Invalid component type, does not allow for upstream links."));
        QCOMPARE(recorder.messages.first().level, 3);
    }

    // A long run of pipes must not exhaust the call stack: the search goes one component deeper for
    // every pipe and manhole between the start and the catchment at the top.
    void firstUpstreamAlongAVeryLongRun()
    {
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        const int conduits = 200000;
        Data_Component_Node *downstream = net.node("O");
        auto *first = net.conduit("C0", net.node(), downstream);
        Data_Component_Node *upstream = first->nodeUS();
        for (int i = 1; i < conduits; ++i) {
            Data_Component_Node *next = net.node();
            net.conduit(next, upstream);
            upstream = next;
        }
        net.link(net.catchment("TOP"), upstream);

        QList<Data_Component *> result;
        QList<Data_Component *> visited;
        DataWalker::getFirstUpstreamComponentsOfGivenType(&scenario, first, {ComponentType::Catchment},
                                                          result, visited, true);
        QCOMPARE(walkNames(result), walkNames("TOP"));
        QCOMPARE(visited.size(), qsizetype(2 * conduits)); // the nodes and conduits above C0, and TOP
    }
};

MORNVALE_TEST(tst_DataWalker_Walking);
#include "tst_DataWalker_Walking.moc"
