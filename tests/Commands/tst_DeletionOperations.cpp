// Deletion with its cascades: what each delete takes with it, what it repairs (control devices,
// rotations), that one undo restores everything and redo deletes it again, and the orders that undo
// restores in the nodes' attached lists.
#include "Commands/CommandManager.h"
#include "CommandsFixture.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/NetworkFixture.h"
#include "ScenarioReferences.h"
#include "SelectionManager.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

QString nameOf(const Data_Component *component)
{
    if (!component)
        return QStringLiteral("-");
    if (component->componentType() == ComponentType::NodeLabel)
        return QStringLiteral("label of ") +
               nameOf(static_cast<const Data_Component_NodeLabel *>(component)->node());
    if (component->componentType() == ComponentType::ConduitLabel)
        return QStringLiteral("label of ") +
               nameOf(static_cast<const Data_Component_ConduitLabel *>(component)->m_ConduitComponent);
    return component->name();
}

template <typename List> QString sortedNames(const List &components)
{
    QStringList names;
    for (const auto *component : components)
        names.append(nameOf(component));
    names.sort();
    return names.join(QLatin1Char(','));
}

// Everything the deletions change, in a form independent of the orders that undo does not restore
// (the component list, the attached lists apart from the primary conduit, the maps).
QStringList describe(Data_Scenario *scenario)
{
    QStringList lines;
    for (Data_Component *component : scenario->listComponents()) {
        QString line = nameOf(component);
        switch (component->componentType()) {
        case ComponentType::Node: {
            Data_Component_Node *node = component->toNode();
            line += QStringLiteral(" rotation %1 label %2 attached %3 primary %4")
                        .arg(node->rotation(), 0, 'f', 6)
                        .arg(nameOf(node->nodeLabel()), sortedNames(node->m_ListAttachedComponents),
                             nameOf(node->primaryDownstreamConduit()));
            break;
        }
        case ComponentType::Conduit: {
            Data_Component_Conduit *conduit = component->toConduit();
            line += QStringLiteral(" from %1 to %2 label %3")
                        .arg(nameOf(conduit->nodeUS()), nameOf(conduit->nodeDS()),
                             nameOf(conduit->conduitLabel()));
            break;
        }
        case ComponentType::ControlDevice:
            line += QStringLiteral(" link %1 attached %2")
                        .arg(nameOf(component->toControlDevice()->m_Link),
                             nameOf(component->toControlDevice()->attachedToConduit()));
            break;
        case ComponentType::Catchment:
            line += QStringLiteral(" link ") + nameOf(component->toCatchment()->link());
            break;
        case ComponentType::FlowInput:
            line += QStringLiteral(" link ") + nameOf(component->toFlowInput()->link());
            break;
        case ComponentType::FlowGage:
            line += QStringLiteral(" links ") + sortedNames(component->toFlowGage()->links());
            break;
        case ComponentType::StorageArea:
            line += QStringLiteral(" links ") + sortedNames(component->toStorageArea()->listLinksDS());
            break;
        case ComponentType::Link:
            line += QStringLiteral(" from %1 to %2")
                        .arg(nameOf(component->toLink()->source()), nameOf(component->toLink()->target()));
            break;
        default:
            break;
        }
        lines.append(line);
    }
    const QList<Data_Component *> targets = scenario->linkMapTargets();
    const QList<Data_Component_Link *> links = scenario->linkMapLinks();
    for (qsizetype i = 0; i < targets.size(); ++i)
        lines.append(QStringLiteral("map ") + nameOf(links.at(i)) + QStringLiteral(" into ") +
                     nameOf(targets.at(i)));
    const QList<Data_Component_Node *> laterals = scenario->lateralMapNodes();
    const QList<Data_Component_Conduit *> mains = scenario->lateralMapConduits();
    for (qsizetype i = 0; i < laterals.size(); ++i)
        lines.append(QStringLiteral("lateral ") + nameOf(laterals.at(i)) + QStringLiteral(" on ") +
                     nameOf(mains.at(i)));
    lines.sort();
    return lines;
}

