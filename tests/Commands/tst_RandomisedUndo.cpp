// Long random sequences of edits on a generated network, then every step undone and redone: the
// scenario must come back, value for value and membership for membership, to the state recorded
// after each step. Orders that undo does not promise to restore (a node's attachments other than
// its primary outlet, the link map, lateral connections, link lists) are sorted before comparing.
// No state along the way may hold a reference to a component that is out of the scenario.
#include "Commands/CommandManager.h"
#include "CommandsFixture.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/NetworkFixture.h"
#include "ScenarioReferences.h"
#include "Support/CanonicalState.h"
#include "Support/TestRegistry.h"

#include <QMap>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>

// The members work in a fixed order: init() builds a fresh project, generateNetwork() fills it
// through the fixture, and randomEdit() then changes it through the operations of
// CommandManager::Data. undoAllRedoAll() drives them and keeps one canonical state per index of
// the undo stack.
class tst_RandomisedUndo : public QObject
{
    Q_OBJECT

    std::unique_ptr<CommandsFixture> f;
    // Built on f->first, so it goes before f: cleanup() resets it first, and its place after f in
    // this list gives the same order on destruction.
    std::unique_ptr<NetworkFixture> net;
    // The one source of all random choices. An edit sequence depends on the seed and on the order
    // of draws, so a draw added or moved changes the edits that follow it for that seed.
    QRandomGenerator m_Random;
    // Set anew by init() and put on the generated components by generateNetwork().
    Data_Layer *m_Layer = nullptr;

    Data_Scenario *scenario() const
    {
        return f->project->currentScenario();
    }

    // Gives 0 up to bound - 1, so a list size can be passed as it is: below(31) gives 0 to 30. The
    // bound must be above zero; any() checks for an empty list before it calls this.
    int below(qsizetype bound)
    {
        return int(m_Random.bounded(int(bound)));
    }

    // generateDouble() lies in [0, 1), so low can come out and high is the open end. With 90 and
    // 100, a draw of 0.25 gives 92.5.
    double uniform(double low, double high)
    {
        return low + (high - low) * m_Random.generateDouble();
    }

    QPointF somewhere()
    {
        // One draw per statement: the order in which arguments are evaluated is unspecified.
        const double x = uniform(0.0, 500.0);
        const double y = uniform(0.0, 500.0);
        return QPointF(x, y);
    }

    // An empty list gives a null pointer and uses up no draw. Callers must expect null, because
    // random deletions can empty a list.
    template <typename Kind> Kind *any(const QList<Kind *> &list)
    {
        return list.isEmpty() ? nullptr : list.at(below(list.size()));
    }

    // An empty list gives INVALID_ID. Most edits pass that on unchecked, so the operations also
    // meet an invalid ID and have to leave the scenario as it was.
    ComponentID anyID(const QList<Data_Component *> &list)
    {
        Data_Component *picked = any(list);
        return picked ? picked->id() : ComponentID::INVALID_ID;
    }

    template <typename Kind> ComponentID anyID(const QList<Kind *> &list)
    {
        Kind *picked = any(list);
        return picked ? picked->id() : ComponentID::INVALID_ID;
    }

    // Every component the linking tool can press on: all but labels and links.
    QList<Data_Component *> linkable() const
    {
        // The order of listComponents() is kept. any() picks by index, so a seed repeats its edits
        // only while that order is the same from run to run.
        QList<Data_Component *> list;
        for (Data_Component *component : scenario()->listComponents())
            if (component->componentType() != ComponentType::NodeLabel &&
                component->componentType() != ComponentType::ConduitLabel &&
                component->componentType() != ComponentType::Link)
                list.append(component);
        return list;
    }

    // The first line where two canonical states differ, for the failure message.
    static QString firstDifference(const QStringList &actual, const QStringList &expected)
    {
        // Runs to the end of the longer list; value() fills in "(none)" past the end of the
        // shorter one. With 3 actual and 4 expected lines that agree so far, i = 3 reports
        // "(none)" against the fourth expected line.
        for (qsizetype i = 0; i < qMax(actual.size(), expected.size()); ++i) {
            const QString a = actual.value(i, QStringLiteral("(none)"));
            const QString e = expected.value(i, QStringLiteral("(none)"));
            if (a != e)
                return QStringLiteral("\n   actual:   %1\n   expected: %2").arg(a, e);
        }
        // Equal lists give an empty string, so callers can append the result to a message without
        // a check.
        return QString();
    }

