// A scenario's lists and maps, default names of scenarios and components, and what its
// destructor deletes.
#include "Application/AppDataSandbox.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "ProgramManager.h"
#include "Support/TestRegistry.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Shared by all Counted instantiations. A test that uses it has to set it to zero first, as it
// keeps its value between tests.
int s_Deletions = 0;

// Adds a counter to the destructor of a component kind. The override compiles only if the base
// destructor is virtual, which is also what makes a delete through a base pointer reach the
// counter.
template <typename Kind> struct Counted : Kind
{
    ~Counted() override
    {
        ++s_Deletions;
    }
};

} // namespace

// Small cases fix each naming, listing and ownership rule of a scenario. Two long random runs then
// compare its lists and maps with plain lists edited by the same rules.
class tst_Data_Scenario : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;

private Q_SLOTS:
    void init()
    {
        // The sandbox is set up before the program state is reset, and cleanup() undoes this in
        // the opposite order, so both resets run while the sandbox exists.
        m_Sandbox = std::make_unique<AppDataSandbox>();
        ProgramManager::reset();
    }
    void cleanup()
    {
        ProgramManager::reset();
        m_Sandbox.reset();
    }

    // The default is the lowest number from 1 to 99 that no listed scenario uses, or an empty name
    // when all are used.
    void defaultScenarioName_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList() << "Scenario #1";
        QTest::newRow("gap") << QStringList({"Scenario #1", "Scenario #3"}) << "Scenario #2";
        // Only a name that ends with its number uses that number, so "Scenario #1 old" leaves 1
        // free while "Scenario #2" still blocks 2.
        QTest::newRow("text after the number frees it")
            << QStringList({"Scenario #1 old", "Scenario #2"}) << "Scenario #1";
        // The suffix is compared as a number and not as text: "01" counts as 1.
        QTest::newRow("leading zero takes the number") << QStringList({"Scenario #01"}) << "Scenario #2";
        QTest::newRow("case-sensitive prefix") << QStringList({"scenario #1"}) << "Scenario #1";
        QTest::newRow("two number signs") << QStringList({"Scenario #1#2"}) << "Scenario #1";
        QTest::newRow("other names") << QStringList({"Existing", "Scenario #", "Scenario #2"})
                                     << "Scenario #1";
        QStringList all;
        for (int n = 1; n <= 99; ++n)
            all.append(QStringLiteral("Scenario #%1").arg(n));
        QTest::newRow("1 to 99 taken") << all << QString();
        // Index 98 holds "Scenario #99", so the highest allowed number becomes the only free one.
        all.removeAt(98);
        QTest::newRow("99 free") << all << "Scenario #99";
    }

    void defaultScenarioName()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        Data_Project *project = ProgramManager::createEmptyProject();
        for (const QString &name : existing) {
            auto *scenario = new Data_Scenario;
            // Overwrites the default name, so that the list holds exactly the names of the row.
            scenario->m_Name = name;
            project->scenarioManager()->m_ListScenarios.append(scenario);
        }
        // This scenario is never added to the project's list. Its name depends only on the
        // scenarios already listed there.
        Data_Scenario scenario;
        QCOMPARE(scenario.name(), expected);
    }

    void scenarioNameWithoutAProject()
    {
        // Guards the premise: after the reset in init() no project is active, so there is no list
        // to search and numbering starts at 1.
        QVERIFY(!ProgramManager::activeProject());
        QCOMPARE(Data_Scenario().name(), QStringLiteral("Scenario #1"));
    }

    void componentPrefixes_data()
    {
        // The number is an index into the make table in componentPrefixes(). Kind 8 has no row
        // because node names depend on the project's custom node types, which
        // nodeNamesFollowTheCustomNodeType() covers.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("catchment") << 1 << "SUB.1";
        QTest::newRow("conduit") << 2 << "CON.1";
        QTest::newRow("control device") << 3 << "Control Device #1";
        QTest::newRow("flow gauge") << 4 << "Flow Gage #1";
        QTest::newRow("flow input") << 5 << "Constant Flow #1";
        QTest::newRow("image") << 6 << "Image #1";
        QTest::newRow("link") << 7 << "LINK.1";
        QTest::newRow("storage area") << 9 << "Storage Area #1";
        // Labels get no default name. The empty expected value also tells componentPrefixes() to
        // expect a debug message.
        QTest::newRow("node label") << 10 << QString();
        QTest::newRow("conduit label") << 11 << QString();
    }

    void componentPrefixes()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        // The position in this array is the kind number used by the data rows, so the order must
        // match them. Slots 0 and 8 are empty, and calling an empty std::function throws, so no
        // row may use them.
        const std::function<Data_Component *()> make[] = {
            nullptr,
            [] { return new Data_Component_Catchment; },
            [] { return new Data_Component_Conduit; },
            [] { return new Data_Component_ControlDevice; },
            [] { return new Data_Component_FlowGage; },
            [] { return new Data_Component_FlowInput; },
            [] { return new Data_Component_Image; },
            [] { return new Data_Component_Link; },
            nullptr,
            [] { return new Data_Component_StorageArea; },
            [] { return new Data_Component_NodeLabel; },
            [] { return new Data_Component_ConduitLabel; },
        };
        // The component is never added to the scenario, so the test has to free it.
        std::unique_ptr<Data_Component> component(make[kind]());
        Data_Scenario scenario;
        // Must be registered before the call that logs, or the message is not matched.
        if (expected.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, "Error: Invalid component type");
        QCOMPARE(scenario.getFirstAvailableNameForComponent(component.get()), expected);
    }

    void componentNamesFillTheFirstGap()
    {
        Data_Scenario scenario;
        // Names the component and hands it to the scenario, which deletes it at the end of the
        // test. The returned pointer is for later renaming only.
        auto add = [&scenario](Data_Component *component, const QString &name) {
            component->setName(name);
            scenario.addComponent(component);
            return component;
        };
        add(new Data_Component_Conduit, "CON.1");
        Data_Component *third = add(new Data_Component_Conduit, "CON.3");
        add(new Data_Component_Catchment, "CON.2"); // another kind does not block
        add(new Data_Component_Catchment, "SUB.1");

        Data_Component_Conduit fresh; // not in the scenario yet, as when a command names it
        QCOMPARE(scenario.getFirstAvailableNameForComponent(&fresh), QStringLiteral("CON.2"));
        // The component being named does not block its own name.
        third->setName("CON.2");
        // The scenario now holds CON.1 and this CON.2. If the component counted itself, the answer
        // would be CON.3.
        QCOMPARE(scenario.getFirstAvailableNameForComponent(third), QStringLiteral("CON.2"));
        // For another conduit CON.2 is taken, while the renaming has freed CON.3.
        QCOMPARE(scenario.getFirstAvailableNameForComponent(&fresh), QStringLiteral("CON.3"));
        Data_Component_Catchment catchment;
        // Only catchments count here, named CON.2 and SUB.1, so the first free name is SUB.2.
        QCOMPARE(scenario.getFirstAvailableNameForComponent(&catchment), QStringLiteral("SUB.2"));

        // No upper bound for components.
        for (int n = 4; n <= 150; ++n)
            add(new Data_Component_Conduit, QStringLiteral("CON.%1").arg(n));
        // The loop started at 4, so this closes the last gap. CON.1 to CON.150 are now all taken
        // and the search has to go on to 151, whereas scenario names stop at 99.
        add(new Data_Component_Conduit, "CON.3");
        QCOMPARE(scenario.getFirstAvailableNameForComponent(&fresh), QStringLiteral("CON.151"));
    }

    // A node's prefix is the short name of its custom node type, looked up in the active project's
    // catalog by the node's type index.
    void nodeNamesFollowTheCustomNodeType()
    {
        Data_Project *project = ProgramManager::createEmptyProject();
        for (const char *shortName : {"MH", "CB"}) {
            Data_CustomNodeType type;
            type.m_ShortName = QString::fromLatin1(shortName);
            // The order of appending gives the indexes used below: 0 is MH and 1 is CB.
            project->catalogManager()->m_ListCustomNodeTypes.append(type);
        }
        Data_Scenario scenario;
        // Sets type and name before the node enters the scenario, which then owns it.
        auto node = [&scenario](qint32 type, const QString &name) {
            auto *node = new Data_Component_Node;
            node->setCustomNodeTypeIndex(type);
            node->setName(name);
            scenario.addComponent(node);
        };
        node(0, "MH.1");
        node(1, "CB.2");
        node(0, "MH.3");
        node(1, "MH.2"); // names are compared in full, whatever the node's type

        Data_Component_Node manhole;
        // No type index is set on this node, so its default has to select MH. MH.1 and MH.3 are
        // taken by nodes of that type and MH.2 by a CB node, which leaves MH.4.
        QCOMPARE(scenario.getFirstAvailableNameForComponent(&manhole), QStringLiteral("MH.4"));
        Data_Component_Node catchbasin;
        catchbasin.setCustomNodeTypeIndex(1);
        // CB.2 is the only name with this prefix, so the gap before it is filled.
        QCOMPARE(scenario.getFirstAvailableNameForComponent(&catchbasin), QStringLiteral("CB.1"));

        // A type index outside the list (a damaged file) gives no name instead of a bad read.
        Data_Component_Node unknown;
        // The catalog has two types, so 2 is the first index past the end. The -1 below tests the
        // other side of the range.
        unknown.setCustomNodeTypeIndex(2);
        QTest::ignoreMessage(QtDebugMsg, "Error: Invalid custom node type 2");
        QVERIFY(scenario.getFirstAvailableNameForComponent(&unknown).isEmpty());
        unknown.setCustomNodeTypeIndex(-1);
        QTest::ignoreMessage(QtDebugMsg, "Error: Invalid custom node type -1");
        QVERIFY(scenario.getFirstAvailableNameForComponent(&unknown).isEmpty());
    }

    // The per-kind lists are filtered views of one component list: each keeps the order in which
    // its components were added, whatever kinds lie between them.
    void perKindListsKeepListOrder()
    {
        Data_Scenario scenario;
        auto *c1 = new Data_Component_Conduit;
        auto *n1 = new Data_Component_Node;
        auto *c2 = new Data_Component_Conduit;
        auto *link = new Data_Component_Link;
        auto *n2 = new Data_Component_Node;
        // On the stack, which works because a scenario does not delete images. It is declared
        // after the scenario and so destroyed before it, which is why the test takes it out again
        // at the end.
        Data_Component_Image image;
        for (Data_Component *component : QList<Data_Component *>{c1, n1, c2, link, n2, &image})
            scenario.addComponent(component);
        QCOMPARE(scenario.listConduits(), QList<Data_Component_Conduit *>({c1, c2}));
        QCOMPARE(scenario.listNodes(), QList<Data_Component_Node *>({n1, n2}));
        QCOMPARE(scenario.listLinks(), QList<Data_Component_Link *>({link}));
        QCOMPARE(scenario.listImages(), QList<Data_Component_Image *>({&image}));
        QVERIFY(scenario.listCatchments().isEmpty());
        QVERIFY(scenario.listStorageAreas().isEmpty());

        // Lists read before an addition or a removal do not answer after it.
        auto *n3 = new Data_Component_Node;
        // listNodes() has already been called, so an answer kept from that call would lack this
        // node.
        scenario.addComponent(n3);
        QCOMPARE(scenario.listNodes(), QList<Data_Component_Node *>({n1, n2, n3}));
        // Removal hands the node back to the caller, who has to delete it.
        scenario.removeComponent(n1);
        delete n1;
        QCOMPARE(scenario.listNodes(), QList<Data_Component_Node *>({n2, n3}));
        // Removing a node leaves the other kinds' lists as they were.
        QCOMPARE(scenario.listConduits(), QList<Data_Component_Conduit *>({c1, c2}));
        scenario.removeComponent(&image);
        QVERIFY(scenario.listImages().isEmpty());
    }

    // The link map is an ordered list of target and link pairs. A pair occurs at most once, but a
    // link may have several targets and a target several links. The components here are only map
    // keys, so they can live on the stack.
    void linkMapRules()
    {
        Data_Scenario scenario;
        Data_Component_Link link;
        Data_Component_Link other;
        Data_Component_Node target;
        Data_Component_Node second;

        scenario.addLink(&link, &target);
        scenario.addLink(&link, &target);
        // The second addLink() with the same pair changed nothing.
        QCOMPARE(scenario.getUpstreamLinks(&target), QList<Data_Component_Link *>({&link}));
        scenario.addLink(&link, &second);
        scenario.addLink(&other, &target);
        // The two lists run in parallel: entry i of the targets belongs to entry i of the links.
        // After the three distinct additions they read target-link, second-link, target-other.
        QCOMPARE(scenario.linkMapTargets(), QList<Data_Component *>({&target, &second, &target}));
        QCOMPARE(scenario.linkMapLinks(), QList<Data_Component_Link *>({&link, &link, &other}));
        QCOMPARE(scenario.getUpstreamLinks(&target), QList<Data_Component_Link *>({&link, &other}));

        scenario.reassignLinkTarget(&link, &target, &second); // already there: only the removal shows
        // Reassigning drops the pair target-link. The pair second-link exists already and is
        // neither doubled nor moved, so it now comes first.
        QCOMPARE(scenario.linkMapTargets(), QList<Data_Component *>({&second, &target}));
        QCOMPARE(scenario.getUpstreamLinks(&target), QList<Data_Component_Link *>({&other}));
        // Both components are in the map, but not as a pair. Matching only one half would wrongly
        // remove an entry here.
        scenario.removeLink(&other, &second); // no such entry
        QCOMPARE(scenario.linkMapLinks(), QList<Data_Component_Link *>({&link, &other}));
    }

    // Unlike the link map, the lateral map accepts the same pair twice, and each removal takes out
    // a single entry. Looking up or removing an unknown node is harmless.
    void lateralMapRules()
    {
        Data_Scenario scenario;
        Data_Component_Node lateral;
        Data_Component_Node plain;
        Data_Component_Conduit main;
        QVERIFY(scenario.getMainConduitFromLateralNode(&plain) == nullptr);
        scenario.removalLateralNodeConnection(&plain);
        QVERIFY(scenario.lateralMapNodes().isEmpty());

        scenario.addLateralNodeConnection(&lateral, &main);
        scenario.addLateralNodeConnection(&lateral, &main);
        QCOMPARE(scenario.getMainConduitFromLateralNode(&lateral), &main);
        QCOMPARE(scenario.getLateralNodesFromMainConduit(&main),
                 QList<Data_Component_Node *>({&lateral, &lateral}));
        scenario.removalLateralNodeConnection(&lateral);
        // One of the two equal entries is left, so the node is still connected until the second
        // removal.
        QCOMPARE(scenario.getLateralNodesFromMainConduit(&main), QList<Data_Component_Node *>({&lateral}));
        scenario.removalLateralNodeConnection(&lateral);
        QVERIFY(scenario.getMainConduitFromLateralNode(&lateral) == nullptr);
        QVERIFY(scenario.getLateralNodesFromMainConduit(&main).isEmpty());
    }

    void mapAnswersAgreeWithASearchOfTheLists()
    {
        // Random edits checked against the map rules applied to plain lists.
        std::vector<std::unique_ptr<Data_Component_Node>> nodes;
        // The smart pointers own all components. They enter the scenario's maps but never its
        // component list, so the scenario does not delete them as well.
        std::vector<std::unique_ptr<Data_Component_Conduit>> conduits;
        std::vector<std::unique_ptr<Data_Component_Link>> links;
        for (int i = 0; i < 6; ++i) {
            nodes.emplace_back(new Data_Component_Node);
            conduits.emplace_back(new Data_Component_Conduit);
            links.emplace_back(new Data_Component_Link);
        }
        // A fixed seed gives the same sequence in each run, so a failure can be repeated.
        QRandomGenerator random(7);
        Data_Scenario scenario;
        // These lists are the reference. They are edited by the plain rules and then searched from
        // the front, so order and duplicates count too.
        QList<std::pair<Data_Component *, Data_Component_Link *>> linkMap;
        QList<std::pair<Data_Component_Node *, Data_Component_Conduit *>> lateralMap;

        for (int step = 0; step < 3000; ++step) {
            // With only six objects of each kind, repeated pairs, removals of missing entries and
            // nodes with several conduits come up often.
            Data_Component_Link *link = links[random.bounded(6)].get();
            Data_Component *target = random.bounded(2)
                                         ? static_cast<Data_Component *>(nodes[random.bounded(6)].get())
                                         : conduits[random.bounded(6)].get();
            // May be the same node as target. Reassigning then removes the pair and adds it again,
            // which moves it to the end of the map.
            Data_Component *target2 = nodes[random.bounded(6)].get();
            Data_Component_Node *node = nodes[random.bounded(6)].get();
            Data_Component_Conduit *conduit = conduits[random.bounded(6)].get();
            switch (random.bounded(5)) {
            case 0:
                scenario.addLink(link, target);
                if (!linkMap.contains(std::make_pair(target, link)))
                    linkMap.append({target, link});
                break;
            case 1:
                scenario.removeLink(link, target);
                linkMap.removeOne(std::make_pair(target, link));
                break;
            case 2:
                // The new pair is added even if the old one was not in the map: removeOne() then
                // does nothing and the append still follows.
                scenario.reassignLinkTarget(link, target, target2);
                linkMap.removeOne(std::make_pair(target, link));
                if (!linkMap.contains(std::make_pair(target2, link)))
                    linkMap.append({target2, link});
                break;
            case 3:
                scenario.addLateralNodeConnection(node, conduit);
                // There is no check for an existing pair, because lateral connections may repeat.
                lateralMap.append({node, conduit});
                break;
            default:
                scenario.removalLateralNodeConnection(node);
                // Only the first entry of the node goes, whichever conduit it names. Later entries
                // of the same node stay.
                for (qsizetype i = 0; i < lateralMap.size(); ++i)
                    if (lateralMap.at(i).first == node) {
                        lateralMap.removeAt(i);
                        break;
                    }
                break;
            }

            // Splits the reference pairs into two parallel lists, the form in which the scenario
            // returns its maps.
            QList<Data_Component *> targets;
            QList<Data_Component_Link *> mapLinks;
            for (const auto &entry : linkMap) {
                targets.append(entry.first);
                mapLinks.append(entry.second);
            }
            QCOMPARE(scenario.linkMapTargets(), targets);
            QCOMPARE(scenario.linkMapLinks(), mapLinks);
            QList<Data_Component_Node *> lateralNodes;
            QList<Data_Component_Conduit *> mainConduits;
            for (const auto &entry : lateralMap) {
                lateralNodes.append(entry.first);
                mainConduits.append(entry.second);
            }
            QCOMPARE(scenario.lateralMapNodes(), lateralNodes);
            QCOMPARE(scenario.lateralMapConduits(), mainConduits);

            for (int i = 0; i < 6; ++i) {
                // Both kinds are asked, since a link's target may be a node or a conduit.
                for (Data_Component *asked : {static_cast<Data_Component *>(nodes[i].get()),
                                              static_cast<Data_Component *>(conduits[i].get())}) {
                    QList<Data_Component_Link *> upstream;
                    for (const auto &entry : linkMap)
                        if (entry.first == asked)
                            upstream.append(entry.second);
                    QCOMPARE(scenario.getUpstreamLinks(asked), upstream);
                }
                // A node may be connected to several conduits. The earliest entry still in the map
                // decides, and null stands for none.
                Data_Component_Conduit *first = nullptr;
                for (const auto &entry : lateralMap)
                    if (entry.first == nodes[i].get()) {
                        first = entry.second;
                        break;
                    }
                QCOMPARE(scenario.getMainConduitFromLateralNode(nodes[i].get()), first);
                // Keeps map order and repeats: a node connected twice to this conduit is listed
                // twice.
                QList<Data_Component_Node *> laterals;
                for (const auto &entry : lateralMap)
                    if (entry.second == conduits[i].get())
                        laterals.append(entry.first);
                QCOMPARE(scenario.getLateralNodesFromMainConduit(conduits[i].get()), laterals);
            }
        }
    }

    void removalsBetweenReadsLeaveTheFirstOccurrences()
    {
        // Several removals and re-additions between two reads, as a deletion cascade and its undo
        // make them, checked against the same edits applied to plain lists at once.
        std::vector<std::unique_ptr<Data_Component_Link>> components;
        for (int i = 0; i < 5; ++i)
            components.emplace_back(new Data_Component_Link);
        // One target serves all links, so the reference map needs to hold only the links.
        Data_Component_Node target;
        QRandomGenerator random(11);
        Data_Scenario scenario;
        QList<Data_Component *> list;
        QList<Data_Component_Link *> linkMap;

        for (int step = 0; step < 4000; ++step) {
            Data_Component_Link *component = components[random.bounded(5)].get();
            switch (random.bounded(4)) {
            case 0:
                scenario.addComponent(component);
                // Nothing prevents a repeat, so one component can be listed several times.
                list.append(component);
                break;
            case 1:
                scenario.removeComponent(component);
                // Takes out the first occurrence. For the list X, Y, X, removing X has to leave Y,
                // X and not X, Y.
                list.removeOne(component);
                break;
            case 2:
                scenario.addLink(component, &target);
                if (!linkMap.contains(component))
                    linkMap.append(component);
                break;
            default:
                scenario.removeLink(component, &target);
                linkMap.removeOne(component);
                break;
            }
            // Asked after every step, even when the lists are not read. A component listed twice
            // is still contained after one removal.
            QCOMPARE(scenario.containsComponent(component), list.contains(component));
            // The full lists are read in about one step out of six, so several additions and
            // removals usually pile up before the order is checked.
            if (random.bounded(6) == 0) {
                QCOMPARE(scenario.listComponents(), list);
                QList<Data_Component_Link *> links;
                // The pool consists of links only, so listLinks() has to match the whole component
                // list, repeats included.
                for (Data_Component *listed : std::as_const(list))
                    links.append(listed->toLink());
                QCOMPARE(scenario.listLinks(), links);
                QCOMPARE(scenario.linkMapLinks(), linkMap);
                QCOMPARE(scenario.linkMapTargets(), QList<Data_Component *>(linkMap.size(), &target));
            }
        }
        // The components belong to the smart pointers, but a scenario deletes what it still lists.
        // It has to be emptied first, or they would be deleted twice. There is one call per entry,
        // so repeated ones go too.
        while (!list.isEmpty())
            scenario.removeComponent(list.takeLast());
    }

    void destructorDeletesItsComponentsButNotImages()
    {
        // The counter is shared, so the expected numbers below hold only from a fresh start.
        s_Deletions = 0;
        auto *image = new Counted<Data_Component_Image>;
        {
            // Both scenarios live in an inner scope, so that their destructors run before the
            // counter is read again.
            Data_Scenario first;
            Data_Scenario second;
            auto *node = new Counted<Data_Component_Node>;
            first.addComponent(node);
            first.addComponent(new Counted<Data_Component_Conduit>);
            first.addComponent(node); // listed twice, deleted once
            first.addComponent(image);
            // The image is now listed in two scenarios. If each of them deleted its images, it
            // would be deleted twice.
            second.addComponent(image);
            auto *removed = new Counted<Data_Component_Link>;
            first.addComponent(removed);
            first.removeComponent(removed); // handed back: the caller owns it now
            delete removed;
            QCOMPARE(s_Deletions, 1);
        }
        // One deletion by the test for the removed link, plus one each for the node and the
        // conduit. The second listing of the node and the two of the image add nothing.
        QCOMPARE(s_Deletions, 3);
        QVERIFY(image->isImage()); // still alive
        delete image;
        QCOMPARE(s_Deletions, 4);
    }
};

MORNVALE_TEST(tst_Data_Scenario);
#include "tst_Data_Scenario.moc"
