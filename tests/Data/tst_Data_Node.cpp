// A node's stored fields and locks, its conduit and link lists, the sizes from its catalog
// record, the drop checks and the elevations of the conduit ends it receives.
#include "Application/AppDataSandbox.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_ProjectOptions.h"
#include "NetworkFixture.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QLineF>
#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <memory>
#include <numbers>

namespace {

// "none" for an empty Maybe, else the value.
QString text(Maybe<double> maybe)
{
    // Six fixed decimals make a missing value and a zero distinguishable in a comparison: "none"
    // against "0.000000".
    return maybe.hasValue() ? QString::number(maybe.value(), 'f', 6) : QStringLiteral("none");
}

// Formats expected values the same way, so that rounding in the last bits does not matter: 100.2 -
// 100.1 and 0.1 both read "0.100000".
QString text(double value)
{
    return QString::number(value, 'f', 6);
}

// Collects every log line while it lives, for lines that must not be written.
class LogCapture
{
public:
    // Starts with an empty list and takes over Qt's message handler, keeping the previous one.
    // Messages are stored and not passed on, so QTest::ignoreMessage() cannot see them while a
    // capture is alive.
    LogCapture()
    {
        s_Lines.clear();
        m_Previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { s_Lines.append(message); });
    }
    // Puts the previous handler back, so captures must end in reverse order of their start. They
    // also share one list and should not be nested.
    ~LogCapture()
    {
        qInstallMessageHandler(m_Previous);
    }
    static QStringList lines()
    {
        return s_Lines;
    }

private:
    // Static because Qt takes the handler as a plain function pointer: the lambda cannot capture
    // an object and must reach the lines without one.
    static inline QStringList s_Lines;
    QtMessageHandler m_Previous;
};

// A conduit whose downstream end enters the node from the far point.
Data_Component_Conduit *entering(NetworkFixture &network, Data_Component_Node *node, const QPointF &from,
                                 Data_Catalog *catalog = nullptr)
{
    // The fixture takes the upstream node first. Each call makes a new far node, even for a point
    // already used, so repeated calls give separate conduits.
    return network.conduit(network.node(from), node, catalog);
}

// The counterpart of entering(): the given node is the upstream end, so the conduit's invert here
// is the one set with setInvertUS().
Data_Component_Conduit *leaving(NetworkFixture &network, Data_Component_Node *node, const QPointF &to,
                                Data_Catalog *catalog = nullptr)
{
    return network.conduit(node, network.node(to), catalog);
}

} // namespace

// Most tests build a small network around one node and compare what the node derives from it with
// values worked out by hand. Conduits and outgoing links are kept in the node's attached list,
// while incoming links have to be asked of the scenario.
class tst_Data_Node : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;

