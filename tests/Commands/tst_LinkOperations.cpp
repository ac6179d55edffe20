// Linking components through the operations: accepted targets, links already in place, the
// replacement of a single-link source's previous link, control-device attachment, target
// reassignment and primary conduits.
#include "Commands/CommandManager.h"
#include "CommandsFixture.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/NetworkFixture.h"
#include "DataGetter.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

using LinkAssign = void (*)(ComponentID, ComponentID);

// An assignment operation and the name of the source it is called for.
struct LinkCase
{
    // Key into m_Named. assign() also uses it as the left half of the expected pair, so it has to
    // equal the component's own name: source "C" and target "N" give "C>N".
    QString source;
    // A plain function pointer taking the source ID first and the target ID second. Since the
    // operations share this signature, one test body can run all of them.
    LinkAssign assign;
};

} // namespace

// QTest keeps the values of a data column by metatype, so addColumn<LinkCase> and QFETCH need this
// declaration. It stands outside the unnamed namespace because the macro specializes a Qt template
// and has to be used at global scope.
Q_DECLARE_METATYPE(LinkCase)

class tst_LinkOperations : public QObject
{
    Q_OBJECT

    std::unique_ptr<CommandsFixture> f;
    // Built from f->first, so it is declared after f and goes before it, both in cleanup() and
    // when the members are destroyed in reverse order.
    std::unique_ptr<NetworkFixture> net;
    // The network every case draws from: nodes N, B (joined by the conduit NC) and M, storage area
    // S, catchment C, flow input F, control device D and flow gauge G.
    QHash<QString, Data_Component *> m_Named;

    // Asked from the project at each call and not stored, so the checks after an undo or a redo
    // read the scenario that is current at that moment.
    Data_Scenario *scenario() const
    {
        return f->project->currentScenario();
    }

    // QHash::value gives nullptr for an unknown name, and callers such as assign() dereference the
    // result unchecked. A name used in a data row therefore has to be inserted in init() first.
    Data_Component *named(const QString &name) const
    {
        return m_Named.value(name);
    }

    // Turns the link map into readable pairs such as "C>N". The source name is read from the link
    // but the target name from the map, so an entry filed under the wrong target shows up even
    // when the link's own m_Target is right.
    QStringList linkMap() const
    {
        QStringList pairs;
        const QList<Data_Component *> targets = scenario()->linkMapTargets();
        const QList<Data_Component_Link *> links = scenario()->linkMapLinks();
        // The two lists are parallel: the target at index i belongs to the link at index i. The
        // bound comes from the targets alone, so the list of links may not be shorter.
        for (qsizetype i = 0; i < targets.size(); ++i)
            pairs.append(links.at(i)->m_Source->name() + QStringLiteral(">") + targets.at(i)->name());
        return pairs;
    }

