// The project file on a large network (10,000 conduits with their nodes, catchments and links):
// writing it to memory, reading it back, and the autosave's road to disk through a temporary file.
// Kinds whose section the program does not have yet carry their header alone.
#include "Data/Component/Data_Component.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "SaveLoad/AtomicFileWriter.h"
#include "SaveLoad/ProjectFile.h"
#include "SaveLoad/ReadWrite_Component.h"
#include "Support/NetworkGenerator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool benchHeaderOnly(Data_Component *)
{
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    using SaveLoadManager::ReadWrite::Component;
    for (quint16 type = ComponentType::Catchment; type <= ComponentType::ConduitLabel; ++type)
        if (type != ComponentType::FlowGage && !Component::hasKindSection(type))
            Component::setKindSection(type, &benchHeaderOnly, 0);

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
