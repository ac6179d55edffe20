// The issue report: exact lines, their order (results first, then components in order), one entry
// per component, and strict limits.
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_LayerRules.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/ResultsFixture.h"
#include "Support/TestRegistry.h"

#include <QtTest>

namespace {

// A node whose invert is given and whose top lies 3 m above it: no cover, drop or invert issue for
// pipes that start or end at that invert.
Data_Component_Node *cleanNode(NetworkFixture &net, const QString &name, const QPointF &position,
                               double invert)
{
    Data_Component_Node *node = net.node(name, position);
    node->setInvert(invert);
    node->setTop(invert + 3.0);
    return node;
}

// A -P1-> B -P2-> C, 100 m at 1 %, with the catchment K (2 ha, C 0.5, Tc 10) at A: the upper pipe
// runs at q/Q = 0.518421 (see tst_ConduitResults), nothing else is out of bounds.
struct CleanChain
{
    CleanChain(ResultsFixture &f, NetworkFixture &net)
    {
        a = cleanNode(net, "A", {0, 0}, 102.0);
        b = cleanNode(net, "B", {100, 0}, 101.0);
        c = cleanNode(net, "C", {200, 0}, 100.0);
        p1 = f.pipe(net, "P1", a, b, 102.0, 101.0);
        p2 = f.pipe(net, "P2", b, c, 101.0, 100.0);
        k = f.catchment(net, "K", 2.0, 0.5, 10.0, a);
    }
    Data_Component_Node *a, *b, *c;
    Data_Component_Conduit *p1, *p2;
    Data_Component_Catchment *k;
};

Data_LayerRules *currentRules(ResultsFixture &f)
{
    auto *layer = new Data_Layer;
    f.project->layerManager()->addLayer(layer);
    f.project->layerManager()->setCurrentLayer(layer);
    return layer->rules();
}

} // namespace

