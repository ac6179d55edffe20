#include "DataWalker.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/Result_StorageGroup.h"
#include "Support/TestRegistry.h"
#include "WalkSupport.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// A1 -> MH1 -P1-> MH2 -P2-> MH3 -P3-> MH4 -P4-> OUT, A2 -> MH3; OR1 at MH2 controls P2, OR2 at MH4
// controls P4. With secondFirst the scenario lists OR2 first.
void drawSeries(NetworkFixture &net, bool secondFirst)
{
    auto *mh1 = net.node("MH1");
    auto *mh2 = net.node("MH2");
    auto *mh3 = net.node("MH3");
    auto *mh4 = net.node("MH4");
    auto *out = net.node("OUT");
    net.conduit("P1", mh1, mh2);
    auto *p2 = net.conduit("P2", mh2, mh3);
    net.conduit("P3", mh3, mh4);
    auto *p4 = net.conduit("P4", mh4, out);
    net.link(net.catchment("A1"), mh1);
    net.link(net.catchment("A2"), mh3);
    const auto device = [&net](const char *name, Data_Component_Node *at, Data_Component_Conduit *controls) {
        auto *d = net.controlDevice(name);
        net.link(d, at);
        d->setAttachedToConduit(controls);
    };
    if (secondFirst) {
        device("OR2", mh4, p4);
        device("OR1", mh2, p2);
    } else {
        device("OR1", mh2, p2);
        device("OR2", mh4, p4);
    }
}

QStringList groupRow(const Result_StorageGroup *group)
{
    return {walkNames(group->listComponents_OutflowControls()).join(' '),
            walkNames(group->listComponents_InflowControls()).join(' '),
            walkNames(group->listComponents_NodesConduitsAndStorageAreas()).join(' '),
            walkNames(group->listComponents_Catchments()).join(' '),
            walkNames(group->listComponents_ConstantFlowInputs()).join(' ')};
}

QList<QStringList> groupRows(const QList<Result_StorageGroup *> &groups)
{
    QList<QStringList> rows;
    for (const Result_StorageGroup *group : groups)
        rows.append(groupRow(group));
    return rows;
}

// The storage units and inflow controls of a device read literally: every upstream path listed in
// full, then each read from the device upward.
QPair<QList<Data_Component *>, QList<Data_Component_ControlDevice *>>
literalReading(const Data_Scenario &scenario, Data_Component_ControlDevice *device)
{
    QList<Data_Component *> units;
    QList<Data_Component_ControlDevice *> inflows;
    const QList<Data_Component *> starts = device->immediatelyUpstreamComponents(&scenario);
    QList<ComponentPath> paths;
    for (Data_Component *start : starts)
        paths.append(DataWalker::getAllPathsFromComponentBasedOnCondition_NEW(&scenario, start, nullptr));
    const auto addInflow = [&inflows](Data_Component_ControlDevice *d) {
        if (!inflows.contains(d))
            inflows.append(d);
    };
    for (const ComponentPath &path : paths) {
        for (Data_Component *c : path) {
            if (c->isConduit()) {
                Data_Component_Conduit *conduit = c->toConduit();
                const auto downstream = conduit->downstreamControlDevices(&scenario);
                if (!starts.contains(c) && !downstream.isEmpty()) {
                    for (auto *d : downstream)
                        addInflow(d);
                    break;
                }
                const auto upstream = conduit->upstreamControlDevices(&scenario);
                for (auto *d : upstream)
                    addInflow(d);
                if (!units.contains(c))
                    units.append(c);
                if (!upstream.isEmpty())
                    break;
            } else if (c->isControlDevice()) {
                if (c->toControlDevice()->linkConfiguration(&scenario) !=
                    LinkConfigurationCodes::DownstreamOnly) {
                    addInflow(c->toControlDevice());
                    break;
                }
            } else if (!units.contains(c)) {
                units.append(c);
            }
        }
    }
    return {units, inflows};
}