    // Looks at the whole stack, so it works only where nothing else has pushed a step: callers
    // build their network through the fixture, or clear the stack first. A failing QCOMPARE
    // returns from this helper only, and the calling test runs on.
    void expectOneStep(const QString &title, int children)
    {
        // Compared first, because command(0) is null on an empty stack and the last check
        // dereferences it.
        QCOMPARE(f->stack()->count(), 1);
        QCOMPARE(f->stack()->text(0), title);
        QCOMPARE(f->stack()->command(0)->childCount(), children);
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and before each data row, so no row sees the
    // links or undo steps of the one before.
    void init()
    {
        f = std::make_unique<CommandsFixture>();
        // Components made through this fixture leave no undo step. The rows that expect a stack
        // count of 0 after this setup depend on that.
        net = std::make_unique<NetworkFixture>(f->first);
        // The hash holds plain pointers and owns nothing; the entries of the previous row belong
        // to a network that cleanup() has already torn down.
        m_Named.clear();
        // N and B are kept in locals as well, since conduit() takes nodes while m_Named hands out
        // base class pointers.
        Data_Component_Node *n = net->node(QStringLiteral("N"));
        Data_Component_Node *below = net->node(QStringLiteral("B"));
        m_Named.insert(QStringLiteral("N"), n);
        m_Named.insert(QStringLiteral("B"), below);
        m_Named.insert(QStringLiteral("M"), net->node(QStringLiteral("M")));
        // NC leaves N and enters B, and M stays without conduits. defaultConduit() needs all three
        // situations.
        m_Named.insert(QStringLiteral("NC"), net->conduit(QStringLiteral("NC"), n, below));
        m_Named.insert(QStringLiteral("S"), net->storageArea(QStringLiteral("S")));
        m_Named.insert(QStringLiteral("C"), net->catchment(QStringLiteral("C")));
        m_Named.insert(QStringLiteral("F"), net->flowInput(QStringLiteral("F")));
        m_Named.insert(QStringLiteral("D"), net->controlDevice(QStringLiteral("D")));
        m_Named.insert(QStringLiteral("G"), net->flowGage(QStringLiteral("G")));
    }

    void cleanup()
    {
        // The network fixture was built from f->first, so it is released while f still exists.
        net.reset();
        f.reset();
    }

    // Titles are compared exactly, and the operations differ in one capital: catchment, flow input
    // and node use "Assign link", while control device, storage area and flow gauge use "Assign
    // Link". For a declined row the number of children is only a filler, as assign() returns
    // before comparing it.
    void assign_data()
    {
        using namespace CommandManager::Data;
        QTest::addColumn<LinkCase>("source");
        QTest::addColumn<QString>("target");
        // Empty when the operation declines.
        QTest::addColumn<QString>("title");
        // Child commands inside the one step. Creating the link and attaching it to its source
        // make 2; a control device linked to a node with a conduit needs one more to take that
        // conduit, which makes 3.
        QTest::addColumn<int>("children");

        const LinkCase catchment{QStringLiteral("C"), &Catchment::assignLink};
        const LinkCase flowInput{QStringLiteral("F"), &FlowInput::assignLink};
        const LinkCase device{QStringLiteral("D"), &ControlDevice::assignLink};
        const LinkCase storage{QStringLiteral("S"), &StorageArea::assignLink};
        // M is the source here, so that the row below can use N as its target without linking a
        // node to itself.
        const LinkCase node{QStringLiteral("M"), &Node::assignLink};
        const LinkCase gauge{QStringLiteral("G"), &FlowGage::assignLink};

        QTest::newRow("catchment to node") << catchment << "N"
                                           << "Assign link" << 2;
        QTest::newRow("catchment to storage area") << catchment << "S"
                                                   << "Assign link" << 2;
        // Acceptance depends on the direction: a catchment can't be linked to a flow gauge, but
        // the row "flow gauge to catchment" is accepted.
        QTest::newRow("catchment to flow gauge") << catchment << "G"
                                                 << "" << 0;
        QTest::newRow("catchment to conduit") << catchment << "NC"
                                              << "" << 0;
        QTest::newRow("flow input to node") << flowInput << "N"
                                            << "Assign link" << 2;
        QTest::newRow("flow input to catchment") << flowInput << "C"
                                                 << "" << 0;
        // The device takes the node's outlet in the same step.
        QTest::newRow("control device to node") << device << "N"
                                                << "Assign Link" << 3;
        // Two children and not three, since a storage area gives the device no conduit to take.
        QTest::newRow("control device to storage area") << device << "S"
                                                        << "Assign Link" << 2;
        QTest::newRow("storage area to node") << storage << "N"
                                              << "Assign Link" << 2;
        QTest::newRow("node to node") << node << "N"
                                      << "Assign link" << 2;
        QTest::newRow("flow gauge to catchment") << gauge << "C"
                                                 << "Assign Link" << 2;
        // A conduit is a valid target for a gauge, though the same conduit is declined for a
        // catchment above.
        QTest::newRow("flow gauge to conduit") << gauge << "NC"
                                               << "Assign Link" << 2;
    }

    // An accepted row goes through three stages: the first assignment, the same assignment
    // repeated, and one undo. A declined row ends after the first call.
    void assign()
    {
        QFETCH(LinkCase, source);
        QFETCH(QString, target);
        QFETCH(QString, title);
        QFETCH(int, children);

        source.assign(named(source.source)->id(), named(target)->id());
        if (title.isEmpty()) {
            // Declining is silent and complete: no undo step, no log entry and no link left
            // behind.
            QCOMPARE(f->stack()->count(), 0);
            QVERIFY(f->log.isEmpty());
            QVERIFY(scenario()->listLinks().isEmpty());
            return;
        }
        expectOneStep(title, children);
        // Compared as a whole list, so a second entry for the same link fails as well as a wrong
        // pair.
        QCOMPARE(linkMap(), QStringList{source.source + QStringLiteral(">") + target});
        const QList<Data_Component_Link *> links = scenario()->listLinks();
        QCOMPARE(links.size(), 1);
        // The number 1 holds because init() rebuilds the network for every row, so this is the
        // first link the scenario names.
        QCOMPARE(links.first()->name(), QStringLiteral("LINK.1"));
        QCOMPARE(links.first()->m_Source, named(source.source));

        // The same target again: already linked.
        source.assign(named(source.source)->id(), named(target)->id());
        // The repeated call may not push even an empty step, or the single undo below would take
        // that one back and leave the link in place.
        QCOMPARE(f->stack()->count(), 1);

        CommandManager::undoCommand();
        // The scenario's list of links and its link map are read separately, so undo has to clear
        // both.
        QVERIFY(scenario()->listLinks().isEmpty());
        QVERIFY(linkMap().isEmpty());
    }

    // A single-link source assigned to another target loses its previous link in the same step, so
    // that it never drains twice; one undo brings the previous link back everywhere.
    void previousLinkIsReplaced_data()
    {
        using namespace CommandManager::Data;
        // There is no column for the number of children, because the replacement takes three for
        // each of these sources.
        QTest::addColumn<LinkCase>("source");
        QTest::addColumn<QString>("title");
        QTest::newRow("catchment") << LinkCase{QStringLiteral("C"), &Catchment::assignLink} << "Assign link";
        QTest::newRow("flow input") << LinkCase{QStringLiteral("F"), &FlowInput::assignLink} << "Assign link";
        QTest::newRow("control device")
            << LinkCase{QStringLiteral("D"), &ControlDevice::assignLink} << "Assign Link";
    }

    // The previous link comes from the fixture and not from an operation, so the stack is still
    // empty when the replacement runs and expectOneStep() counts only that.
    void previousLinkIsReplaced()
    {
        QFETCH(LinkCase, source);
        QFETCH(QString, title);

        Data_Component *s = named(source.source);
        Data_Component_Link *previous = net->link(s, named(QStringLiteral("S")));
        // Each source type holds its link behind its own accessor. The lambda reads it anew at
        // every call, so it follows the assignment and the undo. Anything that is neither a
        // catchment nor a flow input is taken for a control device, so a row with another type
        // needs its own branch.
        auto heldLinks = [s] {
            if (s->isCatchment())
                return s->toCatchment()->link();
            if (s->isFlowInput())
                return s->toFlowInput()->link();
            return s->toControlDevice()->downstreamLink();
        };

        // M has no conduits, so the control device gets no extra child for taking one and gives
        // the same count as the other two sources.
        source.assign(s->id(), named(QStringLiteral("M"))->id());
        // Destroy the previous link, create the new one, attach it.
        expectOneStep(title, 3);
        QCOMPARE(linkMap(), QStringList{source.source + QStringLiteral(">M")});
        QCOMPARE(scenario()->listLinks().size(), 1);
        // The link leaves the scenario, but the object has to live on in the undo step: this same
        // pointer is compared again after the undo.
        QVERIFY(!scenario()->containsComponent(previous));
        // The source's own pointer is checked besides the link map, since the two are kept apart
        // and could disagree.
        QVERIFY(heldLinks() != previous && heldLinks()->m_Target == named(QStringLiteral("M")));

        CommandManager::undoCommand();
        // Compares pointers, so undo has to bring back the very same link object and not an equal
        // new one.
        QCOMPARE(heldLinks(), previous);
        QCOMPARE(linkMap(), QStringList{source.source + QStringLiteral(">S")});
        QCOMPARE(scenario()->listLinks(), QList<Data_Component_Link *>{previous});

        // If redo created the new link without destroying the old one again, the map would hold a
        // pair for S as well as the one for M.
        CommandManager::redoCommand();
        QCOMPARE(linkMap(), QStringList{source.source + QStringLiteral(">M")});
        QCOMPARE(scenario()->listLinks().size(), 1);
    }

    // A flow gauge keeps a list of links, so a second assignment adds to it where a catchment's
    // would replace. Each assignment is a step of its own, and one undo takes back N but leaves C.
    void listSourcesKeepTheirLinks()
    {
        Data_Component *gauge = named(QStringLiteral("G"));
        CommandManager::Data::FlowGage::assignLink(gauge->id(), named(QStringLiteral("C"))->id());
        CommandManager::Data::FlowGage::assignLink(gauge->id(), named(QStringLiteral("N"))->id());
        // The list is compared in order: C was assigned first and stays first.
        QCOMPARE(gauge->toFlowGage()->gagedComponents(),
                 QList<Data_Component *>({named(QStringLiteral("C")), named(QStringLiteral("N"))}));
        CommandManager::undoCommand();
        QCOMPARE(gauge->toFlowGage()->gagedComponents(), QList<Data_Component *>{named(QStringLiteral("C"))});
    }

    void defaultConduit_data()
    {
        QTest::addColumn<QString>("node");
        // The conduit the device controls afterwards; "-" for none.
        QTest::addColumn<QString>("attached");

        // N: NC leaves it. B: NC enters it. M: no conduits.
        QTest::newRow("first leaving conduit") << "N"
                                               << "NC";
        // B has no leaving conduit, so the choice falls back to the one that enters it.
        QTest::newRow("first entering conduit") << "B"
                                                << "NC";
        QTest::newRow("no conduit") << "M"
                                    << "-";
    }

    void defaultConduit()
    {
        QFETCH(QString, node);
        QFETCH(QString, attached);

        auto *device = named(QStringLiteral("D"))->toControlDevice();
        // The conduit is chosen as part of the assignment; no separate call sets it.
        CommandManager::Data::ControlDevice::assignLink(device->id(), named(node)->id());
        QCOMPARE(device->attachedToConduit(), attached == QLatin1String("-") ? nullptr : named(attached));
    }

    // Calls setDefaultConduit() directly, without a link, to check the choice alone. N has two
    // outlets and one entering conduit by then, and the order of its attached components decides
    // which outlet is the primary one.
    void defaultConduitPrefersThePrimaryOutlet()
    {
        Data_Component_Node *n = named(QStringLiteral("N"))->toNode();
        // IN enters N, so it may not be chosen as long as N has an outlet.
        net->conduit(QStringLiteral("IN"), net->node(QStringLiteral("U")), n);
        Data_Component_Conduit *second =
            net->conduit(QStringLiteral("NC2"), n, net->node(QStringLiteral("E")));
        // Puts NC2 ahead of NC, which makes it the primary outlet although it was attached later.
        // QList::move needs a valid index, and indexOf() finds NC2 because the call above has just
        // attached it.
        n->m_ListAttachedComponents.move(n->m_ListAttachedComponents.indexOf(second), 0);
        auto *device = named(QStringLiteral("D"))->toControlDevice();
        CommandManager::Data::ControlDevice::setDefaultConduit(device, n);
        QCOMPARE(device->attachedToConduit(), second);
    }

    // Takes one link from N to M and on to S, then undoes both moves and expects the device's
    // conduit to follow back.
    void reassignTarget()
    {
        auto *device = named(QStringLiteral("D"))->toControlDevice();
        CommandManager::Data::ControlDevice::assignLink(device->id(), named(QStringLiteral("N"))->id());
        // Reassigning changes the target of this same link and doesn't replace it, so the pointer
        // is good for all checks below.
        Data_Component_Link *link = device->downstreamLink();
        QCOMPARE(device->attachedToConduit(), named(QStringLiteral("NC")));

        // Another node: the device takes that node's default conduit.
        Data_Component_Node *m = named(QStringLiteral("M"))->toNode();
        // M gets its only outlet here, through the fixture, so that the device has a conduit to
        // take when the link arrives.
        Data_Component_Conduit *mc = net->conduit(QStringLiteral("MC"), m, net->node(QStringLiteral("E")));
        // Drops the step of the assignment above. expectOneStep() can then count from zero, and
        // the two undos at the end stop at the link to N.
        f->stack()->clear();
        CommandManager::Data::Link::reassignTarget(link->id(), m->id());
        // The new target and the device's new conduit are two children of one step, so a single
        // undo takes back both.
        expectOneStep(QStringLiteral("Reassign Link"), 2);
        QCOMPARE(link->m_Target, m);
        QCOMPARE(device->attachedToConduit(), mc);
        QCOMPARE(linkMap(), QStringList{QStringLiteral("D>M")});

        // A storage area: the stored attachment stays.
        CommandManager::Data::Link::reassignTarget(link->id(), named(QStringLiteral("S"))->id());
        QCOMPARE(device->attachedToConduit(), mc);
        // The two accessors differ here: attachedToConduit() gives the stored conduit MC, while
        // downstreamAttachedToConduit() gives null once the link ends at a storage area.
        QCOMPARE(device->downstreamAttachedToConduit(), nullptr);
        QCOMPARE(linkMap(), QStringList{QStringLiteral("D>S")});

        // Two reassignments, two undos: the first goes from S back to M, the second from M back to
        // N and from MC back to NC.
        CommandManager::undoCommand();
        CommandManager::undoCommand();
        QCOMPARE(link->m_Target, named(QStringLiteral("N")));
        QCOMPARE(device->attachedToConduit(), named(QStringLiteral("NC")));
        QCOMPARE(linkMap(), QStringList{QStringLiteral("D>N")});
    }

    void reassignTargetDeclines()
    {
        Data_Component_Link *link = net->link(named(QStringLiteral("C")), named(QStringLiteral("N")));
        // Two reasons to decline are tried: a target ID that finds nothing, and a first ID that
        // belongs to a catchment and not to a link.
        CommandManager::Data::Link::reassignTarget(link->id(), ComponentID::INVALID_ID);
        CommandManager::Data::Link::reassignTarget(named(QStringLiteral("C"))->id(),
                                                   named(QStringLiteral("M"))->id());
        QCOMPARE(f->stack()->count(), 0);
        QCOMPARE(link->m_Target, named(QStringLiteral("N")));
    }

    void changePrimaryConduit()
    {
        Data_Component_Node *n = named(QStringLiteral("N"))->toNode();
        auto *first = named(QStringLiteral("NC"))->toConduit();
        // With IN and NC2 added, N has one entering conduit and two outlets. NC was attached
        // before NC2, so it is the primary one at the start.
        Data_Component_Conduit *entering =
            net->conduit(QStringLiteral("IN"), net->node(QStringLiteral("U")), n);
        Data_Component_Conduit *second =
            net->conduit(QStringLiteral("NC2"), n, net->node(QStringLiteral("E")));

        // The primary conduit again, a conduit that enters the node, and a node without outlets
        // change nothing.
        CommandManager::Data::Node::changePrimaryConduit(n->id(), first->id());
        CommandManager::Data::Node::changePrimaryConduit(n->id(), entering->id());
        CommandManager::Data::Node::changePrimaryConduit(named(QStringLiteral("M"))->id(), first->id());
        QCOMPARE(f->stack()->count(), 0);
        // A declined call may not attach or drop anything: NC, IN and NC2 are still the three
        // components.
        QCOMPARE(n->m_ListAttachedComponents.size(), 3);

        CommandManager::Data::Node::changePrimaryConduit(n->id(), second->id());
        expectOneStep(QStringLiteral("Node primary conduit"), 1);
        QCOMPARE(n->primaryDownstreamConduit(), second);
        CommandManager::undoCommand();
        // The primary outlet follows the order of the attached components, so undo has to put NC
        // back ahead of NC2.
        QCOMPARE(n->primaryDownstreamConduit(), first);
    }

    // Link::create does less than assignLink: it makes the link and returns its ID, but leaves the
    // source's own pointer unset.
    void linkCreate()
    {
        // Not found: no step, the invalid ID.
        QCOMPARE(
            CommandManager::Data::Link::create(named(QStringLiteral("C"))->id(), ComponentID::INVALID_ID),
            ComponentID::INVALID_ID);
        QCOMPARE(f->stack()->count(), 0);

        auto *device = named(QStringLiteral("D"))->toControlDevice();
        const ComponentID id =
            CommandManager::Data::Link::create(device->id(), named(QStringLiteral("N"))->id());
        // create() returns an ID, so the link has to be looked up. The result may be empty, hence
        // hasValue() before value() is used.
        Maybe<Data_Component_Link *> link = DataGetter::Component::link(id, scenario());
        QVERIFY(link.hasValue());
        // One child less than the three of assignLink for the same device and node: the missing
        // one attaches the link to the device.
        expectOneStep(QStringLiteral("Create Link"), 2);
        // Created, not yet attached to its source; the device already controls the node's outlet.
        QCOMPARE(device->downstreamLink(), nullptr);
        QCOMPARE(device->attachedToConduit(), named(QStringLiteral("NC")));
        // The relation has one side only at this point: the link knows its source, while the
        // source doesn't know the link yet.
        QCOMPARE(link.value()->m_Source, device);
    }
};

MORNVALE_TEST(tst_LinkOperations);
#include "tst_LinkOperations.moc"