    // The references to components out of the scenario, for the failure message; empty when sound.
    // Devices are attached here to any conduit, not only to those at their link's node.
    QString dangling() const
    {
        return danglingReferences(scenario()).join(QStringLiteral(", "));
    }

    // A trunk of nodes with branches and laterals, catchments and flow inputs draining into it,
    // storage areas behind control devices, and flow gauges.
    void generateNetwork(int trunkLength)
    {
        // Needs at least six trunk nodes, since trunk.at(5) is read below. Nothing here draws from
        // m_Random, so the network is the same for each seed.
        QList<Data_Component_Node *> trunk;
        for (int i = 0; i < trunkLength; ++i) {
            Data_Component_Node *node = net->node(QStringLiteral("T%1").arg(i), QPointF(40.0 * i, 0.0));
            // The invert falls faster than the top, so the nodes get deeper along the trunk: 3.0
            // at T0 (103.0 - 100.0) and 4.1 at T11 (100.8 - 96.7).
            node->setInvert(100.0 - 0.3 * i);
            node->setTop(103.0 - 0.2 * i);
            // Alternates between indices 0 and 1, the two custom node types that init() appends.
            node->setCustomNodeTypeIndex(i % 2);
            trunk.append(node);
            if (i > 0)
                net->conduit(QStringLiteral("TC%1").arg(i), trunk.at(i - 1), node);
        }
        // With 12 trunk nodes i takes 1, 4, 7 and 10. The condition i + 1 < trunkLength keeps the
        // last trunk node free of a branch.
        for (int i = 1; i + 1 < trunkLength; i += 3) {
            Data_Component_Node *branch = net->node(QStringLiteral("B%1").arg(i), QPointF(40.0 * i, 60.0));
            net->conduit(QStringLiteral("BC%1").arg(i), branch, trunk.at(i));
            Data_Component_Catchment *catchment = net->catchment(QStringLiteral("S%1").arg(i));
            catchment->setPosition(QPointF(40.0 * i, 90.0));
            catchment->setArea(0.5 + 0.1 * i);
            // Two areas, as many as the land use records that init() appends.
            catchment->setLandUseAreas({0.1, 0.2});
            net->link(catchment, branch);
        }
        // T1 has TC1 coming in and TC2 going out, so this is TC2. It runs from x = 40 to x = 80,
        // which puts the lateral node at x = 60 halfway along it.
        Data_Component_Conduit *main = trunk.at(1)->primaryDownstreamConduit();
        Data_Component_Node *lateral = net->lateralNode(QStringLiteral("L1"), main, QPointF(60.0, -5.0));
        net->conduit(QStringLiteral("LC1"), net->node(QStringLiteral("LU1"), QPointF(60.0, -50.0)), lateral);
        Data_Component_StorageArea *storage = net->storageArea(QStringLiteral("SA"));
        // The two lists are parallel: entry i of the areas belongs to entry i of the elevations,
        // so both need the same length.
        storage->m_ListRelativeElevations = {0.0, 0.5, 1.0};
        storage->m_ListAreas = {100.0, 200.0, 350.0};
        Data_Component_ControlDevice *device = net->controlDevice(QStringLiteral("CD"));
        net->link(storage, device);
        net->link(device, trunk.at(2));
        // The device controls the conduit that leaves the node it drains to, here TC3 at T2. Later
        // edits may attach it to a conduit elsewhere.
        device->setAttachedToConduit(trunk.at(2)->primaryDownstreamConduit());
        net->link(net->flowInput(QStringLiteral("FI")), trunk.at(3));
        // A gauge can hold several links. Two of them from the start let deletions and undo work
        // on a list with more than one entry.
        Data_Component_FlowGage *gauge = net->flowGage(QStringLiteral("FG"));
        net->link(gauge, trunk.at(4));
        net->link(gauge, trunk.at(5));
        // Comes last so that the links and conduits made above get the layer too.
        for (Data_Component *component : scenario()->listComponents())
            component->setLayer(m_Layer);
    }

