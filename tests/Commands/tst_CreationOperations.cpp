// Creating components through the operations: default names and their reuse, layers, starting
// data, lateral nodes, and the rotations and control-device attachments of a new conduit.
#include "Commands/CommandManager.h"
#include "CommandsFixture.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/NetworkFixture.h"
#include "DataGetter.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <memory>

namespace {

// One step of a naming sequence: the kind to create ("catchment", "node MH", "node CB", ...) or
// "undo".
ComponentID creationStep(const QString &step)
{
    using namespace CommandManager::Data;
    // One place for all kinds: the names depend on kind and number, so components may lie on top
    // of each other here.
    const QPointF here(10.0, 20.0);
    if (step == QLatin1String("catchment"))
        return Catchment::create(here);
    if (step == QLatin1String("flow input"))
        return FlowInput::create(here);
    if (step == QLatin1String("flow gauge"))
        return FlowGage::create(here);
    if (step == QLatin1String("storage area"))
        return StorageArea::create(here);
    if (step == QLatin1String("control device"))
        return ControlDevice::create(here);
    // The second argument is an index into the custom node types that init() registers: 0 is MH, 1
    // is CB. The last one is the rotation.
    if (step == QLatin1String("node MH"))
        return Node::createCustom(here, 0, 0.0);
    if (step == QLatin1String("node CB"))
        return Node::createCustom(here, 1, 0.0);
    // Falls through to the invalid id below, since nothing was created. A misspelled step ends
    // there too, and shows up as a name missing from the list.
    if (step == QLatin1String("undo"))
        CommandManager::undoCommand();
    return ComponentID::INVALID_ID;
}

} // namespace

// Checks the operations as a user would trigger them: the step they leave on the stack, the
// follow-up work they log, and the components in the scenario. Anything a test needs beforehand is
// built with net directly in the scenario, without commands, so the stack holds the operation
// under test and nothing else.
class tst_CreationOperations : public QObject
{
    Q_OBJECT

    std::unique_ptr<CommandsFixture> f;
    // Builds on a scenario that belongs to f, so it has to be destroyed first. Being declared
    // after f gives that order, and cleanup() keeps to it.
    std::unique_ptr<NetworkFixture> net;
    // The four plain pointers are set anew by init() for every test and must not be used once the
    // fixtures are gone.
    Data_Catalog_Node_ManholeAndCatchbasin *m_Manholes = nullptr;
    Data_Catalog_Node_ManholeAndCatchbasin *m_Catchbasins = nullptr;
    Data_Catalog_Conduit_Pipe *m_Leads = nullptr;
    Data_Layer *m_Layer = nullptr;

    Data_Scenario *scenario() const
    {
        return f->project->currentScenario();
    }

    // Checks that an operation left exactly one undo step, with the given number of child commands
    // in it. The stack must have been empty before. A failed QCOMPARE leaves this helper but not
    // the calling test, which runs on and is still marked as failed.
    void expectOneStep(const QString &title, int children)
    {
        QCOMPARE(f->stack()->count(), 1);
        QCOMPARE(f->stack()->text(0), title);
        QCOMPARE(f->stack()->command(0)->childCount(), children);
    }

