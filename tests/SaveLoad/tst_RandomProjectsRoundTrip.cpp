// Whatever the program's operations make of a project saves and opens back field for field: random
// sequences of drawing, linking, relinking, moving ends, property edits, deletions, undo and redo,
// catalog and custom node type changes (as the catalogs manager makes them, straight into the
// data), each ending in a save, an open of the file as a new project and a comparison of every
// field; then more edits on the project opened, and again. Flow gauges stay out: the plan offers
// no way to place one, and the file keeps none.
#include "Application/AppDataSandbox.h"
#include "Commands/CommandManager.h"
#include "ComponentUpdateTracker.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_RatingCurveManager.h"
#include "Data/Data_Scenario.h"
#include "NewProject.h"
#include "Plan/PlanManager.h"
#include "ProgramManager.h"
#include "SaveLoad/CatalogDump.h"
#include "SaveLoad/ProjectDump.h"
#include "SaveLoad/ProjectLevelDump.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SelectionManager.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Joins the three dumps in a fixed order, so that line i names the same field before a save and
// after the open. What none of the three dumps lists is not compared.
QStringList roundTripDump(Data_Project *project)
{
    return projectLevelDump(project) + CatalogDump::manager(project->catalogManager()) +
           ProjectDump(project).lines();
}

} // namespace