QStringList componentNames(Data_Scenario *scenario)
{
    QStringList names;
    for (Data_Component *component : scenario->listComponents())
        if (component->componentType() != ComponentType::NodeLabel &&
            component->componentType() != ComponentType::ConduitLabel)
            names.append(component->name());
    names.sort();
    return names;
}

} // namespace

class tst_DeletionOperations : public QObject
{
    Q_OBJECT

    std::unique_ptr<CommandsFixture> f;
    std::unique_ptr<NetworkFixture> net;
    QHash<QString, Data_Component *> m_Named;

    Data_Component_Node *node(const QString &name, const QPointF &position)
    {
        Data_Component_Node *created = f->node(position);
        created->setName(name);
        m_Named.insert(name, created);
        return created;
    }

    Data_Component_Conduit *conduit(const QString &name, Data_Component_Node *upstream,
                                    Data_Component_Node *downstream)
    {
        Data_Component_Conduit *created = f->conduit(upstream, downstream);
        created->setName(name);
        m_Named.insert(name, created);
        return created;
    }

    Data_Component_Link *link(Data_Component *source, Data_Component *target)
    {
        Data_Component_Link *created = net->link(source, target);
        m_Named.insert(created->name(), created);
        return created;
    }

    template <typename Kind> Kind *named(const QString &name)
    {
        auto *created = f->add<Kind>();
        created->setName(name);
        m_Named.insert(name, created);
        return created;
    }

    Data_Component *operator[](const QString &name) const
    {
        return m_Named.value(name);
    }

    // U1 -A-> N -B-> D -X-> E, N -C-> E; the lateral node LT sits on B and drains U2 through the
    // lateral conduit LC. K drains to N, FI to U1, K2 to the control device CD, which drains to D
    // and controls B there. N has an outlet link to S and S one back to N; G gauges C.
    void buildNetwork()
    {
        Data_Component_Node *u1 = node("U1", QPointF(0, 100));
        Data_Component_Node *n = node("N", QPointF(100, 100));
        Data_Component_Node *d = node("D", QPointF(200, 100));
        Data_Component_Node *e = node("E", QPointF(300, 100));
        Data_Component_Node *u2 = node("U2", QPointF(150, 200));
        Data_Component_Node *lt = node("LT", QPointF(150, 100));
        conduit("A", u1, n);
        Data_Component_Conduit *b = conduit("B", n, d);
        conduit("C", n, e);
        conduit("X", d, e);
        net->lateralConnection(lt, b);
        conduit("LC", u2, lt);
        for (Data_Component_Node *each : {u1, n, d, e, u2})
            each->setRotation(each->automaticRotation());

        auto *k = named<Data_Component_Catchment>("K");
        link(k, n);
        auto *fi = named<Data_Component_FlowInput>("FI");
        link(fi, u1);
        auto *cd = named<Data_Component_ControlDevice>("CD");
        link(cd, d);
        cd->setAttachedToConduit(b);
        auto *k2 = named<Data_Component_Catchment>("K2");
        link(k2, cd);
        auto *s = named<Data_Component_StorageArea>("S");
        link(n, s);
        link(s, n);
        auto *g = named<Data_Component_FlowGage>("G");
        link(g, (*this)["C"]);
    }

    void expectOneDeleteStep()
    {
        QCOMPARE(f->stack()->count(), 1);
        QCOMPARE(f->stack()->text(0), QStringLiteral("Delete"));
        // One end of series: one design run, then the refresh.
        QCOMPARE(f->log.count(QStringLiteral("design")), 1);
        QCOMPARE(f->log.last(), QStringLiteral("refresh"));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<CommandsFixture>();
        net = std::make_unique<NetworkFixture>(f->first);
        m_Named.clear();
    }

    void cleanup()
    {
        net.reset();
        f.reset();
    }

