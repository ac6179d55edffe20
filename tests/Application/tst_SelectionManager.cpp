// The selection changes only through its operations, each reporting exactly what it selected and
// unselected to the refresh that follows, in an order that leaves every plan item with the right
// look; a request that changes nothing neither reports nor refreshes.
#include "ComponentUpdateTracker.h"
#include "Data/Data_ProjectOptions.h"
#include "GUI/GuiManager.h"
#include "SelectionManager.h"
#include "Support/TestRegistry.h"
#include "Walks/WalkSupport.h"

#include <QtTest>

#include <functional>

namespace {

// N0 (0,0) <-C1- N1 (10,0) <-C2- N2 (20,0) <-C3- N3 (30,0), the branch N4 (10,10) -C4-> N1, and
// the catchment K linked to N3 by L.
void drawSelectionNetwork(NetworkFixture &net)
{
    // Rows name components by these strings, and the coordinates matter as well: neighbouring
    // nodes on the line are 10 m apart and N4 is 10 m from N1, which makes N0 and N4 both 20 m
    // from N2.
    auto *n0 = net.node("N0", QPointF(0, 0));
    auto *n1 = net.node("N1", QPointF(10, 0));
    auto *n2 = net.node("N2", QPointF(20, 0));
    auto *n3 = net.node("N3", QPointF(30, 0));
    auto *n4 = net.node("N4", QPointF(10, 10));
    net.conduit("C1", n1, n0);
    net.conduit("C2", n2, n1);
    net.conduit("C3", n3, n2);
    net.conduit("C4", n4, n1);
    // K and L hang on N3 but are neither node nor conduit, so they show what the path code leaves
    // out. The link gets its name after creation so that rows can ask for it as "L".
    Data_Component_Catchment *k = net.catchment("K");
    net.link(k, n3)->setName(QStringLiteral("L"));
}

// Keeps the order of the components, which matters because the tests compare selections and
// reports as ordered lists.
QList<ComponentID> idsOf(const QList<Data_Component *> &components)
{
    QList<ComponentID> ids;
    for (const Data_Component *component : components)
        ids.append(component->id());
    return ids;
}

// Follows each id to its component without a check, so the ids must belong to components that
// still exist. The tests therefore call it while their local scenario is alive.
QStringList namesOf(const QList<ComponentID> &ids)
{
    QStringList names;
    for (const ComponentID &id : ids)
        names.append(id.rawPointer()->name());
    return names;
}

using SelectionRequest = std::function<void(const QList<ComponentID> &argument)>;

} // namespace

// The columns of a test table are stored through the metatype system, which has to know the
// function type. The macro specialises a Qt template, so it stands outside the anonymous
// namespace.
Q_DECLARE_METATYPE(SelectionRequest)

class tst_SelectionManager : public QObject
{
    Q_OBJECT

    quint16 m_LengthOption = 0;
    // One string per refresh. An empty string is a refresh that reported no change, while an empty
    // list means that no refresh happened at all.
    QStringList m_Refreshes;

    // Each refresh as the plan would work through its lists: the newly selected ("+"), then the
    // newly unselected ("-").
    void recordRefresh()
    {
        // Keeps the tracker's order within both lists, so a row such as "-N2 -N1" also checks the
        // order in which components were reported.
        QStringList changes;
        for (const QString &name : namesOf(ComponentUpdateTracker::getNewlySelectedComponents()))
            changes.append(QLatin1Char('+') + name);
        for (const QString &name : namesOf(ComponentUpdateTracker::getNewlyUnselectedComponents()))
            changes.append(QLatin1Char('-') + name);
        m_Refreshes.append(changes.join(QLatin1Char(' ')));
    }

private Q_SLOTS:
    void init()
    {
        // operations() overwrites this static option, so the value found here is kept for
        // cleanup() to put back.
        m_LengthOption = Data_ProjectOptions::s_HowToCalculateConduitLengthAndSlope;
        // Selection and tracker are static and outlive a test. Qt Test runs init() before each
        // data row too, so no row starts with what the previous one selected or reported.
        SelectionManager::reset();
        ComponentUpdateTracker::reset();
        m_Refreshes.clear();
    }

    void cleanup()
    {
        // The observer goes first, so nothing the resets below do can reach the recorder.
        GuiManager::setRefreshObserver({});
        // The scenario is a local of the test function and is already destroyed here, so the
        // selection must not carry its ids into the next test.
        SelectionManager::reset();
        ComponentUpdateTracker::reset();
        Data_ProjectOptions::s_HowToCalculateConduitLengthAndSlope = m_LengthOption;
    }