// Each data row seeds the generator, makes a new project and runs four rounds of sixty random
// edits, a save, an open and a comparison. The next round edits the project just opened, so a loss
// in reading also has later edits and saves in which to show.
class tst_RandomProjectsRoundTrip : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;
    // Holds the .mv files a test writes; QTemporaryDir deletes the folder with its contents when
    // cleanup() drops it.
    std::unique_ptr<QTemporaryDir> m_Folder;
    // The one source of chance for the edits. An added, dropped or reordered draw changes all that
    // follows for the same seed, so a known failing sequence is lost when the edits below are
    // altered.
    QRandomGenerator m_Random;

    // The managers keep their state outside this class, so it would carry over from one test to
    // the next. Run at both ends of a test, this also clears what a failed test left behind.
    void resetAll()
    {
        ProgramManager::reset();
        CommandManager::reset();
        SelectionManager::reset();
        SaveLoadManager::reset();
        ComponentUpdateTracker::reset();
        PlanManager::deactivate();
    }

    // Asked for anew at each use: openProject puts another project in place, and a pointer kept
    // from before the open would belong to the former one.
    static Data_Project *project()
    {
        return ProgramManager::activeProject();
    }

    static Data_Scenario *scenario()
    {
        return project()->currentScenario();
    }

    // Gives 0 to bound - 1, so below(5) gives 0 to 4. A bound of zero or less gives 0 without
    // drawing a number; as an index into an empty list that 0 is out of range, so callers that
    // index must check for emptiness first.
    int below(qsizetype bound)
    {
        return bound <= 0 ? 0 : int(m_Random.bounded(int(bound)));
    }

    // generateDouble() lies from 0 up to but not including 1: for uniform(90.0, 100.0) a draw of
    // 0.25 gives 92.5.
    double uniform(double low, double high)
    {
        return low + (high - low) * m_Random.generateDouble();
    }

    QPointF somewhere()
    {
        // Two statements fix the order of the draws. Written as the two arguments of QPointF they
        // could be evaluated in either order, and one seed could give two different points.
        const double x = uniform(0.0, 400.0);
        const double y = uniform(0.0, 400.0);
        return QPointF(x, y);
    }

    // An empty list gives null, so a caller that dereferences the result must test it first.
    template <typename Kind> Kind *any(const QList<Kind *> &list)
    {
        return list.isEmpty() ? nullptr : list.at(below(list.size()));
    }

    // With nothing to pick the result is INVALID_ID, which randomEdit() mostly passes on
    // unchecked. The operations thus also get calls on a component that does not exist, as in the
    // first edits of an empty project.
    template <typename Kind> ComponentID anyID(const QList<Kind *> &list)
    {
        Kind *picked = any(list);
        return picked ? picked->id() : ComponentID::INVALID_ID;
    }

    // What the linking tool can press on.
    QList<Data_Component *> linkable() const
    {
        // Built afresh at each call, so it shows the scenario as it stands. Links and labels fail
        // all six tests and stay out.
        QList<Data_Component *> list;
        for (Data_Component *component : scenario()->listComponents())
            if (component->isNode() || component->isCatchment() || component->isFlowInput() ||
                component->isStorageArea() || component->isControlDevice() || component->isConduit())
                list.append(component);
        return list;
    }

    // The catalogs manager's edits, straight into the data as it makes them.
    void catalogEdit()
    {
        Data_CatalogManager *catalogs = project()->catalogManager();
        // A reference, so the changes below reach the project's own list and not a copy.
        QList<Data_CustomNodeType> &types = catalogs->m_ListCustomNodeTypes;
        switch (below(5)) {
        case 0: {
            // A size removed: nodes and conduits keep their indexes, which may lie past the end.
            Data_Catalog_Node_ManholeAndCatchbasin *catalog =
                any(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin);
            // The last record stays, so repeated removals cannot empty a catalog. The null test
            // covers a project without such catalogs.
            if (catalog && catalog->m_ListRecords.size() > 1)
                catalog->m_ListRecords.removeLast();
            break;
        }
        case 1: {
            Data_Catalog_Conduit_Pipe *catalog = any(catalogs->m_ListCatalogs_Conduit_Pipe);
            if (catalog && catalog->m_Records.size() > 1)
                catalog->m_Records.removeLast();
            break;
        }
        case 2: {
            // A new type, some without default catalogs.
            if (types.isEmpty())
                break;
            // A copy: clearing its hotkey and catalogs below leaves the type it was taken from as
            // it is.
            Data_CustomNodeType type = types.at(below(types.size()));
            // The number is the index the type is about to get: with seven types the new one is
            // T7. Names can repeat, since a removal lowers the count and the next addition uses
            // the same number again.
            type.m_ShortName = QStringLiteral("T%1").arg(types.size());
            type.m_Hotkey.clear();
            if (below(2) == 0)
                type.m_DefaultNodeCatalog = nullptr;
            // Drawn apart from the node catalog above, so about one new type in six has neither
            // default.
            if (below(3) == 0)
                type.m_DefaultDownstreamPipeCatalog = nullptr;
            types.append(type);
            break;
        }
        case 3: {
            // Two types swapped; their nodes keep their type, lateral nodes keep index 0.
            if (types.size() < 2)
                break;
            // Both draws may give the same row; the swap and the loop below then change nothing.
            const int a = below(types.size());
            const int b = below(types.size());
            types.swapItemsAt(a, b);
            // The types belong to the project and not to one scenario, so the indexes are
            // corrected in every scenario.
            for (Data_Scenario *each : project()->scenarioManager()->m_ListScenarios)
                for (Data_Component_Node *node : each->listNodes()) {
                    if (node->nodeCategory() == NodeCategories::Lateral)
                        continue;
                    // The else matters. With a = 1 and b = 4 a node at 1 goes to 4; a second
                    // independent test would find it at 4 and send it back to 1.
                    if (node->customNodeTypeIndex() == a)
                        node->setCustomNodeTypeIndex(b);
                    else if (node->customNodeTypeIndex() == b)
                        node->setCustomNodeTypeIndex(a);
                }
            break;
        }
        case 4: {
            // A type deleted unless a node (a lateral one included) has it; the regular nodes above
            // it move down one, lateral nodes keep their index.
            if (types.isEmpty())
                break;
            const int row = below(types.size());
            // All scenarios are searched before anything changes. The return leaves the whole
            // function, so a type in use keeps its place and the undo history is kept too.
            for (Data_Scenario *each : project()->scenarioManager()->m_ListScenarios)
                for (Data_Component_Node *node : each->listNodes())
                    if (node->customNodeTypeIndex() == row)
                        return;
            types.removeAt(row);
            // With row 2 removed, a regular node at 5 goes to 4 and one at 1 stays. No node is at
            // 2 itself, as the search above has shown.
            for (Data_Scenario *each : project()->scenarioManager()->m_ListScenarios)
                for (Data_Component_Node *node : each->listNodes())
                    if (node->nodeCategory() != NodeCategories::Lateral && node->customNodeTypeIndex() > row)
                        node->setCustomNodeTypeIndex(node->customNodeTypeIndex() - 1);
            break;
        }
        }
        // The manager clears every undo history when it closes.
        CommandManager::clearCommands();
    }

    // Makes one edit, picked by chance. It may come to nothing, as when the list it picks from is
    // empty or the picked kind has no branch; the number of edits in a round is therefore an upper
    // limit on the changes.
    void randomEdit()
    {
        using namespace CommandManager::Data;
        // These lists are taken before the edit. A case that adds or deletes components must not
        // count on them to show the result.
        const QList<Data_Component_Node *> nodes = scenario()->listNodes();
        const QList<Data_Component_Conduit *> conduits = scenario()->listConduits();
        const int types = int(project()->catalogManager()->m_ListCustomNodeTypes.size());
        // Shared case labels set the weights: new nodes and new conduits get three chances in
        // thirty each, relinking two, and the rest one. Changing the bound needs a matching change
        // of the labels.
        switch (below(30)) {
        case 0:
        case 1:
        case 2:
            // The components panel has one button per type.
            if (types > 0)
                Node::createCustom(somewhere(), below(types), uniform(0.0, 360.0));
            break;
        case 3:
        case 4:
        case 5: {
            // The same node drawn twice is passed over. With no nodes both are INVALID_ID, which
            // are equal too, so nothing is created.
            const ComponentID upstream = anyID(nodes);
            const ComponentID downstream = anyID(nodes);
            if (upstream != downstream)
                Conduit::create(upstream, downstream);
            break;
        }
        case 6: {
            Data_Component_Conduit *main = any(conduits);
            Data_Component_Node *from = any(nodes);
            if (!main || !from)
                break;
            // Opened only after the null checks, so no early exit can leave the series without its
            // end.
            CommandManager::startCommandSeries(QStringLiteral("Adding node and conduit."));
            // The lateral is placed at the middle of the main conduit, then joined to the picked
            // node by a conduit of its own that ends at the lateral.
            const ComponentID lateral = Node::createLateral(main->lineUpstreamToDownstream().center(), main);
            Conduit::create(from->id(), lateral);
            CommandManager::endCommandSeries();
            break;
        }
        case 7: {
            const ComponentID catchment = Catchment::create(somewhere());
            Catchment::assignLink(catchment, anyID(nodes));
            Catchment::area(catchment, uniform(0.1, 3.0));
            break;
        }
        case 8:
            FlowInput::assignLink(FlowInput::create(somewhere()), anyID(nodes));
            break;
        case 9: {
            const ComponentID storage = StorageArea::create(somewhere());
            // The ranges do not overlap, so both columns rise whatever is drawn: 0 and then at
            // least 0.2, at most 50 and then at least 60.
            StorageArea::editTable(storage, {0.0, uniform(0.2, 1.0)},
                                   {uniform(10.0, 50.0), uniform(60.0, 200.0)});
            const ComponentID device = ControlDevice::create(somewhere());
            StorageArea::assignLink(storage, device);
            ControlDevice::assignLink(device, anyID(nodes));
            break;
        }
        case 10:
        case 11: {
            // Source and target are drawn independently from the same list, so a component may be
            // linked to itself or to a kind it does not normally drain to. A conduit as source
            // matches no branch below and the edit does nothing.
            Data_Component *source = any(linkable());
            const ComponentID target = anyID(linkable());
            if (!source)
                break;
            if (source->isCatchment())
                Catchment::assignLink(source->id(), target);
            else if (source->isFlowInput())
                FlowInput::assignLink(source->id(), target);
            else if (source->isControlDevice())
                ControlDevice::assignLink(source->id(), target);
            else if (source->isStorageArea())
                StorageArea::assignLink(source->id(), target);
            else if (source->isNode())
                Node::assignLink(source->id(), target);
            break;
        }
        case 12:
            Link::reassignTarget(anyID(scenario()->listLinks()), anyID(linkable()));
            break;
        case 13: {
            Data_Component_Node *target = any(nodes);
            // The last argument is 0 or 1, so both ends get moved over many edits.
            Conduit::moveEnd(anyID(conduits), target ? target->id() : ComponentID::INVALID_ID, below(2));
            break;
        }
        case 14:
            Node::position(anyID(nodes), somewhere());
            break;
        case 15:
            Node::invert(anyID(nodes), uniform(90.0, 100.0));
            break;
        case 16:
            Node::rotation(anyID(nodes), uniform(0.0, 360.0), true);
            break;
        case 17:
            // The nodes include lateral ones, so a lateral can get an index other than 0 here;
            // catalogEdit() then leaves that index alone when it moves the others.
            Node::customNodeTypeIndex(anyID(nodes), below(types));
            break;
        case 18: {
            const QList<Data_Catalog_Node_ManholeAndCatchbasin *> &catalogs =
                project()->catalogManager()->m_ListCatalogs_Node_ManholeAndCatchbasin;
            Node::catalog(anyID(nodes), any(catalogs));
            break;
        }
        case 19:
            // Drawn without a look at the node's catalog, so the index may lie past its records,
            // above all after sizes were removed. It must still be saved as it is.
            Node::catalogIndex(anyID(nodes), below(4));
            break;
        case 20: {
            const QList<Data_Catalog_Conduit_Pipe *> &catalogs =
                project()->catalogManager()->m_ListCatalogs_Conduit_Pipe;
            // One time in five the catalog is cleared.
            Conduit::catalog(anyID(conduits), below(5) == 0 ? nullptr : any(catalogs), below(2) == 0);
            break;
        }
        case 21:
            Conduit::catalogIndex(anyID(conduits), below(12));
            break;
        case 22:
            // One time in four the device is detached by passing null.
            ControlDevice::attachedToConduit(anyID(scenario()->listControlDevices()),
                                             below(4) == 0 ? nullptr : any(conduits));
            break;
        case 23:
            Node::destroy(anyID(nodes));
            break;
        case 24:
            Conduit::destroy(anyID(conduits));
            break;
        case 25:
            Link::destroy(anyID(scenario()->listLinks()));
            break;
        case 26: {
            // Nodes and conduits are in this list too but have deletion cases of their own; picked
            // here, they stay.
            Data_Component *picked = any(linkable());
            if (picked && picked->isCatchment())
                Catchment::destroy(picked->id());
            else if (picked && picked->isFlowInput())
                FlowInput::destroy(picked->id());
            else if (picked && picked->isStorageArea())
                StorageArea::destroy(picked->id());
            else if (picked && picked->isControlDevice())
                ControlDevice::destroy(picked->id());
            break;
        }
        case 27:
            // The history may be empty at this point, for instance straight after a catalog edit,
            // so undo and redo are also called with nothing to do.
            CommandManager::undoCommand();
            break;
        case 28:
            CommandManager::redoCommand();
            break;
        case 29:
            catalogEdit();
            break;
        }
    }

