// The project file on a large network (10,000 conduits with their nodes, labels, catchments, links
// and control devices): writing it to memory, reading it back, and the autosave's road to disk
// through a temporary file.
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
#include "SaveLoad/AtomicFileWriter.h"
#include "SaveLoad/ProjectFile.h"
#include "Support/NetworkGenerator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The generator draws nodes and conduits alone; the program gives each its label.
void benchProjectFileAddLabels(Data_Scenario *scenario)
{
    for (Data_Component_Node *node : scenario->listNodes()) {
        auto *label = new Data_Component_NodeLabel();
        label->setLayer(node->layer());
        label->m_NodeComponent = node;
        node->m_NodeLabel = label;
        scenario->addComponent(label);
    }
    for (Data_Component_Conduit *conduit : scenario->listConduits()) {
        auto *label = new Data_Component_ConduitLabel();
        label->setLayer(conduit->layer());
        label->m_ConduitComponent = conduit;
        conduit->m_ConduitLabel = label;
        scenario->addComponent(label);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // A metric project's options, without reading the user's configuration.
    QStandardPaths::setTestModeEnabled(true);
    Data_ProjectOptions::setDefaultOptions();
    Data_Project project;
    project.layerManager()->addLayer(new Data_Layer());
    auto *scenario = new Data_Scenario();
    project.scenarioManager()->m_ListScenarios.append(scenario);
    project.scenarioManager()->m_CurrentScenario = scenario;
    NetworkGenerator::Options options;
    options.conduits = 10000;
    NetworkGenerator::generate(scenario, options);
    auto *pipes = new Data_Catalog_Conduit_Pipe();
    pipes->m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
    pipes->addRecord(0, QStringLiteral("300mm"), QString(), 0.3, 0.0, 0.05, false, 100.0, 0.005, 0.1, 1.2);
    project.catalogManager()->m_ListCatalogs_Conduit_Pipe.append(pipes);
    NetworkGenerator::DesignOptions design;
    design.pipes = pipes;
    NetworkGenerator::addDesignData(scenario, design);
    benchProjectFileAddLabels(scenario);
    const qsizetype components = scenario->listComponents().size();

    const int rounds = 20;
    QByteArray bytes;
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < rounds; ++round) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!ProjectFile::write(&buffer, &project))
            return 1;
    }
    std::printf("write: %lld components, %lld bytes in %.2f ms\n", qint64(components), qint64(bytes.size()),
                timer.nsecsElapsed() / 1e6 / rounds);

    timer.restart();
    for (int round = 0; round < rounds; ++round) {
        Data_Project read;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        if (!ProjectFile::read(&buffer, &read))
            return 1;
    }
    std::printf("read (and delete) into a new project: %.2f ms\n", timer.nsecsElapsed() / 1e6 / rounds);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("autosave"));
    timer.restart();
    for (int round = 0; round < rounds; ++round)
        if (!AtomicFileWriter::write(
                path, [&project](QIODevice *device) { return ProjectFile::write(device, &project); }))
            return 1;
    std::printf("autosave through a temporary file, synced and renamed: %.2f ms\n",
                timer.nsecsElapsed() / 1e6 / rounds);
    return 0;
}
