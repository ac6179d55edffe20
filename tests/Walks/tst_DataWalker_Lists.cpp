// Walkthrough lists from start components, upstream and downstream, and the catchments and flow
// inputs found through them. Expected orders are worked out by hand from the walk's rules (conduits
// before links, conduits last in first out, links first in first out) on small drawn networks.
#include "DataWalker.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"
#include "WalkSupport.h"

#include <QtTest>

namespace {

// M -C1-> N. The storage area S overflows into N and receives the node P and the catchment CA;
// N discharges into the control device V, whose outlet is Q. The catchment CB drains to N; the
// flow input F and the catchment CM drain to M.
void drawLinkedNetwork(NetworkFixture &net)
{
    auto *n = net.node("N");
    auto *m = net.node("M");
    net.conduit("C1", m, n);
    auto *s = net.storageArea("S");
    net.link(s, n);
    net.link(net.node("P"), s);
    net.link(net.catchment("CA"), s);
    auto *v = net.controlDevice("V");
    net.link(n, v);
    net.link(v, net.node("Q"));
    net.link(net.catchment("CB"), n);
    net.link(net.flowInput("F"), m);
    net.link(net.catchment("CM"), m);
}

// The names at which the cut walk below stops; a plain function reads them.
QStringList &walkStopNames()
{
    static QStringList names;
    return names;
}

bool walkStopsAt(Data_Component *component)
{
    return walkStopNames().contains(component->name());
}

} // namespace

