// The project file on a large network (10,000 conduits by default, with their nodes, labels,
// catchments, links and control devices): writing it to memory, reading it back, the autosave's
// road to disk through a temporary file, and opening the saved file as the program does (read,
// results, autosave, refresh; no main window). Each figure is the fastest of the rounds.
//
//     bench_projectfile [conduits] [rounds]
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "ProgramManager.h"
#include "Results/ResultsManager.h"
#include "SaveLoad/AtomicFileWriter.h"
#include "SaveLoad/ProjectFile.h"
#include "SaveLoad/SaveLoadManager.h"
#include "Support/NetworkGenerator.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <limits>

namespace {

// The fastest of the rounds, in milliseconds; negative when a round failed.
template <typename Round> double benchProjectFileFastest(int rounds, Round round)
{
    double fastest = std::numeric_limits<double>::max();
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        if (!round())
            return -1.0;
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
    }
    return fastest;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const qint64 conduits = argc > 1 ? QByteArray(argv[1]).toLongLong() : 10000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 10;
    // A metric project's options, without reading the user's configuration.
    QStandardPaths::setTestModeEnabled(true);
    Data_ProjectOptions::setDefaultOptions();
    Data_Project project;
    project.layerManager()->addLayer(new Data_Layer());
    auto *scenario = new Data_Scenario();
    project.scenarioManager()->m_ListScenarios.append(scenario);
    project.scenarioManager()->m_CurrentScenario = scenario;
    NetworkGenerator::Options options;
    options.conduits = conduits;
    options.catalogs = project.catalogManager();
    NetworkGenerator::generate(scenario, options);
    auto *pipes = new Data_Catalog_Conduit_Pipe();
    pipes->m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
    pipes->addRecord(0, QStringLiteral("300mm"), QString(), 0.3, 0.0, 0.05, false, 100.0, 0.005, 0.1, 1.2);
    project.catalogManager()->m_ListCatalogs_Conduit_Pipe.append(pipes);
    NetworkGenerator::DesignOptions design;
    design.pipes = pipes;
    NetworkGenerator::addDesignData(scenario, design);
    NetworkGenerator::addLabels(scenario);
    const qsizetype components = scenario->listComponents().size();

    QByteArray bytes;
    const double write = benchProjectFileFastest(rounds, [&] {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        return ProjectFile::write(&buffer, &project);
    });
    if (write < 0.0) {
        std::printf("the project could not be written\n");
        return 1;
    }
    std::printf("%lld conduits, %lld components, %lld bytes\n", conduits, qint64(components),
                qint64(bytes.size()));
    std::printf("write to memory: %.1f ms\n", write);

    const double read = benchProjectFileFastest(rounds, [&] {
        Data_Project readBack;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return ProjectFile::read(&buffer, &readBack);
    });
    if (read < 0.0) {
        std::printf("the written project was refused on read\n");
        return 1;
    }
    std::printf("read into a new project (and delete it): %.1f ms\n", read);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("network.mv"));
    const double autosave = benchProjectFileFastest(rounds, [&] {
        return AtomicFileWriter::write(
            path, [&project](QIODevice *device) { return ProjectFile::write(device, &project); });
    });
    std::printf("write through a temporary file, synced and renamed: %.1f ms\n", autosave);

    // What the program does from the file to the window: read, results, autosave, refresh. The
    // project opened before is closed outside the timing.
    double open = std::numeric_limits<double>::max();
    for (int i = 0; i < rounds; ++i) {
        ProgramManager::closeProject();
        QElapsedTimer timer;
        timer.start();
        ProgramManager::openProject(path, false);
        open = std::min(open, timer.nsecsElapsed() / 1e6);
        if (ProgramManager::programState() != ProgramState::ProjectOpen) {
            std::printf("the saved project did not open\n");
            return 1;
        }
    }
    std::printf("open the saved file (read, results, autosave, refresh): %.1f ms\n", open);

    // The open's main steps alone, on the project it opened.
    const double readFile = benchProjectFileFastest(rounds, [&] {
        Data_Project readBack;
        return SaveLoadManager::loadFile_mv(path, &readBack);
    });
    const double results = benchProjectFileFastest(rounds, [] {
        ResultsManager::updateResults();
        return true;
    });
    const double autosaved = benchProjectFileFastest(rounds, [] {
        SaveLoadManager::autosave();
        return true;
    });
    std::printf("  of which read from disk (and delete): %.1f ms, results: %.1f ms, autosave: %.1f ms\n", readFile,
                results, autosaved);
    ProgramManager::reset();
    return 0;
}
