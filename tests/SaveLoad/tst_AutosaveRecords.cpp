// The autosave after an edit reuses the records of the components no command changed: after any
// run of edits, undo and redo, deletions, scenario switches and project-level changes, the
// autosave file is byte for byte the full serialisation of the project, and it reads back.
#include "Commands/CommandManager.h"
#include "ComponentUpdateTracker.h"
#include "Commands/CommandsFixture.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "FileLocationManager.h"
#include "SaveLoad/AutosaveRecords.h"
#include "SaveLoad/ProjectFile.h"
#include "Support/TestRegistry.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>

class tst_AutosaveRecords : public QObject
{
    Q_OBJECT

    std::unique_ptr<CommandsFixture> f;
    QRandomGenerator m_Random;
    Data_Layer *m_Layer = nullptr;

    Data_Scenario *scenario() const
    {
        return f->project->currentScenario();
    }

    int below(qsizetype bound)
    {
        return int(m_Random.bounded(int(std::max<qsizetype>(1, bound))));
    }

    double uniform(double low, double high)
    {
        return low + (high - low) * m_Random.generateDouble();
    }

    template <typename Kind> ComponentID anyID(const QList<Kind *> &list)
    {
        return list.isEmpty() ? ComponentID::INVALID_ID : list.at(below(list.size()))->id();
    }

    // A trunk with branches in each scenario, each component on the project's layer.
    void build()
    {
        for (Data_Scenario *scenario : {f->first, f->second}) {
            f->project->scenarioManager()->m_CurrentScenario = scenario;
            QList<Data_Component_Node *> trunk;
            for (int i = 0; i < 8; ++i) {
                Data_Component_Node *node = f->node(QPointF(40.0 * i, 0.0));
                node->setName(QStringLiteral("T%1").arg(i));
                node->setInvert(100.0 - 0.3 * i);
                node->setTop(103.0 - 0.2 * i);
                if (i > 0)
                    f->conduit(trunk.last(), node);
                trunk.append(node);
                if (i % 3 == 1)
                    f->conduit(f->node(QPointF(40.0 * i, 60.0)), node);
            }
            for (Data_Component *component : scenario->listComponents())
                component->setLayer(m_Layer);
        }
        f->project->scenarioManager()->m_CurrentScenario = f->first;
    }

