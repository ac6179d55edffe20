// Commands that change how the network hangs together: link assignments, conduit ends, link
// targets, primary outlets, node types, storage tables and lateral connections, and the orders of
// attached lists that their undo restores.
#include "Commands/Catchment/Command_Catchment_AssignLink.h"
#include "Commands/Conduit/Command_Conduit_Destroy.h"
#include "Commands/Conduit/Command_Conduit_MoveEnd.h"
#include "Commands/ControlDevice/Command_ControlDevice_AssignLink.h"
#include "Commands/FlowGage/Command_FlowGage_AssignLink.h"
#include "Commands/FlowInput/Command_FlowInput_AssignLink.h"
#include "Commands/Link/Command_Link_Destroy.h"
#include "Commands/Link/Command_Link_ReassignTarget.h"
#include "Commands/Node/Command_Node_AssignLink.h"
#include "Commands/Node/Command_Node_CustomNodeTypeIndex.h"
#include "Commands/Node/Command_Node_PrimaryConduit.h"
#include "Commands/Scenario/Command_Scenario_AddLateralConnection.h"
#include "Commands/Scenario/Command_Scenario_RemoveLateralConnection.h"
#include "Commands/StorageArea/Command_StorageArea_AssignLink.h"
#include "Commands/StorageArea/Command_StorageArea_EditTable.h"
#include "CommandsFixture.h"
#include "Data/NetworkFixture.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Keeps the order and writes "-" for a null entry, so a missing component still takes a place: a
// list with one null pointer gives {"-"}, not an empty list.
QStringList structuralNames(const QList<Data_Component *> &components)
{
    QStringList names;
    for (const Data_Component *component : components)
        names.append(component ? component->name() : QStringLiteral("-"));
    return names;
}

// A QList<Kind *> does not convert to a QList<Data_Component *>, although its pointers do, so they
// are copied one by one before the names are taken.
template <typename Kind> QStringList structuralNamesOf(const QList<Kind *> &components)
{
    QList<Data_Component *> list;
    for (Kind *component : components)
        list.append(component);
    return structuralNames(list);
}

// The links a source holds in its own members, in their order.
QStringList linksHeldBy(Data_Component *source)
{
    // Kinds with a single link member give exactly one entry, "-" when they hold no link. Kinds
    // with a list give as many entries as they have links, possibly none. A kind without a case
    // gives an empty list.
    switch (source->componentType()) {
    case ComponentType::Catchment:
        return structuralNames({source->toCatchment()->link()});
    case ComponentType::FlowInput:
        return structuralNames({source->toFlowInput()->link()});
    case ComponentType::ControlDevice:
        return structuralNames({source->toControlDevice()->downstreamLink()});
    case ComponentType::FlowGage:
        return structuralNamesOf(source->toFlowGage()->links());
    case ComponentType::StorageArea:
        return structuralNamesOf(source->toStorageArea()->listLinksDS());
    case ComponentType::Node:
        return structuralNamesOf(source->toNode()->listLinksDS());
    }
    return {};
}

// Hides the concrete source and command types behind two functions, so one test body can run over
// all six kinds. The source given to assign must come from makeSource of the same case.
struct AssignCase
{
    std::function<Data_Component *(NetworkFixture &)> makeSource;
    std::function<Command *(Data_Component *, Data_Component_Link *)> assign;
};

// The lambda keeps the pointer to the name, not a copy, so the text must outlive the case. The
// rows pass string literals, which do.
template <typename Kind, typename AssignCommand> AssignCase assignCase(const char *name)
{
    return {[name](NetworkFixture &net) -> Data_Component * {
                Kind *source = net.component<Kind>();
                source->setName(QString::fromLatin1(name));
                return source;
            },
            [](Data_Component *source, Data_Component_Link *link) -> Command * {
                // The cast is not checked at run time. It holds because the first function of the
                // same case made the source as a Kind.
                return new AssignCommand(static_cast<Kind *>(source), link);
            }};
}

