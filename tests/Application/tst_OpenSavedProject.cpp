// A project built through the program's own operations, saved to a file and opened again by the
// start-up road that a command-line argument takes, with the real file reader.
#include "Application/AppDataSandbox.h"
#include "Commands/CommandManager.h"
#include "ComponentUpdateTracker.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "FileLocationManager.h"
#include "Plan/PlanManager.h"
#include "ProgramManager.h"
#include "SaveLoad/ProjectDump.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SelectionManager.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Draws a small network through CommandManager, dumps the project to text lines, saves and closes
// it, then opens the file through openProjectFromCommandLine() and compares a second dump line by
// line. The same test runs once for a named project file and once for the autosave file, which
// differ in how they are written and in the notice expected on opening. The managers are reached
// through static calls and outlive a single row, so init() and cleanup() both reset them around a
// sandbox of the row's own.
class tst_OpenSavedProject : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;

    void resetAll()
    {
        ProgramManager::reset();
        CommandManager::reset();
        SelectionManager::reset();
        SaveLoadManager::reset();
        ComponentUpdateTracker::reset();
        PlanManager::deactivate();
    }

    // Every kind the plan offers, made as the drawing tools make them.
    static void drawNetwork()
    {
        using namespace CommandManager::Data;
        const ComponentID upstream = Node::createCustom(QPointF(0.0, 0.0), 0, 0.0);
        const ComponentID downstream = Node::createCustom(QPointF(60.0, -5.0), 1, 30.0);
        Conduit::create(upstream, downstream);
        Data_Scenario *scenario = ProgramManager::activeProject()->currentScenario();
        // The lateral takes the conduit itself, not an id, so it is looked up in the scenario. The
        // lateral's point (30, -2.5) is the middle of the line from (0, 0) to (60, -5).
        Data_Component_Conduit *conduit = scenario->listConduits().first();
        Node::createLateral(QPointF(30.0, -2.5), conduit);
        const ComponentID catchment = Catchment::create(QPointF(-15.0, 20.0));
        Catchment::assignLink(catchment, upstream);
        const ComponentID flowInput = FlowInput::create(QPointF(5.0, 25.0));
        FlowInput::assignLink(flowInput, upstream);
        const ComponentID storage = StorageArea::create(QPointF(70.0, 30.0));
        const ComponentID device = ControlDevice::create(QPointF(65.0, 10.0));
        StorageArea::assignLink(storage, device);
        ControlDevice::assignLink(device, downstream);
    }

private Q_SLOTS:
    void init()
    {
        m_Sandbox = std::make_unique<AppDataSandbox>();
        // Valid default units: a new project starts without asking for them.
        m_Sandbox->writeConfig(
            "DefaultUnitSystem: SI\nDefaultFlowUnits: CMS\nDefaultLandSurfaceAreaUnits: HA\n");
        resetAll();
    }

    // The reverse order of init(): the managers are reset while the sandbox still exists.
    void cleanup()
    {
        resetAll();
        m_Sandbox.reset();
    }

    void opensFromTheCommandLine_data()
    {
        QTest::addColumn<bool>("fromAutosave");
        QTest::newRow("project file") << false;
        QTest::newRow("autosave file") << true;
    }

    void opensFromTheCommandLine()
    {
        QFETCH(bool, fromAutosave);
        // Installed before the project is created, so the message check at the end covers the
        // whole run and not just the opening.
        PopUpRecorder recorder;
        ProgramManager::createNewProject();
        drawNetwork();
        Data_Project *project = ProgramManager::activeProject();
        // The dump is kept as text because closing the project takes away the object it describes.
        const QStringList before = ProjectDump(project).lines();
        // drawNetwork() makes twelve create and link calls, so 16 is not one component a call. The
        // check also stops an empty drawing from passing as a perfect round trip.
        QCOMPARE(project->currentScenario()->listComponents().size(), qsizetype(16));

        QTemporaryDir folder;
        const QString path = fromAutosave ? FileLocationManager::autosaveFilepath()
                                          : folder.filePath(QStringLiteral("Site.mv"));
        if (fromAutosave)
            SaveLoadManager::autosave();
        else
            QVERIFY(SaveLoadManager::saveFile_mv(path));
        ProgramManager::closeProject();
        QVERIFY(!ProgramManager::activeProject());

        // argv needs writable characters, and these two arrays own them until the call has
        // returned.
        QByteArray program("Mornvale");
        QByteArray argument = path.toUtf8();
        char *argv[] = {program.data(), argument.data()};
        ProgramManager::openProjectFromCommandLine(2, argv);

        QCOMPARE(ProgramManager::programState(), ProgramState::ProjectOpen);
        Data_Project *opened = ProgramManager::activeProject();
        QVERIFY(opened);
        QCOMPARE(ProgramManager::activeProjectFilePath(), path);
        const QStringList after = ProjectDump(opened).lines();
        // Equal sizes come first: they keep at(i) in range below, and the loop then stops at the
        // first line that differs.
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            QCOMPARE(after.at(i), before.at(i));
        QStringList messages;
        for (const PopUpRecorder::Message &message : recorder.messages)
            messages << message.text;
        QCOMPARE(messages, fromAutosave ? QStringList({"Mornvale has recovered from an unexpected crash."})
                                        : QStringList());
    }
};

MORNVALE_TEST(tst_OpenSavedProject);
#include "tst_OpenSavedProject.moc"