    void cascades_data()
    {
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<int>("children");
        QTest::addColumn<QString>("deviceAttachedTo");

        QTest::newRow("catchment") << QStringList{"K"} << QStringList{"K", "K>N"} << 2 << "B";
        QTest::newRow("flow input") << QStringList{"FI"} << QStringList{"FI", "FI>U1"} << 2 << "B";
        QTest::newRow("flow gauge") << QStringList{"G"} << QStringList{"G", "G>C"} << 2 << "B";
        QTest::newRow("storage area") << QStringList{"S"} << QStringList{"S", "S>N", "N>S"} << 3 << "B";
        // The deleted device keeps what it controlled, for its undo.
        QTest::newRow("control device")
            << QStringList{"CD"} << QStringList{"CD", "CD>D", "K2>CD"} << 3 << "B";
        // The link, and the device's attachment.
        QTest::newRow("device's link") << QStringList{"CD>D"} << QStringList{"CD>D"} << 2 << "-";
        QTest::newRow("other link") << QStringList{"N>S"} << QStringList{"N>S"} << 1 << "B";
        // The lateral cascade first, then B; the device moves to D's outlet X, N and D turn.
        QTest::newRow("main conduit") << QStringList{"B"} << QStringList{"B", "LC", "LT"} << -1 << "X";
        QTest::newRow("lateral conduit") << QStringList{"LC"} << QStringList{"LC", "LT"} << -1 << "B";
        QTest::newRow("lateral node") << QStringList{"LT"} << QStringList{"LC", "LT"} << -1 << "B";
        QTest::newRow("node") << QStringList{"N"}
                              << QStringList{"N", "A", "B", "C", "LC", "LT", "K>N", "N>S", "S>N", "G>C"} << -1
                              << "X";
        QTest::newRow("node with the gauge's conduit deleted first")
            << QStringList{"C", "G>C", "N"}
            << QStringList{"N", "A", "B", "C", "LC", "LT", "K>N", "N>S", "S>N", "G>C"} << -1 << "X";
    }

    void cascades()
    {
        QFETCH(QStringList, deleted);
        QFETCH(QStringList, gone);
        QFETCH(int, children);
        QFETCH(QString, deviceAttachedTo);
        buildNetwork();
        const QStringList before = describe(f->first);
        QStringList expectedNames = componentNames(f->first);
        for (const QString &name : gone)
            expectedNames.removeOne(name);

        QList<ComponentID> picked;
        for (const QString &name : deleted) {
            Data_Component *component = (*this)[name];
            QVERIFY(component);
            picked.append(component->id());
        }
        SelectionManager::selectComponents_Group_Reset(picked);
        f->clearLog();
        CommandManager::Data::deleteSelectedComponents();
        expectOneDeleteStep();
        if (children >= 0 && deleted.size() == 1) {
            // Through the selection the step holds one nested series per deleted component.
            QCOMPARE(f->stack()->command(0)->childCount(), children);
        }
        QVERIFY(SelectionManager::currentSelection_All().isEmpty());
        QCOMPARE(componentNames(f->first), expectedNames);
        QCOMPARE(danglingReferences(f->first), QStringList());
        QCOMPARE(nameOf(static_cast<Data_Component_ControlDevice *>((*this)["CD"])->attachedToConduit()),
                 deviceAttachedTo);
        const QStringList after = describe(f->first);

        CommandManager::undoCommand();
        QCOMPARE(describe(f->first), before);
        CommandManager::redoCommand();
        QCOMPARE(describe(f->first), after);
        CommandManager::undoCommand();
        QCOMPARE(describe(f->first), before);
    }

    // Each operation alone makes the same one step.
    void operationsOutsideASelection()
    {
        buildNetwork();
        const QStringList before = describe(f->first);
        f->clearLog();
        CommandManager::Data::Node::destroy((*this)["N"]->id());
        expectOneDeleteStep();
        QVERIFY(!f->first->containsComponent((*this)["N"]));
        QCOMPARE(danglingReferences(f->first), QStringList());
        CommandManager::undoCommand();
        QCOMPARE(describe(f->first), before);

        // IDs that find nothing make no step.
        CommandManager::Data::Conduit::destroy((*this)["N"]->id());
        CommandManager::Data::Node::destroy(ComponentID::INVALID_ID);
        f->project->scenarioManager()->m_CurrentScenario = f->second;
        CommandManager::Data::Catchment::destroy((*this)["K"]->id());
        f->project->scenarioManager()->m_CurrentScenario = f->first;
        QCOMPARE(f->stack()->count(), 1);
    }