    // A node of type MH (manholes facing downstream) standing in the scenario, without conduits.
    Data_Component_Node *node(const QString &name, const QPointF &position)
    {
        Data_Component_Node *created = net->node(name, position);
        created->setCatalog(m_Manholes);
        return created;
    }

private Q_SLOTS:
    // Runs before every test and data row, so numbering starts afresh each time. The project
    // fixture comes first because the network fixture needs its scenario.
    void init()
    {
        f = std::make_unique<CommandsFixture>();
        net = std::make_unique<NetworkFixture>(f->first);
        m_Manholes = net->circularManhole(1.2, 0.1);
        m_Catchbasins = net->circularManhole(0.6, 0.1);
        m_Leads = net->circularPipe(0.2, 0.02);
        Data_CatalogManager *catalogs = f->project->catalogManager();
        // The order counts: tests refer to the types by index, 0 for MH and 1 for CB. The fourth
        // entry is the pipe catalog that a new conduit takes when its upstream node has this type,
        // f->pipes for MH and m_Leads for CB.
        catalogs->m_ListCustomNodeTypes.append(
            {QStringLiteral("MH"), QStringLiteral("M"), m_Manholes, &f->pipes, {}});
        catalogs->m_ListCustomNodeTypes.append(
            {QStringLiteral("CB"), QStringLiteral("C"), m_Catchbasins, m_Leads, {}});
        // New components are expected to land on this layer, although the operations are not told
        // about it.
        m_Layer = new Data_Layer;
        m_Layer->m_NameShort = QStringLiteral("STM");
        // The steps here hold the creation commands alone; the design is tested on its own.
        m_Layer->m_Rules.m_Option_AutomateDesign = false;
        f->project->layerManager()->addLayer(m_Layer);
        // Taken by reference, so the records go into the project itself. There are three of them,
        // which is the number of areas catchmentStartsWithBlankLandUseAreas expects.
        QList<Data_LandUseRecord> &landUses = f->project->landUseManager()->m_Records;
        landUses.append({QStringLiteral("Roof"), 0.9});
        landUses.append({QStringLiteral("Lawn"), 0.25});
        landUses.append({QStringLiteral("Paved"), 0.95});
        // Comes last, so that nothing logged during the set-up is left. Tests compare the log as a
        // whole.
        f->clearLog();
    }

    // The reverse of init(): the network fixture goes while the scenario it was built on still
    // exists.
    void cleanup()
    {
        net.reset();
        f.reset();
    }

    // The custom node types each count for themselves, which is why CB.1 can stand between MH.1
    // and MH.2. The first free number is looked for among the components present, so undone
    // creations leave no gap.
    void names_data()
    {
        QTest::addColumn<QStringList>("steps");
        // The names of the components the steps created, in order.
        QTest::addColumn<QStringList>("names");

        QTest::newRow("two catchments")
            << QStringList({"catchment", "catchment"}) << QStringList({"SUB.1", "SUB.2"});
        QTest::newRow("flow gauge") << QStringList({"flow gauge"}) << QStringList({"Flow Gage #1"});
        QTest::newRow("flow input") << QStringList({"flow input"}) << QStringList({"Constant Flow #1"});
        QTest::newRow("storage area") << QStringList({"storage area"}) << QStringList({"Storage Area #1"});
        QTest::newRow("control device")
            << QStringList({"control device"}) << QStringList({"Control Device #1"});
        QTest::newRow("nodes by type")
            << QStringList({"node MH", "node CB", "node MH"}) << QStringList({"MH.1", "CB.1", "MH.2"});
        QTest::newRow("undone creation frees its number")
            << QStringList({"catchment", "undo", "catchment"}) << QStringList({"SUB.1", "SUB.1"});
        // Three catchments take 1 to 3, and two undos free 3 and then 2. The next one gets 2, the
        // lowest number not in use, rather than 4.
        QTest::newRow("the first free number is reused")
            << QStringList({"catchment", "catchment", "catchment", "undo", "undo", "catchment"})
            << QStringList({"SUB.1", "SUB.2", "SUB.3", "SUB.2"});
        // Kinds are numbered apart.
        QTest::newRow("kinds apart") << QStringList({"catchment", "flow gauge", "catchment"})
                                     << QStringList({"SUB.1", "Flow Gage #1", "SUB.2"});
    }

