// Creating and deleting components: their place in the scenario, attachments, reports, and who
// frees them when histories are cleared, dropped or deleted.
#include "Commands/Catchment/Command_Catchment_Create.h"
#include "Commands/Catchment/Command_Catchment_Destroy.h"
#include "Commands/CommandManager.h"
#include "Commands/Conduit/Command_Conduit_Create.h"
#include "Commands/Conduit/Command_Conduit_Destroy.h"
#include "Commands/ControlDevice/Command_ControlDevice_Create.h"
#include "Commands/ControlDevice/Command_ControlDevice_Destroy.h"
#include "Commands/FlowGage/Command_FlowGage_Create.h"
#include "Commands/FlowGage/Command_FlowGage_Destroy.h"
#include "Commands/FlowInput/Command_FlowInput_Create.h"
#include "Commands/FlowInput/Command_FlowInput_Destroy.h"
#include "Commands/Link/Command_Link_Create.h"
#include "Commands/Link/Command_Link_Destroy.h"
#include "Commands/Node/Command_Node_Create.h"
#include "Commands/Node/Command_Node_Destroy.h"
#include "Commands/StorageArea/Command_StorageArea_Create.h"
#include "Commands/StorageArea/Command_StorageArea_Destroy.h"
#include "CommandsFixture.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "DataGetter.h"
#include "ScenarioReferences.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Addresses of the counted components deleted so far, once per deletion.
QList<const void *> s_Deleted;

// Wraps a component class so that its deletion leaves a trace in s_Deleted. Kind has to derive
// from Data_Component and have a virtual destructor, since commands and scenario delete it through
// pointers that know nothing of Counted. Without that the override would not compile, and the
// counts would stay at zero.
template <typename Kind> class Counted : public Kind
{
public:
    ~Counted() override
    {
        // The cast to Data_Component matters: the tests look the address up through Data_Component
        // pointers, and a pointer to a derived class may differ from one to its base. This body
        // runs before the destructor of Kind, so the base part is still there to convert.
        s_Deleted.append(static_cast<const Data_Component *>(this));
    }
};

// A kind under test: its new components (the component first, then its label, neither in a
// scenario yet) and its two commands. The spare nodes and catchment stand in the scenario.
struct KindCase
{
    // Takes the fixture because some kinds need its content: a conduit needs its pipe catalog, a
    // link needs a catchment and a node of the current scenario.
    std::function<QList<Data_Component *>(CommandsFixture &)> make;
    // Gets the whole list, as the node and conduit commands are given the label along with the
    // component.
    std::function<Command *(const QList<Data_Component *> &)> create;
    // Gets the component without its label. For a node or conduit the command has to find the
    // label through the component, and the ownership test then checks that the label shared its
    // fate.
    std::function<Command *(Data_Component *)> destroy;
};

// Builds the case for a kind without a label whose two commands need nothing but the component.
// The list that make returns has one entry, so the checks that loop over it run once instead of
// twice.
template <typename Kind, typename CreateCommand, typename DestroyCommand> KindCase simpleKind()
{
    return {[](CommandsFixture &) { return QList<Data_Component *>{new Counted<Kind>}; },
            [](const QList<Data_Component *> &made) {
                // The static_cast holds because the list comes from the make function of the same
                // KindCase. Passing components made by another case would be undefined behaviour.
                return new CreateCommand(static_cast<Kind *>(made.at(0)));
            },
            [](Data_Component *made) { return new DestroyCommand(static_cast<Kind *>(made)); }};
}

} // namespace

// Lets a KindCase travel through a test data column and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, after the struct is complete and before the first
// use in addColumn.
Q_DECLARE_METATYPE(KindCase)