private Q_SLOTS:
    void init()
    {
        m_Sandbox = std::make_unique<AppDataSandbox>();
        m_Folder = std::make_unique<QTemporaryDir>();
        resetAll();
    }

    void cleanup()
    {
        // The managers are reset while the folder and the sandbox still exist; these then go in
        // the reverse of the order in which init() made them.
        resetAll();
        m_Folder.reset();
        m_Sandbox.reset();
    }

    // The Type box of a lateral node gives it a type; deleting a type below it leaves its index as it
    // was, past the last type once that one is gone. The file of that project opens.
    void aLateralNodeWhoseTypeWasDeleted()
    {
        using namespace CommandManager::Data;
        createNewProjectIn(*m_Sandbox, false);
        const ComponentID upstream = Node::createCustom(QPointF(0.0, 0.0), 0, 0.0);
        const ComponentID downstream = Node::createCustom(QPointF(80.0, 0.0), 0, 0.0);
        Conduit::create(upstream, downstream);
        const ComponentID lateral =
            Node::createLateral(QPointF(40.0, 0.0), scenario()->listConduits().first());
        Conduit::create(Node::createCustom(QPointF(40.0, 40.0), 1, 0.0), lateral);
        QList<Data_CustomNodeType> &types = project()->catalogManager()->m_ListCustomNodeTypes;
        // Taken before the removal. With seven types it is 6; one type less leaves six, so index 6
        // is then one past the end.
        const int last = int(types.size()) - 1;
        Node::customNodeTypeIndex(lateral, last);
        Data_Component_Node *lateralNode = nullptr;
        for (Data_Component_Node *node : scenario()->listNodes())
            if (node->id() == lateral)
                lateralNode = node;
        QVERIFY(lateralNode);
        QCOMPARE(lateralNode->nodeCategory(), NodeCategories::Lateral);
        QCOMPARE(lateralNode->customNodeTypeIndex(), last);
        // As the catalogs manager deletes type 2, which no node has.
        types.removeAt(2);
        CommandManager::clearCommands();
        // Confirms the state this test is about before anything is saved: the index equals the
        // count, so it names no type.
        QCOMPARE(lateralNode->customNodeTypeIndex(), int(types.size()));

        const QStringList before = roundTripDump(project());
        const QString path = m_Folder->filePath(QStringLiteral("lateral.mv"));
        // Made after the edits, so only messages from the save and the open are counted.
        PopUpRecorder recorder;
        QVERIFY(SaveLoadManager::saveFile_mv(path));
        ProgramManager::openProject(path, false);
        QCOMPARE(recorder.messages.size(), 0);
        QCOMPARE(ProgramManager::programState(), ProgramState::ProjectOpen);
        QCOMPARE(roundTripDump(project()), before);
    }

    void savedAndOpenedAlike_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("imperial");
        // Only 58 is even, so one row is imperial and three are metric.
        for (quint32 seed : {3u, 11u, 58u, 1999u})
            QTest::addRow("seed %u", seed) << seed << (seed % 2 == 0);
    }

    void savedAndOpenedAlike()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, imperial);
        m_Random.seed(seed);
        createNewProjectIn(*m_Sandbox, imperial);
        // Outlives all rounds, so messages raised by the edits are collected along with those of
        // saving and opening.
        PopUpRecorder recorder;
        for (int round = 0; round < 4; ++round) {
            for (int edit = 0; edit < 60; ++edit)
                randomEdit();
            const QStringList before = roundTripDump(project());
            // A file for each round, so the open project's own file is not the one being written.
            const QString path = m_Folder->filePath(QStringLiteral("round%1.mv").arg(round));
            QVERIFY(SaveLoadManager::saveFile_mv(path));
            ProgramManager::openProject(path, false);
            QCOMPARE(ProgramManager::programState(), ProgramState::ProjectOpen);
            QCOMPARE(ProgramManager::activeProjectFilePath(), path);
            const QStringList after = roundTripDump(project());
            // Compared line by line first, so a failure shows the first field that differs. The
            // shorter list sets the limit, which keeps at() in range.
            for (qsizetype i = 0; i < qMin(before.size(), after.size()); ++i)
                QCOMPARE(after.at(i), before.at(i));
            // Catches lines lost or added at the end, which the loop over the common length cannot
            // see.
            QCOMPARE(after.size(), before.size());
        }
        // The networks grew and shrank: the files held more than their starting state.
        QVERIFY(scenario()->listConduits().size() + scenario()->listNodes().size() > 3);
        // Random edits may raise other pop-ups, which are accepted; only texts that begin with
        // ERROR fail the test.
        for (const PopUpRecorder::Message &message : std::as_const(recorder.messages))
            QVERIFY2(!message.text.startsWith(QLatin1String("ERROR")), qPrintable(message.text));
    }
};

MORNVALE_TEST(tst_RandomProjectsRoundTrip);
#include "tst_RandomProjectsRoundTrip.moc"