private Q_SLOTS:
    void init()
    {
        m_Sandbox = std::make_unique<AppDataSandbox>();
        // The options are static. Setting the defaults before and after each test keeps a changed
        // value, such as the precision in dropChecks(), from reaching the next one.
        Data_ProjectOptions::setDefaultOptions();
    }
    void cleanup()
    {
        Data_ProjectOptions::setDefaultOptions();
        m_Sandbox.reset();
    }

    void newNodeAndLabel()
    {
        Data_Component_Node node;
        QCOMPARE(node.componentType(), ComponentType::Node);
        // The id equals one built from the object's address and type, so it is tied to this
        // particular object.
        QVERIFY(node.id() == ComponentID(&node, ComponentType::Node));
        QCOMPARE(node.position(), QPointF(0, 0));
        QCOMPARE(node.invert(), 0.0);
        QCOMPARE(node.top(), 0.0);
        QCOMPARE(node.rotation(), 0.0);
        QCOMPARE(node.nodeCategory(), NodeCategories::Regular);
        QVERIFY(!node.isLateral());
        QCOMPARE(node.customNodeTypeIndex(), 0);
        QVERIFY(!node.catalog());
        QCOMPARE(node.catalogIndex(), qint64(0));
        QVERIFY(node.m_ListAttachedComponents.isEmpty());
        QVERIFY(!node.nodeLabel());
        node.setNodeCategory(NodeCategories::Lateral);
        QVERIFY(node.isLateral());

        // A new label stands automatically at the top right of its node.
        Data_Component_NodeLabel label;
        QCOMPARE(label.componentType(), ComponentType::NodeLabel);
        QVERIFY(!label.node());
        QCOMPARE(label.positionType(), NodeLabelPositionTypes::Automatic);
        QCOMPARE(label.automaticPositionAlignment(), NodeLabelAutomaticPositionAlignments::TopRight);
        QCOMPARE(label.relativePosition(), QPointF(0, 0));
        // Node and label point at each other through two separate fields, and both have to be set.
        node.m_NodeLabel = &label;
        label.m_NodeComponent = &node;
        label.setPositionType(NodeLabelPositionTypes::Manual);
        label.setRelativePosition(QPointF(3, 4));
        label.setAutomaticPositionAlignment(NodeLabelAutomaticPositionAlignments::Left);
        QCOMPARE(node.nodeLabel(), &label);
        QCOMPARE(label.node(), &node);
        QCOMPARE(label.positionType(), NodeLabelPositionTypes::Manual);
        QCOMPARE(label.relativePosition(), QPointF(3, 4));
        QCOMPARE(label.automaticPositionAlignment(), NodeLabelAutomaticPositionAlignments::Left);
    }

    void flagsAreIndependent()
    {
        using Getter = std::function<bool(const Data_Component_Node &)>;
        using Setter = std::function<void(Data_Component_Node &, bool)>;
        // Each row pairs a getter with its setter, so that every flag can be tested against all
        // the others. A flag missing from this table is not covered.
        const QList<std::pair<Getter, Setter>> flags = {
            {&Data_Component_Node::flag_InvertLocked, &Data_Component_Node::setFlag_InvertLocked},
            {&Data_Component_Node::flag_TopLocked, &Data_Component_Node::setFlag_TopLocked},
            {&Data_Component_Node::flag_RotationLocked, &Data_Component_Node::setFlag_RotationLocked},
            {&Data_Component_Node::flag_CatalogLocked, &Data_Component_Node::setFlag_CatalogLocked},
            {&Data_Component_Node::flag_CatalogIndexLocked, &Data_Component_Node::setFlag_CatalogIndexLocked},
            {&Data_Component_Node::flag_Temporary, &Data_Component_Node::setFlag_Temporary},
        };
        // Each round takes a new node and tests one flag: all are off at first, then only this one
        // is on, then all but this one are. Two flags sharing a bit, or a setter that writes the
        // whole field, would fail.
        for (qsizetype set = 0; set < flags.size(); ++set) {
            Data_Component_Node node;
            for (qsizetype other = 0; other < flags.size(); ++other)
                QVERIFY(!flags.at(other).first(node));
            flags.at(set).second(node, true);
            for (qsizetype other = 0; other < flags.size(); ++other)
                QCOMPARE(flags.at(other).first(node), other == set);
            // Clearing one bit among set ones leaves the others.
            for (qsizetype other = 0; other < flags.size(); ++other)
                flags.at(other).second(node, true);
            flags.at(set).second(node, false);
            for (qsizetype other = 0; other < flags.size(); ++other)
                QCOMPARE(flags.at(other).first(node), other != set);
        }
    }

    void conduitListsByDirection()
    {
        NetworkFixture network;
        Data_Component_Node *node = network.node();
        Data_Component_Conduit *in1 = entering(network, node, QPointF(-10, 0));
        Data_Component_Conduit *out1 = leaving(network, node, QPointF(10, 0));
        Data_Component_Link link;
        // The link shares the attached list with the conduits. It must be left out of every
        // conduit list and count, and be the only entry in listLinksDS().
        node->m_ListAttachedComponents.append(&link);
        Data_Component_Conduit *in2 = entering(network, node, QPointF(0, -10));
        // Temporary conduits stay in the lists and the plain counts; only the NonTemporary counts
        // leave them out, giving one of two on each side.
        in2->setFlag_Temporary(true);
        Data_Component_Conduit *out2 = leaving(network, node, QPointF(0, 10));
        out2->setFlag_Temporary(true);

        using Conduits = QList<Data_Component_Conduit *>;
        QCOMPARE(node->listConduits(PathDirections::Upstream), Conduits({in1, in2}));
        QCOMPARE(node->listConduits(PathDirections::Downstream), Conduits({out1, out2}));
        // Both directions together keep the order of attachment, in1, out1, in2, out2, instead of
        // grouping by direction.
        QCOMPARE(node->listConduits(PathDirections::Both), Conduits({in1, out1, in2, out2}));
        // A value that is no known direction gives an empty list, not all conduits.
        QVERIFY(node->listConduits(3).isEmpty());
        QVERIFY(node->listConduits(-1).isEmpty());
        QCOMPARE(node->listConduitsUS(), Conduits({in1, in2}));
        QCOMPARE(node->listConduitsDS(), Conduits({out1, out2}));
        QCOMPARE(node->listConduitsAll(), Conduits({in1, out1, in2, out2}));
        QCOMPARE(node->numConduits(), qint64(4));
        QCOMPARE(node->numConduitsUS(), qint64(2));
        QCOMPARE(node->numConduitsDS(), qint64(2));
        QCOMPARE(node->numConduitsUS_NonTemporary(), qint64(1));
        QCOMPARE(node->numConduitsDS_NonTemporary(), qint64(1));
        QVERIFY(node->isJunction());
        QVERIFY(node->isConverging());
        QVERIFY(node->isDiverging());
        // The primary conduit is the first outlet in order of attachment.
        QCOMPARE(node->primaryDownstreamConduit(), out1);
        QCOMPARE(node->listLinksDS(), QList<Data_Component_Link *>({&link}));

        // A conduit attached twice is listed and counted twice; detaching takes the first.
        node->attachConduit(in1);
        QCOMPARE(node->listConduitsUS(), Conduits({in1, in2, in1}));
        QCOMPARE(node->numConduits(), qint64(5));
        node->detachConduit(in1);
        QCOMPARE(node->listConduitsUS(), Conduits({in2, in1}));
        node->detachConduit(out1);
        // With out1 gone the next outlet moves up, although it is temporary.
        QCOMPARE(node->primaryDownstreamConduit(), out2);
        node->detachConduit(out1); // absent: nothing happens
        // Left are in2, the second entry of in1, and out2; the link is not counted.
        QCOMPARE(node->numConduits(), qint64(3));
    }

    void countsOfASimpleNode()
    {
        NetworkFixture network;
        Data_Component_Node *node = network.node();
        QVERIFY(!node->primaryDownstreamConduit());
        entering(network, node, QPointF(-10, 0));
        // A single conduit makes no junction. The three further down do, and two inlets with one
        // outlet count as converging but not as diverging.
        QVERIFY(!node->isJunction());
        QVERIFY(!node->isConverging());
        QVERIFY(!node->isDiverging());
        QVERIFY(!node->primaryDownstreamConduit());
        leaving(network, node, QPointF(10, 0));
        entering(network, node, QPointF(0, 10));
        QVERIFY(node->isJunction());
        QVERIFY(node->isConverging());
        QVERIFY(!node->isDiverging());
    }

    void upstreamLinksComeFromTheScenario()
    {
        Data_Scenario scenario;
        Data_Component_Node node;
        Data_Component_Node other;
        Data_Component_Link first;
        Data_Component_Link second;
        // The link's own ends are not set here, so the lookup rests on the target the scenario
        // records with each link. The second link, recorded for another node, must not appear.
        scenario.addLink(&first, &node);
        scenario.addLink(&second, &other);
        QCOMPARE(node.listLinksUS(&scenario), QList<Data_Component_Link *>({&first}));
        QVERIFY(node.listLinksDS().isEmpty());
    }

    void linkedComponentsAndControlDevices()
    {
        Data_Scenario scenario;
        // The scenario is handed to the fixture so that the links made below are known to it; the
        // node finds its incoming links only there.
        NetworkFixture network(&scenario);
        Data_Component_Node *node = network.node(QPointF(0, 0));
        Data_Component_Conduit *inlet = network.conduit(network.node(QPointF(-10, 0)), node);
        Data_Component_Conduit *outlet1 = network.conduit(node, network.node(QPointF(10, 0)));
        Data_Component_Conduit *outlet2 = network.conduit(node, network.node(QPointF(0, 10)));

        auto *catchment = network.component<Data_Component_Catchment>();
        auto *flowInput = network.component<Data_Component_FlowInput>();
        auto *discharging = network.component<Data_Component_ControlDevice>(); // into the node only
        auto *bothWays = network.component<Data_Component_ControlDevice>();    // into and out of it
        auto *onInlet = network.component<Data_Component_ControlDevice>();
        auto *receiving = network.component<Data_Component_ControlDevice>(); // out of the node only
        // The order of these calls is the order the lists below must keep, and the kinds are mixed
        // so that grouping by kind would show.
        Data_Component_Link *fromCatchment = network.link(catchment, node);
        Data_Component_Link *fromDischarging = network.link(discharging, node);
        Data_Component_Link *fromFlowInput = network.link(flowInput, node);
        Data_Component_Link *fromBothWays = network.link(bothWays, node);
        Data_Component_Link *fromOnInlet = network.link(onInlet, node);
        Data_Component_Link *toReceiving = network.link(node, receiving);
        Data_Component_Link *toBothWays = network.link(node, bothWays);
        discharging->setAttachedToConduit(outlet1);
        bothWays->setAttachedToConduit(outlet2);
        onInlet->setAttachedToConduit(inlet);
        receiving->setAttachedToConduit(outlet1); // without a link of its own it controls nothing

        using Components = QList<Data_Component *>;
        using Devices = QList<Data_Component_ControlDevice *>;
        QCOMPARE(node->listLinksUS(&scenario),
                 QList<Data_Component_Link *>(
                     {fromCatchment, fromDischarging, fromFlowInput, fromBothWays, fromOnInlet}));
        QCOMPARE(node->listLinkedComponentsUS(&scenario),
                 Components({catchment, discharging, flowInput, bothWays, onInlet}));
        QCOMPARE(node->listLinksDS(), QList<Data_Component_Link *>({toReceiving, toBothWays}));
        QCOMPARE(node->listLinkedComponentsDS(), Components({receiving, bothWays}));
        QCOMPARE(node->listAttachedCatchments(&scenario), QList<Data_Component_Catchment *>({catchment}));
        QCOMPARE(node->listAttachedFlowInputs(&scenario), QList<Data_Component_FlowInput *>({flowInput}));
        // Devices from incoming links come first, then those from outgoing ones. The device linked
        // both ways is in both groups and so is listed twice.
        QCOMPARE(node->listAttachedControlDevices(&scenario),
                 Devices({discharging, bothWays, onInlet, receiving, bothWays}));
        // Here each conduit appears once. Five device entries lead to three conduits, as outlet1
        // is shared by two devices and outlet2 belongs to the one listed twice.
        QCOMPARE(node->listConduitsWithControlDeviceAtThisNode(&scenario),
                 QList<Data_Component_Conduit *>({outlet1, outlet2, inlet}));
        QCOMPARE(node->numConduits(), qint64(3));

        // A device that also receives flow from the node (configuration 2) controls no conduit
        // end here, nor does one without its own link.
        QCOMPARE(outlet1->upstreamControlDevices(&scenario), Devices({discharging}));
        QVERIFY(outlet2->upstreamControlDevices(&scenario).isEmpty());
        // The inlet ends at this node, so the device counts for its downstream end, while the
        // outlets are asked for their upstream ends.
        QCOMPARE(inlet->downstreamControlDevices(&scenario), Devices({onInlet}));
        QVERIFY(inlet->upstreamControlDevices(&scenario).isEmpty());
        QVERIFY(outlet1->downstreamControlDevices(&scenario).isEmpty());
    }

    void sizes_data()
    {
        QTest::addColumn<int>("geometry"); // -1: no catalog
        QTest::addColumn<double>("dimension1");
        QTest::addColumn<double>("dimension2");
        QTest::addColumn<double>("wall");
        QTest::addColumn<QString>("nominalSize");
        QTest::addColumn<double>("inner1");
        QTest::addColumn<double>("inner2");
        QTest::addColumn<double>("outer1");
        QTest::addColumn<double>("outer2");
        QTest::addColumn<double>("area");
        // Without a catalog the size reads "N/A" and all dimensions are 0, so callers need no null
        // check before asking for a size.
        QTest::newRow("no catalog") << -1 << 0.0 << 0.0 << 0.0 << "N/A" << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        // pi * 0.6^2 = 1.1309733552923256
        QTest::newRow("circular 1200, wall 0.127")
            << 0 << 1.2 << 0.0 << 0.127 << "Size" << 1.2 << 1.2 << 1.454 << 1.454 << 1.1309733552923256;
        // Each side gets two walls, 1.2 + 0.3 = 1.5 and 0.9 + 0.3 = 1.2, while the area uses the
        // inner sides, 1.2 * 0.9 = 1.08.
        QTest::newRow("rectangular 1.2 x 0.9, wall 0.15")
            << 1 << 1.2 << 0.9 << 0.15 << "Size" << 1.2 << 0.9 << 1.5 << 1.2 << 1.08;
        // For custom geometry the record's 0.9 and 0.6 are not used as inner dimensions. These are
        // 0, which leaves only the two walls, 2 * 0.1 = 0.2, as the outer size.
        QTest::newRow("custom, wall 0.1")
            << 2 << 0.9 << 0.6 << 0.1 << "Size" << 0.0 << 0.0 << 0.2 << 0.2 << 0.0;
    }

    void sizes()
    {
        QFETCH(int, geometry);
        QFETCH(double, dimension1);
        QFETCH(double, dimension2);
        QFETCH(double, wall);
        NetworkFixture network;
        Data_Component_Node *node = network.node();
        if (geometry >= 0) {
            Data_Catalog_Node_ManholeAndCatchbasin *catalog =
                network.manholeCatalog(CatalogGeometry(geometry));
            // A record with different values at index 0: a getter that ignored the node's catalog
            // index would return these and fail.
            catalog->addRecord(0, "Other", 3.0, 3.0, 0.3, 0.0, 0.0, 0.0);
            catalog->addRecord(0, "Size", dimension1, dimension2, wall, 0.0, 0.0, 0.0);
            node->setCatalog(catalog);
            node->setCatalogIndex(1);
        }
        // Set up before the getters run, so the last check can show that reading sizes raised no
        // message, not even without a catalog.
        PopUpRecorder popUps;
        QTEST(node->nominalSize(), "nominalSize");
        QCOMPARE(node->wallThickness(), wall);
        QTEST(node->innerDimension1(), "inner1");
        QTEST(node->innerDimension2(), "inner2");
        QTEST(node->outerDimension1(), "outer1");
        QTEST(node->outerDimension2(), "outer2");
        QFETCH(double, inner1);
        QFETCH(double, inner2);
        QFETCH(double, outer1);
        QFETCH(double, outer2);
        QCOMPARE(node->innerHalfDimension1(), 0.5 * inner1);
        QCOMPARE(node->innerHalfDimension2(), 0.5 * inner2);
        QCOMPARE(node->outerHalfDimension1(), 0.5 * outer1);
        QCOMPARE(node->outerHalfDimension2(), 0.5 * outer2);
        QTEST(node->crossSectionalArea(), "area");
        QVERIFY(popUps.messages.isEmpty());
    }

    void wrongCatalogOrRecordGivesNeutralValues()
    {
        NetworkFixture network;
        Data_Component_Node *node = network.node();
        // A pipe catalog on a node has the wrong type. The getters must notice this and return
        // neutral values instead of reading the record as a manhole.
        node->setCatalog(network.circularPipe(0.3, 0.05));
        {
            // The capture shows the exact number of lines: one for the nominal size, one for the
            // inner dimension and two for the outer one make four. The braces end it before the
            // next begins.
            LogCapture log;
            QCOMPARE(node->nominalSize(), QString());
            QCOMPARE(node->innerDimension1(), 0.0);
            QCOMPARE(node->outerDimension2(), 0.0);
            // The outer dimension reads the inner one and the wall: two lines.
            QCOMPARE(log.lines(), QStringList(4, QStringLiteral("ERROR: wrong catalog type")));
        }
        {
            LogCapture log;
            QCOMPARE(node->crossSectionalArea(), 0.0);
            // The area is 0 for a wrong catalog as well, but this getter writes no line about it.
            QVERIFY(log.lines().isEmpty());
        }

        node->setCatalog(network.circularManhole(1.2, 0.1));
        node->setCatalogIndex(5);
        // Each expectation is used up by one message, so it is repeated before the second getter.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("record index 5 is outside the 1 records"));
        QCOMPARE(node->innerDimension1(), 0.0);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("record index 5 is outside the 1 records"));
        QCOMPARE(node->nominalSize(), QString());
    }

    void deflectionAngles()
    {
        NetworkFixture network;
        Data_Component_Node *node = network.node(QPointF(0, 0));
        // Arriving in the direction 350 degrees, the outlet leaving at 0: 10 degrees apart.
        const QPointF from = -QLineF::fromPolar(10.0, 350.0).p2();
        Data_Component_Conduit *incoming = entering(network, node, from);
        // Without an outlet there is nothing to compare the direction with, and the angle is 0.
        QCOMPARE(node->deflectionAngleOfConduit(incoming), 0.0);
        leaving(network, node, QPointF(10, 0));
        // The far point comes from sine and cosine and is not exact, hence the tolerance.
        QVERIFY(qAbs(node->deflectionAngleOfConduit(incoming) - 10.0) < 1e-9);
        Data_Component_Conduit *reversed = entering(network, node, QPointF(10, 0));
        // This conduit comes from the point the outlet leads to, so the flow would turn straight
        // back.
        QCOMPARE(node->deflectionAngleOfConduit(reversed), 180.0);
    }

    void dropChecks_data()
    {
        QTest::addColumn<int>("precision");
        QTest::addColumn<double>("drop");
        QTest::addColumn<bool>("belowMin");
        // Straight through, the minimum drop is 0.030; tolerance half a unit of the last decimal.
        QTest::newRow("at the minimum") << 2 << 0.030 << false;
        // With two decimals the tolerance is 0.005: 0.026 is 0.004 short of 0.030 and passes,
        // 0.024 is 0.006 short and does not. With three decimals it is 0.0005, so 0.0296 passes
        // and 0.029 fails.
        QTest::newRow("0.004 below") << 2 << 0.026 << false;
        QTest::newRow("0.006 below") << 2 << 0.024 << true;
        QTest::newRow("3 decimals, 0.0004 below") << 3 << 0.0296 << false;
        QTest::newRow("3 decimals, 0.001 below") << 3 << 0.029 << true;
        QTest::newRow("above the minimum") << 2 << 0.5 << false;
    }

    void dropChecks()
    {
        QFETCH(int, precision);
        QFETCH(double, drop);
        QFETCH(bool, belowMin);
        // Sets the tolerance of the checks below; cleanup() restores the default.
        Data_ProjectOptions::s_PrecisionElevationCalculations = precision;
        NetworkFixture network;
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = network.circularManhole(1.2, 0.1);
        // Each pair holds an angle and a minimum drop. The straight conduit takes the first
        // record, 0.03. The bend of 45 degrees already takes the second, 0.06, so a record's angle
        // is not included in its own range.
        catalog->m_ListMinDrops = {{45.0, 0.03}, {90.0, 0.06}, {180.0, 0.09}};
        Data_Component_Node *node = network.node(QPointF(0, 0), catalog);
        node->setInvert(100.0);
        Data_Component_Conduit *straight = entering(network, node, QPointF(-10, 0));
        // A full 1.0 above the node invert, so this conduit never decides the result of
        // isDropBelowMin().
        straight->setInvertDS(101.0);
        Data_Component_Conduit *bend = entering(network, node, QPointF(-10, 10)); // 45 degrees
        leaving(network, node, QPointF(10, 0));
        QCOMPARE(node->minDropForConduit(straight), 0.03);
        QCOMPARE(node->minDropForConduit(bend), 0.06);
        QCOMPARE(node->minDropOfFirstDropRecord(), 0.03);

        QCOMPARE(node->isDropBelowMinForConduit(drop, straight), belowMin);
        // The node checks its upstream conduits' actual drops.
        bend->setInvertDS(100.0 + 0.06 - 0.03 + drop);
        QCOMPARE(node->isDropBelowMin(), belowMin);
    }

    void dropAboveMax()
    {
        NetworkFixture network;
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = network.circularManhole(1.2, 0.1);
        catalog->m_MaxNodeDrop = 0.6;
        Data_Component_Node *node = network.node(QPointF(0, 0), catalog);
        // The upper limit has a tolerance too: with 0.6 as the maximum, 0.604 still passes and
        // 0.606 does not.
        QVERIFY(!node->isDropAboveMax(0.604));
        QVERIFY(node->isDropAboveMax(0.606));
    }

    void nodeWithoutCatalogHasNoDropConditions()
    {
        NetworkFixture network;
        Data_Component_Node *node = network.node();
        node->setInvert(100.0);
        Data_Component_Conduit *incoming = entering(network, node, QPointF(-10, 0));
        // The inlet lies 10 below the node invert, which would fail any minimum, even one of 0. A
        // node without a catalog therefore skips the drop checks and does not merely use a limit
        // of 0.
        incoming->setInvertDS(90.0);
        leaving(network, node, QPointF(10, 0));
        QCOMPARE(node->minDropForConduit(incoming), 0.0);
        QCOMPARE(node->minDropOfFirstDropRecord(), 0.0);
        QVERIFY(!node->isDropBelowMinForConduit(-10.0, incoming));
        QVERIFY(!node->isDropBelowMin());
        QVERIFY(!node->isDropAboveMax(100.0));
    }

    void invertsBelowOrMismatched_data()
    {
        QTest::addColumn<QList<double>>("upstreamInverts");   // the entering conduits' inverts here
        QTest::addColumn<QList<double>>("downstreamInverts"); // the leaving conduits' inverts here
        QTest::addColumn<bool>("below");
        QTest::addColumn<bool>("mismatch");
        // The node invert is 100.000.
        QTest::newRow("no conduits") << QList<double>() << QList<double>() << false << false;
        QTest::newRow("level outlet") << QList<double>{100.2} << QList<double>{100.0} << false << false;
        // Differences of less than 0.001 count as level in both directions, so 100.0009 and
        // 99.9991 give neither finding.
        QTest::newRow("outlet within 0.001") << QList<double>() << QList<double>{100.0009} << false << false;
        QTest::newRow("outlet 0.0009 below") << QList<double>() << QList<double>{99.9991} << false << false;
        // A raised outlet is a mismatch but not below. The next one, 0.0015 under the node, is
        // both.
        QTest::newRow("outlet raised") << QList<double>() << QList<double>{100.002} << false << true;
        QTest::newRow("outlet 0.0015 below") << QList<double>() << QList<double>{99.9985} << true << true;
        // One outlet at the node's level is enough to avoid a mismatch, even with another 0.3
        // above it.
        QTest::newRow("one of two outlets level")
            << QList<double>() << QList<double>{100.3, 100.0} << false << false;
        // Inlets count for the first check only. Without an outlet there is nothing to mismatch.
        QTest::newRow("inlet below") << QList<double>{99.99} << QList<double>() << true << false;
        QTest::newRow("inlet below, outlet level")
            << QList<double>{99.99} << QList<double>{100.0} << true << false;
    }

    void invertsBelowOrMismatched()
    {
        QFETCH(QList<double>, upstreamInverts);
        QFETCH(QList<double>, downstreamInverts);
        NetworkFixture network;
        Data_Component_Node *node = network.node();
        node->setInvert(100.0);
        for (double invert : upstreamInverts)
            entering(network, node, QPointF(-10, 0))->setInvertDS(invert);
        for (double invert : downstreamInverts)
            leaving(network, node, QPointF(10, 0))->setInvertUS(invert);
        QTEST(node->hasConduitInvertBelowNodeInvert(), "below");
        QTEST(node->hasInvertMismatchWithDSConduits(), "mismatch");
    }

    void elevationsOfAttachedConduits()
    {
        NetworkFixture network;
        Data_Catalog_Conduit_Pipe *small = network.circularPipe(0.3, 0.05);
        Data_Catalog_Conduit_Pipe *large = network.circularPipe(0.6, 0.075);
        Data_Component_Node *node = network.node();
        // Cover is measured from the node's top down to the top of the conduit. For in1 the obvert
        // is 100.2 + 0.3 = 100.5, the wall brings the top to 100.55, and 102.0 - 100.55 leaves
        // 1.45.
        node->setTop(102.0);
        Data_Component_Conduit *in1 = entering(network, node, QPointF(-10, 0), small);
        in1->setInvertDS(100.2); // obvert 100.5, top 100.55, cover 1.45
        Data_Component_Conduit *in2 = entering(network, node, QPointF(0, -10), large);
        in2->setInvertDS(100.1); // obvert 100.7, top 100.775, cover 1.225
        Data_Component_Conduit *out1 = leaving(network, node, QPointF(10, 0), large);
        out1->setInvertUS(100.0); // obvert 100.6, top 100.675, cover 1.325
        Data_Component_Conduit *out2 = leaving(network, node, QPointF(0, 10), small);
        out2->setInvertUS(99.9); // temporary: obvert 100.2, top 100.25, cover 1.75
        out2->setFlag_Temporary(true);

        QCOMPARE(text(node->highestObvertOfAttachedConduits(PathDirections::Upstream)), text(100.7));
        // The higher outlet decides, out1 with 100.6 against 100.2 for out2. An unknown direction
        // gives no value, as with the conduit lists.
        QCOMPARE(text(node->highestObvertOfAttachedConduits(PathDirections::Downstream)), text(100.6));
        QCOMPARE(text(node->highestObvertOfAttachedConduits(PathDirections::Both)), text(100.7));
        QCOMPARE(text(node->highestObvertOfAttachedConduits(3)), QStringLiteral("none"));
        QCOMPARE(text(node->highestTopOfAttachedConduits(PathDirections::Both)), text(100.775));
        QCOMPARE(text(node->highestTopOfAttachedConduits(PathDirections::Downstream)), text(100.675));
        QCOMPARE(text(node->highestInvertOfAttachedConduits(PathDirections::Upstream)), text(100.2));
        QCOMPARE(text(node->highestInvertOfAttachedConduits(PathDirections::Both)), text(100.2));
        // The temporary outlet is left out of the lowest inverts.
        QCOMPARE(text(node->lowestInvertOfAttachedConduits(PathDirections::Upstream)), text(100.1));
        QCOMPARE(text(node->lowestInvertOfAttachedConduits(PathDirections::Downstream)), text(100.0));
        QCOMPARE(text(node->lowestInvertOfAttachedConduits(PathDirections::Both)), text(100.0));
        // Both drops are taken to the lowest outlet that is not temporary, 100.0: from the lowest
        // inlet 100.1 - 100.0 = 0.1, from the highest 100.2 - 100.0 = 0.2. Counting the temporary
        // outlet at 99.9 would make each 0.1 larger.
        QCOMPARE(text(node->minimumDropAcrossAttachedConduits()), text(0.1));
        QCOMPARE(text(node->maximumDropAcrossAttachedConduits()), text(0.2));
        // The conduit with the highest top has the least cover: 102.0 - 100.775 = 1.225 for in2.
        QCOMPARE(text(node->minPipeCover()), text(1.225));
        // Four conduits are attached, so there is no single one to give an angle.
        QCOMPARE(text(node->angleOfOnlyConduit()), QStringLiteral("none"));

        // With only a temporary outlet left there is no lowest outlet invert, hence no drop.
        out1->setFlag_Temporary(true);
        QCOMPARE(text(node->lowestInvertOfAttachedConduits(PathDirections::Downstream)),
                 QStringLiteral("none"));
        QCOMPARE(text(node->minimumDropAcrossAttachedConduits()), QStringLiteral("none"));
        QCOMPARE(text(node->maximumDropAcrossAttachedConduits()), QStringLiteral("none"));
        // Without outlets at all there is no drop either, whatever the inlets.
        node->detachConduit(out1);
        node->detachConduit(out2);
        QCOMPARE(text(node->minimumDropAcrossAttachedConduits()), QStringLiteral("none"));
        QCOMPARE(text(node->maximumDropAcrossAttachedConduits()), QStringLiteral("none"));
    }

    void elevationsOfANodeWithoutConduits()
    {
        Data_Component_Node node;
        for (PathDirection direction : {0, 1, 2}) {
            // The answer has to be an empty Maybe and not 0, which a caller would take for a real
            // elevation.
            QCOMPARE(text(node.highestObvertOfAttachedConduits(direction)), QStringLiteral("none"));
            QCOMPARE(text(node.highestTopOfAttachedConduits(direction)), QStringLiteral("none"));
            QCOMPARE(text(node.highestInvertOfAttachedConduits(direction)), QStringLiteral("none"));
            QCOMPARE(text(node.lowestInvertOfAttachedConduits(direction)), QStringLiteral("none"));
        }
        QCOMPARE(text(node.minPipeCover()), QStringLiteral("none"));
        // A node with only a link attached has a cover of 0 and still no conduit elevations.
        Data_Component_Link link;
        node.m_ListAttachedComponents.append(&link);
        QCOMPARE(text(node.minPipeCover()), text(0.0));
        QCOMPARE(text(node.highestObvertOfAttachedConduits(PathDirections::Both)), QStringLiteral("none"));
    }

    void angleOfOnlyConduit()
    {
        NetworkFixture network;
        Data_Component_Node *inlet = network.node(QPointF(0, 0));
        entering(network, inlet, QPointF(-10, 0));
        QCOMPARE(text(inlet->angleOfOnlyConduit()), text(0.0));
        // Seen from the far node: from (0, 10) to the node is up the screen, 90 degrees.
        Data_Component_Node *outlet = network.node(QPointF(0, 0));
        leaving(network, outlet, QPointF(0, 10));
        // Screen y grows downwards while the angle counts counter-clockwise. Measured from this
        // node to the far one, the same conduit would give 270.
        QCOMPARE(text(outlet->angleOfOnlyConduit()), text(90.0));
    }
};

MORNVALE_TEST(tst_Data_Node);
#include "tst_Data_Node.moc"
