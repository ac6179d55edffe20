// The tracker's list rules and its spread over connected nodes and conduits.
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "NetworkFixture.h"
#include "Support/TestRegistry.h"

#include <QRandomGenerator>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Drives the static ComponentUpdateTracker through add, remove, update and selection calls and
// compares its lists, order included, with expected ones. The list rules are tested with
// standalone catchments, the spread of an update with networks built in a NetworkFixture. All
// tests share the tracker's one state, so a reset runs before and after each of them. Expected
// lists are written by hand, built along with the components, or, for random networks, computed by
// a recursive reference that fills its list in step with the tracker.
QList<ComponentID> ids(const QList<Data_Component *> &components)
{
    QList<ComponentID> list;
    for (Data_Component *component : components)
        list.append(component->id());
    return list;
}

// The marking rule written as the plain recursion, as a reference for the order of the spread.
void referenceUpdate(const ComponentID &id, QList<ComponentID> &updated, const QList<ComponentID> &blocked)
{
    // The updated list doubles as the visited set, which ends the recursion on loops. A blocked ID
    // is neither recorded nor walked through, so whatever lies behind it is reached only by
    // another path.
    if (!id.isValid() || updated.contains(id) || blocked.contains(id))
        return;
    // Recording the ID before its neighbours are visited gives the order of the spread, and it
    // must come first so that a neighbour leading back here stops at once.
    updated.append(id);
    // The order of a node's conduit list decides which branch is followed to its end first.
    if (id.isNode())
        for (Data_Component_Conduit *conduit : id.rawPointer()->toNode()->listConduitsAll())
            referenceUpdate(conduit->id(), updated, blocked);
    // The upstream side is finished completely before the downstream side starts; swapping the two
    // calls would change the expected order.
    if (id.isConduit()) {
        referenceUpdate(id.rawPointer()->toConduit()->nodeUS()->id(), updated, blocked);
        referenceUpdate(id.rawPointer()->toConduit()->nodeDS()->id(), updated, blocked);
    }
}

} // namespace