// A random dendritic network draining to one outfall, some nodes lateral on an existing conduit,
// catchments on some nodes and orifices at some nodes controlling a conduit leaving them.
void drawRandomNetwork(NetworkFixture &net, quint32 seed)
{
    QRandomGenerator random(seed);
    QList<Data_Component_Node *> nodes{net.node("N0")};
    QList<Data_Component_Conduit *> conduits;
    for (int i = 1; i < 60; ++i) {
        auto *node = net.node(QStringLiteral("N%1").arg(i));
        nodes.append(node);
        if (!conduits.isEmpty() && random.bounded(6) == 0) {
            // a lateral node receives conduits but drains only into its main conduit
            net.lateralConnection(node, conduits.at(random.bounded(conduits.size())));
            continue;
        }
        Data_Component_Node *downstream = nodes.at(random.bounded(nodes.size() - 1));
        conduits.append(net.conduit(QStringLiteral("C%1").arg(i), node, downstream));
        if (random.bounded(3) == 0)
            net.link(net.catchment(QStringLiteral("A%1").arg(i)), node);
    }
    int devices = 0;
    for (Data_Component_Conduit *conduit : conduits)
        if (random.bounded(4) == 0) {
            auto *d = net.controlDevice(QStringLiteral("D%1").arg(devices++));
            net.link(d, conduit->nodeUS());
            d->setAttachedToConduit(conduit);
        }
}

} // namespace

