// The file operations on real files: save and its question, save as, templates, backups, the
// autosave, failed writes that keep the previous file, reopening, and the side-file frame.
#include "Application/AppDataSandbox.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "FileLocationManager.h"
#include "Plan/PlanManager.h"
#include "ProgramManager.h"
#include "SaveLoad/AtomicFileWriter.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/FileBytes.h"
#include "SaveLoad/ReadWrite_Component.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/SideFile.h"
#include "SelectionManager.h"
#include "Support/DialogScript.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace SaveLoadManager;

namespace {

// Stands in for the section of a component kind: it reads and writes nothing and reports success.
// init() registers it, so these tests do not depend on what each kind stores.
bool managerTestHeaderOnly(Data_Component *)
{
    return true;
}

// Passes the writes on to the file until a byte budget is spent, then fails.
class FaultyDevice : public QIODevice
{
public:
    // Takes a borrowed device and the number of bytes it may still pass on. It opens itself, so
    // the writer that receives it can write at once.
    FaultyDevice(QIODevice *file, qint64 budget) : m_File(file), m_Budget(budget)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    // QIODevice requires this function; the device is only written to, so every read is an error.
    qint64 readData(char *, qint64) override
    {
        return -1;
    }
    qint64 writeData(const char *data, qint64 length) override
    {
        // Passes on what the budget still allows. With a budget of 5, a first write of 4 bytes
        // goes through and leaves 1; a second write of 4 passes 1 byte on and fails.
        const qint64 passed = qMin(length, m_Budget);
        if (passed > 0)
            m_File->write(data, passed);
        m_Budget -= passed;
        // A write that was cut counts as failed although its first bytes did reach the file. This
        // is how a disk that fills up leaves a partial file behind.
        return passed == length ? length : -1;
    }

private:
    // Not deleted here: the device stays with whoever passed it in and has to outlive this
    // wrapper.
    QIODevice *m_File;
    qint64 m_Budget;
};

// A file that cannot be opened gives empty bytes, the same as an empty file, so tests of absence
// ask QFile::exists() instead.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from this helper only. A failure here marks the test as failed, but the calling
// test goes on running.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The tests work on real files in a temporary folder of their own, with dialog answers scripted
// through m_Dialogs and pop-ups collected by a PopUpRecorder. A project counts as having unsaved
// work while the last save was an autosave, so tests call autosave() to stand for an edit and read
// wasLastSaveAnAutosave() as the unsaved mark. The managers are static, which is why init() and
// cleanup() both reset them.
class tst_SaveLoadManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;
    std::unique_ptr<QTemporaryDir> m_Folder;
    // Supplies the answers to file dialogs through fileAnswers and keeps each dialog asked in
    // fileDialogs. A test sets the answer before the call that opens the dialog.
    std::unique_ptr<DialogScript> m_Dialogs;

    // "caption | filter" of each file dialog asked.
    QStringList dialogCaptions() const
    {
        QStringList captions;
        for (const DialogScript::FileDialogCall &call : m_Dialogs->fileDialogs)
            captions << call.caption + QStringLiteral(" | ") + call.filter;
        return captions;
    }

    QString path(const QString &name) const
    {
        return m_Folder->filePath(name);
    }

    // An open project with one scenario holding a node and a flow gauge that measures it.
    Data_Project *openProject(const QString &projectPath)
    {
        Data_Project *project = ProgramManager::createEmptyProject();
        auto *layer = new Data_Layer();
        project->layerManager()->addLayer(layer);
        auto *scenario = new Data_Scenario();
        project->scenarioManager()->m_ListScenarios.append(scenario);
        // Set as well as appended, because the tests reach the components through the current
        // scenario.
        project->scenarioManager()->m_CurrentScenario = scenario;
        // The node is of the project's one custom node type.
        project->catalogManager()->m_ListCustomNodeTypes.append(Data_CustomNodeType());
        auto *node = new Data_Component_Node();
        node->setName(QStringLiteral("MH.1"));
        node->setLayer(layer);
        auto *gauge = new Data_Component_FlowGage();
        gauge->setLayer(layer);
        auto *link = new Data_Component_Link();
        link->setLayer(layer);
        // The link runs from the gauge to the node, so the gauge is its source even though it
        // measures the node.
        link->m_Source = gauge;
        link->m_Target = node;
        // The gauge keeps its own list of links, apart from the scenario's components and link map
        // below. All of these must name the link for the project to be consistent.
        gauge->m_ListLinks.append(link);
        scenario->addComponent(node);
        scenario->addComponent(gauge);
        scenario->addComponent(link);
        scenario->addLink(link, node);
        // An empty path leaves the project without a file, like one that was never saved.
        if (!projectPath.isEmpty())
            ProgramManager::setFileNameAndPathFromFilePath(projectPath);
        ProgramManager::setProgramState(ProgramState::ProjectOpen);
        return project;
    }

