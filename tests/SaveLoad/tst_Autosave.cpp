// The autosave on its worker thread: the edit does not wait for the disk, a newer autosave
// replaces one not yet begun, the file is always one whole autosave, reading or saving over it
// waits for the write, and finishing waits for the last one.
#include "Application/AppDataSandbox.h"
#include "CallTraceGuard.h"
#include "CallTraceStack.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "FileLocationManager.h"
#include "ProgramManager.h"
#include "SaveLoad/AtomicFileWriter.h"
#include "SaveLoad/AutosaveWriter.h"
#include "SaveLoad/EveryKindProject.h"
#include "SaveLoad/ProjectFile.h"
#include "SaveLoad/SaveLoadManager.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QBuffer>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// Holds the first write of each file at the gate until the test opens it, then passes everything
// on.
class AutosaveGateDevice : public QIODevice
{
public:
    AutosaveGateDevice(QIODevice *file, QSemaphore *arrived, QSemaphore *gate)
        : m_File(file), m_Arrived(arrived), m_Open(gate)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *, qint64) override
    {
        return -1;
    }
    qint64 writeData(const char *data, qint64 length) override
    {
        if (!m_Passed) {
            m_Arrived->release();
            m_Open->acquire();
            m_Passed = true;
        }
        return m_File->write(data, length);
    }

private:
    QIODevice *m_File;
    QSemaphore *m_Arrived;
    QSemaphore *m_Open;
    bool m_Passed = false;
};

// Fails every write.
class AutosaveBrokenDevice : public QIODevice
{
public:
    AutosaveBrokenDevice()
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *, qint64) override
    {
        return -1;
    }
    qint64 writeData(const char *, qint64) override
    {
        return -1;
    }
};

QByteArray autosaveFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_Autosave : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;
    QSemaphore m_Arrived;
    QSemaphore m_Open;
    Data_Scenario *m_Scenario = nullptr;

    // An open project whose scenario has a node; the scenario's name tells the autosaves apart.
    void openProject()
    {
        Data_Project *project = ProgramManager::createEmptyProject();
        auto *layer = new Data_Layer();
        project->layerManager()->addLayer(layer);
        // The node is of the project's one custom node type.
        project->catalogManager()->m_ListCustomNodeTypes.append(Data_CustomNodeType());
        m_Scenario = new Data_Scenario();
        project->scenarioManager()->m_ListScenarios.append(m_Scenario);
        project->scenarioManager()->m_CurrentScenario = m_Scenario;
        auto *node = new Data_Component_Node();
        node->setName(QStringLiteral("MH.1"));
        node->setLayer(layer);
        m_Scenario->addComponent(node);
        ProgramManager::setProgramState(ProgramState::ProjectOpen);
    }

    // The project file of the open project as it stands now.
    static QByteArray projectBytes()
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!ProjectFile::write(&buffer, ProgramManager::activeProject()))
            return QByteArray();
        return bytes;
    }

    void holdWritesAtTheGate()
    {
        AtomicFileWriter::setDeviceFilter([this](QIODevice *file) {
            return std::unique_ptr<QIODevice>(std::make_unique<AutosaveGateDevice>(file, &m_Arrived, &m_Open));
        });
    }

