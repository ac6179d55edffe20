// The design check: it names the first value that differs, it aborts the program when a design
// leaves a value other than a run from nothing gives, and random edits of generated networks
// (property changes, moves, locks, deletions, new storage, undo and redo) pass it, each edit
// designed, its results computed and both checked as the program runs them.
//
// MORNVALE_VERIFY_EDITS sets the edits per network (40 by default) and adds three larger networks;
// the long run by hand, its networks in parallel if need be, with Qt Test's 5-minute limit raised:
//   MORNVALE_VERIFY_EDITS=750 QTEST_FUNCTION_TIMEOUT=7200000 tst_Design -select tst_DesignVerification
#include "ComponentUpdateTracker.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "DataWalker.h"
#include "DefaultCatalogs.h"
#include "DesignFixture.h"
#include "Results/DesignVerification.h"
#include "Results/IssueManager.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/Result_StorageGroup.h"
#include "Results/ResultsManager.h"
#include "Results/ResultsManagerParts.h"
#include "Support/NetworkGenerator.h"
#include "Support/TestRegistry.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <bit>
#include <functional>
#include <utility>

namespace {

// A network of its own, with a catalog of three pipes, so that a design exists to check.
struct DesignVerificationNetwork
{
    DesignFixture fixture;
    Data_Catalog_Conduit_Pipe *pipes = nullptr;
    Data_Component_Node *a = nullptr;
    Data_Component_Node *b = nullptr;
    Data_Component_Node *o = nullptr;
    Data_Component_Conduit *upper = nullptr;
    Data_Component_Conduit *lower = nullptr;

    DesignVerificationNetwork()
    {
        pipes = fixture.net->circularPipe(0.3, 0.05);
        a = fixture.net->node(QStringLiteral("A"));
        b = fixture.net->node(QStringLiteral("B"));
        o = fixture.net->node(QStringLiteral("O"));
        a->setPosition(QPointF(0.0, 0.0));
        b->setPosition(QPointF(60.0, 0.0));
        o->setPosition(QPointF(120.0, 0.0));
        a->setTop(12.0);
        b->setTop(11.5);
        o->setTop(11.0);
        upper = fixture.net->conduit(QStringLiteral("C1"), a, b);
        lower = fixture.net->conduit(QStringLiteral("C2"), b, o);
        upper->setCatalog(pipes);
        lower->setCatalog(pipes);
        lower->setLockedElevationDS(9.0);
        lower->setLockedElevationTypeDS(LockedElevationTypes::Invert);
    }
};

// Designs, then leaves one designed invert as a faulty kept state would, and checks.
int designVerificationStaleInvert()
{
    DesignVerificationNetwork network;
    Data_Scenario *scenario = network.fixture.scenario;
    const DesignVerification::State before = DesignVerification::designState(scenario);
    AutomatedDesignCalculations::updateDesign();
    network.upper->setInvertUS(network.upper->unlockedInvertUS() + 0.125);
    DesignVerification::verifyDesign(scenario, before);
    return 0;
}

// The storage search writes a debug line per level tried: thousands per edit with devices.
QtMessageHandler s_DesignVerificationPreviousHandler = nullptr;

void designVerificationDropDebug(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg)
        s_DesignVerificationPreviousHandler(type, context, message);
}

} // namespace

MORNVALE_TEST_CHILD(designVerificationStaleInvert, designVerificationStaleInvert);

class tst_DesignVerification : public QObject
{
    Q_OBJECT

    // The edits of one random run, by kind, for the figures of a long run.
    QHash<QString, int> m_EditCounts;

    template <typename T> static T *pick(QRandomGenerator &random, const QList<T *> &list)
    {
        return list.isEmpty() ? nullptr : list.at(qsizetype(random.bounded(quint32(list.size()))));
    }

    // One random edit through the operations the panels and the plan call; returns its kind.
    QString edit(QRandomGenerator &random, Data_Scenario *scenario, Data_Catalog_Conduit_Pipe *pipes)
    {
        // A step just undone is often taken again.
        if (CommandManager::canRedo() && random.bounded(3u) == 0) {
            CommandManager::redoCommand();
            return QStringLiteral("redo");
        }
        const quint32 kind = random.bounded(100u);
        const double factor = 0.5 + random.generateDouble() * 1.5;
        if (kind < 14) {
            if (Data_Component_Catchment *catchment = pick(random, scenario->listCatchments())) {
                CommandManager::Data::Catchment::area(catchment->id(), catchment->area() * factor);
                return QStringLiteral("catchment area");
            }
        } else if (kind < 22) {
            if (Data_Component_Node *node = pick(random, scenario->listNodes())) {
                // Locks the invert too, as typing it in does.
                CommandManager::Data::Node::invert(node->id(), node->invert() + (factor - 1.0));
                return QStringLiteral("node invert");
            }
        } else if (kind < 28) {
            if (Data_Component_Node *node = pick(random, scenario->listNodes())) {
                CommandManager::Data::Node::flagInvertLocked(node->id(), !node->flag_InvertLocked());
                return QStringLiteral("node invert lock");
            }
        } else if (kind < 33) {
            if (Data_Component_Node *node = pick(random, scenario->listNodes())) {
                CommandManager::Data::Node::top(node->id(), node->top() + (factor - 1.0));
                return QStringLiteral("node top");
            }
        } else if (kind < 38) {
            if (Data_Component_Node *node = pick(random, scenario->listNodes())) {
                CommandManager::Data::Node::flagTopLocked(node->id(), !node->flag_TopLocked());
                return QStringLiteral("node top lock");
            }
        } else if (kind < 46) {
            if (Data_Component_Conduit *conduit = pick(random, scenario->listConduits())) {
                // Locks the size too.
                CommandManager::Data::Conduit::catalogIndex(
                    conduit->id(), int(random.bounded(quint32(pipes->numRecords()))));
                return QStringLiteral("pipe size");
            }
        } else if (kind < 52) {
            if (Data_Component_Conduit *conduit = pick(random, scenario->listConduits())) {
                CommandManager::Data::Conduit::flagCatalogIndexLocked(conduit->id(),
                                                                      !conduit->flag_CatalogIndexLocked());
                return QStringLiteral("pipe size lock");
            }
        } else if (kind < 57) {
            if (Data_Component_Conduit *conduit = pick(random, scenario->listConduits())) {
                if (conduit->isInvertDSLocked())
                    CommandManager::Data::Conduit::lockedElevationDS(conduit->id(), LockedElevationTypes::None,
                                                                     Maybe<double>());
                else
                    CommandManager::Data::Conduit::lockedElevationDS(conduit->id(), LockedElevationTypes::Invert,
                                                                     Maybe<double>(conduit->invertDS() - 0.05));
                return QStringLiteral("pipe end lock");
            }
        } else if (kind < 60) {
            if (Data_Component_Conduit *conduit = pick(random, scenario->listConduits())) {
                if (conduit->flag_SlopeLocked())
                    CommandManager::Data::Conduit::flagSlopeLocked(conduit->id(), Maybe<double>(), false);
                else
                    CommandManager::Data::Conduit::flagSlopeLocked(conduit->id(), Maybe<double>(0.004 * factor),
                                                                   false);
                return QStringLiteral("pipe slope lock");
            }
        } else if (kind < 68) {
            if (Data_Component_Node *node = pick(random, scenario->listNodes())) {
                const QPointF shift((random.generateDouble() - 0.5) * 30.0, (random.generateDouble() - 0.5) * 30.0);
                CommandManager::Data::Node::position(node->id(), node->position() + shift);
                return QStringLiteral("node move");
            }
        } else if (kind < 72) {
            if (Data_Component_ControlDevice *device = pick(random, scenario->listControlDevices())) {
                CommandManager::Data::ControlDevice::diameter(device->id(), device->diameter() * factor);
                return QStringLiteral("device diameter");
            }
        } else if (kind < 74) {
            if (Data_Component_Node *node = pick(random, scenario->listNodes())) {
                const ComponentID storage =
                    CommandManager::Data::StorageArea::create(node->position() + QPointF(8.0, 8.0));
                CommandManager::Data::StorageArea::assignLink(storage, node->id());
                return QStringLiteral("new storage area");
            }
        } else if (kind < 76) {
            if (Data_Component_Catchment *catchment = pick(random, scenario->listCatchments())) {
                CommandManager::Data::Catchment::destroy(catchment->id());
                return QStringLiteral("delete catchment");
            }
        } else if (kind < 78) {
            if (Data_Component_Conduit *conduit = pick(random, scenario->listConduits())) {
                CommandManager::Data::Conduit::destroy(conduit->id());
                return QStringLiteral("delete conduit");
            }
        } else if (kind < 79) {
            if (Data_Component_Node *node = pick(random, scenario->listNodes())) {
                CommandManager::Data::Node::destroy(node->id());
                return QStringLiteral("delete node");
            }
        } else if (kind < 82) {
            if (Data_Component_Node *node = pick(random, scenario->listNodes())) {
                CommandManager::Data::Node::createCustom(node->position() + QPointF(7.0, 9.0), 0, 0.0);
                return QStringLiteral("new manhole");
            }
        } else if (kind < 85) {
            // As the node tool draws one: from a manhole without pipes into the network. The
            // fixture's node types name no pipe catalog, so the new pipe has none.
            QList<Data_Component_Node *> lone;
            for (Data_Component_Node *node : scenario->listNodes())
                if (node->listConduitsAll().isEmpty())
                    lone.append(node);
            Data_Component_Node *from = pick(random, lone);
            Data_Component_Node *into = pick(random, scenario->listNodes());
            if (from && into && from != into) {
                CommandManager::Data::Conduit::create(from->id(), into->id());
                return QStringLiteral("new pipe");
            }
        } else if (CommandManager::canUndo()) {
            CommandManager::undoCommand();
            return QStringLiteral("undo");
        }
        return QString();
    }