    void selectionOfLabelsOnly()
    {
        buildNetwork();
        const QStringList before = describe(f->first);
        auto *n = static_cast<Data_Component_Node *>((*this)["N"]);
        auto *a = static_cast<Data_Component_Conduit *>((*this)["A"]);
        SelectionManager::selectComponents_Group_Reset({n->nodeLabel()->id(), a->conduitLabel()->id()});
        f->clearLog();
        CommandManager::Data::deleteSelectedComponents();
        expectOneDeleteStep();
        QCOMPARE(f->stack()->command(0)->childCount(), 0);
        QCOMPARE(describe(f->first), before);
    }

    // A node and one of its conduits in either order: both deleted once.
    void selectionWithANodeAndItsConduit_data()
    {
        QTest::addColumn<bool>("nodeFirst");
        QTest::newRow("node first") << true;
        QTest::newRow("conduit first") << false;
    }

    void selectionWithANodeAndItsConduit()
    {
        QFETCH(bool, nodeFirst);
        Data_Component_Node *upstream = node("P", QPointF(0, 0));
        Data_Component_Node *downstream = node("Q", QPointF(10, 0));
        Data_Component_Conduit *pipe = conduit("R", upstream, downstream);
        const QStringList before = describe(f->first);
        SelectionManager::selectComponents_Group_Reset(nodeFirst
                                                           ? QList<ComponentID>{upstream->id(), pipe->id()}
                                                           : QList<ComponentID>{pipe->id(), upstream->id()});
        CommandManager::Data::deleteSelectedComponents();
        QCOMPARE(componentNames(f->first), QStringList{"Q"});
        QVERIFY(downstream->m_ListAttachedComponents.isEmpty());
        CommandManager::undoCommand();
        QCOMPARE(describe(f->first), before);
    }

    // Undo puts a deleted conduit back where it stood among its upstream node's attachments, so a
    // primary outlet is primary again; at its downstream node it comes back last.
    void positionsAtTheEndNodes_data()
    {
        QTest::addColumn<int>("deletedIndex");
        QTest::newRow("primary outlet") << 0;
        QTest::newRow("between two") << 1;
        QTest::newRow("last") << 3;
    }

    void positionsAtTheEndNodes()
    {
        QFETCH(int, deletedIndex);
        // H's list: O1, O2, link H>T, O3; every outlet drains into J, whose list starts with I.
        Data_Component_Node *h = node("H", QPointF(0, 0));
        Data_Component_Node *j = node("J", QPointF(100, 0));
        Data_Component_Node *t = node("T", QPointF(0, 100));
        Data_Component_Node *i = node("I", QPointF(200, 0));
        conduit("I1", i, j);
        conduit("O1", h, j);
        conduit("O2", h, j);
        link(h, t);
        conduit("O3", h, j);
        const QList<Data_Component *> atH = h->m_ListAttachedComponents;
        const QList<Data_Component *> atJ = j->m_ListAttachedComponents;
        auto *deleted = static_cast<Data_Component_Conduit *>(atH.at(deletedIndex));
        QCOMPARE(h->primaryDownstreamConduit(), (*this)["O1"]);

        CommandManager::Data::Conduit::destroy(deleted->id());
        QVERIFY(!h->m_ListAttachedComponents.contains(deleted));
        QCOMPARE(h->primaryDownstreamConduit(), deletedIndex == 0 ? (*this)["O2"] : (*this)["O1"]);

        CommandManager::undoCommand();
        QCOMPARE(h->m_ListAttachedComponents, atH);
        QCOMPARE(h->primaryDownstreamConduit(), (*this)["O1"]);
        QList<Data_Component *> expectedAtJ = atJ;
        expectedAtJ.removeOne(deleted);
        expectedAtJ.append(deleted);
        QCOMPARE(j->m_ListAttachedComponents, expectedAtJ);
    }