// A network and one command whose undo must restore an order of attached lists. `watched` are the
// nodes whose lists are compared; `fullOrder` says whether their whole lists come back, or only
// their primary outlets.
struct OrderCase
{
    // Builds the network, fills watched and returns the command without pushing it. The test
    // records the lists in between, so a build that pushed the command itself would spoil the
    // comparison.
    std::function<Command *(NetworkFixture &, QList<Data_Component_Node *> &watched)> build;
    bool fullOrder;
};

} // namespace

// QFETCH and addColumn need these types known to Qt's meta-type system. The macro has to stand at
// global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(AssignCase)
Q_DECLARE_METATYPE(OrderCase)

class tst_StructuralCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<CommandsFixture> f;
    // Uses f->first and is therefore made after f and released before it.
    std::unique_ptr<NetworkFixture> net;

    Data_Scenario *scenario() const
    {
        return f->project->currentScenario();
    }

    // Straight onto the stack: no end of series, so the tracker keeps what the command reported.
    void push(Command *command)
    {
        // Pushing also carries the command out for the first time, so the tests check its effect
        // right after this call without a redo.
        f->stack()->push(command);
    }

    // A link from source to target as the link creation leaves it: in the scenario and its link
    // map, not yet attached to its source.
    Data_Component_Link *unattachedLink(const QString &name, Data_Component *source, Data_Component *target)
    {
        // Sets the link's two ends directly and leaves the source's own members alone. Attaching
        // the link there is the step that the assign commands under test have to do.
        auto *link = net->component<Data_Component_Link>();
        link->setName(name);
        link->m_Source = source;
        link->m_Target = target;
        scenario()->addLink(link, target);
        return link;
    }

    QStringList linkMap() const
    {
        // The two lists from the scenario are parallel, with entry i of both forming one pair. A
        // pair is written as target, colon, link, for example "N:S>N".
        QStringList pairs;
        const QList<Data_Component *> targets = scenario()->linkMapTargets();
        const QList<Data_Component_Link *> links = scenario()->linkMapLinks();
        for (qsizetype i = 0; i < targets.size(); ++i)
            pairs.append(targets.at(i)->name() + QStringLiteral(":") + links.at(i)->name());
        return pairs;
    }