    // Changes the catchment's area by too little to move any size or invert; whether the design
    // after it changed nothing.
    static bool leavesTheDesignAlone(Data_Scenario *scenario, Data_Component_Catchment *catchment)
    {
        const DesignVerification::State before = DesignVerification::designState(scenario);
        CommandManager::Data::Catchment::area(catchment->id(), catchment->area() * (1.0 + 1e-9));
        return DesignVerification::firstDifference(before, DesignVerification::designState(scenario)).isEmpty();
    }

    // Such changes until a design of the catchment's tree changes nothing: the tree then stands.
    static bool settleTheTreeOf(Data_Scenario *scenario, Data_Component_Catchment *catchment)
    {
        for (int i = 0; i < 5; ++i)
            if (leavesTheDesignAlone(scenario, catchment))
                return true;
        return false;
    }

    // Checks every design and results update from here on, without the debug lines, until the
    // guard goes; the network is designed and its results worked out in full first, with no history.
    [[nodiscard]] static auto checkEveryUpdate()
    {
        s_DesignVerificationPreviousHandler = qInstallMessageHandler(designVerificationDropDebug);
        DesignVerification::setEnabled(true);
        CommandManager::enableAutomaticDesignUpdating();
        AutomatedDesignCalculations::updateDesign();
        CommandManager::clearCommands();
        ResultsManager::updateResults();
        return qScopeGuard([] {
            DesignVerification::setEnabled(false);
            qInstallMessageHandler(s_DesignVerificationPreviousHandler);
        });
    }

private Q_SLOTS:
    void firstDifferenceNamesTheValue()
    {
        DesignVerificationNetwork network;
        network.upper->setCatalogIndex(0);
        const DesignVerification::State state = DesignVerification::designState(network.fixture.scenario);
        QCOMPARE(DesignVerification::firstDifference(state, state), QString());

        // A node's invert a quarter metre off.
        DesignVerification::State moved = state;
        for (DesignVerification::Entry &entry : moved)
            if (entry.component && entry.component->name() == QLatin1String("B") &&
                entry.field == DesignVerification::Field::NodeInvert) {
                entry.bits = std::bit_cast<quint64>(std::bit_cast<double>(entry.bits) + 0.25);
                break;
            }
        const QString difference = DesignVerification::firstDifference(state, moved);
        QVERIFY2(difference.startsWith(QStringLiteral("\"B\", invert: ")), qPrintable(difference));
        const double invert = network.b->invert();
        QVERIFY2(difference.endsWith(QString::number(invert + 0.25, 'g', 17)), qPrintable(difference));

        // A value more on one side: the counts, and the first one left over.
        DesignVerification::State longer = state;
        longer.append(state.first());
        QVERIFY(DesignVerification::firstDifference(state, longer).startsWith(
            QStringLiteral("%1 values where the full run has %2").arg(state.size()).arg(state.size() + 1)));

        // Restoring puts back every designed value and lock.
        network.upper->setCatalogIndex(2);
        network.lower->setFlag_CatalogIndexLocked(true);
        network.a->setTop(20.0);
        DesignVerification::restoreDesignState(state);
        QCOMPARE(DesignVerification::firstDifference(
                     state, DesignVerification::designState(network.fixture.scenario)),
                 QString());
    }