class tst_DataWalker_Lists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void walkthrough_data()
    {
        QTest::addColumn<NetworkDrawing>("network");
        QTest::addColumn<QStringList>("starts");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("includeLaterals");
        QTest::addColumn<QStringList>("expected");

        const NetworkDrawing example = drawExampleNetwork;
        const int up = PathDirections::Upstream;
        const int down = PathDirections::Downstream;
        // C2 pushes its lateral C4 first; B's conduits go on top, the last pushed C3 leading.
        QTest::newRow("example upstream")
            << example << walkNames("O") << up << true << walkNames("O C2 B C3 D C1 A C0 A2 C4 E");
        QTest::newRow("example upstream without laterals")
            << example << walkNames("O") << up << false << walkNames("O C2 B C3 D C1 A C0 A2");
        QTest::newRow("example downstream")
            << example << walkNames("E") << down << true << walkNames("E C4 L C2 O");
        QTest::newRow("example downstream without laterals")
            << example << walkNames("E") << down << false << walkNames("E C4 L");
        QTest::newRow("start conduit downstream")
            << example << walkNames("C1") << down << true << walkNames("C1 B C2 O");
        // The second start adds only itself again.
        QTest::newRow("second start inside the first")
            << example << walkNames("B C1") << up << false << walkNames("B C3 D C1 A C0 A2 C1");
        QTest::newRow("lone node") << NetworkDrawing([](NetworkFixture &net) { net.node("X"); })
                                   << walkNames("X") << up << true << walkNames("X");
        QTest::newRow("closed loop") << NetworkDrawing([](NetworkFixture &net) {
            auto *n1 = net.node("N1");
            auto *n2 = net.node("N2");
            net.conduit("C1", n1, n2);
            net.conduit("C2", n2, n1);
        }) << walkNames("N1") << up << true
                                     << walkNames("N1 C2 N2 C1");
        QTest::newRow("into a control device")
            << NetworkDrawing([](NetworkFixture &net) { net.link(net.node("N"), net.controlDevice("V")); })
            << walkNames("N") << down << true << walkNames("N N>V V");
        // The link to S is queued but does not carry flow into what is listed.
        QTest::newRow("storage downstream, walked upstream") << NetworkDrawing([](NetworkFixture &net) {
            auto *n = net.node("N");
            net.conduit("C1", net.node("A"), n);
            net.link(n, net.storageArea("S"));
        }) << walkNames("N") << up << true << walkNames("N C1 A");
        // The conduit C1 first; then the links in the order queued: S>N carries flow into N, and
        // P>S into S once S is listed.
        QTest::newRow("links upstream") << NetworkDrawing(drawLinkedNetwork) << walkNames("N") << up << true
                                        << walkNames("N C1 M S>N S P>S P");
        QTest::newRow("links downstream") << NetworkDrawing(drawLinkedNetwork) << walkNames("M") << down
                                          << true << walkNames("M C1 N N>V V V>Q Q");
        QTest::newRow("starting at a storage area") << NetworkDrawing(drawLinkedNetwork) << walkNames("S")
                                                    << down << true << walkNames("S S>N N N>V V V>Q Q");
        // L sits on C2 and takes C4; B, the upstream node of C2, is itself a lateral node on C4.
        QTest::newRow("lateral connections in a loop") << NetworkDrawing([](NetworkFixture &net) {
            auto *o = net.node("O");
            auto *b = net.node("B");
            auto *c2 = net.conduit("C2", b, o);
            auto *c4 = net.conduit("C4", net.node("X"), net.lateralNode("L", c2));
            net.lateralConnection(b, c4);
        }) << walkNames("O") << up << true << walkNames("O C2 B C4 X");
    }

    void walkthrough()
    {
        QFETCH(NetworkDrawing, network);
        QFETCH(QStringList, starts);
        QFETCH(int, direction);
        QFETCH(bool, includeLaterals);
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        network(net);
        const QList<Data_Component *> startComponents = componentsNamed(scenario, starts);
        QVERIFY(!startComponents.contains(nullptr));

        PopUpRecorder recorder;
        QTEST(walkNames(DataWalker::getWalkthroughList_StartingFromComponents(&scenario, startComponents,
                                                                              direction, includeLaterals)),
              "expected");
        if (startComponents.size() == 1)
            QTEST(walkNames(DataWalker::getWalkthroughList_StartingFromComponent(
                      &scenario, startComponents.first(), direction, includeLaterals)),
                  "expected");
        QVERIFY(recorder.messages.isEmpty());
    }

    // The cut walk is the full walk up to the first component after the start at which the stop
    // holds.
    void walkthroughUntil_data()
    {
        QTest::addColumn<NetworkDrawing>("network");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QStringList>("stops");
        QTest::addColumn<QStringList>("expected");

        const NetworkDrawing example = drawExampleNetwork;
        const NetworkDrawing linked = drawLinkedNetwork;
        const int up = PathDirections::Upstream;
        const int down = PathDirections::Downstream;
        QTest::newRow("at a lateral node")
            << example << QStringLiteral("E") << down << walkNames("L O") << walkNames("E C4 L");
        QTest::newRow("the start does not stop it")
            << example << QStringLiteral("O") << up << walkNames("O C3") << walkNames("O C2 B C3");
        QTest::newRow("at a link") << linked << QStringLiteral("M") << down << walkNames("N>V Q")
                                   << walkNames("M C1 N N>V");
        QTest::newRow("never") << linked << QStringLiteral("M") << down << walkNames("CB")
                               << walkNames("M C1 N N>V V V>Q Q");
        QTest::newRow("at the last") << linked << QStringLiteral("N") << up << walkNames("P")
                                     << walkNames("N C1 M S>N S P>S P");
    }

    void walkthroughUntil()
    {
        QFETCH(NetworkDrawing, network);
        QFETCH(QString, start);
        QFETCH(int, direction);
        QFETCH(QStringList, stops);
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        network(net);
        Data_Component *startComponent = componentNamed(scenario, start);
        QVERIFY(startComponent);

        PopUpRecorder recorder;
        walkStopNames() = stops;
        const QList<Data_Component *> walked = DataWalker::getWalkthroughList_StartingFromComponentUntil(
            &scenario, startComponent, direction, true, &walkStopsAt);
        walkStopNames().clear();
        QTEST(walkNames(walked), "expected");
        QVERIFY(recorder.messages.isEmpty());
        QVERIFY(DataWalker::getWalkthroughList_StartingFromComponentUntil(&scenario, nullptr, direction, true,
                                                                          &walkStopsAt)
                    .isEmpty());
    }

    void startsThatCannotBeWalked()
    {
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        drawLinkedNetwork(net);
        PopUpRecorder recorder;

        QVERIFY(DataWalker::getWalkthroughList_StartingFromComponent(&scenario, nullptr, 0, true).isEmpty());
        QVERIFY(recorder.messages.isEmpty());

        QVERIFY(DataWalker::getWalkthroughList_StartingFromComponent(&scenario,
                                                                     componentNamed(scenario, "CB"), 0, true)
                    .isEmpty());
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.first().title, QStringLiteral("ERROR"));
        QCOMPARE(recorder.messages.first().text,
                 QStringLiteral("Invalid component type in walkthrough list."));
        QCOMPARE(recorder.messages.first().level, 3);

        // The other starts are still walked.
        const QList<Data_Component *> starts = componentsNamed(scenario, walkNames("CA M"));
        QCOMPARE(walkNames(DataWalker::getWalkthroughList_StartingFromComponents(&scenario, starts, 0, true)),
                 walkNames("M"));
        QCOMPARE(recorder.messages.size(), 2);
    }

    void upstreamCatchmentsAndFlowInputs()
    {
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        drawLinkedNetwork(net);
        Data_Component *n = componentNamed(scenario, "N");

        // Along N C1 M S>N S P>S P: CB into N, CM into M, CA into S.
        QCOMPARE(walkNames(DataWalker::listCatchments_UpstreamFromNodeOrConduit(&scenario, n, true)),
                 walkNames("CB CM CA"));
        QCOMPARE(walkNames(DataWalker::listFlowInputs_UpstreamFromNodeOrConduit(&scenario, n, true)),
                 walkNames("F"));
        QCOMPARE(walkNames(DataWalker::listCatchments_UpstreamFromNodeOrConduit(
                     &scenario, componentNamed(scenario, "C1"), true)),
                 walkNames("CM"));
        QCOMPARE(walkNames(DataWalker::listComponents_UpstreamFromNodeOrConduit(
                     &scenario, n, ComponentType::Catchment, true)),
                 walkNames("CB CM CA"));
        QVERIFY(
            DataWalker::listComponents_UpstreamFromNodeOrConduit(&scenario, n, ComponentType::Conduit, true)
                .isEmpty());

        // The lateral conduit's catchment counts only with laterals.
        Data_Scenario example;
        NetworkFixture exampleNet(&example);
        drawExampleNetwork(exampleNet);
        exampleNet.link(exampleNet.catchment("KE"), componentNamed(example, "E"));
        exampleNet.link(exampleNet.catchment("KA2"), componentNamed(example, "A2"));
        Data_Component *o = componentNamed(example, "O");
        QCOMPARE(walkNames(DataWalker::listCatchments_UpstreamFromNodeOrConduit(&example, o, true)),
                 walkNames("KA2 KE"));
        QCOMPARE(walkNames(DataWalker::listCatchments_UpstreamFromNodeOrConduit(&example, o, false)),
                 walkNames("KA2"));
    }

    void catchmentsToFlowGage_data()
    {
        QTest::addColumn<QStringList>("gaged");
        QTest::addColumn<QStringList>("expected");

        // Each catchment once, where it first appears.
        QTest::newRow("two nodes sharing catchments") << walkNames("M N") << walkNames("CM CB CA");
        QTest::newRow("a catchment and the node it drains to") << walkNames("CB N") << walkNames("CB CM CA");
        // A storage area finds no catchments (a debug line says so).
        QTest::newRow("storage area") << walkNames("S M") << walkNames("CM");
        QTest::newRow("nothing gauged") << QStringList() << QStringList();
    }

    void catchmentsToFlowGage()
    {
        QFETCH(QStringList, gaged);
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        drawLinkedNetwork(net);
        Data_Component_FlowGage *gage = net.flowGage("G");
        for (const QString &name : gaged)
            net.link(gage, componentNamed(scenario, name));

        QTEST(walkNames(DataWalker::listCatchments_ToFlowGage(&scenario, gage, true)), "expected");
    }
};

MORNVALE_TEST(tst_DataWalker_Lists);
#include "tst_DataWalker_Lists.moc"