private Q_SLOTS:
    void init()
    {
        // A new project for each data row, so neither names nor undo steps carry over from one row
        // to the next.
        f = std::make_unique<CommandsFixture>();
        net = std::make_unique<NetworkFixture>(f->first);
    }

    void cleanup()
    {
        net.reset();
        f.reset();
    }

    void assignLink_data()
    {
        QTest::addColumn<AssignCase>("kind");
        QTest::addColumn<QStringList>("afterRedo");
        QTest::addColumn<QStringList>("afterUndo");

        // NetworkFixture::link() names a link after its source and target, so "S>N" is the link
        // that the source has before the command and "new" is the one assigned.
        const QStringList first = {QStringLiteral("S>N")};
        const QStringList second = {QStringLiteral("new")};
        const QStringList both = {QStringLiteral("S>N"), QStringLiteral("new")};
        // One link member: the exchange brings the previous link back.
        QTest::newRow("catchment") << assignCase<Data_Component_Catchment, Command_Catchment_AssignLink>("S")
                                   << second << first;
        QTest::newRow("flow input") << assignCase<Data_Component_FlowInput, Command_FlowInput_AssignLink>("S")
                                    << second << first;
        // A device's assignment is undone to no link at all.
        QTest::newRow("control device")
            << assignCase<Data_Component_ControlDevice, Command_ControlDevice_AssignLink>("S") << second
            << QStringList{QStringLiteral("-")};
        // Lists keep the first link and lose only the new one.
        QTest::newRow("flow gauge") << assignCase<Data_Component_FlowGage, Command_FlowGage_AssignLink>("S")
                                    << both << first;
        QTest::newRow("storage area")
            << assignCase<Data_Component_StorageArea, Command_StorageArea_AssignLink>("S") << both << first;
        QTest::newRow("node") << assignCase<Data_Component_Node, Command_Node_AssignLink>("S") << both
                              << first;
    }

    void assignLink()
    {
        QFETCH(AssignCase, kind);
        QFETCH(QStringList, afterRedo);
        QFETCH(QStringList, afterUndo);

        Data_Component *source = kind.makeSource(*net);
        Data_Component_Node *target = net->node(QStringLiteral("N"));
        // The source already holds one link when the command runs. That is what separates the
        // kinds that replace it from those that add to a list.
        net->link(source, target);
        Data_Component_Link *link =
            unattachedLink(QStringLiteral("new"), source, net->node(QStringLiteral("M")));
        // Building the network may report components too, so the tracker is cleared just before
        // the command.
        ComponentUpdateTracker::reset();

        push(kind.assign(source, link));
        QCOMPARE(linksHeldBy(source), afterRedo);
        // Only the source is reported (a node without conduits spreads to nothing).
        QCOMPARE(ComponentUpdateTracker::getUpdatedComponents(), QList<ComponentID>{source->id()});

        f->stack()->undo();
        QCOMPARE(linksHeldBy(source), afterUndo);
        // A redo after an undo must give the same links as the first run, with no second entry for
        // the new link in the kinds that keep lists.
        f->stack()->redo();
        QCOMPARE(linksHeldBy(source), afterRedo);
        // The link map is the link commands' business, never the assignment's.
        QCOMPARE(linkMap(), QStringList({QStringLiteral("N:S>N"), QStringLiteral("M:new")}));
    }

    void moveEnd_data()
    {
        // The end is stored as an int because the command and node(end) are given it in that form.
        QTest::addColumn<int>("end");
        QTest::newRow("upstream end") << int(PathDirections::Upstream);
        QTest::newRow("downstream end") << int(PathDirections::Downstream);
    }

    void moveEnd()
    {
        QFETCH(int, end);
        // The old node O holds C1, C2 (the moving one), C3; the new node W holds C4.
        const QStringList oldNodeAfterRedo = {"C1", "C3"};
        // The moved conduit joins its new node at the back, after C4.
        const QStringList newNodeAfterRedo = {"C4", "C2"};

        const bool upstream = end == PathDirections::Upstream;
        Data_Component_Node *o = net->node(QStringLiteral("O"));
        Data_Component_Node *w = net->node(QStringLiteral("W"));
        auto other = [this](const char *name) { return net->node(QString::fromLatin1(name)); };
        // Puts O at the end under test and the other node at the far end. For the upstream row C1
        // runs from O to A, for the downstream row from A to O, so the same expected lists serve
        // both rows.
        auto joined = [&](const char *name, Data_Component_Node *far) {
            return upstream ? net->conduit(QString::fromLatin1(name), o, far)
                            : net->conduit(QString::fromLatin1(name), far, o);
        };
        // The order of these calls fixes O's list as C1, C2, C3. With C2 in the middle, an undo
        // that put it back at the front or the back would be noticed.
        joined("C1", other("A"));
        Data_Component_Conduit *c2 = joined("C2", other("B"));
        joined("C3", other("C"));
        if (upstream)
            net->conduit(QStringLiteral("C4"), w, other("D"));
        else
            net->conduit(QStringLiteral("C4"), other("D"), w);
        // Taken before the push, as the list that undo has to bring back.
        const QStringList before = structuralNames(o->m_ListAttachedComponents);
        ComponentUpdateTracker::reset();

        push(new Command_Conduit_MoveEnd(c2, w, end));
        QCOMPARE(c2->node(end), w);
        QCOMPARE(structuralNames(o->m_ListAttachedComponents), oldNodeAfterRedo);
        QCOMPARE(structuralNames(w->m_ListAttachedComponents), newNodeAfterRedo);
        const QList<ComponentID> updated = ComponentUpdateTracker::getUpdatedComponents();
        // Both nodes and the conduit must be reported. Further components, such as the node at the
        // far end, may be in the list without failing this.
        QVERIFY(updated.contains(o->id()) && updated.contains(w->id()) && updated.contains(c2->id()));

        f->stack()->undo();
        QCOMPARE(c2->node(end), o);
        // C2 must be at index 1 again, between C1 and C3, and not merely attached.
        QCOMPARE(structuralNames(o->m_ListAttachedComponents), before);
        QCOMPARE(structuralNames(w->m_ListAttachedComponents), QStringList({"C4"}));

        f->stack()->redo();
        // The second run of the command must attach and detach just as the first did, with C2 once
        // in W's list and gone from O's.
        QCOMPARE(structuralNames(o->m_ListAttachedComponents), oldNodeAfterRedo);
        QCOMPARE(structuralNames(w->m_ListAttachedComponents), newNodeAfterRedo);
    }

    // The orders that undo restores: a node's primary outlet after a primary-conduit change, a
    // moved conduit end's old place, a destroyed conduit's place at its upstream node.
    void restoredOrders_data()
    {
        QTest::addColumn<OrderCase>("row");

        QTest::newRow("primary conduit change")
            << OrderCase{[](NetworkFixture &net, QList<Data_Component_Node *> &watched) -> Command * {
                             Data_Component_Node *a = net.node(QStringLiteral("A"));
                             net.conduit(QStringLiteral("C1"), a, net.node(QStringLiteral("X")));
                             net.conduit(QStringLiteral("E1"), net.node(QStringLiteral("U")), a);
                             net.conduit(QStringLiteral("C2"), a, net.node(QStringLiteral("Y")));
                             Data_Component_Conduit *c3 =
                                 net.conduit(QStringLiteral("C3"), a, net.node(QStringLiteral("Z")));
                             watched = {a};
                             // A's list C1, E1, C2, C3 becomes C3, C1, E1, C2, and undo makes it
                             // C1, C3, E1, C2. C1 is the primary outlet again but the rest is not
                             // in its first order, so the row asks for the primary outlet only.
                             return new Command_Node_PrimaryConduit(a, c3);
                         },
                         false};
        QTest::newRow("upstream end of the primary outlet moved")
            << OrderCase{[](NetworkFixture &net, QList<Data_Component_Node *> &watched) -> Command * {
                             Data_Component_Node *a = net.node(QStringLiteral("A"));
                             net.conduit(QStringLiteral("E1"), net.node(QStringLiteral("U")), a);
                             // E1 comes in ahead of C1, so the primary outlet is at index 1 of the
                             // list, not at its front. Undo must put it back between E1 and C2,
                             // with the link to L still last.
                             Data_Component_Conduit *c1 =
                                 net.conduit(QStringLiteral("C1"), a, net.node(QStringLiteral("X")));
                             net.conduit(QStringLiteral("C2"), a, net.node(QStringLiteral("Y")));
                             net.link(a, net.node(QStringLiteral("L")));
                             watched = {a};
                             return new Command_Conduit_MoveEnd(c1, net.node(QStringLiteral("B")),
                                                                PathDirections::Upstream);
                         },
                         true};
        QTest::newRow("downstream end between two others moved")
            << OrderCase{[](NetworkFixture &net, QList<Data_Component_Node *> &watched) -> Command * {
                             Data_Component_Node *d = net.node(QStringLiteral("D"));
                             net.conduit(QStringLiteral("C1"), net.node(QStringLiteral("P")), d);
                             // D's list is C1, C2, C3, OUT. Its primary outlet is OUT before and
                             // after the move, so only the comparison of the whole list can show
                             // whether C2 got its old place back.
                             Data_Component_Conduit *c2 =
                                 net.conduit(QStringLiteral("C2"), net.node(QStringLiteral("Q")), d);
                             net.conduit(QStringLiteral("C3"), net.node(QStringLiteral("R")), d);
                             net.conduit(QStringLiteral("OUT"), d, net.node(QStringLiteral("S")));
                             watched = {d};
                             return new Command_Conduit_MoveEnd(c2, net.node(QStringLiteral("E")),
                                                                PathDirections::Downstream);
                         },
                         true};
        QTest::newRow("primary outlet destroyed")
            << OrderCase{[](NetworkFixture &net, QList<Data_Component_Node *> &watched) -> Command * {
                             Data_Component_Node *a = net.node(QStringLiteral("A"));
                             Data_Component_Node *x = net.node(QStringLiteral("X"));
                             net.conduit(QStringLiteral("E1"), net.node(QStringLiteral("U")), a);
                             Data_Component_Conduit *c1 = net.conduit(QStringLiteral("C1"), a, x);
                             net.conduit(QStringLiteral("C2"), a, net.node(QStringLiteral("Y")));
                             net.conduit(QStringLiteral("XOUT"), x, net.node(QStringLiteral("Z")));
                             // Only the upstream node is watched, because the conduit's place in
                             // X's list is not among the orders that undo promises.
                             watched = {a};
                             return new Command_Conduit_Destroy(c1);
                         },
                         true};
    }

    void restoredOrders()
    {
        QFETCH(OrderCase, row);

        QList<Data_Component_Node *> watched;
        // The command exists but has not run yet, so the lists recorded below are still those of
        // the network as built.
        Command *command = row.build(*net, watched);
        QList<QStringList> lists;
        QList<Data_Component_Conduit *> primaries;
        for (Data_Component_Node *node : std::as_const(watched)) {
            lists.append(structuralNames(node->m_ListAttachedComponents));
            // Kept as a pointer, so the check after undo asks for the same conduit object and not
            // just one with the same name.
            primaries.append(node->primaryDownstreamConduit());
        }

        push(command);
        // Each watched list must differ after the command. Without a change the checks after undo
        // would pass without proving anything.
        for (qsizetype i = 0; i < watched.size(); ++i)
            QVERIFY(structuralNames(watched.at(i)->m_ListAttachedComponents) != lists.at(i));
        // Undo, redo and undo again: the second undo must restore as well as the first.
        for (int round = 0; round < 2; ++round) {
            f->stack()->undo();
            for (qsizetype i = 0; i < watched.size(); ++i) {
                QCOMPARE(watched.at(i)->primaryDownstreamConduit(), primaries.at(i));
                if (row.fullOrder)
                    QCOMPARE(structuralNames(watched.at(i)->m_ListAttachedComponents), lists.at(i));
            }
            // Redoes only between the two rounds, so the test ends with the command undone.
            if (round == 0)
                f->stack()->redo();
        }
    }

    // Positions are indices into lists whose other entries undo does not always put back in
    // order (a destroyed link comes back last): the primary outlet still comes back.
    void primaryOutletAfterLaterReorders_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("moved upstream end") << false;
        QTest::newRow("destroyed conduit") << true;
    }

    void primaryOutletAfterLaterReorders()
    {
        QFETCH(bool, destroy);

        Data_Component_Node *a = net->node(QStringLiteral("A"));
        // Created before the conduits so that it stands ahead of them. X then has index 1 in A's
        // list, and that index no longer fits once the link has gone and come back at the end.
        Data_Component_Link *link = net->link(a, net->node(QStringLiteral("T")));
        Data_Component_Conduit *x = net->conduit(QStringLiteral("X"), a, net->node(QStringLiteral("B")));
        net->conduit(QStringLiteral("Y"), a, net->node(QStringLiteral("C")));
        QCOMPARE(structuralNames(a->m_ListAttachedComponents), QStringList({"A>T", "X", "Y"}));

        if (destroy)
            push(new Command_Conduit_Destroy(x));
        else
            push(new Command_Conduit_MoveEnd(x, net->node(QStringLiteral("D")), PathDirections::Upstream));
        // A's list is A>T, Y once X has left it. Destroying the link leaves Y alone, and undoing
        // that appends the link.
        push(new Command_Link_Destroy(link));
        f->stack()->undo();
        // The link is back, last.
        QCOMPARE(structuralNames(a->m_ListAttachedComponents), QStringList({"Y", "A>T"}));
        // Now X must come back into Y, A>T. Its old index 1 would place it after Y and make Y the
        // primary outlet, so the undo has to put X ahead of Y instead.
        f->stack()->undo();
        QCOMPARE(a->primaryDownstreamConduit(), x);
        QCOMPARE(structuralNames(a->m_ListAttachedComponents), QStringList({"X", "Y", "A>T"}));
    }

    void primaryConduitMovesOnlyTheNewPrimary()
    {
        Data_Component_Node *a = net->node(QStringLiteral("A"));
        net->conduit(QStringLiteral("C1"), a, net->node(QStringLiteral("X")));
        net->conduit(QStringLiteral("E1"), net->node(QStringLiteral("U")), a);
        net->conduit(QStringLiteral("C2"), a, net->node(QStringLiteral("Y")));
        Data_Component_Conduit *c3 = net->conduit(QStringLiteral("C3"), a, net->node(QStringLiteral("Z")));

        // Starts from C1, E1, C2, C3. Only C3 moves, to the front, and the other three keep their
        // order among themselves.
        push(new Command_Node_PrimaryConduit(a, c3));
        QCOMPARE(structuralNames(a->m_ListAttachedComponents), QStringList({"C3", "C1", "E1", "C2"}));
        f->stack()->undo();
        // C1 is first again; C3 stays ahead of C2.
        QCOMPARE(structuralNames(a->m_ListAttachedComponents), QStringList({"C1", "C3", "E1", "C2"}));
        // Moving C3 to the front of C1, C3, E1, C2 gives the same list as the first run, although
        // undo had left another order than the original one.
        f->stack()->redo();
        QCOMPARE(structuralNames(a->m_ListAttachedComponents), QStringList({"C3", "C1", "E1", "C2"}));
    }

    void reassignTargetKeepsOnePair()
    {
        auto *source = net->catchment(QStringLiteral("S"));
        Data_Component_Node *n1 = net->node(QStringLiteral("N1"));
        Data_Component_Node *n2 = net->node(QStringLiteral("N2"));
        Data_Component_Link *link = net->link(source, n1);
        ComponentUpdateTracker::reset();

        push(new Command_Link_ReassignTarget(link, n2));
        QCOMPARE(link->m_Target, n2);
        // One pair is left and it has moved to N2. The link keeps the name it got when it was
        // created, so "S>N1" now stands under N2.
        QCOMPARE(linkMap(), QStringList{QStringLiteral("N2:S>N1")});
        // The source still holds the same link object: changing the target does not detach it from
        // the source.
        QCOMPARE(source->link(), link);
        // Only the link is reported, neither the source nor the old or new target.
        QCOMPARE(ComponentUpdateTracker::getUpdatedComponents(), QList<ComponentID>{link->id()});

        f->stack()->undo();
        QCOMPARE(link->m_Target, n1);
        QCOMPARE(linkMap(), QStringList{QStringLiteral("N1:S>N1")});
        // Undo must also clear the entry under N2, or the node would still count the link as
        // coming from upstream.
        QCOMPARE(scenario()->getUpstreamLinks(n2).size(), 0);
        f->stack()->redo();
        QCOMPARE(linkMap(), QStringList{QStringLiteral("N2:S>N1")});
    }

    void customNodeTypeIndexReportsConduits()
    {
        Data_Component_Node *a = net->node(QStringLiteral("A"));
        Data_Component_Node *b = net->node(QStringLiteral("B"));
        Data_Component_Conduit *c = net->conduit(QStringLiteral("C"), a, b);
        // Set directly, outside the history and before the tracker is cleared, so that undo has a
        // known value of 1 to return to.
        a->setCustomNodeTypeIndex(1);
        ComponentUpdateTracker::reset();

        push(new Command_Node_CustomNodeTypeIndex(a, 3));
        QCOMPARE(a->customNodeTypeIndex(), 3);
        const QList<ComponentID> updated = ComponentUpdateTracker::getUpdatedComponents();
        // The conduit is reported together with the node, so a change of node type reaches what is
        // attached to the node.
        QVERIFY(updated.contains(c->id()) && updated.contains(a->id()));
        f->stack()->undo();
        QCOMPARE(a->customNodeTypeIndex(), 1);
        f->stack()->redo();
        QCOMPARE(a->customNodeTypeIndex(), 3);
    }

    void editTableExchangesWholeTables()
    {
        auto *storage = net->storageArea(QStringLiteral("S"));
        storage->m_ListRelativeElevations = {0.0, 0.5};
        storage->m_ListAreas = {100.0, 150.0};

        // The new table has three entries and the old one two, so an exchange that went entry by
        // entry over the old length would lose the third.
        push(new Command_StorageArea_EditTable(storage, {0.0, 0.25, 1.0}, {90.0, 120.0, 200.0}));
        QCOMPARE(storage->listElevations_Relative(), QList<double>({0.0, 0.25, 1.0}));
        QCOMPARE(storage->listAreas(), QList<double>({90.0, 120.0, 200.0}));
        f->stack()->undo();
        QCOMPARE(storage->listElevations_Relative(), QList<double>({0.0, 0.5}));
        QCOMPARE(storage->listAreas(), QList<double>({100.0, 150.0}));
        f->stack()->redo();
        // Three entries again: the redo put back the longer table as a whole.
        QCOMPARE(storage->numEntries(), 3);
    }

    void lateralConnections()
    {
        Data_Component_Conduit *main =
            net->conduit(QStringLiteral("M"), net->node(QStringLiteral("A")), net->node(QStringLiteral("B")));
        Data_Component_Node *l1 = net->lateralNode(QStringLiteral("L1"), main);
        net->lateralNode(QStringLiteral("L2"), main);
        // A plain node with no lateral connection yet, unlike L1 and L2, so the command below is
        // what connects it.
        Data_Component_Node *l3 = net->node(QStringLiteral("L3"));

        push(new Command_Scenario_AddLateralConnection(l3, main));
        QCOMPARE(structuralNamesOf(scenario()->getLateralNodesFromMainConduit(main)),
                 QStringList({"L1", "L2", "L3"}));
        f->stack()->undo();
        // A node without a lateral connection gives a null conduit, which shows that undo took out
        // the whole pair.
        QCOMPARE(scenario()->getMainConduitFromLateralNode(l3), nullptr);
        f->stack()->redo();
        QCOMPARE(scenario()->getMainConduitFromLateralNode(l3), main);

        // The map holds L1, L2, L3 at this point. Removing the first of them lets the check after
        // undo tell an append from a return to the old place.
        push(new Command_Scenario_RemoveLateralConnection(l1));
        QCOMPARE(scenario()->getMainConduitFromLateralNode(l1), nullptr);
        QCOMPARE(structuralNamesOf(scenario()->getLateralNodesFromMainConduit(main)),
                 QStringList({"L2", "L3"}));
        // The removed pair comes back at the end.
        f->stack()->undo();
        QCOMPARE(scenario()->getMainConduitFromLateralNode(l1), main);
        QCOMPARE(structuralNamesOf(scenario()->getLateralNodesFromMainConduit(main)),
                 QStringList({"L2", "L3", "L1"}));
    }

    void removingAMissingLateralConnectionAddsNothingOnUndo()
    {
        Data_Component_Node *plain = net->node(QStringLiteral("N"));
        // The node has no main conduit, so the command finds no pair to remove. Its undo must
        // remember that, or it would add a connection that was never there.
        push(new Command_Scenario_RemoveLateralConnection(plain));
        f->stack()->undo();
        QVERIFY(scenario()->lateralMapNodes().isEmpty());
    }
};

// The .moc include after this line is needed because a class with Q_OBJECT is defined in a source
// file and not in a header.
MORNVALE_TEST(tst_StructuralCommands);
#include "tst_StructuralCommands.moc"
