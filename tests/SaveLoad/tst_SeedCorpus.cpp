// The fuzz target's seed corpus: the files meant to be valid are read, and together the seeds
// reach every part of every section of the project file, so mutations start from each of them.
#include "Application/AppDataSandbox.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "SaveLoad/ProjectFile.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SaveLoad/SaveLoadState.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QBuffer>
#include <QDir>
#include <QSet>
#include <QtTest>

#include <memory>

using namespace SaveLoadManager;

// Reads each file of the fuzz corpus through ProjectFile::read and collects the section headings
// that the reader leaves in the buffered log. Reading and judging are kept apart: the loop only
// gathers refused names, the network size and the headings, and the comparisons follow once all
// files are through. A seed may be refused and still count for the sections logged before the
// reader gave up. The logger has to be on before the first read, since its text is the only
// evidence of what was reached.
class tst_SeedCorpus : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;

private Q_SLOTS:
    // Qt Test calls this before the test method and cleanup() after it, even when the test has
    // failed.
    void init()
    {
        m_Sandbox = std::make_unique<AppDataSandbox>();
        SaveLoadManager::reset();
        BufferLogger::setEnabled(true);
    }

    void cleanup()
    {
        // Reverse order of init(): the save and load state is reset while the sandbox still
        // stands.
        SaveLoadManager::reset();
        m_Sandbox.reset();
    }

    void seedsReachEverySection()
    {
        const QDir corpus(QStringLiteral(MORNVALE_TEST_SOURCE_DIR "/../fuzz/corpus"));
        // Plain files only, in name order. A folder that does not exist also gives an empty list,
        // so the check below catches a wrong path.
        const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        PopUpRecorder recorder;
        // Silences Qt's messages while the seeds are read. The lambda captures nothing, as it must
        // to convert to a plain function pointer.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        QSet<QString> reached;
        // Stays 0 when the 50-node seed is absent or refused, so the comparison with 50 fails then
        // too.
        qsizetype largestNetwork = 0;
        QStringList refusedValid;
        for (const QString &name : files) {
            QFile file(corpus.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QBuffer buffer;
            // Set before open(), because QBuffer ignores setData() while it is open.
            buffer.setData(file.readAll());
            buffer.open(QIODevice::ReadOnly);
            // A new project for each seed, so nothing read from one file carries over into the
            // next.
            Data_Project project;
            const bool read = ProjectFile::read(&buffer, &project);
            if (!read &&
                (name.startsWith(QStringLiteral("every_kind")) ||
                 name.startsWith(QStringLiteral("network")) || name == QLatin1String("shared_component")))
                refusedValid << name;
            // The fuzz runs start from a network of the size their longest input allows for.
            if (read && name == QLatin1String("network_50_nodes"))
                largestNetwork = project.currentScenario()->listNodes().size();
            // Done for refused seeds too. The heading is the text before the first double tab, its
            // leading space kept: " NODE v12\t\t..." gives " NODE v12". Lines without a double tab
            // are skipped, as section() would return them whole. Repeats vanish in the set.
            for (const QString &line : s_BufferLogger.text().split(QLatin1Char('\n')))
                if (line.contains(QStringLiteral("\t\t")))
                    reached.insert(line.section(QStringLiteral("\t\t"), 0, 0));
        }
        // Put back before the comparisons, since a failing QCOMPARE leaves the method at once.
        qInstallMessageHandler(previous);
        // Checked before the sections: a valid seed that is refused can itself leave sections
        // unreached.
        QCOMPARE(refusedValid, QStringList());
        QCOMPARE(largestNetwork, 50);

        // Matched as whole strings, so the leading space and the version count: reaching "PROJECT
        // v0" does not cover "PROJECT v4". Headings reached but not listed here do not fail the
        // test.
        const QStringList sections = {"PROJECT OPTIONS v0",
                                      "PROJECT OPTIONS v1",
                                      "PROJECT OPTIONS v2",
                                      "PROJECT OPTIONS v6",
                                      "PROJECT OPTIONS v8",
                                      "PROJECT OPTIONS v10",
                                      "PROJECT v0",
                                      "PROJECT v4",
                                      "SCENARIO MANAGER v0",
                                      "SCENARIO v0",
                                      " CATCHMENT v0",
                                      " CONDUIT v0",
                                      " CONDUIT v5",
                                      " CONDUIT v8",
                                      " CONDUIT v9",
                                      " CONDUIT v12",
                                      " CONTROL DEVICE v0",
                                      " CONTROL DEVICE v1",
                                      " CONTROL DEVICE v3",
                                      " CONTROL DEVICE v4",
                                      " LINK v0",
                                      " FLOW INPUT v3",
                                      " IMAGE v0",
                                      " IMAGE v11",
                                      " NODE v0",
                                      " NODE v12",
                                      " NODE v13",
                                      " STORAGE v0",
                                      " STORAGE v1",
                                      " STORAGE v3",
                                      " NODE LABEL v12",
                                      " CONDUIT LABEL v12",
                                      "CATALOG MANAGER v0",
                                      "CATALOG MANAGER v13",
                                      " CATALOG: NODE MH/CB v0",
                                      " CATALOG: NODE MH/CB v6",
                                      " CATALOG: NODE MH/CB v13",
                                      " CATALOG: CONDUIT PIPE v0",
                                      " CATALOG: CONDUIT PIPE v5",
                                      " CATALOG: CUSTOM NODE TYPE v13",
                                      " LINEWORK TABLE v13",
                                      "IMAGE MANAGER v0",
                                      "IMAGE MANAGER v11",
                                      "AUTOCAD IMAGE EXPORT OBJECT v11",
                                      "STORM MANAGER v0",
                                      "STORM MANAGER v1",
                                      "IDF RECORD v0",
                                      "LAYER MANAGER v0",
                                      "LAYER v0",
                                      "LAYER RULES v0",
                                      "LAYER RULES v9",
                                      "LAND USE MANAGER v0",
                                      "RATING CURVE MANAGER v4",
                                      "RATING CURVE v4"};
        QStringList missing;
        for (const QString &section : sections)
            if (!reached.contains(section))
                missing << section;
        QCOMPARE(missing, QStringList());
    }
};

MORNVALE_TEST(tst_SeedCorpus);
#include "tst_SeedCorpus.moc"
