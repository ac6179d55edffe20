// Program states, closing, the display name, the question before closing, and opening files
// through the replaceable dialog and loader, from the menu and from the command line.
#include "Application/AppDataSandbox.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "GUI/GuiManager.h"
#include "Plan/PlanManager.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "Results/ResultsManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SelectionManager.h"
#include "Support/DialogScript.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

} // namespace

// Runs ProgramManager with its surroundings replaced: DialogScript answers the file dialogs, a
// lambda stands in for the project loader, and PopUpRecorder, where a test creates one, collects
// messages and answers questions. An observer notes the program state and the active project at
// each refresh, so tests can check the order of the steps inside one call and not just its result.
// openProject() is the usual starting point and empties those notes before it returns. init()
// installs the replacements after resetting the managers, and cleanup() takes the observers out
// before it resets them again.
class tst_ProgramManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;

    std::unique_ptr<DialogScript> m_Dialogs;
    QStringList m_Loaded;
    bool m_LoadSucceeds = true;
    // Filled together with m_States, so the same index in both lists means the same refresh. The
    // projects may be deleted by the time a test looks, so these pointers may be compared with
    // null but not followed.
    QList<Data_Project *> m_ProjectsSeenByRefresh;
    QList<quint32> m_States;

    // A project that is open with one scenario and a selected node.
    Data_Project *openProject(const QString &path)
    {
        // The project is put together by hand, without the loader, so m_Loaded stays empty until
        // the test itself opens something.
        Data_Project *project = ProgramManager::createEmptyProject();
        auto *scenario = new Data_Scenario;
        auto *node = new Data_Component_Node;
        scenario->addComponent(node);
        project->scenarioManager()->m_ListScenarios.append(scenario);
        project->scenarioManager()->m_CurrentScenario = scenario;
        if (!path.isEmpty())
            ProgramManager::setFileNameAndPathFromFilePath(path);
        PlanManager::activate();
        // closeProject() does nothing in other states, so a test that closes or replaces the
        // project depends on this line.
        ProgramManager::setProgramState(ProgramState::ProjectOpen);
        // Gives closing a selection to clear, which accounts for the first refresh in the state
        // lists expected below.
        SelectionManager::selectComponents_Group_Reset({node->id()});
        // What refreshes see is recorded from here on.
        m_ProjectsSeenByRefresh.clear();
        // Emptied along with the list above; clearing just one would break the shared index.
        m_States.clear();
        return project;
    }

