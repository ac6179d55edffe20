// Every project the program can come to hold is saved and opened again through the program's own
// roads without a message and with every field as it was: new metric and imperial projects, a
// project edited through the operations the panels and dialogs use, and projects read from every
// older minor version. The refusals of the reader are checked against these files.
#include "Application/AppDataSandbox.h"
#include "Commands/CommandManager.h"
#include "ComponentUpdateTracker.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_RatingCurveManager.h"
#include "Data/Data_Scenario.h"
#include "NewProject.h"
#include "Plan/PlanManager.h"
#include "ProgramManager.h"
#include "Results/ResultsManager.h"
#include "SaveLoad/CatalogDump.h"
#include "SaveLoad/OlderProjectWriter.h"
#include "SaveLoad/ProjectDump.h"
#include "SaveLoad/ProjectLevelDump.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SaveLoad/SaveLoadState.h"
#include "SelectionManager.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Tells reopensUnchanged() how the project comes about: made new and left alone, made new and put
// through editNetwork(), or read from bytes laid out for a given minor version.
enum class Start
{
    NewProject,
    Edited,
    OlderFile
};

// One flat list of lines with the project level first, then the catalogs, then the rest. A list
// taken before a save can be compared by position with one taken after the open.
QStringList reopenFullDump(Data_Project *project)
{
    return projectLevelDump(project) + CatalogDump::manager(project->catalogManager()) +
           ProjectDump(project).lines();
}

// Direction counts: a conduit from downstream to upstream is not found. Most callers use the
// result without a null check, so the conduit must exist at that moment; moving an end changes
// what this finds.
Data_Component_Conduit *reopenConduitBetween(ComponentID upstream, ComponentID downstream)
{
    for (Data_Component_Conduit *conduit : ProgramManager::activeProject()->currentScenario()->listConduits())
        if (conduit->nodeUS()->id() == upstream && conduit->nodeDS()->id() == downstream)
            return conduit;
    return nullptr;
}

// The creating operations return only an ID, so this is the way to the component itself. It
// searches the active project, and a pointer from it should not be kept across an open.
Data_Component_Node *reopenNode(ComponentID id)
{
    for (Data_Component_Node *node : ProgramManager::activeProject()->currentScenario()->listNodes())
        if (node->id() == id)
            return node;
    return nullptr;
}

} // namespace

// Lets Start serve as the type of a test data column. The macro specialises a Qt template and so
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Start)