class tst_CreateDestroyCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<CommandsFixture> f;

    // Runs a ready command as a series of its own through CommandManager, so the ownership rows
    // take the route of a user operation. The later tests push straight on f->stack() instead,
    // because they look at the effect of one command alone.
    static void inSeries(Command *command)
    {
        CommandManager::startCommandSeries(QStringLiteral("Test"));
        CommandManager::pushCommand(command);
        CommandManager::endCommandSeries();
    }

    // Asks by pointer. In ownership the component may already be freed at this point, as after
    // "create undo push", so the lookup has to compare addresses without reading through them.
    bool inCurrentScenario(const Data_Component *component) const
    {
        return f->project->currentScenario()->containsComponent(component);
    }

    // Keeps the order of the components, so comparing the result with a tracker list checks the
    // order of the reports as well as their content.
    static QList<ComponentID> ids(const QList<Data_Component *> &components)
    {
        QList<ComponentID> list;
        for (Data_Component *component : components)
            list.append(component->id());
        return list;
    }

private Q_SLOTS:
    // Runs before each test and each data row. The list is cleared because the allocator may hand
    // a new component the address of one freed in an earlier row, which would then count twice.
    void init()
    {
        s_Deleted.clear();
        f = std::make_unique<CommandsFixture>();
    }

    // The ownership test has already reset the fixture by now. Resetting an empty unique_ptr does
    // nothing, so both paths can end here.
    void cleanup()
    {
        f.reset();
    }

    // Crosses 8 kinds with 14 step sequences, which gives 112 rows. Qt Test calls this function
    // before init() has made the fixture for the first row, so nothing here may read f. The
    // lambdas read it later, when a row runs.
    void ownership_data()
    {
        QTest::addColumn<KindCase>("kind");
        // create, destroy, undo, redo, push (a new step on another component), clear (the
        // histories), close (the project).
        QTest::addColumn<QStringList>("steps");
        // Right after the steps: how often each new component has been freed, and whether the
        // scenario holds it (only asked while the project is open).
        QTest::addColumn<int>("freed");
        QTest::addColumn<bool>("inScenario");

        // Node and label point at each other, and both links are set by hand because the create
        // command is given two finished objects. Both are Counted, so a label that leaks or is
        // freed twice fails the row as surely as a node does.
        const KindCase node = {[](CommandsFixture &) {
                                   auto *node = new Counted<Data_Component_Node>;
                                   auto *label = new Counted<Data_Component_NodeLabel>;
                                   node->m_NodeLabel = label;
                                   label->m_NodeComponent = node;
                                   return QList<Data_Component *>{node, label};
                               },
                               [](const QList<Data_Component *> &made) {
                                   return new Command_Node_Create(made.at(0)->toNode(),
                                                                  made.at(1)->toNodeLabel());
                               },
                               [](Data_Component *made) { return new Command_Node_Destroy(made->toNode()); }};
        // The parameter f hides the member f inside the first lambda. The second one has no
        // fixture parameter, so it captures this and reaches the member.
        const KindCase conduit = {
            [](CommandsFixture &f) {
                auto *conduit = new Counted<Data_Component_Conduit>;
                auto *label = new Counted<Data_Component_ConduitLabel>;
                conduit->m_ConduitLabel = label;
                label->m_ConduitComponent = conduit;
                conduit->setCatalog(&f.pipes);
                return QList<Data_Component *>{conduit, label};
            },
            [this](const QList<Data_Component *> &made) {
                // Read when the command is made, which is why this is captured and not the value
                // of f. The ownership test puts two nodes into the scenario beforehand, so indexes
                // 0 and 1 exist.
                const QList<Data_Component_Node *> nodes = f->project->currentScenario()->listNodes();
                return new Command_Conduit_Create(made.at(0)->toConduit(), nodes.at(0), nodes.at(1),
                                                  made.at(1)->toConduitLabel());
            },
            [](Data_Component *made) { return new Command_Conduit_Destroy(made->toConduit()); }};
        // The link command is given the link alone, so both ends have to be set before it is made.
        const KindCase link = {
            [](CommandsFixture &f) {
                auto *link = new Counted<Data_Component_Link>;
                // The ownership test adds this catchment and the target node before it calls make.
                // On an empty scenario at(0) would assert.
                Data_Component_Catchment *source = f.project->currentScenario()->listCatchments().at(0);
                link->m_Source = source;
                link->m_Target = f.project->currentScenario()->listNodes().at(0);
                // Attached to its source as the assign-link command would do.
                source->m_Link = link;
                return QList<Data_Component *>{link};
            },
            [](const QList<Data_Component *> &made) { return new Command_Link_Create(made.at(0)->toLink()); },
            [](Data_Component *made) { return new Command_Link_Destroy(made->toLink()); }};
        // The text becomes the first half of a row name, as in "flow gauge: create undo clear".
        // The first three kinds are built above because they come with a label or need ends in the
        // scenario.
        const QList<std::pair<const char *, KindCase>> kinds = {
            {"node", node},
            {"conduit", conduit},
            {"link", link},
            {"catchment",
             simpleKind<Data_Component_Catchment, Command_Catchment_Create, Command_Catchment_Destroy>()},
            {"control device", simpleKind<Data_Component_ControlDevice, Command_ControlDevice_Create,
                                          Command_ControlDevice_Destroy>()},
            {"flow gauge",
             simpleKind<Data_Component_FlowGage, Command_FlowGage_Create, Command_FlowGage_Destroy>()},
            {"flow input",
             simpleKind<Data_Component_FlowInput, Command_FlowInput_Create, Command_FlowInput_Destroy>()},
            {"storage area", simpleKind<Data_Component_StorageArea, Command_StorageArea_Create,
                                        Command_StorageArea_Destroy>()},
        };
        // One history with its outcome. The outcome holds for every component that make returns,
        // so a label has to be freed and held exactly as its owner is.
        struct Sequence
        {
            const char *steps;
            int freed;
            bool inScenario;
        };
        // A component belongs to a command while it is outside the scenario. After "create undo
        // push" the new step drops the undone creation and the component goes with it: freed 1.
        // After "create clear" the command goes but the scenario holds the component: freed 0. In
        // "create destroy undo undo push" two commands that know the same component are dropped
        // together, and still it is freed once. "create clear destroy clear" leaves the deletion
        // as the sole owner, which frees it.
        const QList<Sequence> sequences = {
            {"create undo push", 1, false},
            {"create clear", 0, true},
            {"create undo clear", 1, false},
            {"create undo redo clear", 0, true},
            {"create undo redo push", 0, true},
            {"create undo close", 1, false},
            {"create close", 1, false},
            {"create clear destroy clear", 1, false},
            {"create clear destroy undo clear", 0, true},
            {"create clear destroy undo push", 0, true},
            {"create clear destroy close", 1, false},
            {"create destroy clear", 1, false},
            {"create destroy undo undo push", 1, false},
            {"create destroy undo undo redo redo clear", 1, false},
        };
        // The steps are split at single blanks, so "create undo push" becomes three entries. A
        // doubled blank would yield an empty step, which the test would pass over without a word.
        for (const auto &[kindName, kind] : kinds)
            for (const Sequence &sequence : sequences)
                QTest::addRow("%s: %s", kindName, sequence.steps)
                    << kind << QString::fromLatin1(sequence.steps).split(QLatin1Char(' ')) << sequence.freed
                    << sequence.inScenario;
    }

    // Whatever happens to the history, every component is freed exactly once by the time the
    // project is gone, and never while the scenario holds it or anything in it points to it.
    void ownership()
    {
        QFETCH(KindCase, kind);
        QFETCH(QStringList, steps);
        QFETCH(int, freed);
        QFETCH(bool, inScenario);

        // The "push" steps edit this node, so the new command has nothing to do with the component
        // under test. Together with the next node it also serves as the two ends of the conduit
        // case, and the catchment is the source of the link case.
        Data_Component_Node *spare = f->node();
        f->node();
        f->add<Data_Component_Catchment>();
        // Has to come after the nodes and the catchment are added, since the link case looks them
        // up in the scenario. The components are not in the scenario yet: an owner is first given
        // to them by the create step.
        const QList<Data_Component *> made = kind.make(*f);
        // Raised before it is used, so the first push sets 1.0 and a second one in the same row
        // would set 2.0, a different value again.
        double invert = 0.0;
        bool closed = false;
        for (const QString &step : steps) {
            if (step == QLatin1String("create")) {
                inSeries(kind.create(made));
            } else if (step == QLatin1String("destroy")) {
                // The label is left out on purpose, see KindCase::destroy.
                inSeries(kind.destroy(made.at(0)));
            } else if (step == QLatin1String("undo")) {
                CommandManager::undoCommand();
            } else if (step == QLatin1String("redo")) {
                CommandManager::redoCommand();
            } else if (step == QLatin1String("push")) {
                invert += 1.0;
                // A new command pushed after an undo makes the stack discard the undone ones. This
                // is the moment at which the components they own are freed.
                CommandManager::Data::Node::invert(spare->id(), invert);
            } else if (step == QLatin1String("clear")) {
                CommandManager::clearCommands();
            } else if (step == QLatin1String("close")) {
                // Closes the project while the fixture itself lives on. From here the scenario is
                // gone, so the flag keeps the checks below from asking for it. No sequence has a
                // step after "close".
                ProgramManager::closeProject();
                closed = true;
            }
            // What a step takes out (and may free) is held by nothing left in the scenario: the
            // design after the next edit reads every one of those references.
            if (!closed)
                QCOMPARE(danglingReferences(ProgramManager::activeProject()->currentScenario()), QStringList());
        }
        // None of the steps may have ended in a message to the user, which could hide an operation
        // that refused to run.
        QVERIFY(f->popUps.messages.isEmpty());
        for (const Data_Component *component : made) {
            // Counted by address, so this works for a component that no longer exists. The pointer
            // is compared, not followed.
            QCOMPARE(s_Deleted.count(component), freed);
            if (!closed)
                QCOMPARE(inCurrentScenario(component), inScenario);
        }

        // Destroys the project with whatever it still holds. A component at 0 has to reach 1 here,
        // and one that was already freed has to stay at 1: a 0 would be a leak, a 2 a double
        // deletion.
        f.reset();
        for (const Data_Component *component : made)
            QCOMPARE(s_Deleted.count(component), 1);
    }

    // Follows one node and its label through creation, deletion and the undo of both, checking
    // that they travel as a pair. The commands go straight to the stack, whose push performs them
    // at once.
    void nodeGoesInAndOutWithItsLabel()
    {
        auto *node = new Data_Component_Node;
        auto *label = new Data_Component_NodeLabel;
        node->m_NodeLabel = label;
        label->m_NodeComponent = node;
        // The tracker collects reports until it is reset. Resetting before each step leaves the
        // reports of that step alone, so they can be compared as whole lists.
        ComponentUpdateTracker::reset();
        f->stack()->push(new Command_Node_Create(node, label));
        QCOMPARE(ComponentUpdateTracker::getAddedComponents(), ids({node, label}));
        QVERIFY(inCurrentScenario(node) && inCurrentScenario(label));

        ComponentUpdateTracker::reset();
        f->stack()->undo();
        QCOMPARE(ComponentUpdateTracker::getRemovedComponents(), ids({node, label}));
        QVERIFY(!inCurrentScenario(node) && !inCurrentScenario(label));
        // Puts the pair back, so that the deletion below starts from a scenario that holds them.
        // Its reports are thrown away by the reset that follows.
        f->stack()->redo();

        ComponentUpdateTracker::reset();
        f->stack()->push(new Command_Node_Destroy(node));
        // The deletion reports the label before the node, the reverse of the creation. Undoing the
        // creation, above, reports the node first, so the two ways out of the scenario differ in
        // order.
        QCOMPARE(ComponentUpdateTracker::getRemovedComponents(), ids({label, node}));
        QVERIFY(!inCurrentScenario(node) && !inCurrentScenario(label));
        ComponentUpdateTracker::reset();
        f->stack()->undo();
        QCOMPARE(ComponentUpdateTracker::getAddedComponents(), ids({node, label}));
        QVERIFY(inCurrentScenario(node) && inCurrentScenario(label));
    }

    // Both nodes already carry a conduit, so the test can tell a new conduit added at the end of
    // their lists from one put in front, and can see that undo leaves the older one alone.
    void conduitCreationAttachesAtBothEnds()
    {
        Data_Component_Node *upstream = f->node();
        Data_Component_Node *downstream = f->node();
        Data_Component_Conduit *existing = f->conduit(upstream, downstream);
        auto *conduit = new Data_Component_Conduit;
        auto *label = new Data_Component_ConduitLabel;
        conduit->m_ConduitLabel = label;
        label->m_ConduitComponent = conduit;
        conduit->setCatalog(&f->pipes);

        ComponentUpdateTracker::reset();
        auto *command = new Command_Conduit_Create(conduit, upstream, downstream, label);
        // The conduit knows its ends before it is performed.
        QCOMPARE(conduit->nodeUS(), upstream);
        QCOMPARE(conduit->nodeDS(), downstream);
        f->stack()->push(command);
        QCOMPARE(ComponentUpdateTracker::getAddedComponents(), ids({conduit, label}));
        // The nodes gained an attachment and are reported as updated, while the conduit and its
        // label are reported as added and must not appear in both lists. The test uses contains
        // because the order of the updates is not part of what it checks.
        const QList<ComponentID> updated = ComponentUpdateTracker::getUpdatedComponents();
        QVERIFY(updated.contains(upstream->id()) && updated.contains(downstream->id()));
        QVERIFY(!updated.contains(conduit->id()) && !updated.contains(label->id()));
        // The place in the list matters: conduitDeletionRestoresThePrimaryOutlet shows that a
        // node's primary outlet depends on it.
        QCOMPARE(upstream->m_ListAttachedComponents, QList<Data_Component *>({existing, conduit}));
        QCOMPARE(downstream->m_ListAttachedComponents, QList<Data_Component *>({existing, conduit}));

        ComponentUpdateTracker::reset();
        f->stack()->undo();
        QCOMPARE(ComponentUpdateTracker::getRemovedComponents(), ids({conduit, label}));
        // Undo takes out the new entry and nothing else, at both ends.
        QCOMPARE(upstream->m_ListAttachedComponents, QList<Data_Component *>({existing}));
        QCOMPARE(downstream->m_ListAttachedComponents, QList<Data_Component *>({existing}));
    }

    // Undoing the deletion of a node's primary outlet makes it primary again; at its downstream
    // node it comes back last.
    void conduitDeletionRestoresThePrimaryOutlet()
    {
        // The order in which the conduits are made sets the order in the lists. The node ends up
        // with primary, in, secondary, and downstreamA with primary, intoA.
        Data_Component_Node *node = f->node();
        Data_Component_Node *upstream = f->node();
        Data_Component_Node *downstreamA = f->node();
        Data_Component_Node *downstreamB = f->node();
        Data_Component_Node *other = f->node();
        Data_Component_Conduit *primary = f->conduit(node, downstreamA);
        // Flows into the node and sits between its two outlets, so a search for the primary outlet
        // has to skip it rather than take the next entry.
        Data_Component_Conduit *in = f->conduit(upstream, node);
        Data_Component_Conduit *secondary = f->conduit(node, downstreamB);
        Data_Component_Conduit *intoA = f->conduit(other, downstreamA);
        QCOMPARE(node->primaryDownstreamConduit(), primary);
        QCOMPARE(downstreamA->m_ListAttachedComponents, QList<Data_Component *>({primary, intoA}));

        ComponentUpdateTracker::reset();
        f->stack()->push(new Command_Conduit_Destroy(primary));
        // The list is now in, secondary. The first entry flows into the node, so the outlet behind
        // it takes over.
        QCOMPARE(node->primaryDownstreamConduit(), secondary);
        // The conduit is reported before its label, unlike the deletion of a node. Reading the
        // label through the deleted conduit works because the undo stack still holds the command
        // that keeps both.
        QCOMPARE(ComponentUpdateTracker::getRemovedComponents(), ids({primary, primary->conduitLabel()}));
        QVERIFY(ComponentUpdateTracker::getUpdatedComponents().contains(node->id()));
        QVERIFY(ComponentUpdateTracker::getUpdatedComponents().contains(downstreamA->id()));
        QVERIFY(!inCurrentScenario(primary->conduitLabel()));

        f->stack()->undo();
        // The conduit returns to index 0, its old place. Had it been appended, the list would read
        // in, secondary, primary, and the secondary conduit would have stayed the primary outlet.
        QCOMPARE(node->m_ListAttachedComponents, QList<Data_Component *>({primary, in, secondary}));
        QCOMPARE(node->primaryDownstreamConduit(), primary);
        // The list was primary, intoA before the deletion, so here the undo changes the order.
        QCOMPARE(downstreamA->m_ListAttachedComponents, QList<Data_Component *>({intoA, primary}));
        QVERIFY(inCurrentScenario(primary) && inCurrentScenario(primary->conduitLabel()));
    }

    // One row for each kind of source that the switch in linkSources handles. The type is passed
    // as an int, which needs no metatype of its own.
    void linkSources_data()
    {
        QTest::addColumn<int>("sourceType");
        QTest::newRow("catchment") << int(ComponentType::Catchment);
        QTest::newRow("control device") << int(ComponentType::ControlDevice);
        QTest::newRow("flow gauge") << int(ComponentType::FlowGage);
        QTest::newRow("flow input") << int(ComponentType::FlowInput);
        QTest::newRow("node") << int(ComponentType::Node);
        QTest::newRow("storage area") << int(ComponentType::StorageArea);
    }

    // A deleted link leaves its source and the link map; undo attaches it again, at the end of a
    // source's list.
    void linkSources()
    {
        QFETCH(int, sourceType);
        Data_Component_Node *target = f->node();
        Data_Scenario *scenario = f->project->currentScenario();
        // Makes a link that stands in the scenario and in the link map, with both ends set. It
        // leaves the source untouched, because the kinds keep their links in different members and
        // each case below has to fill in its own.
        auto makeLink = [&](Data_Component *source) {
            auto *link = f->add<Data_Component_Link>();
            link->m_Source = source;
            link->m_Target = target;
            scenario->addLink(link, target);
            return link;
        };
        Data_Component *source = nullptr;
        Data_Component_Link *link = nullptr;
        // What the source holds of its links, before the deletion.
        std::function<QList<Data_Component *>()> held;
        QList<Data_Component *> before;
        // Each case sets three things: the link to delete, its source, and a function that reads
        // what the source holds at the time of the call. The checks below can then be the same for
        // all kinds.
        switch (sourceType) {
        case ComponentType::Catchment: {
            auto *catchment = f->add<Data_Component_Catchment>();
            catchment->m_Link = link = makeLink(catchment);
            held = [catchment] { return QList<Data_Component *>({catchment->m_Link}); };
            source = catchment;
            break;
        }
        case ComponentType::ControlDevice: {
            auto *device = f->add<Data_Component_ControlDevice>();
            device->m_Link = link = makeLink(device);
            held = [device] { return QList<Data_Component *>({device->m_Link}); };
            source = device;
            break;
        }
        case ComponentType::FlowInput: {
            auto *input = f->add<Data_Component_FlowInput>();
            input->m_Link = link = makeLink(input);
            held = [input] { return QList<Data_Component *>({input->m_Link}); };
            source = input;
            break;
        }
        case ComponentType::FlowGage: {
            auto *gage = f->add<Data_Component_FlowGage>();
            link = makeLink(gage);
            // Two links, with the one to be deleted in front. The list goes from link, second to
            // second alone, and after undo to second, link, which shows that the link returns at
            // the end.
            gage->m_ListLinks = {link, makeLink(gage)};
            held = [gage] {
                // A list of link pointers does not convert to a list of component pointers, so it
                // is rebuilt element by element through its iterators.
                return QList<Data_Component *>(gage->m_ListLinks.begin(), gage->m_ListLinks.end());
            };
            source = gage;
            break;
        }
        case ComponentType::Node: {
            Data_Component_Node *node = f->node();
            Data_Component_Node *downstream = f->node();
            link = makeLink(node);
            // A node keeps links and conduits in one list. The link is appended before the conduit
            // is made, so it stands first, and after deletion and undo it stands behind the
            // conduit.
            node->m_ListAttachedComponents.append(link);
            f->conduit(node, downstream);
            held = [node] { return node->m_ListAttachedComponents; };
            source = node;
            break;
        }
        case ComponentType::StorageArea: {
            auto *storage = f->add<Data_Component_StorageArea>();
            link = makeLink(storage);
            storage->m_listLinksDS = {link, makeLink(storage)};
            held = [storage] {
                return QList<Data_Component *>(storage->m_listLinksDS.begin(), storage->m_listLinksDS.end());
            };
            source = storage;
            break;
        }
        }
        // A copy taken now. Calling held again later reads the source as it is then.
        before = held();
        QCOMPARE(before.first(), link);
        // A catchment, control device or flow input holds its one link in a member.
        const bool single = sourceType == ComponentType::Catchment ||
                            sourceType == ComponentType::ControlDevice ||
                            sourceType == ComponentType::FlowInput;

        ComponentUpdateTracker::reset();
        f->stack()->push(new Command_Link_Destroy(link));
        QVERIFY(!inCurrentScenario(link));
        // The same list serves both halves of the test: without the link it is the state after
        // deletion, and with the link appended the state after undo. For a single member it goes
        // from one entry to none and back to one.
        QList<Data_Component *> expected = before;
        expected.removeOne(link);
        // A single member that was cleared shows up as a list with one null pointer, not as an
        // empty list, so those kinds need an expectation of their own.
        QCOMPARE(held(), single ? QList<Data_Component *>({nullptr}) : expected);
        QVERIFY(!scenario->getUpstreamLinks(target).contains(link));
        QCOMPARE(ComponentUpdateTracker::getRemovedComponents(), ids({link}));
        QVERIFY(ComponentUpdateTracker::getUpdatedComponents().contains(source->id()));

        f->stack()->undo();
        QVERIFY(inCurrentScenario(link));
        QVERIFY(scenario->getUpstreamLinks(target).contains(link));
        expected.append(link);
        QCOMPARE(held(), expected);
    }

    // A conduit is not a kind that can have links attached. Deleting such a link logs a message
    // where the source would have been detached, but the link itself still leaves the scenario and
    // comes back.
    void linkFromAnUnsupportedSourceIsOnlyLogged()
    {
        Data_Component_Node *upstream = f->node();
        Data_Component_Node *downstream = f->node();
        Data_Component_Conduit *conduit = f->conduit(upstream, downstream);
        auto *link = f->add<Data_Component_Link>();
        link->m_Source = conduit;
        link->m_Target = downstream;
        f->project->currentScenario()->addLink(link, downstream);
        // Has to be set up before the command runs, and covers one message. Qt Test fails the test
        // if the message does not come, so this proves the branch was reached. The undo logs it
        // again and needs its own call.
        QTest::ignoreMessage(QtDebugMsg, "ERROR: This component type is not supported yet");
        f->stack()->push(new Command_Link_Destroy(link));
        QVERIFY(!inCurrentScenario(link));
        QTest::ignoreMessage(QtDebugMsg, "ERROR: This component type is not supported yet");
        f->stack()->undo();
        QVERIFY(inCurrentScenario(link));
        QCOMPARE(conduit->nodeUS(), upstream);
    }

    // The creation command enters the link under its target and adds it to the scenario. The
    // source is set beforehand, since the command takes the link alone.
    void linkCreationEntersTheLinkMap()
    {
        Data_Component_Node *target = f->node();
        auto *catchment = f->add<Data_Component_Catchment>();
        auto *link = new Data_Component_Link;
        link->m_Source = catchment;
        link->m_Target = target;
        ComponentUpdateTracker::reset();
        f->stack()->push(new Command_Link_Create(link));
        // Compared as a whole list, which also rules out that the link was entered twice.
        QCOMPARE(f->project->currentScenario()->getUpstreamLinks(target),
                 QList<Data_Component_Link *>({link}));
        QCOMPARE(ComponentUpdateTracker::getAddedComponents(), ids({link}));
        // Attaching it to its source is another command's work.
        QCOMPARE(catchment->link(), nullptr);
        f->stack()->undo();
        QVERIFY(f->project->currentScenario()->getUpstreamLinks(target).isEmpty());
        QVERIFY(!inCurrentScenario(link));
    }
};

// The class has Q_OBJECT but is declared in a source file, so the moc output is included below.
// Without it the meta-object would be undefined when linking.
MORNVALE_TEST(tst_CreateDestroyCommands);
#include "tst_CreateDestroyCommands.moc"