private Q_SLOTS:
    void init()
    {
        m_Sandbox = std::make_unique<AppDataSandbox>();
        ProgramManager::reset();
        SelectionManager::reset();
        SaveLoadManager::reset();
        ComponentUpdateTracker::reset();
        PlanManager::deactivate();
        // QtTest uses one object for all the test functions, so members keep what the previous
        // test left in them.
        m_Loaded.clear();
        m_LoadSucceeds = true;
        m_ProjectsSeenByRefresh.clear();
        m_States.clear();
        m_Dialogs = std::make_unique<DialogScript>();
        // Set after ProgramManager::reset(), so the reset cannot undo it. The lambda uses members
        // of this object and changes them as it runs.
        ProgramManager::setProjectLoader([this](const QString &path, Data_Project *project) {
            m_Loaded.append(path);
            // The reader fills the project it is given, which is already the active one.
            auto *scenario = new Data_Scenario;
            // The name marks the scenario as coming from the loader; the one made by openProject()
            // does not get it.
            scenario->m_Name = QStringLiteral("Read");
            project->scenarioManager()->m_ListScenarios.append(scenario);
            project->scenarioManager()->m_CurrentScenario = scenario;
            // The scenario is already in the project at this point, so a failing load leaves a
            // half-filled project behind, as a file that breaks off midway would.
            if (!m_LoadSucceeds)
                PopUpMessageManager::popup("Mornvale", "loader's own message", 3, __FILE__, __LINE__);
            return m_LoadSucceeds;
        });
        // Both values are taken at the moment of the refresh; read after the call, they would show
        // just the final state.
        GuiManager::setRefreshObserver([this] {
            m_ProjectsSeenByRefresh.append(ProgramManager::activeProject());
            m_States.append(ProgramManager::programState());
        });
    }

    void cleanup()
    {
        // The observers go first, so that a refresh during the resets below reaches neither this
        // object nor the local list that openingReplacesTheProject() lets its observer write to.
        GuiManager::setRefreshObserver({});
        ResultsManager::setUpdateObserver({});
        ProgramManager::reset();
        SelectionManager::reset();
        SaveLoadManager::reset();
        PlanManager::deactivate();
        // The scripted dialogs and the sandbox go last, once the managers no longer hold anything
        // of the test.
        m_Dialogs.reset();
        m_Sandbox.reset();
    }

    void displayNameAndFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::newRow("project") << "C:/Work/Site A.mv"
                                 << "Site A"
                                 << "C:/Work";
        QTest::newRow("backup") << "C:/Work/Mornvale Backups/Site A.mv_backup_2024"
                                << "Site A (Backup)"
                                << "C:/Work/Mornvale Backups";
        // The autosave file gets a fixed display name, while its path and folder are reported as
        // they are.
        QTest::newRow("autosave") << "/home/u/.config/Mornvale/autosave"
                                  << "Autosave Recovery"
                                  << "/home/u/.config/Mornvale";
        // Without a slash there is no folder part, so the directory is empty rather than the
        // current one.
        QTest::newRow("no folder") << "Site.mv"
                                   << "Site" << QString();
        QTest::newRow("no extension") << "/data/Site"
                                      << "Site"
                                      << "/data";
        QTest::newRow("dot in a folder") << "/data.v2/Site"
                                         << "data"
                                         << "/data.v2";
    }

    void displayNameAndFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        ProgramManager::setFileNameAndPathFromFilePath(path);
        QCOMPARE(ProgramManager::activeProjectFilePath(), path);
        QCOMPARE(ProgramManager::activeProjectFileName(), name);
        QCOMPARE(ProgramManager::activeProjectDirectory(), folder);
    }

    // Each row lacks one of the two conditions for asking: the project is not in the open state,
    // or nothing is unsaved.
    void safeToCloseWithoutAsking_data()
    {
        QTest::addColumn<quint32>("state");
        QTest::addColumn<bool>("autosaved");
        QTest::newRow("no project, unsaved mark") << ProgramState::NoProject << true;
        QTest::newRow("being created") << ProgramState::CreatingNewProject << true;
        QTest::newRow("open, nothing unsaved") << ProgramState::ProjectOpen << false;
    }

    void safeToCloseWithoutAsking()
    {
        QFETCH(quint32, state);
        QFETCH(bool, autosaved);
        PopUpRecorder recorder;
        ProgramManager::setFileNameAndPathFromFilePath("/work/Site.mv");
        ProgramManager::setProgramState(state);
        // An autosave serves as the mark for unsaved changes: the work has reached the recovery
        // file but not the user's own.
        if (autosaved)
            SaveLoadManager::autosave();
        QVERIFY(ProgramManager::isSafeToCloseProject());
        QVERIFY(recorder.questions.isEmpty());
    }

    // The answers are numbers: 0 is yes, 1 is no and 2 is cancel. "No" gives up the changes and so
    // allows closing, while "yes" allows it only if the save works.
    void safeToCloseAsks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("autosaved");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("safe");
        QTest::newRow("unsaved, no") << "/work/Site.mv" << true << 1 << true;
        QTest::newRow("unsaved, cancel") << "/work/Site.mv" << true << 2 << false;
        // The folder does not exist, so the save fails and yes keeps the project open.
        QTest::newRow("unsaved, yes, save fails")
            << "/nonexistent-mornvale-folder/Site.mv" << true << 0 << false;
        // Nothing is marked unsaved here, yet the question comes: a project opened from the
        // autosave file has that file as its path.
        QTest::newRow("opened from the autosave") << "/cfg/Mornvale/autosave" << false << 1 << true;
    }

    void safeToCloseAsks()
    {
        QFETCH(QString, path);
        QFETCH(bool, autosaved);
        QFETCH(int, answer);
        QFETCH(bool, safe);
        PopUpRecorder recorder;
        // Must be set before the call, which takes its answer from here while it runs.
        recorder.answers = {answer};
        openProject(path);
        if (autosaved)
            SaveLoadManager::autosave();
        QCOMPARE(ProgramManager::isSafeToCloseProject(), safe);
        QCOMPARE(recorder.questions, QStringList({"Save changes?"}));
        // With "yes" the user has to learn why the project stays open, so the failed save must be
        // reported too.
        if (answer == 0)
            QVERIFY(recorder.contains("ERROR: Project file could not be saved."));
    }

    void closingPassesThroughTheStates()
    {
        openProject("/work/Site.mv");
        m_States.clear();
        m_ProjectsSeenByRefresh.clear();
        // Five refreshes are expected. Index 3 is the one in state 3, where the project must still
        // exist, and index 4 the one in state 0, where it must be gone.
        ProgramManager::closeProject();
        // Selection cleared (2), histories cleared (4 and back to 2), closing (3), no project (0).
        QCOMPARE(m_States, QList<quint32>({2, 4, 2, 3, 0}));
        QVERIFY(m_ProjectsSeenByRefresh.at(3) != nullptr); // deleted only after state 3 is set
        QVERIFY(m_ProjectsSeenByRefresh.at(4) == nullptr);
        QVERIFY(!ProgramManager::activeProject());
        QVERIFY(ProgramManager::activeProjectFilePath().isEmpty());
        QVERIFY(ProgramManager::activeProjectFileName().isEmpty());
        QVERIFY(SelectionManager::currentSelection_All().isEmpty());
        QVERIFY(!PlanManager::isActive());

        // Outside state 2 nothing happens.
        m_States.clear();
        // The state is 0 by now, so this second call must return without even a refresh.
        ProgramManager::closeProject();
        QVERIFY(m_States.isEmpty());
    }

    void openAsksForTheFileAndMayBeCancelled()
    {
        Data_Project *project = openProject("/work/Site.mv");
        // Two answers serve the calls just below, and the third is for the one after the project
        // is closed.
        m_Dialogs->fileAnswers = {QString(), QString(), QString()}; // each cancelled
        ProgramManager::openProject(QString(), false);
        ProgramManager::openProject(QString(), true);
        // A reference to the live list, not a copy, so calls.last() further down sees the dialog
        // opened later.
        const QList<DialogScript::FileDialogCall> &calls = m_Dialogs->fileDialogs;
        QCOMPARE(calls.size(), 2);
        QVERIFY(!calls.at(0).save);
        QCOMPARE(calls.at(0).caption, QStringLiteral("Open File"));
        // The dialog starts at the open project's own path; with no project, as at the end of this
        // test, it starts in the home folder.
        QCOMPARE(calls.at(0).startPath, QStringLiteral("/work/Site.mv"));
        QCOMPARE(calls.at(0).filter, QStringLiteral("Mornvale Project (*.mv *.mv_backup*)"));
        QCOMPARE(calls.at(1).filter, QStringLiteral("Mornvale Template (*.mv_template)"));
        // Cancelled: the open project stays as it was.
        QCOMPARE(ProgramManager::activeProject(), project);
        QCOMPARE(ProgramManager::programState(), ProgramState::ProjectOpen);
        QCOMPARE(ProgramManager::activeProjectFileName(), QStringLiteral("Site"));
        QVERIFY(m_Loaded.isEmpty());

        ProgramManager::closeProject();
        ProgramManager::openProject(QString(), false);
        QCOMPARE(calls.last().startPath, QDir::homePath());
    }

    void declinedQuestionOpensNothing()
    {
        PopUpRecorder recorder;
        recorder.answers = {2};
        Data_Project *project = openProject("/work/Site.mv");
        // Without this mark the question would not be asked and the scripted answer would go
        // unused.
        SaveLoadManager::autosave();
        ProgramManager::openProject(QString(), false);
        QCOMPARE(recorder.questions, QStringList({"Save changes?"}));
        // The question comes before the dialog, so cancelling it must leave the user without a
        // file to choose.
        QVERIFY(m_Dialogs->fileDialogs.isEmpty());
        QCOMPARE(ProgramManager::activeProject(), project);
    }

    void openingReplacesTheProject_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("isTemplate");
        QTest::addColumn<QString>("name");
        QTest::newRow("project") << "/work/Other.mv" << false << "Other";
        QTest::newRow("backup") << "/work/Mornvale Backups/Other.mv_backup_7" << false << "Other (Backup)";
        // A template gives neither name nor path, so the new project is not tied to the template's
        // file.
        QTest::newRow("template") << "/work/Base.mv_template" << true << QString();
    }

    void openingReplacesTheProject()
    {
        QFETCH(QString, path);
        QFETCH(bool, isTemplate);
        QFETCH(QString, name);
        openProject("/work/Site.mv");
        // The observer below writes to this local through a reference, so it must not be called
        // once the test has returned; cleanup() removes it.
        QList<quint32> statesAtResults;
        ResultsManager::setUpdateObserver(
            [&statesAtResults] { statesAtResults.append(ProgramManager::programState()); });
        m_States.clear();

        // The path is given, so no dialog is needed, and nothing was autosaved before, so no
        // question comes up either.
        ProgramManager::openProject(path, isTemplate);
        QCOMPARE(m_Loaded, QStringList({path}));
        QVERIFY(ProgramManager::activeProject());
        // "Read" is the name set by the loader, which proves that the scenario is the newly loaded
        // one and not that of the old project.
        QCOMPARE(ProgramManager::activeProject()->currentScenario()->name(), QStringLiteral("Read"));
        QCOMPARE(ProgramManager::activeProjectFileName(), name);
        QCOMPARE(ProgramManager::activeProjectFilePath(), isTemplate ? QString() : path);
        QCOMPARE(ProgramManager::programState(), ProgramState::ProjectOpen);
        QVERIFY(PlanManager::isActive());
        // Autosaved, but counted as unchanged.
        QVERIFY(!SaveLoadManager::wasLastSaveAnAutosave());
        // The old project is closed first; the file is read and the results computed in state 0.
        QCOMPARE(m_States.mid(0, 5), QList<quint32>({2, 4, 2, 3, 0}));
        // Between the five closing refreshes and this last one the number of refreshes is left
        // open; what counts is that the open state is reached at the end.
        QCOMPARE(m_States.last(), ProgramState::ProjectOpen);
        // The results are computed exactly once, and before the state changes to open: a second
        // run, or one in state 2, would alter this list.
        QCOMPARE(statesAtResults, QList<quint32>({ProgramState::NoProject}));
    }

    void failedOpenLeavesNoProject()
    {
        PopUpRecorder recorder;
        openProject("/work/Site.mv");
        m_LoadSucceeds = false;
        m_States.clear();
        m_ProjectsSeenByRefresh.clear();

        ProgramManager::openProject("/work/Broken.mv", false);
        QVERIFY(!ProgramManager::activeProject());
        QCOMPARE(ProgramManager::programState(), ProgramState::NoProject);
        QVERIFY(ProgramManager::activeProjectFilePath().isEmpty());
        QVERIFY(!PlanManager::isActive());
        // Two messages, in this order: the loader's own with the cause, then the general one from
        // opening.
        QCOMPARE(recorder.messages.size(), 2);
        QCOMPARE(recorder.messages.at(0).text, QStringLiteral("loader's own message"));
        QCOMPARE(recorder.messages.at(1).title, QStringLiteral("Load File"));
        QCOMPARE(recorder.messages.at(1).text, QStringLiteral("ERROR: The file could not be loaded."));
        QCOMPARE(recorder.messages.at(1).level, 3);
        // After closing the old project (2, 4, 2, 3, 0) no refresh ever sees the half-read project,
        // and the state never leaves 0.
        QCOMPARE(m_States.mid(0, 5), QList<quint32>({2, 4, 2, 3, 0}));
        // Starts at 5 to skip the refreshes of closing. The old project is gone by then, so a
        // pointer other than null could only be the half-read one.
        for (qsizetype i = 5; i < m_States.size(); ++i) {
            QCOMPARE(m_States.at(i), ProgramState::NoProject);
            QVERIFY(m_ProjectsSeenByRefresh.at(i) == nullptr);
        }
    }

    void defaultLoaderReportsUnreadableFiles()
    {
        ProgramManager::setProjectLoader({});
        QTemporaryDir folder;
        QFile existing(folder.filePath("Site.mv"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        // Read as a version triple: "not ", "a pr", "ojec" big-endian.
        existing.write("not a project");
        // Closed before the load, so the bytes are in the file when the reader opens it.
        existing.close();

        PopUpRecorder recorder;
        ProgramManager::openProject(folder.filePath("Missing.mv"), false);
        ProgramManager::openProject(existing.fileName(), false);
        QStringList texts;
        for (const PopUpRecorder::Message &message : recorder.messages)
            texts.append(message.title + ": " + message.text);
        // Each file yields its own cause and then the general message. The first number shows how
        // the version comes about: "not " is the bytes 6E 6F 74 20, which read big-endian make
        // 1852797984. Twelve of the thirteen bytes are used this way.
        QCOMPARE(texts,
                 QStringList({"Mornvale: ERROR: Project file could not be loaded.",
                              "Load File: ERROR: The file could not be loaded.",
                              "Mornvale: The file was saved with a different version of Mornvale "
                              "(v1852797984.1629515890.1869243747). Please download the correct version of "
                              "Mornvale to open this file.",
                              "Load File: ERROR: The file could not be loaded."}));
        QVERIFY(!ProgramManager::activeProject());
    }

    // filePath is the project path afterwards, which may be empty although the file was loaded, as
    // for the template. notice tells whether the recovery message is due.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("filePath");
        QTest::addColumn<bool>("notice");
        QTest::newRow("project") << QStringList({"/w/Site.mv"}) << true << "/w/Site.mv" << false;
        QTest::newRow("template") << QStringList({"/w/Base.mv_template"}) << true << QString() << false;
        // In capitals the suffix does not mark a template, so the file opens as an ordinary
        // project and keeps its path.
        QTest::newRow("template suffix is case-sensitive")
            << QStringList({"/w/Base.MV_TEMPLATE"}) << true << "/w/Base.MV_TEMPLATE" << false;
        QTest::newRow("autosave") << QStringList({"/cfg/Mornvale/autosave"}) << true
                                  << "/cfg/Mornvale/autosave" << true;
        QTest::newRow("utf-8 name") << QStringList({"/w/Étang µ.mv"}) << true << "/w/Étang µ.mv" << false;
        QTest::newRow("empty argument") << QStringList({""}) << false << QString() << false;
        QTest::newRow("no argument") << QStringList() << false << QString() << false;
        // Exactly one argument after the program name counts; with two, neither file is opened.
        QTest::newRow("two arguments") << QStringList({"/w/A.mv", "/w/B.mv"}) << false << QString() << false;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, loads);
        QFETCH(QString, filePath);
        QFETCH(bool, notice);
        PopUpRecorder recorder;
        // Owns the bytes that argv points into. It has to be complete before the pointers are
        // taken, since appending may move its contents.
        QList<QByteArray> encoded = {QByteArray("Mornvale")};
        for (const QString &argument : arguments)
            encoded.append(argument.toUtf8());
        QList<char *> argv;
        // By reference, because a pointer into a loop copy would be dead after each round.
        for (QByteArray &argument : encoded)
            argv.append(argument.data());

        // No null pointer closes this argv, so the count alone tells where it ends.
        ProgramManager::openProjectFromCommandLine(int(argv.size()), argv.data());
        // first() is reached just for rows that load, which all have an argument; on the empty
        // list of the "no argument" row it would fail.
        QCOMPARE(m_Loaded, loads ? QStringList({arguments.first()}) : QStringList());
        QCOMPARE(ProgramManager::programState(), loads ? ProgramState::ProjectOpen : ProgramState::NoProject);
        QCOMPARE(ProgramManager::activeProjectFilePath(), filePath);
        // openProject() with an empty path asks for a file, so the empty argument has to be caught
        // before it gets there.
        QVERIFY(m_Dialogs->fileDialogs.isEmpty());
        QCOMPARE(recorder.contains("Mornvale has recovered from an unexpected crash."), notice);
        QCOMPARE(recorder.messages.size(), notice ? 1 : 0);
    }

    void autosaveNoticeFollowsAFailedLoad()
    {
        PopUpRecorder recorder;
        m_LoadSucceeds = false;
        QByteArray program("Mornvale");
        QByteArray path("/cfg/Mornvale/autosave");
        char *argv[] = {program.data(), path.data()};
        ProgramManager::openProjectFromCommandLine(2, argv);
        QStringList texts;
        for (const PopUpRecorder::Message &message : recorder.messages)
            texts.append(message.text);
        // The recovery notice comes last and even when the file could not be read, after both
        // error messages.
        QCOMPARE(texts, QStringList({"loader's own message", "ERROR: The file could not be loaded.",
                                     "Mornvale has recovered from an unexpected crash."}));
        // The notice has level 1, unlike the level 3 of the load errors.
        QCOMPARE(recorder.messages.last().level, 1);
        QVERIFY(!ProgramManager::activeProject());
    }
};

MORNVALE_TEST(tst_ProgramManager);
#include "tst_ProgramManager.moc"