    void names()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, names);

        QStringList created;
        for (const QString &step : std::as_const(steps)) {
            const ComponentID id = creationStep(step);
            // The name is read at once, while the component is in the scenario. After a later undo
            // and a new step the component may have been freed. Undo steps return an invalid id
            // and add no name.
            if (id.isValid())
                created.append(id.rawPointer()->name());
        }
        QCOMPARE(created, names);
    }

    // The kind is also the key that creationStep() looks for, so it has to be spelled as there.
    // The title is the text of the undo step.
    void positionedCreations_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("catchment") << "catchment"
                                   << "Create catchment";
        QTest::newRow("flow input") << "flow input"
                                    << "Create constant flow";
        QTest::newRow("flow gauge") << "flow gauge"
                                    << "Create FlowGage";
        QTest::newRow("storage area") << "storage area"
                                      << "Create StorageArea";
        QTest::newRow("control device") << "control device"
                                        << "Create ControlDevice";
    }

    void positionedCreations()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);

        const ComponentID id = creationStep(kind);
        // Looked up by id in the scenario rather than through the id's own pointer, which would
        // prove that the component exists but not that the scenario holds it.
        Maybe<Data_Component *> found = DataGetter::Component::any(id, scenario());
        QVERIFY(found.hasValue());
        QCOMPARE(found.value()->layer(), m_Layer);
        expectOneStep(title, 1);
        // The list fixes the order of the follow-up work and that each part runs once. The design
        // is logged even though the layer has its automation switched off.
        QCOMPARE(f->log, QStringList({"issues", "design", "autosave", "results", "refresh"}));

        // The same id has to be found again after the redo, so redo brings back the component
        // itself and does not create a new one.
        CommandManager::undoCommand();
        QVERIFY(!DataGetter::Component::any(id, scenario()).hasValue());
        CommandManager::redoCommand();
        QVERIFY(DataGetter::Component::any(id, scenario()).hasValue());
    }

    void catchmentStartsWithBlankLandUseAreas()
    {
        const ComponentID id = CommandManager::Data::Catchment::create(QPointF(5.0, 6.0));
        Data_Component_Catchment *catchment = id.rawPointer()->toCatchment();
        // One area for each of the three land uses registered in init(), all zero.
        QCOMPARE(catchment->listLandUseAreas(), QList<double>({0.0, 0.0, 0.0}));
        QCOMPARE(catchment->position(), QPointF(5.0, 6.0));
        QCOMPARE(catchment->timeOfConcentration(), 10.0);
    }

    void customNode()
    {
        // Index 1 picks the CB type, which decides the name, the catalog and the stored type
        // index. Using 0 would not show whether the index was honoured or merely defaulted.
        const ComponentID id = CommandManager::Data::Node::createCustom(QPointF(3.0, 4.0), 1, 30.0);
        Data_Component_Node *node = id.rawPointer()->toNode();
        QCOMPARE(node->name(), QStringLiteral("CB.1"));
        QCOMPARE(node->nodeCategory(), NodeCategories::Regular);
        QCOMPARE(node->customNodeTypeIndex(), 1);
        QCOMPARE(node->rotation(), 30.0);
        QCOMPARE(node->catalog(), m_Catchbasins);
        QCOMPARE(node->catalogIndex(), 0);
        // Catalog and rotation were given by the operation, but neither counts as locked, so a
        // later change may still replace them.
        QVERIFY(!node->flag_CatalogLocked() && !node->flag_CatalogIndexLocked() &&
                !node->flag_RotationLocked());
        Data_Component_NodeLabel *label = node->nodeLabel();
        QVERIFY(label);
        QCOMPARE(label->node(), node);
        QCOMPARE(node->layer(), m_Layer);
        QCOMPARE(label->layer(), m_Layer);
        QVERIFY(scenario()->containsComponent(label));
        // One child command although two components are created: the node and its label go in
        // together, and the undo below takes both out.
        expectOneStep(QStringLiteral("Create custom node"), 1);

        CommandManager::undoCommand();
        QVERIFY(!scenario()->containsComponent(node) && !scenario()->containsComponent(label));
    }

    void lateralNode()
    {
        // The nodes A and B are named by hand and are of no concern to the numbering, so the
        // lateral node gets number 1.
        Data_Component_Conduit *main =
            net->conduit(QStringLiteral("M"), node("A", QPointF(0.0, 0.0)), node("B", QPointF(50.0, 0.0)));
        const ComponentID id = CommandManager::Data::Node::createLateral(QPointF(20.0, 5.0), main);
        Data_Component_Node *lateral = id.rawPointer()->toNode();
        QVERIFY(lateral->isLateral());
        QCOMPARE(lateral->customNodeTypeIndex(), 0);
        // The first type's prefix, and no catalog.
        QCOMPARE(lateral->name(), QStringLiteral("MH.1"));
        QCOMPARE(lateral->catalog(), nullptr);
        QCOMPARE(lateral->position(), QPointF(20.0, 5.0));
        QCOMPARE(scenario()->getMainConduitFromLateralNode(lateral), main);
        QVERIFY(lateral->nodeLabel() && scenario()->containsComponent(lateral->nodeLabel()));
        // Two child commands, against one in customNode. They still form one step, so a single
        // undo has to remove the node and its tie to the main conduit.
        expectOneStep(QStringLiteral("Create node"), 2);

        CommandManager::undoCommand();
        QVERIFY(!scenario()->containsComponent(lateral));
        // Asked from the side of the main conduit, which remains in the scenario. An entry left
        // here would point to a node that is no longer part of it.
        QVERIFY(scenario()->getLateralNodesFromMainConduit(main).isEmpty());
        CommandManager::redoCommand();
        QCOMPARE(scenario()->getLateralNodesFromMainConduit(main), QList<Data_Component_Node *>{lateral});
    }

    void conduit_data()
    {
        // Read by conduit(). The texts for locking, the extra conduit and the lateral node are
        // compared whole; those with "device" are searched for parts such as "at US", "both ways"
        // and "attached", so their wording matters.
        QTest::addColumn<QString>("setUp");
        // Rotations after the creation; the nodes stand at rotation 7 before it.
        QTest::addColumn<double>("rotationUS");
        QTest::addColumn<double>("rotationDS");
        // Two fresh nodes give 3: the creation and one rotation for each end. An end that keeps
        // its rotation takes one away, which leaves 2, and a device that takes the new conduit
        // adds one, which makes 4.
        QTest::addColumn<int>("children");

        // U at (0, 0), D at (10, 10): a lone pipe faces downstream at both ends, at QLineF::angle of
        // (10, 10), atan2(-10, 10) = -45, that is 315 degrees.
        QTest::newRow("two fresh nodes turn") << "" << 315.0 << 315.0 << 3;
        QTest::newRow("locked rotation stays") << "lock US" << 7.0 << 315.0 << 2;
        QTest::newRow("a node with conduits keeps its rotation") << "conduit at DS" << 315.0 << 7.0 << 2;
        QTest::newRow("a lateral node does not turn") << "DS lateral" << 315.0 << 7.0 << 2;
        QTest::newRow("waiting device takes the conduit") << "device at DS" << 315.0 << 315.0 << 4;
        QTest::newRow("device with an upstream link waits on")
            << "device at DS linked both ways" << 315.0 << 315.0 << 3;
        QTest::newRow("attached device keeps its conduit") << "attached device at DS" << 315.0 << 315.0 << 3;
        QTest::newRow("waiting device at the upstream node") << "device at US" << 315.0 << 315.0 << 4;
    }

    void conduit()
    {
        QFETCH(QString, setUp);
        QFETCH(double, rotationUS);
        QFETCH(double, rotationDS);
        QFETCH(int, children);

        Data_Component_Node *u = node("U", QPointF(0.0, 0.0));
        Data_Component_Node *d = node("D", QPointF(10.0, 10.0));
        // A value that no creation would produce here, so a node that was left alone can be told
        // from one that was turned to 315.
        u->setRotation(7.0);
        d->setRotation(7.0);
        // The downstream node is a catchbasin: the pipe still takes the upstream node's catalog.
        d->setCustomNodeTypeIndex(1);
        Data_Component_ControlDevice *device = nullptr;
        Data_Component_Conduit *elsewhere = nullptr;
        if (setUp == QLatin1String("lock US"))
            u->setFlag_RotationLocked(true);
        if (setUp == QLatin1String("conduit at DS"))
            net->conduit(QStringLiteral("X"), d, node("E", QPointF(20.0, 0.0)));
        if (setUp == QLatin1String("DS lateral")) {
            Data_Component_Conduit *main = net->conduit(QStringLiteral("M"), node("P", QPointF(0.0, 30.0)),
                                                        node("Q", QPointF(30.0, 30.0)));
            // Ties the downstream node to a main conduit elsewhere, which makes it a lateral node.
            // The node itself still has no conduit of its own, so the row tests this reason alone.
            net->lateralConnection(d, main);
        }
        if (setUp.contains(QLatin1String("device"))) {
            device = net->controlDevice(QStringLiteral("CD"));
            // The device is the source of this link, and the node it points to is an end of the
            // coming conduit. That is what makes it a candidate for the attachment.
            net->link(device, setUp.contains(QLatin1String("at US")) ? u : d);
            // Gives the device an upstream link as well, and then it is not attached to the new
            // conduit.
            if (setUp.contains(QLatin1String("both ways")))
                net->link(net->catchment(QStringLiteral("S")), device);
            if (setUp.contains(QLatin1String("attached"))) {
                // Set in this case alone. In the other device rows the pointer stays null, so the
                // comparisons with it below mean "not attached".
                elsewhere = net->conduit(QStringLiteral("Y"), node("F", QPointF(0.0, 90.0)),
                                         node("G", QPointF(9.0, 90.0)));
                device->setAttachedToConduit(elsewhere);
            }
        }

        CommandManager::Data::Conduit::create(u->id(), d->id());
        expectOneStep(QStringLiteral("Create conduit"), children);
        // No row gives the upstream node another outlet, so its primary one has to be the new
        // conduit.
        Data_Component_Conduit *created = u->primaryDownstreamConduit();
        QVERIFY(created && created->nodeDS() == d);
        QCOMPARE(created->name(), QStringLiteral("CON.1"));
        QCOMPARE(created->catalog(), &f->pipes);
        QCOMPARE(created->catalogIndex(), 0);
        QVERIFY(!created->flag_CatalogLocked() && !created->flag_CatalogIndexLocked());
        QCOMPARE(created->layer(), m_Layer);
        QVERIFY(created->conduitLabel() && created->conduitLabel()->layer() == m_Layer);
        QCOMPARE(u->rotation(), rotationUS);
        QCOMPARE(d->rotation(), rotationDS);
        if (device) {
            // Among the rows with a device, 4 children mean that it was attached. Otherwise it
            // keeps what it had: nothing when linked both ways, conduit Y when attached before.
            const bool takes = children == 4;
            QCOMPARE(device->attachedToConduit(), takes ? created : elsewhere);
        }

        // One undo has to take back the conduit, the rotations and the attachment, because they
        // share one step.
        CommandManager::undoCommand();
        QCOMPARE(u->numConduits(), 0);
        QCOMPARE(u->rotation(), 7.0);
        QCOMPARE(d->rotation(), 7.0);
        if (device)
            QCOMPARE(device->attachedToConduit(), elsewhere);
    }

    // The counterpart of conduit(), where the downstream node is the CB one and the pipe comes
    // from f->pipes. Here the types are swapped and the pipe comes from m_Leads, so the two tests
    // together show that the upstream end decides.
    void conduitUpstreamCatalogFollowsTheUpstreamType()
    {
        Data_Component_Node *u = node("U", QPointF(0.0, 0.0));
        Data_Component_Node *d = node("D", QPointF(10.0, 0.0));
        u->setCustomNodeTypeIndex(1);
        CommandManager::Data::Conduit::create(u->id(), d->id());
        QCOMPARE(u->primaryDownstreamConduit()->catalog(), m_Leads);
    }

    void conduitBetweenMissingNodesDoesNothing()
    {
        Data_Component_Node *u = node("U", QPointF(0.0, 0.0));
        // A valid id in the right scenario, but of the wrong kind, so checking the id for validity
        // would not be enough.
        Data_Component_Catchment *notANode = net->catchment(QStringLiteral("S"));
        CommandManager::Data::Conduit::create(u->id(), notANode->id());
        CommandManager::Data::Conduit::create(u->id(), ComponentID::INVALID_ID);
        // A node of the other scenario.
        auto *other = new Data_Component_Node;
        // The id is valid and belongs to a node, but the node is in a scenario that is not the
        // current one, so it may not be joined to one that is.
        f->second->addComponent(other);
        CommandManager::Data::Conduit::create(u->id(), other->id());
        // All three calls leave no trace: no empty step on the stack, no follow-up work in the
        // log, and nothing attached to the valid upstream node.
        QCOMPARE(f->stack()->count(), 0);
        QVERIFY(f->log.isEmpty());
        QCOMPARE(u->numConduits(), 0);
    }
};

MORNVALE_TEST(tst_CreationOperations);
#include "tst_CreationOperations.moc"