    void operations_data()
    {
        // "before" is selected first, "request" is then called with "argument", and "after" and
        // "refreshes" are what must result, both in order.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<SelectionRequest>("request");
        QTest::addColumn<QStringList>("argument");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("refreshes");

        // The wrappers for a single component take the first id, so a row using them has to name
        // at least one component as its argument.
        const SelectionRequest singleReset = [](const QList<ComponentID> &ids) {
            SelectionManager::selectComponent_Single_Reset(ids.first());
        };
        const SelectionRequest singleToggle = [](const QList<ComponentID> &ids) {
            SelectionManager::selectComponent_Single_Toggle(ids.first());
        };
        const SelectionRequest groupReset = &SelectionManager::selectComponents_Group_Reset;
        const SelectionRequest groupToggle = &SelectionManager::selectComponents_Group_Toggle;
        const SelectionRequest shortestPath = [](const QList<ComponentID> &ids) {
            SelectionManager::selectComponents_ShortestPath(ids.first());
        };
        const SelectionRequest clear = [](const QList<ComponentID> &) { SelectionManager::clearSelection(); };
        const QStringList none;

        QTest::newRow("click on nothing selected")
            << none << singleReset << walkNames("N1") << walkNames("N1") << QStringList{"+N1"};
        // The request would end in the same selection, so it must be recognised as no change:
        // neither an unselect nor a select step runs.
        QTest::newRow("click on the only selected")
            << walkNames("N1") << singleReset << walkNames("N1") << walkNames("N1") << none;
        // Unselected in one refresh and selected in the next: the plan never sees both at once.
        QTest::newRow("click on another") << walkNames("N1") << singleReset << walkNames("N2")
                                          << walkNames("N2") << QStringList{"-N1", "+N2"};
        // N1 stays selected in the end, yet it goes through both steps: it is unselected together
        // with N2 and then selected again alone.
        QTest::newRow("click on one of several") << walkNames("N1 N2") << singleReset << walkNames("N1")
                                                 << walkNames("N1") << QStringList{"-N1 -N2", "+N1"};
        QTest::newRow("ctrl-click adds")
            << walkNames("N1") << singleToggle << walkNames("C1") << walkNames("N1 C1") << QStringList{"+C1"};
        // Removing from the middle keeps the order of the others.
        QTest::newRow("ctrl-click removes") << walkNames("N1 C1 N2") << singleToggle << walkNames("C1")
                                            << walkNames("N1 N2") << QStringList{"-C1"};
        QTest::newRow("box") << walkNames("N1") << groupReset << walkNames("C2 N3 K") << walkNames("C2 N3 K")
                             << QStringList{"-N1", "+C2 +N3 +K"};
        // With nothing to unselect the first step drops out, leaving one refresh instead of two.
        QTest::newRow("box on nothing selected")
            << none << groupReset << walkNames("N1 L") << walkNames("N1 L") << QStringList{"+N1 +L"};
        // The select step refreshes even for an empty group, hence the second, empty report. The
        // plain clear further down reaches the same selection with one refresh.
        QTest::newRow("empty box clears")
            << walkNames("N1 N2") << groupReset << none << none << QStringList{"-N1 -N2", ""};
        // A group that is partly selected is completed, not inverted: N1 stays selected and is not
        // reported again.
        QTest::newRow("ctrl-box adds the new, keeps the rest")
            << walkNames("N1") << groupToggle << walkNames("N1 N2") << walkNames("N1 N2")
            << QStringList{"+N2"};
        // The group is removed because both its members were selected. They are reported in the
        // order of the argument, not in that of the selection.
        QTest::newRow("ctrl-box over a wholly selected group removes it")
            << walkNames("N1 N2 N3") << groupToggle << walkNames("N2 N1") << walkNames("N3")
            << QStringList{"-N2 -N1"};
        // The chain of {C3} is N2 C3 N3; from N0 the nearest end is N2, 20 m away through C1 and C2
        // (N4, as far, was reached later). The route, start first, comes before the chain.
        QTest::newRow("shift-click two pipes down")
            << walkNames("C3") << shortestPath << walkNames("N0") << walkNames("C3 N0 C1 N1 C2 N2 N3")
            << QStringList{"+N0 +C1 +N1 +C2 +N2 +N3"};
        // The chain ends at N2 and N1; N4 is 10 m from N1 and 20 m from N2, so the route is N4 C4
        // N1. N1 is already selected, which leaves N4 and C4 to report.
        QTest::newRow("shift-click along a branch")
            << walkNames("N2 C2 N1") << shortestPath << walkNames("N4") << walkNames("N2 C2 N1 N4 C4")
            << QStringList{"+N4 +C4"};
        // A route starts at a node, so a conduit as the target changes nothing.
        QTest::newRow("shift-click on a conduit")
            << walkNames("C3") << shortestPath << walkNames("C1") << walkNames("C3") << none;
        // C1 ends at N0 and N1, C3 at N2 and N3. They share no node and form no chain to extend,
        // although N4 does connect to N1.
        QTest::newRow("shift-click with two unconnected conduits")
            << walkNames("C1 C3") << shortestPath << walkNames("N4") << walkNames("C1 C3") << none;
        // N2 is an end of C3 and thus on the chain already. It is not added, even though it is not
        // itself selected.
        QTest::newRow("shift-click on a node of the path")
            << walkNames("C3") << shortestPath << walkNames("N2") << walkNames("C3") << none;
        QTest::newRow("shift-click with nothing selected")
            << none << shortestPath << walkNames("N2") << none << none;
        QTest::newRow("clear") << walkNames("N1 C1") << clear << none << none << QStringList{"-N1 -C1"};
        QTest::newRow("clear with nothing selected") << none << clear << none << none << none;
    }