// Qt Test calls init() before and cleanup() after each test slot, so no test may rely on entries
// another one left behind.
class tst_ComponentUpdateTracker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        ComponentUpdateTracker::reset();
    }
    void cleanup()
    {
        ComponentUpdateTracker::reset();
    }

    void addedKeepsDuplicatesRemovedDoesNot()
    {
        // An ID refers to its component by address, so the components must live as long as their
        // IDs are in use.
        Data_Component_Catchment a;
        Data_Component_Catchment b;
        ComponentUpdateTracker::componentAdded(a.id());
        ComponentUpdateTracker::componentAdded(b.id());
        ComponentUpdateTracker::componentAdded(a.id());
        ComponentUpdateTracker::componentRemoved(a.id());
        ComponentUpdateTracker::componentRemoved(b.id());
        ComponentUpdateTracker::componentRemoved(a.id());
        // The second addition of a is kept as a third entry, while the second removal of a leaves
        // the removed list at two.
        QCOMPARE(ComponentUpdateTracker::getAddedComponents(), ids({&a, &b, &a}));
        // Neither list cancels the other.
        QCOMPARE(ComponentUpdateTracker::getRemovedComponents(), ids({&a, &b}));
        // Adding or removing a component does not by itself count as an update.
        QVERIFY(ComponentUpdateTracker::getUpdatedComponents().isEmpty());
    }

    void updatesBeforeAndAfterAddOrRemove()
    {
        Data_Component_Catchment added;
        Data_Component_Catchment removed;
        Data_Component_Catchment kept;
        ComponentUpdateTracker::componentUpdated(added.id());
        ComponentUpdateTracker::componentUpdated(kept.id());
        ComponentUpdateTracker::componentUpdated(removed.id());
        ComponentUpdateTracker::componentUpdated(kept.id());
        // Four calls leave three entries: the second update of kept is dropped and its first
        // position stays.
        QCOMPARE(ComponentUpdateTracker::getUpdatedComponents(), ids({&added, &kept, &removed}));

        // An update recorded before is taken out; one recorded after is ignored.
        ComponentUpdateTracker::componentAdded(added.id());
        ComponentUpdateTracker::componentRemoved(removed.id());
        QCOMPARE(ComponentUpdateTracker::getUpdatedComponents(), ids({&kept}));
        ComponentUpdateTracker::componentUpdated(added.id());
        ComponentUpdateTracker::componentUpdated(removed.id());
        QCOMPARE(ComponentUpdateTracker::getUpdatedComponents(), ids({&kept}));
        QCOMPARE(ComponentUpdateTracker::getAddedComponents(), ids({&added}));
        QCOMPARE(ComponentUpdateTracker::getRemovedComponents(), ids({&removed}));
    }

    // Of the 1000 updated catchments, 333 are then added and 333 removed, which takes 666 entries
    // out and leaves the 334 whose index is divisible by 3, still in ascending order.
    void manyUpdatesTakenOutKeepTheOrderOfTheRest()
    {
        // Enough removals to make the tracker tidy its list on the way.
        std::vector<std::unique_ptr<Data_Component_Catchment>> catchments;
        // The vector keeps every catchment alive until the end, so no address, and with it no ID,
        // is used twice.
        for (int i = 0; i < 1000; ++i)
            catchments.emplace_back(new Data_Component_Catchment);
        for (const auto &catchment : catchments)
            ComponentUpdateTracker::componentUpdated(catchment->id());
        QList<ComponentID> expected;
        for (int i = 0; i < 1000; ++i) {
            if (i % 3 == 0)
                expected.append(catchments[i]->id());
            else if (i % 3 == 1)
                ComponentUpdateTracker::componentAdded(catchments[i]->id());
            else
                ComponentUpdateTracker::componentRemoved(catchments[i]->id());
        }
        QCOMPARE(ComponentUpdateTracker::getUpdatedComponents(), expected);
        // Taken-out IDs stay out, the rest are still known.
        ComponentUpdateTracker::componentUpdated(catchments[1]->id());
        // Catchment 1 was added, so its update is ignored; catchment 3 is still listed, so it must
        // not appear a second time at the end.
        ComponentUpdateTracker::componentUpdated(catchments[3]->id());
        QCOMPARE(ComponentUpdateTracker::getUpdatedComponents(), expected);
    }

    void invalidIdsAndSelection()
    {
        ComponentUpdateTracker::componentAdded(ComponentID::INVALID_ID);
        // A null address makes an ID invalid even when its type code names a real kind, here 8 for
        // a node and 2 for a conduit in the next call.
        ComponentUpdateTracker::componentRemoved(ComponentID(nullptr, 8));
        ComponentUpdateTracker::componentUpdated(ComponentID(nullptr, 2));
        QVERIFY(ComponentUpdateTracker::getAddedComponents().isEmpty());
        QVERIFY(ComponentUpdateTracker::getRemovedComponents().isEmpty());
        QVERIFY(ComponentUpdateTracker::getUpdatedComponents().isEmpty());
        QVERIFY(!ComponentUpdateTracker::selectionHasChanged());

        Data_Component_Catchment catchment;
        // Selection follows other rules than the lists above: invalid IDs and repeats are recorded
        // as they come.
        ComponentUpdateTracker::componentSelected(ComponentID::INVALID_ID);
        ComponentUpdateTracker::componentSelected(catchment.id());
        ComponentUpdateTracker::componentSelected(catchment.id());
        QVERIFY(ComponentUpdateTracker::selectionHasChanged());
        ComponentUpdateTracker::componentUnselected(catchment.id());
        // Unselecting goes to a list of its own and does not take the catchment's earlier entries
        // out of the selected ones.
        QCOMPARE(ComponentUpdateTracker::getNewlySelectedComponents(),
                 QList<ComponentID>({ComponentID::INVALID_ID, catchment.id(), catchment.id()}));
        QCOMPARE(ComponentUpdateTracker::getNewlyUnselectedComponents(), ids({&catchment}));

        ComponentUpdateTracker::componentAdded(catchment.id());
        ComponentUpdateTracker::componentRemoved(catchment.id());
        // The catchment is now both added and removed, and either would make the tracker ignore an
        // update of it. The last check can therefore succeed only if the reset forgets these
        // entries too.
        ComponentUpdateTracker::reset();
        QVERIFY(ComponentUpdateTracker::getAddedComponents().isEmpty());
        QVERIFY(ComponentUpdateTracker::getRemovedComponents().isEmpty());
        QVERIFY(ComponentUpdateTracker::getUpdatedComponents().isEmpty());
        QVERIFY(ComponentUpdateTracker::getNewlySelectedComponents().isEmpty());
        QVERIFY(ComponentUpdateTracker::getNewlyUnselectedComponents().isEmpty());
        QVERIFY(!ComponentUpdateTracker::selectionHasChanged());
        // After a reset the same ID is recorded afresh.
        ComponentUpdateTracker::componentUpdated(catchment.id());
        QCOMPARE(ComponentUpdateTracker::getUpdatedComponents(), ids({&catchment}));
    }

    void updateSpreadsAlongAChain()
    {
        // N1 -C1-> N2 -C2-> N3, with a link leaving N2 attached between its conduits.
        NetworkFixture network;
        Data_Component_Node *n1 = network.node();
        Data_Component_Node *n2 = network.node();
        Data_Component_Node *n3 = network.node();
        Data_Component_Conduit *c1 = network.conduit(n1, n2);
        Data_Component_Link link;
        // The link is attached after C1 and before C2 is made, so the spread has to step over it
        // to find C2. It must not appear in the result, because an update travels through conduits
        // only.
        n2->m_ListAttachedComponents.append(&link);
        Data_Component_Conduit *c2 = network.conduit(n2, n3);

        ComponentUpdateTracker::componentUpdated(n2->id());
        // Depth first: N2, its first conduit C1 and C1's upstream node, then C2 and N3.
        QCOMPARE(ComponentUpdateTracker::getUpdatedComponents(), ids({n2, c1, n1, c2, n3}));
    }

    void spreadStopsAtAddedComponents()
    {
        // N0 -C0-> N1 -C1-> N2 with N1 added in this cycle.
        NetworkFixture network;
        Data_Component_Node *n0 = network.node();
        Data_Component_Node *n1 = network.node();
        Data_Component_Node *n2 = network.node();
        network.conduit(n0, n1);
        Data_Component_Conduit *c1 = network.conduit(n1, n2);
        ComponentUpdateTracker::componentAdded(n1->id());

        // Starting at C1, the upstream side ends at N1, so C0 and N0 are never reached. The
        // downstream side is still followed and records N2.
        ComponentUpdateTracker::componentUpdated(c1->id());
        QCOMPARE(ComponentUpdateTracker::getUpdatedComponents(), ids({c1, n2}));
    }

    // Runs the tracker and the plain recursion on the same networks, blocked components and
    // starting points. The lists must match in order as well as in content.
    void spreadOrderMatchesTheRecursiveRule()
    {
        // Random networks with branches, loops and repeated attachments, some components blocked.
        QRandomGenerator random(20240611);
        // The fixed seed makes each run build the same 40 networks, so a failing round can be
        // repeated.
        for (int round = 0; round < 40; ++round) {
            NetworkFixture network;
            QList<Data_Component_Node *> nodes;
            for (int i = 0; i < 30; ++i)
                nodes.append(network.node());
            QList<Data_Component *> all(nodes.begin(), nodes.end());
            // Both ends are drawn independently, so a conduit may start and end at the same node,
            // and two conduits may join the same pair.
            for (int i = 0; i < 45; ++i)
                all.append(network.conduit(nodes.at(random.bounded(30)), nodes.at(random.bounded(30))));

            // init() runs once for the whole slot, so without this reset the lists of earlier
            // rounds would leak into the comparison.
            ComponentUpdateTracker::reset();
            QList<ComponentID> blocked;
            // Odd draws are added and even ones removed, since both must stop the spread. The same
            // component may be drawn twice.
            for (int i = 0; i < 4; ++i) {
                Data_Component *component = all.at(random.bounded(int(all.size())));
                blocked.append(component->id());
                if (i % 2)
                    ComponentUpdateTracker::componentAdded(component->id());
                else
                    ComponentUpdateTracker::componentRemoved(component->id());
            }
            QList<ComponentID> expected;
            // Both lists grow over three starts without a reset between them. A start that is
            // blocked or was already reached adds nothing.
            for (int start = 0; start < 3; ++start) {
                const ComponentID id = all.at(random.bounded(int(all.size())))->id();
                referenceUpdate(id, expected, blocked);
                ComponentUpdateTracker::componentUpdated(id);
            }
            QCOMPARE(ComponentUpdateTracker::getUpdatedComponents(), expected);
        }
    }

    void longChainDoesNotExhaustTheStack()
    {
        // The chain has 100001 nodes and 100000 conduits, so the update must record 200001
        // components. One call level per component would nest just as deep, which is also why
        // referenceUpdate() is not used here.
        const int conduits = 100000;
        NetworkFixture network;
        QList<Data_Component *> expected;
        Data_Component_Node *upstream = network.node();
        expected.append(upstream);
        // Each conduit is appended before its downstream node, which is the order a spread from
        // the first node meets them.
        for (int i = 0; i < conduits; ++i) {
            Data_Component_Node *downstream = network.node();
            expected.append(network.conduit(upstream, downstream));
            expected.append(downstream);
            upstream = downstream;
        }
        ComponentUpdateTracker::componentUpdated(expected.first()->id());
        QCOMPARE(ComponentUpdateTracker::getUpdatedComponents(), ids(expected));
    }
};

MORNVALE_TEST(tst_ComponentUpdateTracker);
#include "tst_ComponentUpdateTracker.moc"