    // Undoing a node's deletion: the node's outlets and links come back in their order, its inlets
    // after them (an inlet's place is kept at its upstream node).
    void positionsAfterANodeDeletion()
    {
        Data_Component_Node *u = node("U", QPointF(0, 0));
        Data_Component_Node *m = node("M", QPointF(100, 0));
        Data_Component_Node *d1 = node("D1", QPointF(200, 0));
        Data_Component_Node *d2 = node("D2", QPointF(200, 100));
        Data_Component_Node *t = node("T", QPointF(100, 100));
        conduit("IN", u, m);
        conduit("OUT1", m, d1);
        link(m, t);
        conduit("OUT2", m, d2);
        Data_Component_Conduit *other = conduit("UOUT", u, d1);
        const QList<Data_Component *> atU = u->m_ListAttachedComponents;
        CommandManager::Data::Node::destroy(m->id());
        QCOMPARE(u->m_ListAttachedComponents, QList<Data_Component *>{other});
        CommandManager::undoCommand();
        QCOMPARE(u->m_ListAttachedComponents, atU);
        QCOMPARE(m->m_ListAttachedComponents,
                 (QList<Data_Component *>{(*this)["OUT1"], (*this)["M>T"], (*this)["OUT2"], (*this)["IN"]}));
        QCOMPARE(m->primaryDownstreamConduit(), (*this)["OUT1"]);
    }

    // A device controlling the deleted conduit moves to its node's first outlet, else its first
    // inlet, else to none.
    void controlDeviceReattached_data()
    {
        QTest::addColumn<bool>("outlet");
        QTest::addColumn<bool>("otherInlet");
        QTest::addColumn<QString>("attachedTo");
        QTest::newRow("first outlet") << true << true << "OUT";
        QTest::newRow("other inlet") << false << true << "IN2";
        QTest::newRow("none") << false << false << "-";
    }

    void controlDeviceReattached()
    {
        QFETCH(bool, outlet);
        QFETCH(bool, otherInlet);
        QFETCH(QString, attachedTo);
        Data_Component_Node *w = node("W", QPointF(100, 0));
        Data_Component_Conduit *inlet = conduit("IN1", node("V", QPointF(0, 0)), w);
        if (otherInlet)
            conduit("IN2", node("V2", QPointF(0, 50)), w);
        if (outlet)
            conduit("OUT", w, node("Z", QPointF(200, 0)));
        auto *device = named<Data_Component_ControlDevice>("CD");
        link(device, w);
        device->setAttachedToConduit(inlet);
        // A device elsewhere keeps its conduit.
        auto *bystander = named<Data_Component_ControlDevice>("CD2");
        link(bystander, w);
        Data_Component_Conduit *kept =
            otherInlet ? static_cast<Data_Component_Conduit *>((*this)["IN2"]) : nullptr;
        bystander->setAttachedToConduit(kept);

        CommandManager::Data::Conduit::destroy(inlet->id());
        QCOMPARE(nameOf(device->attachedToConduit()), attachedTo);
        QCOMPARE(bystander->attachedToConduit(), kept);
        CommandManager::undoCommand();
        QCOMPARE(device->attachedToConduit(), inlet);
    }

    // A device whose link was moved to a storage area keeps its conduit for a later link back to a
    // node; deleting that conduit, alone or with its node, must not leave the device holding it.
    void controlDeviceKeepingAConduitElsewhere_data()
    {
        QTest::addColumn<QString>("deleted");
        QTest::newRow("conduit") << "P";
        QTest::newRow("its upstream node") << "V";
    }

    void controlDeviceKeepingAConduitElsewhere()
    {
        QFETCH(QString, deleted);
        Data_Component_Node *w = node("W", QPointF(100, 0));
        Data_Component_Conduit *pipe = conduit("P", node("V", QPointF(0, 0)), w);
        auto *device = named<Data_Component_ControlDevice>("CD");
        auto *storage = named<Data_Component_StorageArea>("S");
        link(device, storage);
        device->setAttachedToConduit(pipe);
        const QStringList before = describe(f->first);

        Data_Component *target = (*this)[deleted];
        if (target->isNode())
            CommandManager::Data::Node::destroy(target->id());
        else
            CommandManager::Data::Conduit::destroy(target->id());
        expectOneDeleteStep();
        QCOMPARE(device->attachedToConduit(), nullptr);
        QCOMPARE(danglingReferences(f->first), QStringList());
        CommandManager::undoCommand();
        QCOMPARE(device->attachedToConduit(), pipe);
        QCOMPARE(describe(f->first), before);
        CommandManager::redoCommand();
        QCOMPARE(device->attachedToConduit(), nullptr);
    }

