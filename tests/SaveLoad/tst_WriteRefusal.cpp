// The writer never writes what the reader refuses: a number that is not finite, a plan position
// beyond the plan's range or a code outside its domain fails the save with a message naming the
// component and the field, the file on disk stays byte for byte, and no success is reported; the
// autosave keeps the last one it wrote. The reader refuses a position beyond the range too.
#include "Application/AppDataSandbox.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "FileLocationManager.h"
#include "ProgramManager.h"
#include "SaveLoad/ProjectFile.h"
#include "SaveLoad/SaveLoadManager.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <bit>
#include <limits>
#include <memory>

namespace {

QByteArray writeRefusalFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray writeRefusalBigEndian(double value)
{
    QByteArray bytes(8, Qt::Uninitialized);
    qToBigEndian(std::bit_cast<quint64>(value), bytes.data());
    return bytes;
}

} // namespace

class tst_WriteRefusal : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;
    QTemporaryDir m_Folder;
    Data_Component_Node *m_Node = nullptr;

    // An open project with one node "MH.1" at (10, 20), saved as the active project's file.
    QString openSavedProject()
    {
        Data_Project *project = ProgramManager::createEmptyProject();
        auto *layer = new Data_Layer();
        project->layerManager()->addLayer(layer);
        project->catalogManager()->m_ListCustomNodeTypes.append(Data_CustomNodeType());
        auto *scenario = new Data_Scenario();
        project->scenarioManager()->m_ListScenarios.append(scenario);
        project->scenarioManager()->m_CurrentScenario = scenario;
        m_Node = new Data_Component_Node();
        m_Node->setName(QStringLiteral("MH.1"));
        m_Node->setLayer(layer);
        m_Node->setPosition(QPointF(10.0, 20.0));
        scenario->addComponent(m_Node);
        ProgramManager::setProgramState(ProgramState::ProjectOpen);
        const QString path = m_Folder.filePath(QStringLiteral("refusal.mv"));
        if (!SaveLoadManager::saveFile_mv(path))
            return QString();
        ProgramManager::setFileNameAndPathFromFilePath(path);
        return path;
    }

private Q_SLOTS:
    void init()
    {
        m_Sandbox = std::make_unique<AppDataSandbox>();
        ProgramManager::reset();
        SaveLoadManager::reset();
    }

    void cleanup()
    {
        SaveLoadManager::reset();
        ProgramManager::reset();
        m_Sandbox.reset();
    }

    void aSaveOfAnUnreadableValueFailsAndKeepsTheFile_data()
    {
        QTest::addColumn<int>("plant");
        QTest::addColumn<QString>("message");
        QTest::newRow("NaN invert") << 0
                                    << "The project cannot be saved: Node \"MH.1\" Invert is not a finite number.";
        QTest::newRow("infinite top") << 1
                                      << "The project cannot be saved: Node \"MH.1\" Top is not a finite number.";
        QTest::newRow("position beyond the plan")
            << 2 << "The project cannot be saved: Node \"MH.1\" Position lies outside the plan (beyond 1e9 m).";
        QTest::newRow("position not a number")
            << 3 << "The project cannot be saved: Node \"MH.1\" Position is not a finite number.";
        // What the reader checks once the whole file is read: the node's type is one of the project's.
        QTest::newRow("node type past the project's types")
            << 4 << "The project cannot be saved: Node \"MH.1\" CustomNodeTypeIndex lies outside its domain.";
    }

    // Save (File > Save's road) over an existing file: it stays as it was, the message names the
    // component and the field, and neither a success nor the general failure is reported.
    void aSaveOfAnUnreadableValueFailsAndKeepsTheFile()
    {
        QFETCH(int, plant);
        QFETCH(QString, message);
        const QString path = openSavedProject();
        QVERIFY(!path.isEmpty());
        const QByteArray before = writeRefusalFileBytes(path);
        QVERIFY(!before.isEmpty());
        switch (plant) {
        case 0:
            m_Node->setInvert(std::numeric_limits<double>::quiet_NaN());
            break;
        case 1:
            m_Node->setTop(std::numeric_limits<double>::infinity());
            break;
        case 2:
            m_Node->setPosition(QPointF(10.0, 2e9));
            break;
        case 3:
            m_Node->setPosition(QPointF(std::numeric_limits<double>::quiet_NaN(), 20.0));
            break;
        default:
            m_Node->setCustomNodeTypeIndex(1);
            break;
        }
        PopUpRecorder recorder;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^ERROR: .*cannot be saved")));
        QVERIFY(!SaveLoadManager::save(false));
        QCOMPARE(writeRefusalFileBytes(path), before);
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.first().text, message);
        QVERIFY(!recorder.contains(QStringLiteral("Project file saved successfully.")));
        // The file on disk still opens.
        Data_Project reopened;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(ProjectFile::read(&file, &reopened));
    }

    // The autosave keeps the last one it wrote, shows no box, and the next sound one is written.
    void anAutosaveOfAnUnreadableValueKeepsTheLastOne()
    {
        QVERIFY(!openSavedProject().isEmpty());
        const QString autosave = FileLocationManager::autosaveFilepath();
        SaveLoadManager::autosave();
        SaveLoadManager::finishAutosave();
        const QByteArray previous = writeRefusalFileBytes(autosave);
        QVERIFY(!previous.isEmpty());

        PopUpRecorder recorder;
        m_Node->setInvert(std::numeric_limits<double>::quiet_NaN());
        ComponentUpdateTracker::componentUpdated(m_Node->id());
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^ERROR: .*cannot be saved")));
        QTest::ignoreMessage(QtDebugMsg, "Autosave could not be written.");
        QTest::ignoreMessage(QtDebugMsg,
                             "The project cannot be saved: Node \"MH.1\" Invert is not a finite number.");
        SaveLoadManager::autosave();
        SaveLoadManager::finishAutosave();
        QCOMPARE(writeRefusalFileBytes(autosave), previous);
        QVERIFY(recorder.messages.isEmpty());

        m_Node->setInvert(99.5);
        ComponentUpdateTracker::componentUpdated(m_Node->id());
        SaveLoadManager::autosave();
        SaveLoadManager::finishAutosave();
        const QByteArray next = writeRefusalFileBytes(autosave);
        QVERIFY(next != previous);
        Data_Project reopened;
        QBuffer buffer;
        buffer.setData(next);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QVERIFY(ProjectFile::read(&buffer, &reopened));
    }

    // A file whose position lies beyond the plan's range is refused with the damaged-file line.
    void theReaderRefusesAPositionBeyondThePlan()
    {
        QVERIFY(!openSavedProject().isEmpty());
        m_Node->setPosition(QPointF(10.0, 5e8));
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::WriteOnly));
            QVERIFY(ProjectFile::write(&buffer, ProgramManager::activeProject()));
        }
        {
            Data_Project reopened;
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            QVERIFY(ProjectFile::read(&buffer, &reopened));
        }
        const QByteArray inRange = writeRefusalBigEndian(5e8);
        QCOMPARE(bytes.count(inRange), 1);
        bytes.replace(inRange, writeRefusalBigEndian(5e9));
        Data_Project refused;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("position .*outside the plan")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("damaged file")));
        QVERIFY(!ProjectFile::read(&buffer, &refused));
    }
};

MORNVALE_TEST(tst_WriteRefusal);

#include "tst_WriteRefusal.moc"