    // The project as a full serialisation gives it.
    QByteArray fullFile() const
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        return ProjectFile::write(&buffer, f->project) ? bytes : QByteArray("(not written)");
    }

    static QByteArray autosaveFile()
    {
        SaveLoadManager::finishAutosave();
        QFile file(FileLocationManager::autosaveFilepath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static qsizetype firstDifference(const QByteArray &a, const QByteArray &b)
    {
        qsizetype at = 0;
        while (at < a.size() && at < b.size() && a.at(at) == b.at(at))
            ++at;
        return at;
    }

    // One random step as the program makes it; each ends with its autosave.
    QString randomStep()
    {
        using namespace CommandManager::Data;
        const QList<Data_Component_Node *> nodes = scenario()->listNodes();
        const QList<Data_Component_Conduit *> conduits = scenario()->listConduits();
        switch (below(20)) {
        case 0:
        case 1:
            Node::invert(anyID(nodes), uniform(90.0, 100.0));
            return QStringLiteral("node invert");
        case 2:
            Node::position(anyID(nodes), QPointF(uniform(0.0, 400.0), uniform(0.0, 400.0)));
            return QStringLiteral("node position");
        case 3:
            Node::flagRotationLocked(anyID(nodes), below(2) == 0);
            return QStringLiteral("rotation lock");
        case 4:
            Conduit::catalogIndex(anyID(conduits), below(3));
            return QStringLiteral("conduit size");
        case 5:
            Component::name(anyID(nodes), QStringLiteral("R%1").arg(below(1000)));
            return QStringLiteral("name");
        case 6: {
            const ComponentID catchment = Catchment::create(QPointF(uniform(0.0, 400.0), 80.0));
            Catchment::assignLink(catchment, anyID(nodes));
            return QStringLiteral("catchment");
        }
        case 7:
            Catchment::area(anyID(scenario()->listCatchments()), uniform(0.1, 5.0));
            return QStringLiteral("catchment area");
        case 8:
            Node::createCustom(QPointF(uniform(0.0, 400.0), uniform(0.0, 400.0)), 0, 0.0);
            return QStringLiteral("create node");
        case 9: {
            const ComponentID upstream = anyID(nodes);
            const ComponentID downstream = anyID(nodes);
            if (upstream == downstream)
                return QStringLiteral("(conduit to itself skipped)");
            Conduit::create(upstream, downstream);
            return QStringLiteral("create conduit");
        }
        case 10:
            Node::destroy(anyID(nodes));
            return QStringLiteral("delete node");
        case 11:
            Conduit::destroy(anyID(conduits));
            return QStringLiteral("delete conduit");
        case 12: {
            const ComponentID storage = StorageArea::create(QPointF(uniform(0.0, 400.0), -60.0));
            StorageArea::editTable(storage, {0.0, uniform(0.5, 2.0)}, {uniform(10.0, 50.0), uniform(60.0, 90.0)});
            return QStringLiteral("storage area");
        }
        case 13:
        case 14:
            if (!f->stack()->canUndo())
                return QStringLiteral("(nothing to undo)");
            CommandManager::undoCommand();
            return QStringLiteral("undo");
        case 15:
            if (!f->stack()->canRedo())
                return QStringLiteral("(nothing to redo)");
            CommandManager::redoCommand();
            return QStringLiteral("redo");
        case 16: {
            // The scenario switch, then its autosave, as the scenario list makes them.
            Data_Scenario *other = scenario() == f->first ? f->second : f->first;
            f->project->scenarioManager()->setCurrentScenario(other);
            SaveLoadManager::autosave();
            return QStringLiteral("scenario switch");
        }
        case 17:
            // A project-level change outside every component record, applied as a dialog does.
            m_Layer->m_NameFull = QStringLiteral("Storm %1").arg(below(1000));
            SaveLoadManager::autosave();
            return QStringLiteral("layer name");
        default:
            Node::catalogIndex(anyID(nodes), below(2));
            return QStringLiteral("node size");
        }
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<CommandsFixture>();
        m_Layer = new Data_Layer;
        m_Layer->m_NameShort = QStringLiteral("STM");
        f->project->layerManager()->addLayer(m_Layer);
        f->project->stormManager()->setDefaultIDFRecords();
        // The pipes of the project's catalog manager, so that the file names them.
        auto *pipes = new Data_Catalog_Conduit_Pipe;
        pipes->m_Name = QStringLiteral("Pipes");
        pipes->m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
        for (int row = 0; row < 3; ++row)
            pipes->addRecord(0, QStringLiteral("%1mm").arg(300 + 75 * row), QString(), 0.3 + 0.075 * row, 0.0,
                             0.05, false, 100.0, 0.005, 0.1, 1.2);
        Data_CatalogManager *catalogs = f->project->catalogManager();
        catalogs->m_ListCatalogs_Conduit_Pipe.append(pipes);
        catalogs->m_ListCustomNodeTypes.append({QStringLiteral("MH"), QStringLiteral("M"), nullptr, pipes, {}});
        build();
        for (Data_Scenario *scenario : {f->first, f->second})
            for (Data_Component_Conduit *conduit : scenario->listConduits())
                conduit->setCatalog(pipes);
    }

    void cleanup()
    {
        f.reset();
    }

    void randomStepsKeepTheAutosaveTheFullFile_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {3u, 11u, 2024u, 4242u})
            QTest::addRow("seed %u", seed) << seed;
    }

    void randomStepsKeepTheAutosaveTheFullFile()
    {
        QFETCH(quint32, seed);
        m_Random.seed(seed);
        // The program autosaves once a project is open.
        SaveLoadManager::autosave();
        QCOMPARE(autosaveFile(), fullFile());
        const quint64 reusedBefore = SaveLoadManager::AutosaveRecords::reusingWrites();
        const quint64 takenBackBefore = SaveLoadManager::AutosaveRecords::writesTakenBack();
        const int steps = 160;
        for (int i = 0; i < steps; ++i) {
            const QString step = QStringLiteral("%1: %2").arg(i).arg(randomStep());
            const QByteArray autosaved = autosaveFile();
            const QByteArray full = fullFile();
            QVERIFY2(autosaved == full,
                     qPrintable(step + QStringLiteral(": the autosave (%1 bytes) differs from the full file "
                                                      "(%2 bytes) at byte %3")
                                           .arg(autosaved.size())
                                           .arg(full.size())
                                           .arg(firstDifference(autosaved, full))));
        }
        // Most steps change a value: they must have reused the other records.
        const quint64 reused = SaveLoadManager::AutosaveRecords::reusingWrites() - reusedBefore;
        QVERIFY2(reused > quint64(steps / 4), qPrintable(QStringLiteral("only %1 reusing writes").arg(reused)));
        // Undo and redo right after the step they go back through went from the write before it.
        QVERIFY(SaveLoadManager::AutosaveRecords::writesTakenBack() > takenBackBefore);
        qInfo("%llu writes went from a write taken back",
              static_cast<unsigned long long>(SaveLoadManager::AutosaveRecords::writesTakenBack() - takenBackBefore));
        // What was written reads back.
        Data_Project readBack;
        QByteArray last = autosaveFile();
        QBuffer buffer(&last);
        buffer.open(QIODevice::ReadOnly);
        QVERIFY(ProjectFile::read(&buffer, &readBack));
        QVERIFY2(f->popUps.messages.isEmpty(), qPrintable(f->popUps.messages.value(0).text));
    }

    // An undo or redo goes from the write its step started from only while the last write stands
    // for the project: a change reported since (here one made outside any command) is written.
    void undoAfterAnUnwrittenChangeWritesIt()
    {
        using namespace CommandManager::Data;
        SaveLoadManager::autosave();
        Data_Component_Node *edited = scenario()->listNodes().at(2);
        Data_Component_Node *unwritten = scenario()->listNodes().at(5);
        const quint64 takenBack = SaveLoadManager::AutosaveRecords::writesTakenBack();
        Node::invert(edited->id(), 95.5);
        CommandManager::undoCommand();
        QCOMPARE(SaveLoadManager::AutosaveRecords::writesTakenBack(), takenBack + 1);
        QCOMPARE(autosaveFile(), fullFile());
        CommandManager::redoCommand();
        QCOMPARE(SaveLoadManager::AutosaveRecords::writesTakenBack(), takenBack + 2);
        QCOMPARE(autosaveFile(), fullFile());

        unwritten->setName(QStringLiteral("Unwritten"));
        ComponentUpdateTracker::componentUpdated(unwritten->id());
        CommandManager::undoCommand();
        QCOMPARE(SaveLoadManager::AutosaveRecords::writesTakenBack(), takenBack + 2);
        const QByteArray autosaved = autosaveFile();
        QCOMPARE(autosaved.size(), fullFile().size());
        QCOMPARE(firstDifference(autosaved, fullFile()), autosaved.size());
    }

    // Components added go at the end of their scenario's list: the write after the step keeps the
    // records of the others and adds theirs, and so does the write after an undone deletion, which
    // puts the components back at the end. A deletion leaves the records of what it took away out.
    // An undo that takes components away goes from the write its step started from.
    void componentsAddedOrTakenAwayKeepTheRecords()
    {
        using namespace CommandManager::Data;
        using SaveLoadManager::AutosaveRecords;
        SaveLoadManager::autosave();
        const quint64 reused = AutosaveRecords::reusingWrites();
        const quint64 takenBack = AutosaveRecords::writesTakenBack();
        const ComponentID into = scenario()->listNodes().at(3)->id();
        const ComponentID made = Node::createCustom(QPointF(130.0, 45.0), 0, 0.0);
        QCOMPARE(autosaveFile(), fullFile());
        Conduit::create(made, into);
        QCOMPARE(autosaveFile(), fullFile());
        QCOMPARE(AutosaveRecords::reusingWrites(), reused + 2);
        CommandManager::undoCommand();
        QCOMPARE(autosaveFile(), fullFile());
        QCOMPARE(AutosaveRecords::writesTakenBack(), takenBack + 1);
        CommandManager::redoCommand();
        QCOMPARE(autosaveFile(), fullFile());
        QCOMPARE(AutosaveRecords::reusingWrites(), reused + 4);

        // A node in the middle of the list, with its pipes, labels and a catchment's link; the
        // undo cannot go from the write before the deletion, and keeps the deletion's records.
        Data_Component_Node *node = scenario()->listNodes().at(2);
        const ComponentID catchment = Catchment::create(node->position() + QPointF(5.0, 30.0));
        Catchment::assignLink(catchment, node->id());
        QCOMPARE(autosaveFile(), fullFile());
        Node::destroy(node->id());
        QCOMPARE(autosaveFile(), fullFile());
        QCOMPARE(AutosaveRecords::reusingWrites(), reused + 7);
        CommandManager::undoCommand();
        QCOMPARE(autosaveFile(), fullFile());
        QCOMPARE(AutosaveRecords::reusingWrites(), reused + 8);
        QCOMPARE(AutosaveRecords::writesTakenBack(), takenBack + 2);

        // What was written reads back.
        Data_Project readBack;
        QByteArray last = autosaveFile();
        QBuffer buffer(&last);
        buffer.open(QIODevice::ReadOnly);
        QVERIFY(ProjectFile::read(&buffer, &readBack));
        QCOMPARE(readBack.currentScenario()->listComponents().size(), scenario()->listComponents().size());
    }

    // A scenario's spans that follow from lists (its declarations, links and lateral connections)
    // are copied from the last write only while those lists are the ones that write had. Changes no
    // command reported are written afresh: a node and its label swapped for another pair, so that
    // the scenario's list keeps its size, then a lateral connection added.
    void spansFollowTheirLists()
    {
        using namespace CommandManager::Data;
        using SaveLoadManager::AutosaveRecords;
        // Three spans a scenario, in both scenarios.
        const quint64 spans = 3;
        SaveLoadManager::autosave();
        const ComponentID edited = scenario()->listNodes().at(2)->id();
        quint64 copied = AutosaveRecords::spansCopied();
        Node::invert(edited, 95.5);
        QCOMPARE(AutosaveRecords::spansCopied(), copied + 2 * spans);
        QCOMPARE(autosaveFile(), fullFile());

        Data_Component_Node *gone = f->node(QPointF(500.0, 500.0));
        Data_Component *goneLabel = gone->m_NodeLabel;
        SaveLoadManager::autosave();
        QCOMPARE(autosaveFile(), fullFile());
        const qsizetype listed = scenario()->listComponents().size();
        scenario()->removeComponent(gone);
        scenario()->removeComponent(goneLabel);
        f->node(QPointF(520.0, 500.0));
        QCOMPARE(scenario()->listComponents().size(), listed);
        // The first scenario's declarations no longer hold what its records name: nothing is
        // copied from there on, and the whole project is written again.
        copied = AutosaveRecords::spansCopied();
        const quint64 reused = AutosaveRecords::reusingWrites();
        Node::invert(edited, 96.5);
        QCOMPARE(autosaveFile(), fullFile());
        QCOMPARE(AutosaveRecords::spansCopied(), copied);
        QCOMPARE(AutosaveRecords::reusingWrites(), reused);
        delete gone;
        delete goneLabel;

        scenario()->addLateralNodeConnection(scenario()->listNodes().at(1), scenario()->listConduits().at(4));
        copied = AutosaveRecords::spansCopied();
        Node::invert(edited, 97.5);
        QCOMPARE(autosaveFile(), fullFile());
        QCOMPARE(AutosaveRecords::spansCopied(), copied + 2 * spans - 1);
    }
};

MORNVALE_TEST(tst_AutosaveRecords);
#include "tst_AutosaveRecords.moc"