class tst_DataWalker_StorageGroups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void series_data()
    {
        QTest::addColumn<bool>("secondFirst");
        QTest::newRow("upstream device listed first") << false;
        QTest::newRow("downstream device listed first") << true;
    }

    // Two orifices in series: G1 then G2 whatever the device order; P2 lies in G2 because OR1
    // controls the flow into it.
    void series()
    {
        QFETCH(bool, secondFirst);
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        drawSeries(net, secondFirst);
        Result_ScenarioRationalStorageAndPeakFlows results(&scenario, 2);
        const QList<QStringList> expected{{"OR1", "", "MH2 P1 MH1", "A1", ""},
                                          {"OR2", "OR1", "MH4 P3 MH3 P2", "A2", ""}};
        QCOMPARE(groupRows(results.listStorageGroups()), expected);
    }

    // Two devices at one node controlling the same conduit form one group, in device order; a device
    // with no link is set aside; a scenario without devices has no groups.
    void parallelAndSetAside()
    {
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        QVERIFY(DataWalker::getStorageGroups(&scenario).isEmpty());
        auto *mh1 = net.node("MH1");
        auto *mh2 = net.node("MH2");
        net.conduit("P1", mh1, mh2);
        auto *p2 = net.conduit("P2", mh2, net.node("OUT"));
        net.link(net.flowInput("F1"), mh1);
        for (const char *name : {"OR", "OV"}) {
            auto *d = net.controlDevice(name);
            net.link(d, mh2);
            d->setAttachedToConduit(p2);
        }
        net.controlDevice("LOOSE");
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Matching storage unit:"));
        const QList<Result_StorageGroup *> groups = DataWalker::getStorageGroups(&scenario);
        const QList<QStringList> expected{{"OR OV", "", "MH2 P1 MH1", "", "F1"}};
        QCOMPARE(groupRows(groups), expected);
        qDeleteAll(groups);
    }

    // Devices round a loop of conduits: the walk and the ordering return with every fed group kept.
    void closedLoopReturns()
    {
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        auto *a = net.node("A");
        auto *b = net.node("B");
        auto *ab = net.conduit("AB", a, b);
        auto *ba = net.conduit("BA", b, a);
        net.link(net.catchment("CA"), a);
        auto *d1 = net.controlDevice("D1");
        net.link(d1, a);
        d1->setAttachedToConduit(ab);
        auto *d2 = net.controlDevice("D2");
        net.link(d2, b);
        d2->setAttachedToConduit(ba);
        const QList<Result_StorageGroup *> groups = DataWalker::getStorageGroups(&scenario);
        QCOMPARE(groups.size(), 2);
        qDeleteAll(groups);
    }
    // The depth-first reading gives the storage units and inflow controls of the literal path
    // reading, in the same order, on generated trunk-and-lateral networks.
    void depthFirstMatchesPathReading()
    {
        int groupsCompared = 0;
        for (quint32 seed = 1; seed <= 40; ++seed) {
            Data_Scenario scenario;
            NetworkFixture net(&scenario);
            drawRandomNetwork(net, seed);
            const QList<Result_StorageGroup *> groups = DataWalker::getStorageGroups(&scenario);
            for (const Result_StorageGroup *group : groups) {
                const auto outflows = group->listComponents_OutflowControls();
                if (outflows.size() != 1)
                    continue;
                ++groupsCompared;
                const auto literal = literalReading(scenario, outflows.first());
                QCOMPARE(walkNames(group->listComponents_NodesConduitsAndStorageAreas()),
                         walkNames(literal.first));
                QCOMPARE(walkNames(group->listComponents_InflowControls()), walkNames(literal.second));
            }
            qDeleteAll(groups);
        }
        // the generated networks must give groups to compare
        QVERIFY(groupsCompared > 40);
    }
    void parallelBranches_data()
    {
        QTest::addColumn<bool>("catchmentAtJunction");
        QTest::newRow("junction group has its own catchment") << true;
        QTest::newRow("junction group fed only by the devices") << false;
    }

    // Two branches, each held back by its own orifice, join at J above a third orifice: the
    // branch groups come first, in device order, then the junction group that they feed.
    void parallelBranches()
    {
        QFETCH(bool, catchmentAtJunction);
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        auto *j = net.node("J");
        auto *k = net.node("K");
        net.conduit("S", j, k);
        auto *t = net.conduit("T", k, net.node("OUT"));
        for (const char *branch : {"1", "2"}) {
            auto *x = net.node(QStringLiteral("X") + branch);
            auto *y = net.node(QStringLiteral("Y") + branch);
            net.link(net.catchment(QStringLiteral("A") + branch), x);
            net.conduit(QStringLiteral("Q") + branch, x, y);
            auto *r = net.conduit(QStringLiteral("R") + branch, y, j);
            auto *e = net.controlDevice(QStringLiteral("E") + branch);
            net.link(e, y);
            e->setAttachedToConduit(r);
        }
        auto *f = net.controlDevice("F");
        net.link(f, k);
        f->setAttachedToConduit(t);
        if (catchmentAtJunction)
            net.link(net.catchment("A3"), j);
        const QList<Result_StorageGroup *> groups = DataWalker::getStorageGroups(&scenario);
        const QList<QStringList> expected{{"E1", "", "Y1 Q1 X1", "A1", ""},
                                          {"E2", "", "Y2 Q2 X2", "A2", ""},
                                          {"F", "E1 E2", "K S J R1 R2", catchmentAtJunction ? "A3" : "", ""}};
        QCOMPARE(groupRows(groups), expected);
        qDeleteAll(groups);
    }
    // A storage area S drained by the outlet E into M: E's storage begins at S, and the group of
    // the device below M takes E as an inflow control where it meets it.
    void storageAreaOutlet()
    {
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        auto *s = net.storageArea("S");
        net.link(net.catchment("A1"), s);
        auto *e = net.controlDevice("E");
        net.link(s, e);
        auto *m = net.node("M");
        net.link(e, m);
        net.link(net.catchment("A2"), m);
        auto *mo = net.conduit("MO", m, net.node("OUT"));
        auto *f = net.controlDevice("F");
        net.link(f, m);
        f->setAttachedToConduit(mo);
        const QList<Result_StorageGroup *> groups = DataWalker::getStorageGroups(&scenario);
        const QList<QStringList> expected{{"E", "", "S", "A1", ""}, {"F", "E", "M", "A2", ""}};
        QCOMPARE(groupRows(groups), expected);
        qDeleteAll(groups);
    }
};

MORNVALE_TEST(tst_DataWalker_StorageGroups);
#include "tst_DataWalker_StorageGroups.moc"