    void operations()
    {
        QFETCH(QStringList, before);
        QFETCH(SelectionRequest, request);
        QFETCH(QStringList, argument);
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        drawSelectionNetwork(net);
        Data_ProjectOptions::s_HowToCalculateConduitLengthAndSlope = 0;

        // The starting selection is made with a real operation before the observer is set, and the
        // tracker is then emptied. Without that reset the first recorded refresh could also list
        // the components of "before".
        SelectionManager::selectComponents_Group_Reset(idsOf(componentsNamed(scenario, before)));
        ComponentUpdateTracker::reset();
        GuiManager::setRefreshObserver([this] { recordRefresh(); });
        request(idsOf(componentsNamed(scenario, argument)));
        GuiManager::setRefreshObserver({});

        QTEST(namesOf(SelectionManager::currentSelection_All()), "after");
        QTEST(m_Refreshes, "refreshes");
    }

    void path_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QStringList>("path");

        // The chain grows C2, then N2 in front, then C3 in front; its end conduits get their far
        // nodes: N3 C3 N2 C2 N1, given back in reverse.
        QTest::newRow("two connected conduits") << walkNames("C2 N2 C3") << walkNames("N1 C2 N2 C3 N3");
        QTest::newRow("one conduit") << walkNames("C2") << walkNames("N2 C2 N1");
        QTest::newRow("one node") << walkNames("N1") << walkNames("N1");
        // K and L are skipped rather than making the path fail, so the result equals that of C2
        // alone.
        QTest::newRow("other kinds left out") << walkNames("K C2 L") << walkNames("N2 C2 N1");
        // The path does not search for a connection: N2 and the conduits between the two nodes are
        // not filled in.
        QTest::newRow("two nodes apart") << walkNames("N1 N3") << QStringList{"no path"};
        // C1, C2 and C4 all meet at N1, so they cannot be put in one line.
        QTest::newRow("a branch") << walkNames("C1 N1 C2 C4") << QStringList{"no path"};
        QTest::newRow("no node or conduit") << walkNames("K") << QStringList{"no path"};
        QTest::newRow("nothing selected") << QStringList() << QStringList{"no path"};
    }

    void path()
    {
        QFETCH(QStringList, selection);
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        drawSelectionNetwork(net);
        SelectionManager::selectComponents_Group_Reset(idsOf(componentsNamed(scenario, selection)));

        // The value is read only if there is one; the text "no path" keeps a missing path apart
        // from an empty list.
        Maybe<QList<ComponentID>> path = SelectionManager::currentSelection_Path();
        QTEST(path.hasValue() ? namesOf(path.value()) : QStringList{"no path"}, "path");
    }

    // One mixed selection is read back by kind. Nodes and conduits are interleaved on purpose in
    // the list, so the results also show that each kind keeps the order of selection.
    void perKind()
    {
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        drawSelectionNetwork(net);
        auto *gage = net.component<Data_Component_FlowGage>();
        gage->setName(QStringLiteral("G"));
        SelectionManager::selectComponents_Group_Reset(
            idsOf(componentsNamed(scenario, walkNames("N1 C1 K N2 L C2"))) + QList<ComponentID>{gage->id()});

        QCOMPARE(namesOf(SelectionManager::currentSelection_All()), walkNames("N1 C1 K N2 L C2 G"));
        QCOMPARE(namesOf(SelectionManager::currentSelection_Nodes()), walkNames("N1 N2"));
        QCOMPARE(namesOf(SelectionManager::currentSelection_Conduits()), walkNames("C1 C2"));
        QCOMPARE(namesOf(SelectionManager::currentSelection_Catchments()), walkNames("K"));
        QCOMPARE(namesOf(SelectionManager::currentSelection_Links()), walkNames("L"));
        QCOMPARE(namesOf(SelectionManager::currentSelection_FlowGages()), walkNames("G"));
        // Kinds absent from the selection must give an empty list. The getters are static, so
        // plain function pointers can hold them.
        const QList<QList<ComponentID> (*)()> emptyKinds = {
            &SelectionManager::currentSelection_ControlDevices,
            &SelectionManager::currentSelection_FlowInputs,
            &SelectionManager::currentSelection_StorageAreas,
            &SelectionManager::currentSelection_Images,
            &SelectionManager::currentSelection_NodeLabels,
            &SelectionManager::currentSelection_ConduitLabels};
        for (const auto kind : emptyKinds)
            QVERIFY(kind().isEmpty());
    }
};

MORNVALE_TEST(tst_SelectionManager);
#include "tst_SelectionManager.moc"