private Q_SLOTS:
    void init()
    {
        m_Sandbox = std::make_unique<AppDataSandbox>();
        ProgramManager::reset();
        SaveLoadManager::reset();
        m_Arrived.acquire(m_Arrived.available());
        m_Open.acquire(m_Open.available());
        openProject();
    }

    void cleanup()
    {
        // Nothing may stay held at the gate.
        m_Open.release(1000);
        SaveLoadManager::reset();
        ProgramManager::reset();
        m_Sandbox.reset();
    }

    // The autosave serialises straight into memory: byte for byte the file that the stream writes,
    // for every kind of component and value (null and empty texts, paths, images), whether the
    // memory it expected was too small, right or too large.
    void theMemoryWriteIsTheProjectFile()
    {
        PopUpRecorder recorder;
        Data_Project project;
        EveryKindProject built(&project);
        QByteArray streamed;
        QBuffer buffer(&streamed);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(ProjectFile::write(&buffer, &project));
        QVERIFY(streamed.size() > 1000);
        for (const qsizetype expected : {qsizetype(0), qsizetype(7), streamed.size(), 10 * streamed.size()}) {
            QByteArray memory("left from before");
            QVERIFY(ProjectFile::write(&memory, &project, expected));
            QCOMPARE(memory.size(), streamed.size());
            QVERIFY(memory == streamed);
        }
        // And the stream still writes to its device after a write into memory.
        QByteArray again;
        QBuffer second(&again);
        second.open(QIODevice::WriteOnly);
        QVERIFY(ProjectFile::write(&second, &project));
        QVERIFY(again == streamed);
        QVERIFY(recorder.messages.isEmpty());
    }

    void theEditDoesNotWaitAndANewerAutosaveReplacesAPendingOne()
    {
        PopUpRecorder recorder;
        const QString path = FileLocationManager::autosaveFilepath();
        const quint64 before = AutosaveWriter::completedWrites();
        holdWritesAtTheGate();
        m_Scenario->m_Name = QStringLiteral("First");
        const QByteArray first = projectBytes();
        SaveLoadManager::autosave();
        // The worker holds the first at the gate, and this thread goes on.
        QVERIFY(m_Arrived.tryAcquire(1, 30000));
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
        QVERIFY(!QFile::exists(path));
        m_Scenario->m_Name = QStringLiteral("Second");
        SaveLoadManager::autosave();
        m_Scenario->m_Name = QStringLiteral("Third");
        const QByteArray third = projectBytes();
        SaveLoadManager::autosave();
        QVERIFY(AutosaveWriter::isWriting(path));

        m_Open.release(1000);
        SaveLoadManager::finishAutosave();
        QVERIFY(!AutosaveWriter::isWriting(path));
        // The second was replaced before it began: two writes, and the file is the newest whole.
        QCOMPARE(AutosaveWriter::completedWrites() - before, quint64(2));
        QVERIFY(first != third);
        QCOMPARE(autosaveFileBytes(path), third);
        QVERIFY(recorder.messages.isEmpty());
    }

    void readingOrSavingOverTheAutosaveWaitsForIt()
    {
        PopUpRecorder recorder;
        const QString path = FileLocationManager::autosaveFilepath();
        holdWritesAtTheGate();
        m_Scenario->m_Name = QStringLiteral("Before");
        SaveLoadManager::autosave();
        QVERIFY(m_Arrived.tryAcquire(1, 30000));
        m_Scenario->m_Name = QStringLiteral("Newest");
        SaveLoadManager::autosave();
        m_Open.release(1000);
        // The read waits for the pending write and finds the newest project.
        Data_Project read;
        QVERIFY(SaveLoadManager::loadFile_mv(path, &read));
        QCOMPARE(read.currentScenario()->m_Name, QStringLiteral("Newest"));
        m_Arrived.acquire(m_Arrived.available());

        // A synchronous save to the same file is not overtaken by an older autosave.
        m_Open.acquire(m_Open.available());
        SaveLoadManager::autosave();
        QVERIFY(m_Arrived.tryAcquire(1, 30000));
        m_Scenario->m_Name = QStringLiteral("Saved");
        const QByteArray saved = projectBytes();
        m_Open.release(1000);
        QVERIFY(SaveLoadManager::saveFile_mv(path));
        QCOMPARE(autosaveFileBytes(path), saved);
        QVERIFY(!AutosaveWriter::isWriting(path));
    }

    void aFailedAutosaveKeepsThePreviousOneAndIsOnlyLogged()
    {
        PopUpRecorder recorder;
        const QString path = FileLocationManager::autosaveFilepath();
        SaveLoadManager::autosave();
        SaveLoadManager::finishAutosave();
        const QByteArray previous = autosaveFileBytes(path);
        QCOMPARE(previous, projectBytes());

        AtomicFileWriter::setDeviceFilter(
            [](QIODevice *) { return std::unique_ptr<QIODevice>(std::make_unique<AutosaveBrokenDevice>()); });
        m_Scenario->m_Name = QStringLiteral("Lost to the disk");
        SaveLoadManager::autosave();
        SaveLoadManager::finishAutosave();
        QCOMPARE(autosaveFileBytes(path), previous);
        QVERIFY(recorder.messages.isEmpty());
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());

        // The next one that can be written is, whole.
        AtomicFileWriter::setDeviceFilter(AtomicFileWriter::DeviceFilter());
        SaveLoadManager::autosave();
        SaveLoadManager::finishAutosave();
        QCOMPARE(autosaveFileBytes(path), projectBytes());
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList({"autosave"}));
    }

    void theWorkerLeavesTheTraceOfTheGuiThreadAlone()
    {
        const QString key = QStringLiteral("MornvaleAutosaveTraceTest%1").arg(QCoreApplication::applicationPid());
        CallTraceStack::setKey(key);
        CallTraceStack::create();
        QVERIFY(CallTraceStack::isAttached());
        CallTraceBlock *block = CallTraceStack::data();
        const auto detach = qScopeGuard([] {
            CallTraceStack::detach();
            CallTraceStack::setKey(QString::fromLatin1(CallTraceStack::DefaultKey));
        });
        std::atomic<bool> workerTraces = true;
        AtomicFileWriter::setDeviceFilter([&](QIODevice *file) {
            workerTraces = CallTraceStack::data() != nullptr;
            return std::unique_ptr<QIODevice>(std::make_unique<AutosaveGateDevice>(file, &m_Arrived, &m_Open));
        });
        const quint32 depth = block->depth;
        SaveLoadManager::autosave();
        QVERIFY(m_Arrived.tryAcquire(1, 30000));
        // The worker is inside the traced writer now; the GUI thread's stack is as this thread left it.
        QCOMPARE(block->depth, depth);
        QVERIFY(!workerTraces);
        m_Open.release(1000);
        SaveLoadManager::finishAutosave();
        QCOMPARE(block->depth, depth);
    }
};

MORNVALE_TEST(tst_Autosave);
#include "tst_Autosave.moc"