    // One random edit through the operations, as the plan, the panels and the keyboard make them.
    QString randomEdit()
    {
        using namespace CommandManager::Data;
        // The lists are read again for each edit, because the edit before may have created or
        // removed components.
        const QList<Data_Component_Node *> nodes = scenario()->listNodes();
        const QList<Data_Component_Conduit *> conduits = scenario()->listConduits();
        const QList<Data_Component_Link *> links = scenario()->listLinks();
        // Some cases below store the picked ID here in a statement of its own, so that it is drawn
        // before the value passed in the same call.
        ComponentID node;
        ComponentID picked;
        // The bound must equal the number of case labels, here 0 to 30. An edit with several
        // labels comes up more often: moving an end has three of the 31, deleting a node one.
        switch (below(31)) {
        case 0:
            Catchment::create(somewhere());
            return QStringLiteral("create catchment");
        case 1:
            FlowInput::create(somewhere());
            return QStringLiteral("create flow input");
        case 2:
            StorageArea::create(somewhere());
            return QStringLiteral("create storage area");
        case 3:
            ControlDevice::create(somewhere());
            return QStringLiteral("create control device");
        case 4:
            FlowGage::create(somewhere());
            return QStringLiteral("create flow gauge");
        case 5:
        case 6: {
            // Position and type are drawn into locals, which leaves a single draw inside the call
            // below.
            const QPointF position = somewhere();
            const int type = below(2);
            Node::createCustom(position, type, uniform(0.0, 360.0));
            return QStringLiteral("create node");
        }
        case 7:
        case 8: {
            // Lateral nodes included: a conduit may start or end at one that already holds its
            // lateral conduit.
            const ComponentID upstream = anyID(nodes);
            const ComponentID downstream = anyID(nodes);
            // Also true when there are no nodes at all, since both IDs are then INVALID_ID.
            if (upstream == downstream)
                return QStringLiteral("(conduit to itself skipped)");
            Conduit::create(upstream, downstream);
            return QStringLiteral("create conduit");
        }
        case 9: {
            Data_Component_Conduit *main = any(conduits);
            Data_Component_Node *from = any(nodes);
            if (!main || !from)
                return QStringLiteral("(lateral skipped)");
            // As the drawing tool places a new conduit's end on another conduit.
            CommandManager::startCommandSeries(QStringLiteral("Adding node and conduit."));
            // The new node sits at the centre of the main conduit's line. Its ID is needed at once
            // as the downstream end of the conduit created next, so the two calls cannot change
            // places.
            const ComponentID lateral = Node::createLateral(main->lineUpstreamToDownstream().center(), main);
            Conduit::create(from->id(), lateral);
            CommandManager::endCommandSeries();
            return QStringLiteral("lateral");
        }
        case 10:
        case 11: {
            const QList<Data_Component *> all = linkable();
            // The source is kept as a pointer because its type selects the operation. The target
            // comes from the same list, so it can be the source itself or a kind that the source
            // may not link to; the operation has to cope with both.
            Data_Component *source = any(all);
            const ComponentID target = anyID(all);
            if (!source)
                return QStringLiteral("(link skipped)");
            switch (source->componentType()) {
            case ComponentType::Catchment:
                Catchment::assignLink(source->id(), target);
                break;
            case ComponentType::FlowInput:
                FlowInput::assignLink(source->id(), target);
                break;
            case ComponentType::ControlDevice:
                ControlDevice::assignLink(source->id(), target);
                break;
            case ComponentType::StorageArea:
                StorageArea::assignLink(source->id(), target);
                break;
            case ComponentType::Node:
                Node::assignLink(source->id(), target);
                break;
            case ComponentType::FlowGage:
                FlowGage::assignLink(source->id(), target);
                break;
            }
            return QStringLiteral("assign link");
        }
        case 12: {
            // Drawn before the call so that the link always precedes its new target in the
            // sequence of draws.
            const ComponentID link = anyID(links);
            Link::reassignTarget(link, anyID(linkable()));
            return QStringLiteral("reassign link");
        }
        case 13: {
            Data_Component_Node *node = any(nodes);
            if (!node)
                return QStringLiteral("(primary skipped)");
            // A node without downstream conduits passes INVALID_ID here, and the pick may also be
            // the conduit that is primary already.
            Node::changePrimaryConduit(node->id(), anyID(node->listConduitsDS()));
            return QStringLiteral("primary conduit");
        }
        case 14:
        case 15:
        case 16: {
            const int end = below(2);
            Data_Component_Node *target = any(nodes);
            const ComponentID conduit = anyID(conduits);
            // The target may be the node that the end is on already, or the one at the conduit's
            // other end. No such pair is filtered out here.
            Conduit::moveEnd(conduit, target ? target->id() : ComponentID::INVALID_ID, end);
            return QStringLiteral("move end");
        }
        case 17:
            node = anyID(nodes);
            Node::invert(node, uniform(90.0, 100.0));
            return QStringLiteral("node invert");
        case 18:
            node = anyID(nodes);
            Node::rotation(node, uniform(0.0, 360.0), true);
            return QStringLiteral("node rotation");
        case 19:
            node = anyID(nodes);
            Node::position(node, somewhere());
            return QStringLiteral("node position");
        case 20:
            node = anyID(nodes);
            Node::flagRotationLocked(node, below(2) == 0);
            return QStringLiteral("rotation lock");
        case 21:
            picked = anyID(scenario()->listCatchments());
            Catchment::area(picked, uniform(0.1, 5.0));
            return QStringLiteral("catchment area");
        case 22:
            picked = anyID(linkable());
            // Only 1000 names are possible, so two components can end up with the same one.
            Component::name(picked, QStringLiteral("R%1").arg(below(1000)));
            return QStringLiteral("name");
        case 23:
            picked = anyID(scenario()->listControlDevices());
            // One time in four the device is detached with a null conduit. Otherwise a conduit is
            // drawn, which is null as well when none are left.
            ControlDevice::attachedToConduit(picked, below(4) == 0 ? nullptr : any(conduits));
            return QStringLiteral("device conduit");
        case 24:
            picked = anyID(conduits);
            Conduit::catalogIndex(picked, below(3));
            return QStringLiteral("conduit catalog index");
        case 25:
            Node::destroy(anyID(nodes));
            return QStringLiteral("delete node");
        case 26:
            Conduit::destroy(anyID(conduits));
            return QStringLiteral("delete conduit");
        case 27:
            Link::destroy(anyID(links));
            return QStringLiteral("delete link");
        case 28: {
            Data_Component *picked = any(linkable());
            if (!picked)
                return QStringLiteral("(delete skipped)");
            // Nodes are linkable too but have no case here, so picking one changes nothing; case
            // 25 is the edit that deletes nodes.
            switch (picked->componentType()) {
            case ComponentType::Catchment:
                Catchment::destroy(picked->id());
                break;
            case ComponentType::FlowInput:
                FlowInput::destroy(picked->id());
                break;
            case ComponentType::FlowGage:
                FlowGage::destroy(picked->id());
                break;
            case ComponentType::StorageArea:
                StorageArea::destroy(picked->id());
                break;
            case ComponentType::ControlDevice:
                ControlDevice::destroy(picked->id());
                break;
            }
            return QStringLiteral("delete component");
        }
        case 29: {
            picked = anyID(scenario()->listStorageAreas());
            // The depth is at least 0.1, so the two elevations always rise. The bottom area stays
            // below 100 and the top area starts at 100, so the areas rise as well.
            const double depth = uniform(0.1, 1.0);
            const double bottomArea = uniform(10.0, 100.0);
            StorageArea::editTable(picked, {0.0, depth}, {bottomArea, uniform(100.0, 300.0)});
            return QStringLiteral("storage table");
        }
        case 30:
            node = anyID(nodes);
            Node::customNodeTypeIndex(node, below(2));
            return QStringLiteral("node type");
        }
        // Not reached by a draw, since each of the cases 0 to 30 returns its own text.
        return QString();
    }

private Q_SLOTS:
    // Qt Test calls this before each data row, so a seed starts with its own project and undo
    // stack. The manholes below come from net, which in turn needs f.
    void init()
    {
        f = std::make_unique<CommandsFixture>();
        net = std::make_unique<NetworkFixture>(f->first);
        Data_CatalogManager *catalogs = f->project->catalogManager();
        // The order of these two appends gives the types their indices, 0 and 1. Both records
        // point at f->pipes and so depend on the fixture staying alive.
        catalogs->m_ListCustomNodeTypes.append(
            {QStringLiteral("MH"), QStringLiteral("M"), net->circularManhole(1.2, 0.1), &f->pipes, {}});
        catalogs->m_ListCustomNodeTypes.append(
            {QStringLiteral("CB"), QStringLiteral("C"), net->circularManhole(0.6, 0.1), &f->pipes, {}});
        m_Layer = new Data_Layer;
        m_Layer->m_NameShort = QStringLiteral("STM");
        f->project->layerManager()->addLayer(m_Layer);
        f->project->landUseManager()->m_Records.append({QStringLiteral("Roof"), 0.9});
        f->project->landUseManager()->m_Records.append({QStringLiteral("Lawn"), 0.25});
    }