class tst_ReopenProjects : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;
    std::unique_ptr<QTemporaryDir> m_Folder;

    // Takes the managers back to their start, as their state lives outside this object and would
    // otherwise pass to the next test.
    void resetAll()
    {
        ProgramManager::reset();
        CommandManager::reset();
        SelectionManager::reset();
        SaveLoadManager::reset();
        ComponentUpdateTracker::reset();
        PlanManager::deactivate();
    }

    void newProject(bool imperial)
    {
        createNewProjectIn(*m_Sandbox, imperial);
    }

    // A network drawn, edited, re-linked, partly deleted and partly undone through the operations
    // of the drawing tools, panels and dialogs, with the automated design running after each step.
    static void editNetwork()
    {
        using namespace CommandManager::Data;
        Data_Project *project = ProgramManager::activeProject();
        Data_CatalogManager *catalogs = project->catalogManager();

        // A trunk through a node of every type, a branch, and a lateral with its own conduit.
        QList<ComponentID> trunk;
        // The place in trunk is also the type index, and the nodes zigzag: i = 3 lies at (120, 5).
        // Later steps use trunk.at(6), so the new project must come with at least seven types.
        for (int i = 0; i < catalogs->m_ListCustomNodeTypes.size(); ++i)
            trunk << Node::createCustom(QPointF(40.0 * i, 5.0 * (i % 2)), i, 0.0);
        // The condition is written i + 1 < size so that it holds for a short list too; n nodes get
        // n - 1 conduits.
        for (qsizetype i = 0; i + 1 < trunk.size(); ++i)
            Conduit::create(trunk.at(i), trunk.at(i + 1));
        const ComponentID branch = Node::createCustom(QPointF(40.0, 45.0), 1, 0.0);
        Conduit::create(branch, trunk.at(1));
        // The point is the middle of the conduit from (80, 0) to (120, 5), which is (100, 2.5).
        // Moving the trunk nodes means moving this point with them.
        const ComponentID lateral =
            Node::createLateral(QPointF(100.0, 2.5), reopenConduitBetween(trunk.at(2), trunk.at(3)));
        const ComponentID lateralTop = Node::createCustom(QPointF(100.0, 30.0), 0, 0.0);
        Conduit::create(lateralTop, lateral);

        // Inflows: catchments, a constant flow, and a storage area behind a control device.
        const ComponentID catchment1 = Catchment::create(QPointF(-15.0, 20.0));
        Catchment::assignLink(catchment1, trunk.at(0));
        Catchment::area(catchment1, 1.25);
        Catchment::runoffCoef(catchment1, 0.55);
        Catchment::timeOfConc(catchment1, 12.5);
        const ComponentID catchment2 = Catchment::create(QPointF(35.0, 70.0));
        Catchment::assignLink(catchment2, branch);
        Catchment::flagAreaAndRunoffCoefSetManually(catchment2, false);
        Catchment::listLandUseAreas(catchment2, {0.5, 0.25, 0.125});
        // Linked here to the node above the lateral and moved to a trunk node further down, so
        // that the file holds a link that was changed after it was made.
        const ComponentID catchment3 = Catchment::create(QPointF(120.0, 60.0));
        Catchment::assignLink(catchment3, lateralTop);
        const ComponentID flowInput = FlowInput::create(QPointF(5.0, 25.0));
        FlowInput::assignLink(flowInput, trunk.at(0));
        FlowInput::flow(flowInput, 0.0125);
        const ComponentID storage = StorageArea::create(QPointF(170.0, 40.0));
        StorageArea::editTable(storage, {0.0, 0.5, 1.25}, {15.0, 220.0, 640.0});
        // The reference is switched to a fixed elevation before the elevation itself is given; the
        // overflow of the control device below is set in the same order.
        StorageArea::bottomRelativeTo(storage, BottomRelativeToCodes::FixedElevation);
        StorageArea::fixedBottomElevation(storage, 97.5);
        const ComponentID device = ControlDevice::create(QPointF(165.0, 10.0));
        // The water's way is storage area, control device, trunk node: two links, each set on the
        // component it leaves.
        StorageArea::assignLink(storage, device);
        ControlDevice::assignLink(device, trunk.at(4));
        ControlDevice::diameter(device, 0.2);
        ControlDevice::overflowRelativeTo(device, OverflowRelativeToCodes::FixedElevation);
        ControlDevice::overflowElevation(device, 101.5);
        // The rating-curve dialog adds a curve; the device then takes it.
        auto *curve = new Data_RatingCurve();
        curve->m_Name = QStringLiteral("Weir");
        curve->setRatingCurve({{100.0, 0.0}, {100.5, 0.125}});
        // In the project's list before the device refers to it, so the device points to a curve
        // that the project holds.
        project->ratingCurveManager()->m_ListRatingCurves.append(curve);
        ControlDevice::controlType(device, ControlTypeCodes::RatingCurve);
        ControlDevice::ratingCurve(device, curve);

        // Property edits with their implicit locks.
        Node::invert(trunk.at(0), 101.25);
        Node::top(trunk.at(0), 104.5);
        Node::rotation(trunk.at(2), 45.0, true);
        Node::catalogIndex(trunk.at(3), 2);
        // Takes the second catalog, so the project needs at least two; the same goes for the pipe
        // catalogs further down.
        Node::catalog(trunk.at(5), catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(1));
        Node::customNodeTypeIndex(trunk.at(6), 2);
        Node::position(branch, QPointF(45.0, 50.0));
        // Kept as an ID, which the four edits below share, so the conduit is searched for only
        // once.
        const ComponentID first = reopenConduitBetween(trunk.at(0), trunk.at(1))->id();
        Conduit::invertUS(first, 100.125);
        Conduit::catalogIndex(first, 4);
        Conduit::lockedMinCoverUS(first, 1.75);
        Conduit::lockedElevationDS(first, LockedElevationTypes::Obvert, Maybe<double>(99.5));
        Conduit::flagSlopeLocked(reopenConduitBetween(trunk.at(1), trunk.at(2))->id(), Maybe<double>(0.0125),
                                 false);
        Conduit::catalog(reopenConduitBetween(trunk.at(3), trunk.at(4))->id(),
                         catalogs->m_ListCatalogs_Conduit_Pipe.at(1), true);
        // Relies on drawn nodes having a label; a node built by hand, as in
        // componentsWithoutLabels(), has none.
        NodeLabel::relativePosition(reopenNode(trunk.at(1))->m_NodeLabel->id(), QPointF(42.5, -7.5));
        NodeLabel::automaticPositionAlignment(reopenNode(trunk.at(2))->m_NodeLabel->id(),
                                              NodeLabelAutomaticPositionAlignments::BottomLeft);
        ConduitLabel::relativePosition(reopenConduitBetween(trunk.at(4), trunk.at(5))->m_ConduitLabel->id(),
                                       QPointF(180.0, 12.0));

        // The catalog dialog adds a node type without catalogs: its nodes and the conduits leaving
        // them have none, and a conduit's catalog can be cleared.
        Data_CustomNodeType bare;
        bare.m_ShortName = QStringLiteral("OUT");
        bare.m_Hotkey = QStringLiteral("O");
        catalogs->m_ListCustomNodeTypes.append(bare);
        // The type just appended is the last, so its index is the new size less one: 7 if there
        // were seven before.
        const ComponentID bareNode =
            Node::createCustom(QPointF(0.0, -40.0), int(catalogs->m_ListCustomNodeTypes.size() - 1), 0.0);
        Conduit::create(bareNode, trunk.at(0));
        Conduit::catalog(reopenConduitBetween(trunk.at(4), trunk.at(5))->id(), nullptr, true);
        // An index set while the conduit has no catalog: it has no record to point to, yet it has
        // to come back from the file as 7.
        Conduit::catalogIndex(reopenConduitBetween(trunk.at(4), trunk.at(5))->id(), 7);

        // Links moved, ends moved, components deleted, and a step left undone.
        Catchment::assignLink(catchment3, trunk.at(3));
        // Each catchment was given a link above, so whichever is listed first has one to move.
        Link::reassignTarget(project->currentScenario()->listCatchments().first()->m_Link->id(), trunk.at(1));
        // The conduit is looked up by its old ends, so this lookup has to come before the move;
        // afterwards it is no longer found between these two nodes.
        Conduit::moveEnd(reopenConduitBetween(branch, trunk.at(1))->id(), trunk.at(2), 1);
        Catchment::destroy(catchment2);
        Node::destroy(branch);
        const ComponentID spare = Node::createCustom(QPointF(300.0, 0.0), 0, 0.0);
        Conduit::create(trunk.last(), spare);
        // Two creations, two undos and one redo: the spare node is back, while its conduit stays
        // undone and the redo history is not empty when the project is saved.
        CommandManager::undoCommand();
        CommandManager::undoCommand();
        CommandManager::redoCommand();
    }

    // Saved and opened through the program twice over: no message, every field as before.
    void saveAndReopenTwice(const QString &name)
    {
        // Taken once, before the first save. The second round is held against the original and not
        // against the result of the first, so a value that drifts a little with each save cannot
        // slip through.
        const QStringList before = reopenFullDump(ProgramManager::activeProject());
        for (int round = 1; round <= 2; ++round) {
            const QString path = m_Folder->filePath(QStringLiteral("%1-%2.mv").arg(name).arg(round));
            // A new recorder for each round, so a message counts against the round that raised it.
            PopUpRecorder recorder;
            QVERIFY(SaveLoadManager::saveFile_mv(path));
            // The results run once per open, when the project is in place, not again for the read.
            int resultsUpdates = 0;
            ResultsManager::setUpdateObserver([&resultsUpdates] { ++resultsUpdates; });
            ProgramManager::openProject(path, false);
            // The observer refers to a variable of this loop pass, so it has to be taken off
            // before that variable goes out of scope.
            ResultsManager::setUpdateObserver({});
            QCOMPARE(resultsUpdates, 1);
            // The texts are collected and compared with an empty list, so a failure shows a
            // message and not just a count.
            QStringList messages;
            for (const PopUpRecorder::Message &message : recorder.messages)
                messages << message.text;
            QCOMPARE(messages, QStringList());
            QCOMPARE(ProgramManager::programState(), ProgramState::ProjectOpen);
            QCOMPARE(ProgramManager::activeProjectFilePath(), path);
            const QStringList after = reopenFullDump(ProgramManager::activeProject());
            // Fields are compared one at a time, so a failure points at the first that differs;
            // the size check after the loop finds missing or extra lines.
            for (qsizetype i = 0; i < qMin(before.size(), after.size()); ++i)
                QCOMPARE(after.at(i), before.at(i));
            QCOMPARE(after.size(), before.size());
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
        // Done first, while the files and the sandbox that the managers may still use are in
        // place.
        resetAll();
        m_Folder.reset();
        m_Sandbox.reset();
    }

    // A node and a conduit made without labels (as their constructors leave them) beside drawn
    // ones: no label is invented and none is demanded.
    void componentsWithoutLabels()
    {
        newProject(false);
        using namespace CommandManager::Data;
        const ComponentID upstream = Node::createCustom(QPointF(0.0, 0.0), 0, 0.0);
        const ComponentID downstream = Node::createCustom(QPointF(50.0, 0.0), 1, 0.0);
        Conduit::create(upstream, downstream);
        Data_Project *project = ProgramManager::activeProject();
        Data_Scenario *scenario = project->currentScenario();
        // Built directly and not through Node::createCustom, which would give it a label. Name,
        // layer and position therefore have to be set by hand before it joins the scenario.
        auto *bare = new Data_Component_Node();
        bare->setName(QStringLiteral("MH.9"));
        bare->setLayer(project->currentLayer());
        bare->setPosition(QPointF(100.0, 0.0));
        scenario->addComponent(bare);
        auto *conduit = new Data_Component_Conduit();
        conduit->setName(QStringLiteral("CON.9"));
        conduit->setLayer(project->currentLayer());
        // The connection is held on both sides: the conduit names its two nodes, and each node has
        // the conduit attached. Setting one side only would leave the network at odds with itself.
        conduit->m_NodeUS = reopenNode(downstream);
        conduit->m_NodeDS = bare;
        reopenNode(downstream)->attachConduit(conduit);
        bare->attachConduit(conduit);
        scenario->addComponent(conduit);
        saveAndReopenTwice(QStringLiteral("unlabelled"));
        const QStringList d = ProjectDump(ProgramManager::activeProject()).lines();
        // Two drawn nodes, one drawn conduit and their three labels are components 0 to 5, so the
        // bare node is 6 and the bare conduit 7. Drawing anything more above shifts these numbers.
        QVERIFY(d.contains(QStringLiteral("s0c6.nodeLabel = null")));
        QVERIFY(d.contains(QStringLiteral("s0c7.conduitLabel = null")));
        QVERIFY(d.contains(QStringLiteral("s0c7.catalog = null")));
    }

    void reopensUnchanged_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<bool>("imperial");
        // Read only by the rows that start from an older file; the others pass 0.
        QTest::addColumn<int>("minor");
        QTest::newRow("new metric") << Start::NewProject << false << 0;
        QTest::newRow("new imperial") << Start::NewProject << true << 0;
        QTest::newRow("edited metric") << Start::Edited << false << 0;
        QTest::newRow("edited imperial") << Start::Edited << true << 0;
        // The limit is included, so the current minor version is tested as well, and a new one
        // gets its row without a change here.
        for (int minor = 0; minor <= SaveLoadManager::Version::Minor; ++minor)
            QTest::addRow("older minor %d", minor) << Start::OlderFile << false << minor;
    }

    void reopensUnchanged()
    {
        QFETCH(Start, start);
        QFETCH(bool, imperial);
        QFETCH(int, minor);
        if (start == Start::OlderFile) {
            const QString path = m_Folder->filePath(QStringLiteral("older.mv"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(OlderProjectWriter::EveryKind().layout(minor).bytes());
            // Closed before the open, so that all bytes have left the buffer and the reader sees
            // the whole file.
            file.close();
            PopUpRecorder recorder;
            ProgramManager::openProject(path, false);
            QCOMPARE(recorder.messages.size(), 0);
            QCOMPARE(ProgramManager::programState(), ProgramState::ProjectOpen);
        } else {
            newProject(imperial);
            if (start == Start::Edited) {
                // Lives only in this block, so it is gone before saveAndReopenTwice() makes
                // recorders of its own.
                PopUpRecorder recorder;
                editNetwork();
                QCOMPARE(recorder.messages.size(), 0);
                // Guards against edits that silently did nothing, which would make this row no
                // more than a second run of the new project.
                QVERIFY(ProgramManager::activeProject()->currentScenario()->listConduits().size() >= 7);
            }
        }
        // A project read from an older file is compared from its state after that first open, so
        // this shows that what was read survives a save by the present writer.
        saveAndReopenTwice(QStringLiteral("project"));
    }
};

// The class has Q_OBJECT in a source file, so the .moc include that follows is needed to build it;
// a renamed file needs that include renamed too.
MORNVALE_TEST(tst_ReopenProjects);
#include "tst_ReopenProjects.moc"