    void staleDesignAborts()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MORNVALE_TEST_CHILD", "designVerificationStaleInvert");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
        QVERIFY2(output.contains("DESIGN VERIFICATION FAILED (design): \"C1\", unlocked invert US: "),
                 output.constData());
    }

    // The default rainfall records and the default metric pipe and manhole catalogs, in the project.
    static std::pair<Data_Catalog_Conduit_Pipe *, Data_Catalog_Node_ManholeAndCatchbasin *>
    addDefaultDesignData(DesignFixture &f)
    {
        f.project->stormManager()->setDefaultIDFRecords();
        Data_Catalog_Conduit_Pipe *pipes = DefaultCatalogs::Metric::getDefaultCatalog_StormSewer();
        Data_Catalog_Node_ManholeAndCatchbasin *manholes =
            DefaultCatalogs::Metric::getDefaultCatalog_Manhole_Circular();
        f.project->catalogManager()->m_ListCatalogs_Conduit_Pipe.append(pipes);
        f.project->catalogManager()->m_ListCatalogs_Node_ManholeAndCatchbasin.append(manholes);
        return {pipes, manholes};
    }

    // A generated network of several trees with laterals, locked inverts and tops, catchments and
    // labels, and control devices with their storage groups when conduitsPerStorageGroup is set.
    // random then serves the edits.
    static Data_Catalog_Conduit_Pipe *generate(DesignFixture &f, int conduits, int conduitsPerStorageGroup,
                                               quint32 seed, int outlets, QRandomGenerator &random,
                                               bool lockedTops = true)
    {
        const auto [pipes, manholes] = addDefaultDesignData(f);

        NetworkGenerator::Options options;
        options.conduits = conduits;
        options.outlets = outlets;
        options.branching = 3;
        options.lateralShare = 0.15;
        options.catchmentShare = 0.8;
        options.seed = seed;
        options.catalogs = f.project->catalogManager();
        NetworkGenerator::generate(f.scenario, options);
        NetworkGenerator::DesignOptions designData;
        designData.pipes = pipes;
        designData.conduitsPerStorageGroup = conduitsPerStorageGroup;
        designData.seed = seed + 100;
        NetworkGenerator::addDesignData(f.scenario, designData);
        for (Data_Component_Node *node : f.scenario->listNodes()) {
            node->setCatalog(manholes);
            // Some locked inverts and tops from the start.
            if (random.bounded(10u) == 0)
                node->setFlag_InvertLocked(true);
            if (random.bounded(12u) == 0)
                node->setFlag_TopLocked(lockedTops);
        }
        NetworkGenerator::addLabels(f.scenario);
        return pipes;
    }

    void randomEditsMatchTheFullRun_data()
    {
        QTest::addColumn<int>("conduits");
        QTest::addColumn<int>("conduitsPerStorageGroup");
        QTest::addColumn<quint32>("seed");
        // Outlets: the design after an edit designs only the trees it touched.
        QTest::addColumn<int>("outlets");
        // Without a locked top at the start no run adds components of its own until an edit locks
        // one, so most runs take the paths the run before found.
        QTest::addColumn<bool>("lockedTops");
        // Whether the node types name the pipe catalog that new pipes take, as in a user's project;
        // without it a new pipe has no catalog, which ends each sizing pass where it stands.
        QTest::addColumn<bool>("typesNamePipes");
        QTest::newRow("60, seed 1") << 60 << 0 << 1u << 2 << true << true;
        QTest::newRow("60 with devices, seed 2") << 60 << 12 << 2u << 2 << true << true;
        QTest::newRow("150 with devices, seed 3") << 150 << 30 << 3u << 2 << true << true;
        QTest::newRow("150, seed 4") << 150 << 0 << 4u << 2 << true << true;
        QTest::newRow("160 in 8 trees with devices, seed 8") << 160 << 20 << 8u << 8 << true << true;
        QTest::newRow("120 in 6 trees, seed 9") << 120 << 0 << 9u << 6 << true << true;
        QTest::newRow("100 in one tree with devices, seed 12") << 100 << 20 << 12u << 1 << true << true;
        QTest::newRow("120 in one tree with devices, no locked top, seed 14")
            << 120 << 20 << 14u << 1 << false << true;
        QTest::newRow("150 in 3 trees with devices, no locked top, seed 15")
            << 150 << 25 << 15u << 3 << false << true;
        QTest::newRow("60 with devices, new pipes without a catalog, seed 2")
            << 60 << 12 << 2u << 2 << true << false;
        QTest::newRow("100 in one tree, new pipes without a catalog, seed 12")
            << 100 << 0 << 12u << 1 << true << false;
        if (qEnvironmentVariableIntValue("MORNVALE_VERIFY_EDITS") > 0) {
            QTest::newRow("400 with devices, seed 5") << 400 << 40 << 5u << 2 << true << true;
            QTest::newRow("400, seed 6") << 400 << 0 << 6u << 2 << true << true;
            QTest::newRow("1000 with devices, seed 7") << 1000 << 100 << 7u << 2 << true << true;
            QTest::newRow("600 in 12 trees with devices, seed 10") << 600 << 30 << 10u << 12 << true << true;
            QTest::newRow("1000 in 10 trees, seed 11") << 1000 << 0 << 11u << 10 << true << true;
            QTest::newRow("1000 in one tree, no locked top, seed 16")
                << 1000 << 0 << 16u << 1 << false << true;
        }
    }

    void randomEditsMatchTheFullRun()
    {
        QFETCH(int, conduits);
        QFETCH(int, conduitsPerStorageGroup);
        QFETCH(quint32, seed);
        QFETCH(int, outlets);
        QFETCH(bool, lockedTops);
        QFETCH(bool, typesNamePipes);
        const int edits = qEnvironmentVariableIntValue("MORNVALE_VERIFY_EDITS") > 0
                              ? qEnvironmentVariableIntValue("MORNVALE_VERIFY_EDITS")
                              : 40;
        DesignFixture f;
        QRandomGenerator random(seed);
        Data_Catalog_Conduit_Pipe *pipes =
            generate(f, conduits, conduitsPerStorageGroup, seed, outlets, random, lockedTops);
        if (typesNamePipes)
            for (Data_CustomNodeType &type : f.project->catalogManager()->m_ListCustomNodeTypes)
                type.m_DefaultDownstreamPipeCatalog = pipes;

        const auto restore = checkEveryUpdate();

        const AutomatedDesignCalculations::PartsFigures partsBefore =
            AutomatedDesignCalculations::partsFigures();
        const qint64 designsBefore = DesignVerification::designChecks();
        const qint64 resultsBefore = DesignVerification::resultsChecks();
        const ResultsManagerParts::Figures resultPartsBefore = ResultsManagerParts::figures();
        int made = 0;
        while (made < edits) {
            const QString kind = edit(random, f.scenario, pipes);
            if (kind.isEmpty())
                continue;
            ++made;
            ++m_EditCounts[kind];
        }
        ResultsManager::reset();
        AutomatedDesignCalculations::reset();
        // The checks ran (an edit that changes nothing runs neither design nor results).
        QVERIFY(DesignVerification::designChecks() > designsBefore);
        QVERIFY(DesignVerification::resultsChecks() > resultsBefore);
        // Designs after edits went by parts and left untouched trees as they stood (one tree is one
        // part, which every edit touches).
        const AutomatedDesignCalculations::PartsFigures &parts = AutomatedDesignCalculations::partsFigures();
        const ResultsManagerParts::Figures &resultParts = ResultsManagerParts::figures();
        // Runs on a drawing no edit changed took the paths the run before found.
        if (!lockedTops)
            QVERIFY(parts.runsOnKeptPaths > partsBefore.runsOnKeptPaths);
        // (A pipe without a catalog sends every design to the full run.)
        if (outlets > 1 && typesNamePipes) {
            QVERIFY(parts.designsByParts > partsBefore.designsByParts);
            QVERIFY(parts.partsKept > partsBefore.partsKept);
            // So did the results, their walk mostly kept.
            QVERIFY(resultParts.partsKept > resultPartsBefore.partsKept);
            QVERIFY(resultParts.walksKept > resultPartsBefore.walksKept);
            // With devices, the storage groups of standing parts kept what they worked out.
            if (conduitsPerStorageGroup > 0)
                QVERIFY(resultParts.storageGroupsKept > resultPartsBefore.storageGroupsKept);
        }
        qInfo().noquote() << QStringLiteral("results: %1 parts worked out, %2 kept; %3 walks kept, %4 made "
                                            "again; %5 scenarios kept whole; %6 storage groups worked "
                                            "out, %7 kept; %8 undo and redo steps put back")
                                 .arg(resultParts.partsWorkedOut - resultPartsBefore.partsWorkedOut)
                                 .arg(resultParts.partsKept - resultPartsBefore.partsKept)
                                 .arg(resultParts.walksKept - resultPartsBefore.walksKept)
                                 .arg(resultParts.fullWalks - resultPartsBefore.fullWalks)
                                 .arg(resultParts.scenariosKept - resultPartsBefore.scenariosKept)
                                 .arg(resultParts.storageGroupsWorkedOut -
                                      resultPartsBefore.storageGroupsWorkedOut)
                                 .arg(resultParts.storageGroupsKept - resultPartsBefore.storageGroupsKept)
                                 .arg(resultParts.stepsPutBack - resultPartsBefore.stepsPutBack);
        qInfo().noquote() << QStringLiteral(
                                 "%1 edits, %2 designs and %3 results checked; %4 designs by parts "
                                 "(%5 parts designed, %6 kept), %7 full runs (%8 after a part did not "
                                 "stand); %9 runs on the paths found before, %10 passes on the "
                                 "elevations found before, %11 conduits' flows taken from the run before, "
                                 "%12 conduits' inflows kept from it")
                                 .arg(edits)
                                 .arg(DesignVerification::designChecks() - designsBefore)
                                 .arg(DesignVerification::resultsChecks() - resultsBefore)
                                 .arg(parts.designsByParts - partsBefore.designsByParts)
                                 .arg(parts.partsDesigned - partsBefore.partsDesigned)
                                 .arg(parts.partsKept - partsBefore.partsKept)
                                 .arg(parts.fullRuns - partsBefore.fullRuns)
                                 .arg(parts.partsNotStanding - partsBefore.partsNotStanding)
                                 .arg(parts.runsOnKeptPaths - partsBefore.runsOnKeptPaths)
                                 .arg(parts.passesTakenOver - partsBefore.passesTakenOver)
                                 .arg(parts.conduitFlowsTakenOver - partsBefore.conduitFlowsTakenOver)
                                 .arg(parts.conduitInflowsKept - partsBefore.conduitInflowsKept);
    }

    // With devices the design runs twice, the second run after a preliminary one on the same
    // drawing: the storage groups are found once for both, and a design after an edit that left
    // the drawing as it was takes them from the run before; unless a run adds components of its
    // own. The check's run from nothing finds them once for its two runs.
    void storageGroupsFoundOncePerDrawing_data()
    {
        QTest::addColumn<bool>("lockedTops");
        QTest::addColumn<qint64>("designSearches");
        QTest::addColumn<qint64>("checkSearches");
        // The first design finds them; the next two take them.
        QTest::newRow("no locked top") << false << qint64(1) << qint64(3);
        // A locked top gets a minimum-cover conduit of each run's own: every run finds them.
        QTest::newRow("locked tops") << true << qint64(6) << qint64(6);
    }

    void storageGroupsFoundOncePerDrawing()
    {
        QFETCH(bool, lockedTops);
        QFETCH(qint64, designSearches);
        QFETCH(qint64, checkSearches);
        DesignFixture f;
        QRandomGenerator random(12);
        generate(f, 100, 20, 12, 1, random);
        for (Data_Component_Node *node : f.scenario->listNodes())
            node->setFlag_TopLocked(lockedTops && node->numConduitsDS() > 0 && node->numConduitsUS() > 0);
        // Every design is checked, the groups taken from the run before among the rest.
        const auto restore = checkEveryUpdate();
        const qint64 searchesBefore = ResultsManager::designStorageGroupSearches();
        const qint64 designsBefore = DesignVerification::designChecks();
        Data_Component_Catchment *edited = f.scenario->listCatchments().last();
        for (double factor : {2.0, 0.5, 3.0})
            CommandManager::Data::Catchment::area(edited->id(), edited->area() * factor);
        QCOMPARE(DesignVerification::designChecks() - designsBefore, 3);
        QCOMPARE(ResultsManager::designStorageGroupSearches() - searchesBefore, designSearches + checkSearches);
    }

    // Edits of catchments inside storage groups leave the drawing as it was: each design takes
    // the groups of the run before and works out again what they hold, and matches the full run.
    void storageGroupsTakenAcrossEdits()
    {
        DesignFixture f;
        QRandomGenerator random(21);
        generate(f, 120, 15, 21, 1, random, false);
        QList<ComponentID> grouped;
        const QList<Result_StorageGroup *> groups = DataWalker::getStorageGroups(f.scenario);
        for (const Result_StorageGroup *group : groups)
            for (const Data_Component_Catchment *catchment : group->m_ListCatchments)
                grouped.append(catchment->id());
        qDeleteAll(groups);
        QVERIFY(grouped.size() >= 4);
        const auto restore = checkEveryUpdate();
        const qint64 searchesBefore = ResultsManager::designStorageGroupSearches();
        const qint64 designsBefore = DesignVerification::designChecks();
        for (int i = 0; i < 8; ++i) {
            const ComponentID id = grouped.at(i * 7 % grouped.size());
            const Data_Component_Catchment *catchment = id.rawPointer()->toCatchment();
            CommandManager::Data::Catchment::area(id, catchment->area() * (i % 2 == 0 ? 6.0 : 0.1));
        }
        const qint64 designs = DesignVerification::designChecks() - designsBefore;
        QCOMPARE(designs, 8);
        // The first design finds them, and the check's run from nothing once per design.
        QCOMPARE(ResultsManager::designStorageGroupSearches() - searchesBefore, 1 + designs);
    }

    // A project saved after one design: some trees would move again if designed. The idle step
    // after the open designs every tree; the first edit takes those designs for the trees it did
    // not touch. Undo and redo return to states whose trees the design knew, so the edit after an
    // undo designs only its own tree. Every design is checked against the full run.
    void partsKnownWhileIdleAndAcrossUndo_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 8") << 8u;
        QTest::newRow("seed 13") << 13u;
    }

    void partsKnownWhileIdleAndAcrossUndo()
    {
        QFETCH(quint32, seed);
        DesignFixture f;
        QRandomGenerator random(seed);
        generate(f, 240, 20, seed, 6, random);
        const auto restore = checkEveryUpdate();
        const AutomatedDesignCalculations::PartsFigures start = AutomatedDesignCalculations::partsFigures();
        AutomatedDesignCalculations::settlePartsAfterOpen();
        QTRY_VERIFY(AutomatedDesignCalculations::partsFigures().partsSettled > start.partsSettled);

        // A catchment in each of four trees.
        QList<Data_Component_Catchment *> edited;
        QSet<qint32> trees;
        for (Data_Component_Catchment *catchment : f.scenario->listCatchments())
            if (edited.size() < 4 && !trees.contains(catchment->designPart())) {
                trees.insert(catchment->designPart());
                edited.append(catchment);
            }
        QCOMPARE(edited.size(), 4);
        const qint64 checksBefore = DesignVerification::designChecks();
        const qint64 idleBefore = AutomatedDesignCalculations::partsFigures().partsFromIdleDesign;
        for (qsizetype i = 0; i < edited.size(); ++i) {
            const AutomatedDesignCalculations::PartsFigures before = AutomatedDesignCalculations::partsFigures();
            CommandManager::Data::Catchment::area(edited.at(i)->id(), edited.at(i)->area() * 3.0);
            const AutomatedDesignCalculations::PartsFigures &after = AutomatedDesignCalculations::partsFigures();
            QCOMPARE(after.designsByParts, before.designsByParts + 1);
            // Its own tree only: the tree of the edit before was put back as the design knew it, and
            // any tree that would still move comes from its design while idle.
            QCOMPARE(after.partsDesigned, before.partsDesigned + 1);
            CommandManager::undoCommand();
            CommandManager::redoCommand();
            CommandManager::undoCommand();
        }
        QCOMPARE(DesignVerification::designChecks() - checksBefore, 4);
        // Both seeds leave a tree that one design does not settle.
        QVERIFY(AutomatedDesignCalculations::partsFigures().partsFromIdleDesign > idleBefore);
        QCOMPARE(AutomatedDesignCalculations::partsFigures().stepsWithPartsPutBack - start.stepsWithPartsPutBack,
                 12);
        // After a redo, an edit in another tree is designed as the full run designs it.
        CommandManager::redoCommand();
        CommandManager::Data::Catchment::area(edited.first()->id(), edited.first()->area() * 0.5);
        QCOMPARE(DesignVerification::designChecks() - checksBefore, 5);
    }

    // A pipe without a pipe catalog ends each sizing pass where it stands: the results of the
    // conduits after it are the results update's to work out, not the design's to hand over.
    void pipeWithoutCatalogHandsNoResultsOver()
    {
        DesignFixture f;
        QRandomGenerator random(12);
        // Without locked tops the runs add no components of their own, and hand their results over.
        generate(f, 100, 0, 12, 1, random, false);
        const auto restore = checkEveryUpdate();
        const QList<Data_Component_Node *> nodes = f.scenario->listNodes().mid(0, 6);
        for (Data_Component_Node *into : nodes) {
            const ComponentID made =
                CommandManager::Data::Node::createCustom(into->position() + QPointF(7.0, 9.0), 0, 0.0);
            CommandManager::Data::Conduit::create(made, into->id());
            QVERIFY(!f.scenario->listConduits().last()->catalog());
        }
    }

    // Deleting a lateral pipe takes its lateral connection away, and undoing that puts it back at
    // the end of the scenario's lists: only the parts whose own connections changed are designed
    // again, the other trees stand.
    void lateralConnectionOfOnePartLeavesTheOthers()
    {
        DesignFixture f;
        QRandomGenerator random(9);
        generate(f, 120, 0, 9, 6, random);
        const auto restore = checkEveryUpdate();
        const qint64 settledBefore = AutomatedDesignCalculations::partsFigures().partsSettled;
        AutomatedDesignCalculations::settlePartsAfterOpen();
        QTRY_VERIFY(AutomatedDesignCalculations::partsFigures().partsSettled > settledBefore);
        Data_Component_Node *lateralNode = nullptr;
        for (Data_Component_Node *node : f.scenario->lateralMapNodes())
            if (!lateralNode && node->numConduits() == 1)
                lateralNode = node;
        QVERIFY(lateralNode);
        Data_Component_Catchment *other = nullptr;
        for (Data_Component_Catchment *catchment : f.scenario->listCatchments())
            if (!other && catchment->designPart() != lateralNode->designPart())
                other = catchment;
        QVERIFY(other);
        const qsizetype connections = f.scenario->lateralMapNodes().size();

        const AutomatedDesignCalculations::PartsFigures deletion =
            AutomatedDesignCalculations::partsFigures();
        CommandManager::Data::Conduit::destroy(lateralNode->listConduitsAll().first()->id());
        QCOMPARE(f.scenario->lateralMapNodes().size(), connections - 1);
        QCOMPARE(AutomatedDesignCalculations::partsFigures().designsByParts, deletion.designsByParts + 1);
        QVERIFY(AutomatedDesignCalculations::partsFigures().partsKept >= deletion.partsKept + 4);

        CommandManager::undoCommand();
        QCOMPARE(f.scenario->lateralMapNodes().last(), lateralNode);
        const AutomatedDesignCalculations::PartsFigures edit = AutomatedDesignCalculations::partsFigures();
        CommandManager::Data::Catchment::area(other->id(), other->area() * 3.0);
        QCOMPARE(AutomatedDesignCalculations::partsFigures().designsByParts, edit.designsByParts + 1);
        QVERIFY(AutomatedDesignCalculations::partsFigures().partsKept >= edit.partsKept + 4);
    }

    // An edit whose design changes nothing: undoing it still puts back what the design knew, so
    // the undo's report of the edit sends no tree to be designed again, and the next edit in
    // another tree designs only its own. Checked against the full run throughout.
    void undoOfAnEditTheDesignLeftAlone()
    {
        DesignFixture f;
        QRandomGenerator random(8);
        generate(f, 240, 20, 8, 6, random);
        const auto restore = checkEveryUpdate();
        const qint64 settledBefore = AutomatedDesignCalculations::partsFigures().partsSettled;
        AutomatedDesignCalculations::settlePartsAfterOpen();
        QTRY_VERIFY(AutomatedDesignCalculations::partsFigures().partsSettled > settledBefore);
        Data_Component_Catchment *first = f.scenario->listCatchments().first();
        Data_Component_Catchment *other = nullptr;
        for (Data_Component_Catchment *catchment : f.scenario->listCatchments())
            if (!other && catchment->designPart() != first->designPart())
                other = catchment;
        QVERIFY(other);
        CommandManager::Data::Catchment::area(other->id(), other->area() * 3.0);
        CommandManager::undoCommand();

        // The tree is known to stand, and one more change too small to move it is the edit.
        QVERIFY(settleTheTreeOf(f.scenario, first));
        const qint64 putBackBefore = AutomatedDesignCalculations::partsFigures().stepsWithPartsPutBack;
        QVERIFY(leavesTheDesignAlone(f.scenario, first));
        CommandManager::undoCommand();
        QCOMPARE(AutomatedDesignCalculations::partsFigures().stepsWithPartsPutBack, putBackBefore + 1);

        const AutomatedDesignCalculations::PartsFigures edit = AutomatedDesignCalculations::partsFigures();
        CommandManager::Data::Catchment::area(other->id(), other->area() * 3.0);
        QCOMPARE(AutomatedDesignCalculations::partsFigures().designsByParts, edit.designsByParts + 1);
        QCOMPARE(AutomatedDesignCalculations::partsFigures().partsDesigned, edit.partsDesigned + 1);
    }

    // The values a design writes and a catchment's own fields leave the drawing as it stands: the
    // results keep every storage group none of whose components (or their neighbours) was
    // reported, in the one tree too, and work out again the others, as the full recalculation
    // does (each update is checked against it). The design is off, so each step reports only the
    // values given.
    void storageGroupsOfUntouchedComponentsKept()
    {
        using Field = CommandManager::Data::DesignedValue::Field;
        DesignFixture f;
        QRandomGenerator random(23);
        generate(f, 120, 12, 23, 1, random);
        const auto restore = checkEveryUpdate();
        CommandManager::disableAutomaticDesignUpdating();
        const auto designBack = qScopeGuard([] { CommandManager::enableAutomaticDesignUpdating(); });
        const qint64 checksBefore = DesignVerification::resultsChecks();
        const ResultsManagerParts::Figures before = ResultsManagerParts::figures();
        const auto designed = [](ComponentID id, Field field, double value) {
            CommandManager::Data::designedValues({{id, field, value}});
        };
        for (Data_Component_ControlDevice *device : f.scenario->listControlDevices())
            designed(device->id(), Field::ControlDeviceInvert, device->invert() + 0.05);
        for (qsizetype i = 0; i < f.scenario->listConduits().size(); i += 9) {
            Data_Component_Conduit *conduit = f.scenario->listConduits().at(i);
            designed(conduit->id(), Field::ConduitCatalogIndex, double(conduit->catalogIndex() + 2));
        }
        for (qsizetype i = 0; i < f.scenario->listNodes().size(); i += 11) {
            Data_Component_Node *node = f.scenario->listNodes().at(i);
            designed(node->id(), Field::NodeTop, node->top() - 0.4);
        }
        for (qsizetype i = 0; i < f.scenario->listCatchments().size(); i += 7) {
            Data_Component_Catchment *catchment = f.scenario->listCatchments().at(i);
            CommandManager::Data::Catchment::area(catchment->id(), catchment->area() * 2.0);
        }
        QVERIFY(DesignVerification::resultsChecks() > checksBefore + f.scenario->listControlDevices().size());
        const ResultsManagerParts::Figures &after = ResultsManagerParts::figures();
        QVERIFY(after.storageGroupsKept > before.storageGroupsKept);
        QVERIFY(after.storageGroupsWorkedOut > before.storageGroupsWorkedOut);

        // With the design on, the one tree is designed whole, and the run stores storage results of
        // its own in place of the last update's: the update after the edit keeps from that all the
        // same.
        CommandManager::enableAutomaticDesignUpdating();
        Data_Component_Catchment *catchment = f.scenario->listCatchments().first();
        QVERIFY(settleTheTreeOf(f.scenario, catchment));
        const qint64 keptBefore = ResultsManagerParts::figures().storageGroupsKept;
        QVERIFY(leavesTheDesignAlone(f.scenario, catchment));
        QVERIFY(ResultsManagerParts::figures().storageGroupsKept > keptBefore);
    }

    // A network of one part is designed whole on the side after an open and put back as it was;
    // the first edit's design then takes the paths that run found (and its passes, without
    // devices), as a later edit's takes the run before's, and matches the full run.
    void wholeNetworkSettledAfterOpen_data()
    {
        QTest::addColumn<int>("conduitsPerStorageGroup");
        QTest::newRow("no devices") << 0;
        QTest::newRow("devices") << 15;
    }

    void wholeNetworkSettledAfterOpen()
    {
        QFETCH(int, conduitsPerStorageGroup);
        using Figures = AutomatedDesignCalculations::PartsFigures;
        DesignFixture f;
        QRandomGenerator random(31);
        generate(f, 200, conduitsPerStorageGroup, 31, 1, random, false);
        const auto restore = checkEveryUpdate();
        // Saved with every pipe end raised: the design would change the network.
        for (Data_Component_Conduit *conduit : f.scenario->listConduits()) {
            conduit->setInvertUS(conduit->invertUS() + 0.37);
            conduit->setInvertDS(conduit->invertDS() + 0.37);
        }
        // As an open leaves them.
        ResultsManager::updateResults();
        const DesignVerification::State opened = DesignVerification::designState(f.scenario);
        const Figures start = AutomatedDesignCalculations::partsFigures();
        AutomatedDesignCalculations::settlePartsAfterOpen();
        QTRY_COMPARE(AutomatedDesignCalculations::partsFigures().networksSettledWhole,
                     start.networksSettledWhole + 1);
        QCOMPARE(DesignVerification::firstDifference(opened, DesignVerification::designState(f.scenario)),
                 QString());

        const qint64 checksBefore = DesignVerification::designChecks();
        Data_Component_Catchment *edited = f.scenario->listCatchments().at(f.scenario->listCatchments().size() / 2);
        CommandManager::Data::Catchment::area(edited->id(), edited->area() * 2.5);
        QCOMPARE(DesignVerification::designChecks() - checksBefore, 1);
        const Figures &after = AutomatedDesignCalculations::partsFigures();
        QCOMPARE(after.fullRuns, start.fullRuns + 1);
        QVERIFY(after.runsOnKeptPaths > start.runsOnKeptPaths);
        if (conduitsPerStorageGroup == 0)
            QVERIFY(after.passesTakenOver > start.passesTakenOver);
        // With devices too, the flows below no change are taken from the idle run's passes.
        QVERIFY(after.conduitFlowsTakenOver > start.conduitFlowsTakenOver);
        // The results an undo puts back are those before the edit, not what the idle run left.
        const qint64 resultsChecks = DesignVerification::resultsChecks();
        CommandManager::undoCommand();
        CommandManager::redoCommand();
        CommandManager::undoCommand();
        QCOMPARE(DesignVerification::resultsChecks() - resultsChecks, 3);
    }

    // A network of one part is designed by the full run, and while idle after an open on the side;
    // each keeps the record of that part, which stands when the run changed nothing. A manhole
    // placed apart then makes a part of its own, and the tree stands as it stood. An undo of an edit
    // the full run designed puts back what the design knew before it. Checked against the full run
    // throughout.
    void wholeNetworkKeptWhenAManholeStandsApart_data()
    {
        QTest::addColumn<int>("conduitsPerStorageGroup");
        QTest::newRow("no devices") << 0;
        QTest::newRow("devices") << 15;
    }

    void wholeNetworkKeptWhenAManholeStandsApart()
    {
        QFETCH(int, conduitsPerStorageGroup);
        using Figures = AutomatedDesignCalculations::PartsFigures;
        DesignFixture f;
        QRandomGenerator random(37);
        generate(f, 150, conduitsPerStorageGroup, 37, 1, random);
        const auto restore = checkEveryUpdate();
        const QList<Data_Component_Catchment *> catchments = f.scenario->listCatchments();
        Data_Component_Catchment *edited = catchments.at(catchments.size() / 2);
        QVERIFY(settleTheTreeOf(f.scenario, edited));
        // As an open leaves it: nothing known of the parts until the idle step.
        AutomatedDesignCalculations::forgetParts();
        CommandManager::clearCommands();
        const qint64 checksBefore = DesignVerification::designChecks();
        const Figures start = AutomatedDesignCalculations::partsFigures();
        AutomatedDesignCalculations::settlePartsAfterOpen();
        QTRY_COMPARE(AutomatedDesignCalculations::partsFigures().networksSettledWhole,
                     start.networksSettledWhole + 1);
        const Data_Component_Node *near = f.scenario->listNodes().first();
        const auto placeManhole = [&] {
            const Figures before = AutomatedDesignCalculations::partsFigures();
            CommandManager::Data::Node::createCustom(near->position() + QPointF(7.0, 9.0), 0, 0.0);
            const Figures &after = AutomatedDesignCalculations::partsFigures();
            return after.designsByParts == before.designsByParts + 1 &&
                   after.partsKept == before.partsKept + 1 && after.partsDesigned == before.partsDesigned + 1;
        };
        QVERIFY(placeManhole());
        CommandManager::undoCommand();

        // An edit that moves the design, then its undo: the tree stands again as it did.
        const DesignVerification::State settled = DesignVerification::designState(f.scenario);
        CommandManager::Data::Catchment::area(edited->id(), edited->area() * 4.0);
        const DesignVerification::State moved = DesignVerification::designState(f.scenario);
        QVERIFY(!DesignVerification::firstDifference(settled, moved).isEmpty());
        const qint64 putBack = AutomatedDesignCalculations::partsFigures().stepsWithPartsPutBack;
        CommandManager::undoCommand();
        QCOMPARE(AutomatedDesignCalculations::partsFigures().stepsWithPartsPutBack, putBack + 1);
        QVERIFY(placeManhole());
        // A pipe from it joins it to the tree: one part again, designed by the full run.
        const ComponentID made = f.scenario->listNodes().last()->id();
        CommandManager::Data::Conduit::create(made, near->id());
        QCOMPARE(AutomatedDesignCalculations::partsFigures().fullRuns, start.fullRuns + 2);

        // A full run that changes nothing leaves the tree known to stand.
        CommandManager::undoCommand();
        CommandManager::undoCommand();
        QVERIFY(leavesTheDesignAlone(f.scenario, edited));
        QVERIFY(placeManhole());
        QCOMPARE(DesignVerification::designChecks() - checksBefore, 6);
    }

    // What the results say, bit for bit: every conduit's flows, the storage of every group for every
    // event and the issue report.
    static QList<quint64> resultsNow(const Data_Scenario *scenario)
    {
        QList<quint64> values;
        for (const Result_Rational_Conduit *result : ResultsManager::listConduitResults())
            values << quint64(quintptr(result->conduit())) << std::bit_cast<quint64>(result->flowActual())
                   << std::bit_cast<quint64>(result->velocityActual()) << std::bit_cast<quint64>(result->flowRatio());
        if (const Result_ScenarioRationalStorageAndPeakFlows *storage =
                ResultsManager::getResult_RationalStorageAndPeakFlows(scenario))
            for (const Result_StorageGroup *group : storage->listStorageGroups())
                for (const QList<double> &list : {group->listResults_HWL(), group->listResults_StorageRequired(),
                                                  group->listResults_ControlledDischarge()})
                    for (double value : list)
                        values << std::bit_cast<quint64>(value);
        values << qHash(IssueManager::issuesText());
        return values;
    }

    // Undo and redo of the step the last results followed put back the results at its other end,
    // and only those: every update, put back or not, is checked against the full run.
    void resultsPutBackWhereTheStepReturns()
    {
        DesignFixture f;
        QRandomGenerator random(13);
        generate(f, 240, 20, 13, 6, random);
        const auto restore = checkEveryUpdate();
        const QList<Data_Component_Catchment *> all = f.scenario->listCatchments();
        const QList<Data_Component_Catchment *> catchments = {all.at(0), all.at(all.size() / 3),
                                                              all.at(2 * all.size() / 3)};
        const auto putBack = [start = ResultsManagerParts::figures().stepsPutBack] {
            return ResultsManagerParts::figures().stepsPutBack - start;
        };
        const auto triple = [](Data_Component_Catchment *catchment) {
            CommandManager::Data::Catchment::area(catchment->id(), catchment->area() * 3.0);
        };
        const qint64 checksBefore = DesignVerification::resultsChecks();

        // An edit undone, redone and undone: each step returns to the results at its other end.
        const QList<quint64> before = resultsNow(f.scenario);
        triple(catchments.at(0));
        const QList<quint64> after = resultsNow(f.scenario);
        QVERIFY(after != before);
        CommandManager::undoCommand();
        QCOMPARE(putBack(), 1);
        QCOMPARE(resultsNow(f.scenario), before);
        CommandManager::redoCommand();
        QCOMPARE(putBack(), 2);
        QCOMPARE(resultsNow(f.scenario), after);
        CommandManager::undoCommand();
        QCOMPARE(putBack(), 3);
        QCOMPARE(resultsNow(f.scenario), before);

        // Two edits: the second undo goes further back than the results kept, and works them out.
        triple(catchments.at(1));
        triple(catchments.at(2));
        CommandManager::undoCommand();
        QCOMPARE(putBack(), 4);
        CommandManager::undoCommand();
        QCOMPARE(putBack(), 4);
        QCOMPARE(resultsNow(f.scenario), before);

        // A redo after a new edit has nothing to redo; the new edit's undo is put back.
        triple(catchments.at(2));
        CommandManager::undoCommand();
        QCOMPARE(putBack(), 5);
        QCOMPARE(resultsNow(f.scenario), before);

        // Results worked out again since the edit (as a dialog does) are another state of the stores.
        triple(catchments.at(0));
        ResultsManager::updateResults();
        CommandManager::undoCommand();
        QCOMPARE(putBack(), 5);
        QCOMPARE(resultsNow(f.scenario), before);

        // A component changed without a step since the edit: the results kept do not stand for it.
        triple(catchments.at(1));
        f.scenario->listCatchments().at(0)->setArea(f.scenario->listCatchments().at(0)->area() * 2.0);
        ComponentUpdateTracker::componentUpdated(f.scenario->listCatchments().at(0)->id());
        CommandManager::undoCommand();
        QCOMPARE(putBack(), 5);
        QVERIFY(DesignVerification::resultsChecks() - checksBefore >= 14);
    }

    // A run on the drawing the run before it designed takes the paths that run found; anything that
    // may change the drawing has the next run find them again. Every design is checked against the
    // full run.
    void pathsKeptWhileTheDrawingStands()
    {
        DesignFixture f;
        QRandomGenerator random(17);
        // No locked top, so that no run adds minimum-cover conduits of its own.
        generate(f, 120, 0, 17, 1, random, false);
        const auto restore = checkEveryUpdate();
        const qint64 checksBefore = DesignVerification::designChecks();
        // How much a figure of the design grew since here.
        using Figures = AutomatedDesignCalculations::PartsFigures;
        const auto grown = [start = AutomatedDesignCalculations::partsFigures()](qint64 Figures::*figure) {
            return AutomatedDesignCalculations::partsFigures().*figure - start.*figure;
        };
        const auto taken = [&] { return grown(&Figures::runsOnKeptPaths); };
        // The parts follow the same reports, but not the layer rules.
        const auto partsTaken = [&] { return grown(&Figures::designsOnKeptParts); };
        // So does the results' walk of the network, a single part that every edit touches.
        const auto walksKept = [start = ResultsManagerParts::figures().walksKept] {
            return ResultsManagerParts::figures().walksKept - start;
        };
        // Each update after an edit's design takes that design's results, checked against the
        // results worked out from nothing.
        const auto handedOver = [&] { return grown(&Figures::resultsHandedOver); };
        const qsizetype conduits = f.scenario->listConduits().size();
        // A pass that starts from the pipe records of the last run's pass takes its elevations, and a
        // conduit whose inputs are those of the last run's pass its flows.
        const auto passesTaken = [&] { return grown(&Figures::passesTakenOver); };
        const auto flowsTaken = [&] { return grown(&Figures::conduitFlowsTakenOver); };
        // A run on the drawing the run before it designed takes what that run gathered of what flows
        // into each conduit, with its sums taken again from the catchments' new values.
        const auto inflowsKept = [&] { return grown(&Figures::conduitInflowsKept); };
        int edits = 0;
        const auto area = [&] {
            const QList<Data_Component_Catchment *> catchments = f.scenario->listCatchments();
            Data_Component_Catchment *catchment = catchments.at(7 * edits++ % catchments.size());
            CommandManager::Data::Catchment::area(catchment->id(), catchment->area() * 2.5);
        };
        Data_Component_Node *node = f.scenario->listNodes().at(5);
        Data_Component_Conduit *conduit = f.scenario->listConduits().at(9);

        // Cleared history (as a dialog that changes the design data leaves it): found again.
        area();
        QCOMPARE(taken(), 0);
        QCOMPARE(partsTaken(), 0);
        // The results' last update was on this drawing.
        QCOMPARE(walksKept(), 1);
        area();
        QCOMPARE(taken(), 1);
        QCOMPARE(partsTaken(), 1);
        QCOMPARE(walksKept(), 2);
        QCOMPARE(handedOver(), 2 * conduits);
        QVERIFY(passesTaken() > 0);
        QVERIFY(flowsTaken() > 0);
        QCOMPARE(inflowsKept(), conduits);
        // The design's values undone and redone change no drawing.
        CommandManager::undoCommand();
        CommandManager::redoCommand();
        area();
        QCOMPARE(taken(), 2);
        QCOMPARE(partsTaken(), 2);
        QCOMPARE(inflowsKept(), 2 * conduits);

        // Each of these changes what the paths follow; the edit after it takes the paths again. The
        // parts stand through a change of the layer rules, whose edit takes them.
        struct Change
        {
            std::function<void()> make;
            int partsTakenByIt;
        };
        const QList<Change> changes = {
            {[&] { CommandManager::Data::Node::flagInvertLocked(node->id(), !node->flag_InvertLocked()); }, 0},
            {[&] { CommandManager::Data::Node::position(node->id(), node->position() + QPointF(4.0, -3.0)); },
             0},
            // A size typed in locks it.
            {[&] { CommandManager::Data::Conduit::catalogIndex(conduit->id(), 2); }, 0},
            {[&] { CommandManager::undoCommand(); }, 0},
            {[&] {
                 CommandManager::Data::Conduit::lockedElevationDS(conduit->id(), LockedElevationTypes::Invert,
                                                                  Maybe<double>(conduit->invertDS() - 0.05));
             },
             0},
            // No component reports the current layer; its rules decide.
            {[&] {
                 auto *other = new Data_Layer;
                 f.project->layerManager()->addLayer(other);
                 f.project->layerManager()->setCurrentLayer(other);
                 area();
             },
             1},
            {[&] {
                 f.project->layerManager()->setCurrentLayer(f.layer);
                 area();
             },
             1},
            {[&] {
                 CommandManager::clearCommands();
                 area();
             },
             0},
        };
        for (qsizetype c = 0; c < changes.size(); ++c) {
            const qint64 before = taken();
            const qint64 partsBefore = partsTaken();
            const qint64 inflowsBefore = inflowsKept();
            changes.at(c).make();
            QVERIFY2(taken() == before, qPrintable(QString::number(c)));
            QVERIFY2(inflowsKept() == inflowsBefore, qPrintable(QString::number(c)));
            QVERIFY2(partsTaken() == partsBefore + changes.at(c).partsTakenByIt, qPrintable(QString::number(c)));
            const qint64 walksBefore = walksKept();
            area();
            QVERIFY2(taken() == before + 1, qPrintable(QString::number(c)));
            QVERIFY2(partsTaken() == partsBefore + changes.at(c).partsTakenByIt + 1,
                     qPrintable(QString::number(c)));
            QVERIFY2(walksKept() == walksBefore + 1, qPrintable(QString::number(c)));
        }
        // Every edit but the undo was designed and checked.
        QCOMPARE(DesignVerification::designChecks() - checksBefore, 18);
    }

    // The parts of a network of three trees, counted by the design after an edit, with two of the
    // trees tied or not; every design is checked against the full run.
    static qint64 partsAfterEdits(const QString &tie)
    {
        DesignFixture f;
        QRandomGenerator random(21);
        generate(f, 90, 15, 21, 3, random);
        QList<Data_Component_Node *> outlets;
        for (Data_Component_Node *node : f.scenario->listNodes())
            if (node->numConduitsDS() == 0 && node->numConduitsUS() > 0 && !node->isLateral())
                outlets.append(node);
        if (outlets.size() != 3)
            return -100 - outlets.size();
        Data_Component_Conduit *intoFirst = outlets.at(0)->listConduitsUS().first();
        if (tie == QLatin1String("lateral")) {
            // The second tree drains into the first tree's last conduit as a lateral.
            f.net->lateralConnection(outlets.at(1), intoFirst);
        } else if (tie == QLatin1String("device")) {
            // A device on the first tree's last conduit, linked to the second tree's outlet.
            auto *device = f.net->controlDevice(QStringLiteral("Across"));
            device->setControlType(ControlTypeCodes::Orifice);
            device->setDiameter(0.2);
            device->setInvert(outlets.at(1)->invert());
            device->setOverflowElevation(outlets.at(1)->invert() + 2.0);
            device->setAttachedToConduit(intoFirst);
            f.net->link(device, outlets.at(1));
        } else if (tie == QLatin1String("storage")) {
            // A storage area fed by the first tree's outlet and draining to the second tree's.
            auto *storage = f.net->storageArea(QStringLiteral("Pond"));
            f.net->link(outlets.at(0), storage);
            f.net->link(storage, outlets.at(1));
        }

        DesignVerification::setEnabled(true);
        const auto restore = qScopeGuard([] { DesignVerification::setEnabled(false); });
        CommandManager::enableAutomaticDesignUpdating();
        AutomatedDesignCalculations::updateDesign();
        CommandManager::clearCommands();
        // The first edit designs every part; the second counts them, designed or kept.
        Data_Component_Catchment *edited = f.scenario->listCatchments().last();
        CommandManager::Data::Catchment::area(edited->id(), edited->area() * 2.0);
        const AutomatedDesignCalculations::PartsFigures before = AutomatedDesignCalculations::partsFigures();
        CommandManager::Data::Catchment::area(edited->id(), edited->area() * 0.5);
        const AutomatedDesignCalculations::PartsFigures &after = AutomatedDesignCalculations::partsFigures();
        if (after.designsByParts != before.designsByParts + 1)
            return -2;
        return after.partsDesigned + after.partsKept - before.partsDesigned - before.partsKept;
    }

    void partsFollowEveryTie()
    {
        s_DesignVerificationPreviousHandler = qInstallMessageHandler(designVerificationDropDebug);
        const auto restore = qScopeGuard([] { qInstallMessageHandler(s_DesignVerificationPreviousHandler); });
        // At least the three trees.
        const qint64 separate = partsAfterEdits(QString());
        QVERIFY2(separate >= 3, qPrintable(QString::number(separate)));
        for (const QString &tie :
             {QStringLiteral("lateral"), QStringLiteral("device"), QStringLiteral("storage")})
            QCOMPARE(partsAfterEdits(tie), separate - 1);
    }

    // Two trees, the first with two laterals on one conduit. Each edit leaves the second tree as it
    // stands and changes what the results keep of the first: the order of its laterals in the design
    // sheet, or an issue of one of its components (a node's move gives its conduit one, a conduit's
    // invert its node one). Every update is checked against the full run; the report must show the
    // change.
    void resultsFollowWhatEditsMove_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("line");
        QTest::newRow("laterals swap places") << QStringLiteral("move") << QString();
        QTest::newRow("node moved far") << QStringLiteral("far") << QStringLiteral("X1: Length above max");
        QTest::newRow("no area") << QStringLiteral("area") << QStringLiteral("K1: Invalid area");
        // A value of the conduit alone is reported; the issue is its node's.
        QTest::newRow("pipe end below its node")
            << QStringLiteral("invert") << QStringLiteral("Q: Conduit invert below node invert");
    }

    void resultsFollowWhatEditsMove()
    {
        QFETCH(QString, edit);
        QFETCH(QString, line);
        DesignFixture f;
        const auto [pipes, manholes] = addDefaultDesignData(f);
        const auto node = [&](const char *name, QPointF position, double top) {
            Data_Component_Node *made = f.net->node(QString::fromLatin1(name), position);
            made->setTop(top);
            made->setCatalog(manholes);
            return made;
        };
        const auto conduit = [&](const char *name, Data_Component_Node *from, Data_Component_Node *to) {
            Data_Component_Conduit *made = f.net->conduit(QString::fromLatin1(name), from, to);
            made->setCatalog(pipes);
            return made;
        };
        const auto catchment = [&](const char *name, Data_Component_Node *outlet) {
            Data_Component_Catchment *made = f.net->catchment(QString::fromLatin1(name));
            made->setArea(0.8);
            made->setRunoffCoef(0.6);
            made->setTimeOfConcentration(10.0);
            f.net->link(made, outlet);
            return made;
        };
        Data_Component_Node *p = node("P", {0.0, 0.0}, 12.0);
        Data_Component_Node *q = node("Q", {100.0, 0.0}, 11.5);
        Data_Component_Node *o = node("O", {200.0, 0.0}, 11.0);
        Data_Component_Node *u1 = node("U1", {20.0, 60.0}, 12.5);
        Data_Component_Node *l1 = node("L1", {25.0, 5.0}, 12.0);
        Data_Component_Node *u2 = node("U2", {75.0, 60.0}, 12.5);
        Data_Component_Node *l2 = node("L2", {80.0, 5.0}, 12.0);
        Data_Component_Conduit *main = conduit("M", p, q);
        Data_Component_Conduit *last = conduit("N", q, o);
        Data_Component_Conduit *x1 = conduit("X1", u1, l1);
        Data_Component_Conduit *x2 = conduit("X2", u2, l2);
        f.net->lateralConnection(l1, main);
        f.net->lateralConnection(l2, main);
        Data_Component_Catchment *k1 = catchment("K1", u1);
        catchment("K2", u2);
        catchment("K3", p);
        Data_Component_Node *s = node("S", {0.0, 300.0}, 12.0);
        Data_Component_Node *t = node("T", {100.0, 300.0}, 11.5);
        Data_Component_Conduit *other = conduit("Y", s, t);
        catchment("K4", s);
        for (Data_Component_Conduit *outfall : {last, other}) {
            outfall->setLockedElevationDS(9.0);
            outfall->setLockedElevationTypeDS(LockedElevationTypes::Invert);
        }

        const auto restore = checkEveryUpdate();

        const auto slotOf = [](const Data_Component_Conduit *wanted) {
            const QList<Result_Rational_Conduit *> results = ResultsManager::listConduitResults();
            for (qsizetype k = 0; k < results.size(); ++k)
                if (results.at(k)->conduit() == wanted)
                    return k;
            return qsizetype(-1);
        };
        const bool firstLateralFirst = slotOf(x1) < slotOf(x2);
        const QString issuesBefore = IssueManager::issuesText();
        const ResultsManagerParts::Figures before = ResultsManagerParts::figures();
        if (edit == QLatin1String("move"))
            CommandManager::Data::Node::position(l1->id(), QPointF(95.0, 5.0));
        else if (edit == QLatin1String("far"))
            CommandManager::Data::Node::position(u1->id(), QPointF(20.0, 1000.0));
        else if (edit == QLatin1String("area"))
            CommandManager::Data::Catchment::area(k1->id(), 0.0);
        else if (edit == QLatin1String("invert")) {
            // As the design writes it, without a design after it to move it back.
            CommandManager::disableAutomaticDesignUpdating();
            CommandManager::Data::Conduit::invertUS(last->id(), q->invert() - 0.5);
            CommandManager::enableAutomaticDesignUpdating();
        }
        const ResultsManagerParts::Figures &after = ResultsManagerParts::figures();

        // The second tree was kept and the walk taken from the last one.
        QCOMPARE(after.partsWorkedOut - before.partsWorkedOut, 1);
        QCOMPARE(after.partsKept - before.partsKept, 1);
        QCOMPARE(after.walksKept - before.walksKept, 1);
        if (line.isEmpty()) {
            QVERIFY(slotOf(x1) >= 0 && slotOf(x2) >= 0);
            QCOMPARE(slotOf(x1) < slotOf(x2), !firstLateralFirst);
        } else {
            QVERIFY2(!issuesBefore.contains(line), qPrintable(issuesBefore));
            QVERIFY2(IssueManager::issuesText().contains(line), qPrintable(IssueManager::issuesText()));
        }
    }

    // A second scenario is left as it stands by edits of the current one, and its results and
    // issues stay those of the full update; an edit of its own, once it is current, is worked out.
    void resultsOfOtherScenariosStand()
    {
        DesignFixture f;
        QRandomGenerator random(31);
        Data_Catalog_Conduit_Pipe *pipes = generate(f, 60, 0, 31, 2, random);
        auto *second = new Data_Scenario;
        f.project->scenarioManager()->m_ListScenarios.append(second);
        NetworkFixture other(second);
        Data_Component_Node *upper = other.node(QStringLiteral("S1"), QPointF(0.0, 900.0));
        Data_Component_Node *outlet = other.node(QStringLiteral("S2"), QPointF(80.0, 900.0));
        upper->setTop(12.0);
        outlet->setTop(11.0);
        Data_Component_Conduit *pipe = other.conduit(QStringLiteral("SC"), upper, outlet);
        pipe->setCatalog(pipes);
        pipe->setLockedElevationDS(9.0);
        pipe->setLockedElevationTypeDS(LockedElevationTypes::Invert);
        Data_Component_Catchment *area = other.catchment(QStringLiteral("SK"));
        area->setArea(0.0);
        area->setRunoffCoef(0.5);
        area->setTimeOfConcentration(10.0);
        other.link(area, upper);

        const auto restore = checkEveryUpdate();
        QVERIFY(IssueManager::issuesText().contains(QStringLiteral("SK: Invalid area")));

        const ResultsManagerParts::Figures before = ResultsManagerParts::figures();
        for (int i = 0; i < 4; ++i) {
            Data_Component_Catchment *edited = f.scenario->listCatchments().at(i);
            CommandManager::Data::Catchment::area(edited->id(), edited->area() * 1.5);
        }
        QCOMPARE(ResultsManagerParts::figures().scenariosKept - before.scenariosKept, 4);
        QVERIFY(ResultsManager::getResult_Rational_Conduit(pipe));
        QVERIFY(IssueManager::issuesText().contains(QStringLiteral("SK: Invalid area")));

        // Its own edit, once current: the full update after the switch, then one by parts.
        f.project->scenarioManager()->m_CurrentScenario = second;
        ResultsManager::updateResults();
        CommandManager::Data::Catchment::area(area->id(), 0.4);
        QVERIFY(!IssueManager::issuesText().contains(QStringLiteral("SK: Invalid area")));
        QVERIFY(ResultsManager::getResult_Rational_Conduit(pipe)->flowActual() > 0.0);
        f.project->scenarioManager()->m_CurrentScenario = f.scenario;
    }

    void cleanupTestCase()
    {
        QStringList kinds;
        for (auto it = m_EditCounts.cbegin(); it != m_EditCounts.cend(); ++it)
            kinds.append(QStringLiteral("%1 %2").arg(it.key()).arg(it.value()));
        kinds.sort();
        qInfo().noquote() << "edits by kind:" << kinds.join(QStringLiteral(", "));
    }
};

MORNVALE_TEST(tst_DesignVerification);
#include "tst_DesignVerification.moc"