    // Saves land in the folder's files only: nothing else changes in it.
    QStringList folderEntries() const
    {
        // Hidden entries are included so that a forgotten temporary file would show, and the
        // sorting by name lets the result be compared with a fixed list.
        return QDir(m_Folder->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private Q_SLOTS:
    void init()
    {
        m_Sandbox = std::make_unique<AppDataSandbox>();
        m_Folder = std::make_unique<QTemporaryDir>();
        // Static state left by an earlier test, such as an open project or an unsaved mark, would
        // change what save() does here.
        ProgramManager::reset();
        SelectionManager::reset();
        ComponentUpdateTracker::reset();
        SaveLoadManager::reset();
        // Every component kind except the flow gauge gets the empty section, which leaves the
        // gauge as the one kind whose own handling these tests exercise. The loop relies on the
        // type values being consecutive from Catchment to ConduitLabel.
        for (quint16 type = ComponentType::Catchment; type <= ComponentType::ConduitLabel; ++type)
            if (type != ComponentType::FlowGage)
                ReadWrite::Component::setKindSection(type, &managerTestHeaderOnly, 0);
        m_Dialogs = std::make_unique<DialogScript>();
    }

    void cleanup()
    {
        // The managers let go of the project first, while the folder and the sandbox still exist.
        // The helpers then go in the reverse order of their creation.
        ProgramManager::reset();
        SaveLoadManager::reset();
        m_Dialogs.reset();
        m_Folder.reset();
        m_Sandbox.reset();
    }

    void saveWithNothingChanged()
    {
        PopUpRecorder recorder;
        openProject(path("Plant.mv"));
        // No autosave has run, so there is no unsaved work. save() returns false, says so in a
        // pop-up of level 1 and does not create the file.
        QVERIFY(!SaveLoadManager::save(true));
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.at(0).text, QStringLiteral("No changes to save."));
        QCOMPARE(recorder.messages.at(0).level, 1);
        QVERIFY(!QFile::exists(path("Plant.mv")));
    }

    void saveWritesTheProjectFile()
    {
        PopUpRecorder recorder;
        openProject(path("Plant.mv"));
        // Gives the project its unsaved mark; without it the save below would only report that
        // there is nothing to save.
        SaveLoadManager::autosave();
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
        QVERIFY(SaveLoadManager::save(true));
        QVERIFY(!SaveLoadManager::wasLastSaveAnAutosave());
        QCOMPARE(recorder.messages.last().text, QStringLiteral("Project file saved successfully."));
        // Version 1.13.7 and file type 0 first.
        QCOMPARE(fileBytes(path("Plant.mv")).left(14), FileBytes().version(1, 13, 7).u16(0).bytes());
        // There was no earlier file to replace, so no backup folder appears either.
        QCOMPARE(folderEntries(), QStringList({"Plant.mv"}));
    }

    // Work recovered from the autosave file or from a backup must not be written back over the
    // file it came from. Saving it has to ask for a new name.
    void recoveredWorkIsSavedUnderANewName_data()
    {
        QTest::addColumn<QString>("recoveredFrom");
        QTest::addColumn<bool>("edited");
        // Opened from the autosave file, it counts as unsaved even before any edit.
        QTest::newRow("autosave") << QStringLiteral("autosave") << false;
        QTest::newRow("backup, edited")
            << QStringLiteral("Mornvale Backups/Plant.mv_backup_20240131134510") << true;
    }

    void recoveredWorkIsSavedUnderANewName()
    {
        QFETCH(QString, recoveredFrom);
        QFETCH(bool, edited);
        PopUpRecorder recorder;
        recorder.answers = {0}; // "Save changes?": Yes
        openProject(path(recoveredFrom));
        // The backup row needs an edit to count as unsaved. The autosave row does without, which
        // is part of what is tested.
        if (edited)
            SaveLoadManager::autosave();
        m_Dialogs->fileAnswers = {path("Recovered")}; // ".mv" is added
        // Asks whether to save, goes on to the file dialog and returns true only because the save
        // succeeded. The checks below look at each of these steps.
        QVERIFY(ProgramManager::isSafeToCloseProject());
        QCOMPARE(dialogCaptions(), QStringList({"Save File | Mornvale Project (*.mv)"}));
        // The project now belongs to the new file, so a later plain save goes there and not to the
        // recovered one.
        QCOMPARE(ProgramManager::activeProjectFilePath(), path("Recovered.mv"));
        QCOMPARE(ProgramManager::activeProjectFileName(), QStringLiteral("Recovered"));
        QVERIFY(QFile::exists(path("Recovered.mv")));
        QVERIFY(!SaveLoadManager::wasLastSaveAnAutosave());
    }

    void saveAsTakesThePathOnlyOnceWritten()
    {
        PopUpRecorder recorder;
        openProject(path("Plant.mv"));
        SaveLoadManager::autosave();
        // The folder does not exist, so the name is accepted in the dialog but the write fails.
        m_Dialogs->fileAnswers = {path("missing folder/Other.mv")};
        QVERIFY(!SaveLoadManager::saveAs());
        // Had the path been taken before the write, the project would now point to a file that
        // does not exist.
        QCOMPARE(ProgramManager::activeProjectFilePath(), path("Plant.mv"));
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
        // Said once.
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.at(0).text, QStringLiteral("ERROR: Project file could not be saved."));
        QCOMPARE(recorder.messages.at(0).level, 3);

        // Cancelled: nothing.
        m_Dialogs->fileAnswers = {QString()}; // cancelled
        QVERIFY(!SaveLoadManager::saveAs());
        QCOMPARE(ProgramManager::activeProjectFilePath(), path("Plant.mv"));
        // Still the one message from the failed write: a cancelled dialog is not an error.
        QCOMPARE(recorder.messages.size(), 1);
    }