class tst_IssueManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanNetworkHasNoIssues()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        CleanChain chain(f, net);
        ResultsManager::updateResults();
        QCOMPARE(IssueManager::issuesText(), QString());
        QVERIFY(IssueManager::listComponentsWithIssues().isEmpty());
    }

    // The limit is strict: a ratio equal to it is not reported, one above it is. The upper pipe
    // runs at 0.518421, the lower at 0.498295.
    void flowRatioLimitIsStrict()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        CleanChain chain(f, net);
        Data_LayerRules *rules = currentRules(f);
        rules->m_Conduit_FlowRatioMax = 0.5;
        ResultsManager::updateResults();
        QCOMPARE(IssueManager::issuesText(), QStringLiteral("P1: Flow ratio above max\n"));
        rules->m_Conduit_FlowRatioMax = ResultsManager::getResult_Rational_Conduit(chain.p1)->flowRatio();
        ResultsManager::updateResults();
        QCOMPARE(IssueManager::issuesText(), QString());
        // Velocities of about 2.19 m/s against a limit of 2.
        rules->m_Conduit_VelocityMax = 2.0;
        ResultsManager::updateResults();
        QCOMPARE(IssueManager::issuesText(),
                 QStringLiteral("P1: Velocity above max\nP2: Velocity above max\n"));
    }

    // Results lines come first, then the components in the scenario's order; a component with
    // several issues has several lines and one entry.
    void exactLinesAndOrder()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        CleanChain chain(f, net);
        currentRules(f)->m_Conduit_FlowRatioMax = 0.5;
        // 150 m long (limit 120) at 0.1 % (minimum 0.5 %).
        auto *far = cleanNode(net, "D", {350, 0}, 99.85);
        far->setTop(104.0);
        auto *p3 = f.pipe(net, "P3", chain.c, far, 100.0, 99.85);
        Q_UNUSED(p3);
        chain.k->setArea(0.0);
        chain.k->setTimeOfConcentration(0.0);
        auto *limits = f.catchment(net, "K2", 1.0, 1.0, 5.0, chain.b);
        auto *zero = f.catchment(net, "K3", 1.0, 0.0, 5.0, chain.b);
        auto *wrong = f.catchment(net, "K4", 1.0, 1.2, 5.0, chain.b);
        Q_UNUSED(limits);
        Q_UNUSED(zero);
        Q_UNUSED(wrong);
        ResultsManager::updateResults();
        // K has no area now: P1 carries only what K2..K4 do not reach (they drain to B), so its
        // ratio is 0; P2 takes K2 to K4 (A x R = 1 + 0 + 1.2 = 2.2) at well above 0.5.
        // Components in order: A B C P1 P2 K (and its link) D P3 K2 K3 K4; K3's coefficient 0 and
        // K2's 1 are valid.
        const QString expected = QStringLiteral("P2: Flow ratio above max\n"
                                                "P3: Flow ratio above max\n"
                                                "K: Invalid area\n"
                                                "K: Invalid time of concentration\n"
                                                "P3: Length above max\n"
                                                "P3: Slope below min\n"
                                                "K4: Invalid runoff coefficient\n");
        QCOMPARE(IssueManager::issuesText(), expected);
        const QList<Data_Component *> listed = IssueManager::listComponentsWithIssues();
        QCOMPARE(listed, (QList<Data_Component *>{chain.p2, p3, chain.k, wrong}));
    }

    // Node inverts: B lies above both its pipes' inverts (reported alone, never also as a
    // mismatch); C lies 0.1 m below the pipe leaving it.
    void nodeInvertLines()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        CleanChain chain(f, net);
        chain.b->setInvert(101.5);
        chain.b->setTop(104.0);
        chain.c->setInvert(99.9);
        f.pipe(net, "P3", chain.c, cleanNode(net, "D", {300, 0}, 99.0), 100.0, 99.0);
        ResultsManager::updateResults();
        QCOMPARE(IssueManager::issuesText(),
                 QStringLiteral("B: Conduit invert below node invert\n"
                                "C: Invert does not match lowest DS conduit invert\n"));
    }

    // A circular manhole of 1.2 m at B admits pipes of 0.5 m outside and wants 5 m between
    // openings: the 0.7 m pipes (0.6 + 2 x 0.05) break both. A custom one is checked for the
    // diameter only (its second maximum applies), a node without a catalog for neither.
    void manholeLines_data()
    {
        QTest::addColumn<int>("geometry");
        QTest::addColumn<bool>("withCatalog");
        QTest::addColumn<QString>("expected");
        QTest::newRow("circular") << int(CatalogGeometry::Circular) << true
                                  << "B: Attached pipe diameter above max\n"
                                     "B: Allowable separation between attached pipes below min\n";
        QTest::newRow("custom") << int(CatalogGeometry::Custom) << true
                                << "B: Attached pipe diameter above max\n";
        QTest::newRow("no catalog") << int(CatalogGeometry::Circular) << false << "";
    }

    void manholeLines()
    {
        QFETCH(int, geometry);
        QFETCH(bool, withCatalog);
        QFETCH(QString, expected);
        Data_Catalog_Node_ManholeAndCatchbasin manholes;
        manholes.m_Geometry = CatalogGeometry(geometry);
        manholes.m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC")});
        manholes.addRecord(0, QStringLiteral("1200"), 1.2, 1.2, 0.1, 0.5, 0.5, 5.0);
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        CleanChain chain(f, net);
        if (withCatalog)
            chain.b->setCatalog(&manholes);
        ResultsManager::updateResults();
        QCOMPARE(IssueManager::issuesText(), expected);
    }

    // Two scenarios, one conduit each above the limit: one line per scenario, in scenario order.
    void everyScenario()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        CleanChain chain(f, net);
        Data_Scenario *second = f.addScenario(QStringLiteral("Scenario #2"));
        NetworkFixture other(second);
        CleanChain otherChain(f, other);
        otherChain.p1->setName(QStringLiteral("Q1"));
        currentRules(f)->m_Conduit_FlowRatioMax = 0.5;
        ResultsManager::updateResults();
        QCOMPARE(IssueManager::issuesText(),
                 QStringLiteral("P1: Flow ratio above max\nQ1: Flow ratio above max\n"));
        QCOMPARE(IssueManager::listComponentsWithIssues(),
                 (QList<Data_Component *>{chain.p1, otherChain.p1}));
        IssueManager::reset();
        QCOMPARE(IssueManager::issuesText(), QString());
    }
};

MORNVALE_TEST(tst_IssueManager);
#include "tst_IssueManager.moc"