    void lateralConduitTurnsItsUpstreamNode_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("unlocked") << false;
        QTest::newRow("locked") << true;
    }

    void lateralConduitTurnsItsUpstreamNode()
    {
        QFETCH(bool, locked);
        Data_Component_Node *a = node("A0", QPointF(0, 0));
        Data_Component_Node *b = node("B0", QPointF(100, 0));
        Data_Component_Conduit *main = conduit("M", a, b);
        Data_Component_Node *lateral = node("L", QPointF(50, 0));
        net->lateralConnection(lateral, main);
        Data_Component_Node *upstream = node("P", QPointF(50, 50));
        Data_Component_Conduit *lateralConduit = conduit("LC", upstream, lateral);
        upstream->setRotation(30.0);
        upstream->setFlag_RotationLocked(locked);

        CommandManager::Data::Conduit::destroy(lateralConduit->id());
        QCOMPARE(componentNames(f->first), (QStringList{"A0", "B0", "M", "P"}));
        QVERIFY(f->first->lateralMapNodes().isEmpty());
        // Without conduits a node's automatic rotation is 0.
        QCOMPARE(upstream->rotation(), locked ? 30.0 : 0.0);
        CommandManager::undoCommand();
        QCOMPARE(upstream->rotation(), 30.0);
        QCOMPARE(f->first->getMainConduitFromLateralNode(lateral), main);
    }

    // Links into or out of a lateral node go with it, so that none is left pointing at a node that
    // is gone.
    void linksOfALateralNode()
    {
        Data_Component_Node *a = node("A0", QPointF(0, 0));
        Data_Component_Node *b = node("B0", QPointF(100, 0));
        Data_Component_Conduit *main = conduit("M", a, b);
        Data_Component_Node *lateral = node("L", QPointF(50, 0));
        net->lateralConnection(lateral, main);
        Data_Component_Conduit *lateralConduit = conduit("LC", node("P", QPointF(50, 50)), lateral);
        auto *catchment = named<Data_Component_Catchment>("K");
        link(catchment, lateral);
        auto *device = named<Data_Component_ControlDevice>("CD");
        link(device, lateral);
        device->setAttachedToConduit(lateralConduit);
        const QStringList before = describe(f->first);

        CommandManager::Data::Node::destroy(lateral->id());
        QCOMPARE(componentNames(f->first), (QStringList{"A0", "B0", "CD", "K", "M", "P"}));
        QCOMPARE(danglingReferences(f->first), QStringList());
        QCOMPARE(catchment->link(), nullptr);
        QCOMPARE(device->attachedToConduit(), nullptr);
        CommandManager::undoCommand();
        QCOMPARE(describe(f->first), before);
    }

    // A lateral node without its conduit leaves no connection behind.
    void lateralNodeWithoutAConduit()
    {
        Data_Component_Conduit *main = conduit("M", node("A0", QPointF(0, 0)), node("B0", QPointF(100, 0)));
        Data_Component_Node *lateral = node("L", QPointF(50, 0));
        net->lateralConnection(lateral, main);
        CommandManager::Data::Node::destroy(lateral->id());
        QVERIFY(f->first->lateralMapNodes().isEmpty());
        QCOMPARE(f->stack()->command(0)->childCount(), 2);
        CommandManager::undoCommand();
        QCOMPARE(f->first->getMainConduitFromLateralNode(lateral), main);
        QCOMPARE(f->first->getLateralNodesFromMainConduit(main), QList<Data_Component_Node *>{lateral});
    }

    // Lateral connections of a damaged file that lead back to the conduit being deleted: the
    // cascade stops at the conduit whose deletion is under way and still deletes everything.
    void lateralCycles_data()
    {
        QTest::addColumn<bool>("twoConduits");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QStringList>("remaining");
        // C1 drains U1 into L2, a lateral node on C2; C2 drains U2 into L1, a lateral node on C1.
        QTest::newRow("two, conduit") << true << "C1" << QStringList{"U1", "U2"};
        QTest::newRow("two, lateral node") << true << "L2" << QStringList{"U1", "U2"};
        QTest::newRow("two, upstream node") << true << "U1" << QStringList{"U2"};
        // C1 drains U1 into L1, a lateral node on C1 itself.
        QTest::newRow("one, conduit") << false << "C1" << QStringList{"U1"};
        QTest::newRow("one, lateral node") << false << "L1" << QStringList{"U1"};
    }

    void lateralCycles()
    {
        QFETCH(bool, twoConduits);
        QFETCH(QString, deleted);
        QFETCH(QStringList, remaining);
        Data_Component_Node *u1 = node("U1", QPointF(0, 0));
        Data_Component_Node *l1 = node("L1", QPointF(50, 50));
        if (twoConduits) {
            Data_Component_Node *u2 = node("U2", QPointF(0, 100));
            Data_Component_Node *l2 = node("L2", QPointF(50, 150));
            Data_Component_Conduit *c1 = conduit("C1", u1, l2);
            Data_Component_Conduit *c2 = conduit("C2", u2, l1);
            net->lateralConnection(l1, c1);
            net->lateralConnection(l2, c2);
        } else {
            Data_Component_Conduit *c1 = conduit("C1", u1, l1);
            net->lateralConnection(l1, c1);
        }
        const QStringList before = describe(f->first);

        SelectionManager::selectComponents_Group_Reset({(*this)[deleted]->id()});
        CommandManager::Data::deleteSelectedComponents();
        QCOMPARE(f->stack()->count(), 1);
        QCOMPARE(componentNames(f->first), remaining);
        QVERIFY(f->first->lateralMapNodes().isEmpty());
        QCOMPARE(danglingReferences(f->first), QStringList());
        const QStringList after = describe(f->first);
        CommandManager::undoCommand();
        QCOMPARE(describe(f->first), before);
        CommandManager::redoCommand();
        QCOMPARE(describe(f->first), after);
    }

    // A lateral node L on the main conduit M (A0 > B0) holds its lateral conduit LC from P and one
    // more conduit Y, which came to it in one of four ways. Deleting L, M or M's node deletes L like
    // any node, with all its conduits; deleting LC, or P with it, leaves L on M with the conduit it
    // still holds; L goes with its last conduit.
    void lateralNodeHoldingMoreThanItsLateralConduit_data()
    {
        QTest::addColumn<QString>("arrival");
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QStringList>("gone");

        const QList<std::pair<const char *, QString>> arrivals = {
            {"drawn into it", QStringLiteral("created into")},
            {"drawn out of it", QStringLiteral("created out of")},
            {"upstream end moved onto it", QStringLiteral("upstream end moved")},
            {"downstream end moved onto it", QStringLiteral("downstream end moved")}};
        const QList<std::tuple<const char *, QStringList, QStringList>> deletions = {
            {"lateral conduit", {"LC"}, {"LC"}},
            {"lateral conduit's upstream node", {"P"}, {"P", "LC"}},
            {"other conduit", {"Y"}, {"Y"}},
            {"lateral node", {"L"}, {"L", "LC", "Y"}},
            {"main conduit", {"M"}, {"M", "L", "LC", "Y"}},
            {"main conduit's node", {"A0"}, {"A0", "M", "L", "LC", "Y"}},
            {"both of its conduits", {"LC", "Y"}, {"LC", "Y", "L"}},
            {"both of its conduits, other first", {"Y", "LC"}, {"LC", "Y", "L"}},
            {"lateral conduit and main conduit", {"LC", "M"}, {"M", "L", "LC", "Y"}},
            {"lateral node and lateral conduit's upstream node", {"L", "P"}, {"P", "L", "LC", "Y"}}};
        for (const auto &[arrivalName, arrival] : arrivals)
            for (const auto &[deletionName, deleted, gone] : deletions)
                QTest::addRow("%s, %s", arrivalName, deletionName) << arrival << deleted << gone;
    }

    void lateralNodeHoldingMoreThanItsLateralConduit()
    {
        QFETCH(QString, arrival);
        QFETCH(QStringList, deleted);
        QFETCH(QStringList, gone);
        using namespace CommandManager::Data;

        Data_Component_Node *a0 = node("A0", QPointF(0, 0));
        Data_Component_Conduit *main = conduit("M", a0, node("B0", QPointF(100, 0)));
        Data_Component_Node *lateral = node("L", QPointF(50, 0));
        net->lateralConnection(lateral, main);
        Data_Component_Node *p = node("P", QPointF(50, 50));
        Data_Component_Node *q = node("Q", QPointF(0, -50));
        Data_Component_Node *r = node("R", QPointF(100, -50));
        // As the plan makes them: the lateral conduit drawn into the new lateral node, then Y.
        auto drawn = [&](const QString &name, Data_Component_Node *from, Data_Component_Node *to) {
            Conduit::create(from->id(), to->id());
            Data_Component_Conduit *created = from->listConduitsDS().last();
            created->setName(name);
            m_Named.insert(name, created);
            return created;
        };
        Data_Component_Conduit *y = nullptr;
        if (arrival == QLatin1String("downstream end moved")) {
            // A downstream end moved onto a lateral node that holds its lateral conduit alone goes
            // to that conduit's start, so Y arrives before LC.
            y = conduit("Y", q, r);
            Conduit::moveEnd(y->id(), lateral->id(), 1);
            drawn(QStringLiteral("LC"), p, lateral);
        } else {
            drawn(QStringLiteral("LC"), p, lateral);
            if (arrival == QLatin1String("created into"))
                y = drawn(QStringLiteral("Y"), q, lateral);
            else if (arrival == QLatin1String("created out of"))
                y = drawn(QStringLiteral("Y"), lateral, r);
            else {
                y = conduit("Y", q, r);
                Conduit::moveEnd(y->id(), lateral->id(), 0);
            }
        }
        QCOMPARE(lateral->numConduits(), 2);
        QVERIFY(y->nodeUS() == lateral || y->nodeDS() == lateral);
        // Links into and out of the lateral node go with it, and only with it.
        auto *catchment = named<Data_Component_Catchment>("K");
        link(catchment, lateral);
        link(lateral, r);

        const int stepsBefore = f->stack()->index();
        const QStringList before = describe(f->first);
        QHash<Data_Component_Node *, QList<Data_Component_Conduit *>> outletsBefore;
        for (Data_Component_Node *each : f->first->listNodes())
            outletsBefore.insert(each, each->listConduitsDS());
        QStringList expectedNames = componentNames(f->first);
        for (const QString &name : gone)
            expectedNames.removeOne(name);
        const bool lateralStays = !gone.contains(QStringLiteral("L"));
        if (!lateralStays) {
            expectedNames.removeOne(QStringLiteral("K>L"));
            expectedNames.removeOne(QStringLiteral("L>R"));
        }

        QList<ComponentID> picked;
        for (const QString &name : deleted)
            picked.append((*this)[name]->id());
        SelectionManager::selectComponents_Group_Reset(picked);
        deleteSelectedComponents();
        QCOMPARE(f->stack()->index(), stepsBefore + 1);
        QCOMPARE(f->stack()->text(stepsBefore), QStringLiteral("Delete"));
        QCOMPARE(componentNames(f->first), expectedNames);
        QCOMPARE(danglingReferences(f->first), QStringList());
        QCOMPARE(f->first->getMainConduitFromLateralNode(lateral), lateralStays ? main : nullptr);
        QCOMPARE(f->first->lateralMapNodes().size(), lateralStays ? 1 : 0);
        QCOMPARE(catchment->link() != nullptr, lateralStays);
        const QStringList after = describe(f->first);

        // One undo brings everything back, each node's outlets in their order too (a conduit's
        // place is kept at its upstream node).
        CommandManager::undoCommand();
        QCOMPARE(describe(f->first), before);
        for (auto it = outletsBefore.cbegin(); it != outletsBefore.cend(); ++it)
            QCOMPARE(it.key()->listConduitsDS(), it.value());
        QCOMPARE(f->first->getMainConduitFromLateralNode(lateral), main);
        CommandManager::redoCommand();
        QCOMPARE(describe(f->first), after);
        QCOMPARE(danglingReferences(f->first), QStringList());
    }
};

MORNVALE_TEST(tst_DeletionOperations);
#include "tst_DeletionOperations.moc"