    // Each budget stops the write at another point of the file. The header has 14 bytes, so 5 ends
    // inside the minor version number. -1 stands for one byte less than the whole file, a size
    // known only while the test runs.
    void aFailedWriteKeepsThePreviousFile_data()
    {
        QTest::addColumn<qint64>("budget");
        QTest::newRow("nothing written") << qint64(0);
        QTest::newRow("inside the header") << qint64(5);
        QTest::newRow("inside the declarations") << qint64(40);
        QTest::newRow("one byte short") << qint64(-1);
    }

    void aFailedWriteKeepsThePreviousFile()
    {
        QFETCH(qint64, budget);
        PopUpRecorder recorder;
        openProject(path("Plant.mv"));
        SaveLoadManager::autosave();
        // Saved before the filter is set, so this write succeeds and gives the file that must
        // survive.
        QVERIFY(SaveLoadManager::save(false));
        const QByteArray previous = fileBytes(path("Plant.mv"));
        // The project changed since (its file keeps its length): the failed save must not leave
        // any of the new state.
        ProgramManager::activeProject()->currentScenario()->m_Name = QStringLiteral("Changed #99");
        // The successful save cleared the unsaved mark; this sets it again for the changed name.
        SaveLoadManager::autosave();
        // The changed file is as long as the previous one, so this budget lets everything through
        // except the last byte.
        if (budget < 0)
            budget = previous.size() - 1;
        // From here on the writer's file is wrapped in a device that fails once the budget is
        // spent. The budget is captured by value, because the filter stays set after this
        // statement.
        AtomicFileWriter::setDeviceFilter([budget](QIODevice *file) {
            return std::unique_ptr<QIODevice>(std::make_unique<FaultyDevice>(file, budget));
        });
        // Drops what the first save reported, so the count below covers the failed save alone.
        recorder.messages.clear();
        QVERIFY(!SaveLoadManager::save(false));
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.at(0).text, QStringLiteral("ERROR: Project file could not be saved."));
        QCOMPARE(fileBytes(path("Plant.mv")), previous);
        // The work is still unsaved, so closing the project would ask again. The backup folder in
        // the list below comes from the failed save, which made its backup before it wrote; the
        // first save had nothing to back up.
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
        // No temporary file is left beside it.
        QCOMPARE(folderEntries(), QStringList({"Mornvale Backups", "Plant.mv"}));
    }

    void theAutosaveFailsSilently()
    {
        PopUpRecorder recorder;
        openProject(path("Plant.mv"));
        // Three bytes do not even complete the first number of the version.
        AtomicFileWriter::setDeviceFilter([](QIODevice *file) {
            return std::unique_ptr<QIODevice>(std::make_unique<FaultyDevice>(file, 3));
        });
        SaveLoadManager::autosave();
        // The autosave is written by a worker. Without waiting for it, the checks below could run
        // before the failure has happened.
        SaveLoadManager::finishAutosave();
        QVERIFY(recorder.messages.isEmpty());
        // The mark says that there is unsaved work and does not depend on the autosave file having
        // been written.
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
        QVERIFY(!QFile::exists(FileLocationManager::autosaveFilepath()));
    }

    // The name of a backup comes from the modification time of the file being replaced, not from
    // the time of the save. Setting that time by hand makes the name predictable.
    void aBackupIsNamedAfterTheReplacedFile()
    {
        PopUpRecorder recorder;
        const QByteArray old("the project as it was");
        writeFile(path("Plant.mv"), old);
        QFile file(path("Plant.mv"));
        // Setting a file time needs an open file. It is done after the content is written, since
        // writing would change the time again.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2024, 1, 31), QTime(13, 45, 10)),
                                 QFileDevice::FileModificationTime));
        file.close();
        // A backup of that time exists already (from a save that failed after it): it is kept.
        QDir(m_Folder->path()).mkdir("Mornvale Backups");
        // One second earlier than the file's time, so it is a different backup, which the save has
        // to leave alone.
        const QString older = path("Mornvale Backups/Plant.mv_backup_20240131134509");
        writeFile(older, "older");

        openProject(path("Plant.mv"));
        SaveLoadManager::autosave();
        QVERIFY(SaveLoadManager::save(false));
        // The time set above, 31 January 2024 at 13:45:10, written as 20240131134510.
        const QString backup = path("Mornvale Backups/Plant.mv_backup_20240131134510");
        QCOMPARE(fileBytes(backup), old);
        QCOMPARE(fileBytes(older), QByteArray("older"));

        // The same modification time again: the existing backup is kept as it is.
        writeFile(backup, "kept");
        // The first save replaced the file and with it the modification time. Setting the same
        // time again makes the next backup name meet the existing one.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2024, 1, 31), QTime(13, 45, 10)),
                                 QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(SaveLoadManager::save(false));
        QCOMPARE(fileBytes(backup), QByteArray("kept"));
    }

    void aBareFileNameIsSavedInTheWorkingFolder()
    {
        PopUpRecorder recorder;
        writeFile(path("Plant.mv"), "old");
        // The working folder belongs to the whole process, so it is remembered here and put back
        // for the tests that follow.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(m_Folder->path());
        // A scope guard, because a failed check returns from the test at once and would skip a
        // restore placed at the end.
        const auto restore = qScopeGuard([previous] { QDir::setCurrent(previous); });
        openProject(QStringLiteral("Plant.mv"));
        SaveLoadManager::autosave();
        QVERIFY(SaveLoadManager::save(false));
        // The path has no folder part, yet the backup must land beside the file. The one entry is
        // the replaced "old" file.
        QCOMPARE(QDir(path("Mornvale Backups")).entryList(QDir::Files).size(), 1);
        QVERIFY(fileBytes(path("Plant.mv")).startsWith(FileBytes().version().bytes()));
    }

    void aScenarioWithAFlowGageSavesAndReopens()
    {
        openProject(path("Plant.mv"));
        // Writes the file directly, without the questions, pop-ups and backups of save().
        QVERIFY(SaveLoadManager::saveFile_mv(path("Plant.mv")));
        ProgramManager::closeProject();

        Data_Project *project = ProgramManager::createEmptyProject();
        // Read into a new empty project, so whatever is found in it came from the file.
        QVERIFY(SaveLoadManager::loadFile_mv(path("Plant.mv"), project));
        const QList<Data_Component *> components = project->currentScenario()->listComponents();
        // Of the three components only the node comes back; the flow gauge and its link do not.
        QCOMPARE(components.size(), 1);
        QCOMPARE(components.at(0)->name(), QStringLiteral("MH.1"));
        // No link may be left in the map, since its source, the gauge, is not there.
        QVERIFY(project->currentScenario()->linkMapLinks().isEmpty());
    }

    void templates()
    {
        PopUpRecorder recorder;
        openProject(path("Plant.mv"));
        SaveLoadManager::autosave();
        m_Dialogs->fileAnswers = {path("Base.mv_template")};
        QVERIFY(SaveLoadManager::saveTemplate());
        QCOMPARE(dialogCaptions(), QStringList({"Save Project Template | Project Template (*.mv_template)"}));
        QCOMPARE(recorder.messages.last().text, QStringLiteral("Template file saved successfully."));
        // Neither the project's path nor its unsaved mark change.
        QCOMPARE(ProgramManager::activeProjectFilePath(), path("Plant.mv"));
        // A template is a copy on the side: the project itself still has unsaved work after it.
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
        // A separate project, so loading the template does not disturb the open one.
        Data_Project read;
        QVERIFY(SaveLoadManager::loadFile_mv(path("Base.mv_template"), &read));
        // The open project has three components, but a template keeps the scenario without them.
        QVERIFY(read.currentScenario()->listComponents().isEmpty());

        // Cancelled: false, and the next autosave writes the whole project again.
        m_Dialogs->fileAnswers = {QString()}; // cancelled
        // Cancelling leaves the function on another way out than a completed template, and the
        // choice to omit the components must be undone there as well.
        QVERIFY(!SaveLoadManager::saveTemplate());
        SaveLoadManager::autosave();
        Data_Project autosaved;
        QVERIFY(SaveLoadManager::loadFile_mv(FileLocationManager::autosaveFilepath(), &autosaved));
        // The node is there again. A template setting left over from the cancelled call would give
        // 0 components here, and the autosave would silently lose the work.
        QCOMPARE(autosaved.currentScenario()->listComponents().size(), 1);
    }

    void aFailedOpenChangesNoFile()
    {
        PopUpRecorder recorder;
        // Opened without a path, so the autosave is the only file this project has.
        openProject(QString());
        SaveLoadManager::autosave();
        // Read here from outside the program: once its worker has written it.
        SaveLoadManager::finishAutosave();
        const QString autosavePath = FileLocationManager::autosaveFilepath();
        QByteArray damaged = fileBytes(autosavePath);
        // Three bytes less at the end: the file starts as a valid one and fails only near its end.
        damaged.chop(3);
        writeFile(autosavePath, damaged);
        recorder.answers = {1}; // "Save changes?": No
        // The open project is closed before the file is read, so after the failure no project is
        // open and the state says so.
        ProgramManager::openProject(autosavePath, false);
        QVERIFY(!ProgramManager::activeProject());
        QCOMPARE(ProgramManager::programState(), ProgramState::NoProject);
        // Neither closing the project nor the failed load may rewrite or remove the file, as it
        // may be the only copy of the work.
        QCOMPARE(fileBytes(autosavePath), damaged);
        QCOMPARE(recorder.messages.last().text, QStringLiteral("ERROR: The file could not be loaded."));
    }

    // The first column is an index into the kinds array of the test, so the rows and that array
    // have to keep the same order. The second is the type number expected in the header.
    void sideFiles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<quint16>("fileType");
        QTest::newRow("land use") << 0 << quint16(1);
        QTest::newRow("IDF data") << 1 << quint16(2);
        QTest::newRow("catalog") << 2 << quint16(3);
        QTest::newRow("rating curve") << 3 << quint16(4);
    }

    void sideFiles()
    {
        QFETCH(int, kind);
        QFETCH(quint16, fileType);
        const SideFile::Kind kinds[] = {SideFile::LandUse, SideFile::IDF, SideFile::Catalog,
                                        SideFile::RatingCurve};
        const SideFile::Kind &side = kinds[kind];
        // The next kind, wrapping round at the end: 3 for the rating curve gives (3 + 1) % 4 = 0,
        // the land use.
        const SideFile::Kind &other = kinds[(kind + 1) % 4];
        PopUpRecorder recorder;

        const QString file = path("data.side");
        // The callback writes the content only. The version and the type in front of it come from
        // the frame, as the bytes below show.
        QVERIFY(SideFile::save(file, side, [] {
            Buffer::bufferAdd_QString(1, "content", QStringLiteral("x"));
            return true;
        }));
        QCOMPARE(fileBytes(file), FileBytes().version(1, 13, 7).u16(fileType).text("x").bytes());

        QString content;
        bool committed = false;
        // Returns true in every case, so when damaged content is refused below, the frame must
        // have noticed it from the stream.
        const auto read = [&content] {
            Buffer::bufferTake_QString(1, "content", &content);
            return true;
        };
        // Loading has two steps: read collects the content, and the last callback takes it over
        // only if the whole file was sound. Code that changes the project belongs in the second
        // step, or a damaged file would leave half an import behind.
        QVERIFY(SideFile::load(file, side, read, [&committed] { committed = true; }));
        QVERIFY(committed);
        QCOMPARE(content, QStringLiteral("x"));
        QVERIFY(recorder.messages.isEmpty());

        // Another kind's file, and a file from before the type field, are of the wrong type.
        committed = false;
        QVERIFY(!SideFile::load(file, other, read, [&committed] { committed = true; }));
        // Version 1.6.0 is followed directly by the content, with no type number between them.
        writeFile(path("old.side"), FileBytes().version(1, 6, 0).text("x"));
        QVERIFY(!SideFile::load(path("old.side"), side, read, [&committed] { committed = true; }));
        // Content cut short: nothing is imported.
        writeFile(path("cut.side"), FileBytes().version().u16(fileType).u32(8).u16('x'));
        // The header is right, but the text promises 8 bytes and has 2.
        QVERIFY(!SideFile::load(path("cut.side"), side, read, [&committed] { committed = true; }));
        // A file that is not there.
        QVERIFY(!SideFile::load(path("missing.side"), side, read, [&committed] { committed = true; }));
        // Checked once for all four refusals, since the flag could only have gone from false to
        // true.
        QVERIFY(!committed);
        // One message for each refused file, in the order of the calls: two of the wrong type,
        // then the cut file and the missing one, which share the general load error.
        QStringList texts;
        for (const PopUpRecorder::Message &message : recorder.messages)
            texts << message.text;
        QCOMPARE(texts,
                 QStringList({other.wrongTypeError, side.wrongTypeError, side.loadError, side.loadError}));

        // A file that cannot be written.
        recorder.messages.clear();
        // The content callback succeeds, so the error can come only from the folder that does not
        // exist.
        QVERIFY(!SideFile::save(path("missing folder/data.side"), side, [] { return true; }));
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.at(0).text, QString::fromLatin1(side.saveError));
    }

    // The test above compares pop-ups with the constants themselves and would accept any wording.
    // Here the wording is checked, with one message from each kind.
    void sideFileMessages()
    {
        QCOMPARE(QString::fromLatin1(SideFile::LandUse.wrongTypeError),
                 QStringLiteral("ERROR: Land Use file could not be loaded.. Incorrect file type."));
        QCOMPARE(QString::fromLatin1(SideFile::IDF.wrongTypeError),
                 QStringLiteral("ERROR: IDF Data file could not be loaded. Incorrect file type."));
        QCOMPARE(QString::fromLatin1(SideFile::Catalog.saveError),
                 QStringLiteral("ERROR: Catalog file could not be saved."));
        QCOMPARE(QString::fromLatin1(SideFile::RatingCurve.loadError),
                 QStringLiteral("ERROR: Rating Curve file could not be loaded."));
    }
};

// The moc output of the class follows, since the class is declared in this .cpp file.
MORNVALE_TEST(tst_SaveLoadManager);
#include "tst_SaveLoadManager.moc"