    void cleanup()
    {
        net.reset();
        f.reset();
    }

    void undoAllRedoAll_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("edits");
        // Fixed seeds make each row repeatable: a failure can be run again alone by its row name
        // and goes through the same edits.
        for (quint32 seed : {1u, 7u, 42u, 2026u, 31337u})
            QTest::addRow("seed %u", seed) << seed << 250;
    }

    void undoAllRedoAll()
    {
        QFETCH(quint32, seed);
        QFETCH(int, edits);

        m_Random.seed(seed);
        generateNetwork(12);
        // The states after each step, by the undo stack's index; 0 is the generated network.
        QMap<int, QStringList> states;
        // Keyed by the index that an edit led to, so a failed comparison can say which edit it
        // concerns.
        QMap<int, QString> names;
        states.insert(0, CanonicalState::of(scenario()));
        for (int i = 0; i < edits; ++i) {
            const int stepsBefore = f->stack()->index();
            const QStringList before = CanonicalState::of(scenario());
            // The edit itself happens here, as the argument of arg(), so it must stay between the
            // two recordings of the state.
            const QString edit = QStringLiteral("%1: %2").arg(i).arg(randomEdit());
            const QStringList after = CanonicalState::of(scenario());
            QVERIFY2(dangling().isEmpty(), qPrintable(edit + QStringLiteral(": ") + dangling()));
            // Nothing changes outside the history.
            if (f->stack()->index() == stepsBefore)
                QVERIFY2(after == before, qPrintable(edit + firstDifference(after, before)));
            // A step undone and redone at once gives back both of its states.
            if (f->stack()->index() == stepsBefore + 1) {
                // This goes to the stack directly, while the long loops below go through
                // CommandManager. The redo brings the index back to where the edit left it, so the
                // recording below uses the right key.
                f->stack()->undo();
                const QStringList undone = CanonicalState::of(scenario());
                QVERIFY2(undone == before, qPrintable(edit + firstDifference(undone, before)));
                QVERIFY2(dangling().isEmpty(), qPrintable(edit + QStringLiteral(" undone: ") + dangling()));
                f->stack()->redo();
                const QStringList redone = CanonicalState::of(scenario());
                QVERIFY2(redone == after, qPrintable(edit + firstDifference(redone, after)));
            }
            // An edit that opens a command series must also have closed it before the next edit
            // starts.
            QVERIFY2(!CommandManager::isCommandSeriesInProgress(), qPrintable(edit));
            // An edit that made no step writes an equal state over the one already there. An edit
            // that made several steps records only the last, which leaves gaps in the indices.
            states.insert(f->stack()->index(), after);
            names.insert(f->stack()->index(), edit);
        }
        const int steps = f->stack()->index();
        // Guards against a run that passes because the edits did nothing: with 250 edits at least
        // 126 steps must have been made.
        QVERIFY2(steps > edits / 2, qPrintable(QStringLiteral("only %1 steps were made").arg(steps)));

        while (f->stack()->canUndo()) {
            // Read before undoing, because the undo lowers the index and the name belongs to the
            // higher one.
            const QString undone = names.value(f->stack()->index());
            CommandManager::undoCommand();
            QVERIFY2(dangling().isEmpty(), qPrintable(undone + QStringLiteral(" undone: ") + dangling()));
            const int index = f->stack()->index();
            // An index inside an edit of several steps has no recorded state, so only the
            // reference check applies to it.
            if (!states.contains(index))
                continue;
            const QStringList state = CanonicalState::of(scenario());
            QVERIFY2(state == states.value(index),
                     qPrintable(QStringLiteral("undoing \"%1\" left another state than before it%2")
                                    .arg(undone, firstDifference(state, states.value(index)))));
        }
        // Nothing is left to undo, so the scenario must equal the generated network again.
        QCOMPARE(CanonicalState::of(scenario()), states.value(0));

        while (f->stack()->canRedo()) {
            CommandManager::redoCommand();
            // Read after the redo, unlike in the undo loop: the index now names the step that has
            // just been redone.
            const int index = f->stack()->index();
            QVERIFY2(dangling().isEmpty(),
                     qPrintable(names.value(index) + QStringLiteral(" redone: ") + dangling()));
            if (!states.contains(index))
                continue;
            const QStringList state = CanonicalState::of(scenario());
            QVERIFY2(state == states.value(index),
                     qPrintable(QStringLiteral("redoing \"%1\" gave another state than it first did%2")
                                    .arg(names.value(index), firstDifference(state, states.value(index)))));
        }
        // All steps must have come back. A command pushed during an undo or redo would have cut
        // off the rest of the history and left another index.
        QCOMPARE(f->stack()->index(), steps);
    }
};

MORNVALE_TEST(tst_RandomisedUndo);
#include "tst_RandomisedUndo.moc"
