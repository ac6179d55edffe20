// Writes the seed corpus of the project reader's fuzz target: a project holding every component
// kind and every project-level record as the program writes it, its template, the same network as
// each older minor version laid it down, a generated network of 50 nodes with their labels,
// catchments, links and control devices, and a few files that end in a refusal early on.
//
// usage: make_seed_corpus [OUTPUT_FOLDER]   (default: the corpus folder beside this file)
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
#include "SaveLoad/EveryKindProject.h"
#include "SaveLoad/OlderProjectWriter.h"
#include "SaveLoad/ProjectFile.h"
#include "SaveLoad/SaveLoadState.h"
#include "Support/NetworkGenerator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>

namespace {

bool seedWrite(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

QByteArray seedProject(bool asTemplate)
{
    Data_ProjectOptions::setDefaultOptions();
    Data_ProjectOptions::s_ProjectName = QStringLiteral("Seed");
    Data_ProjectOptions::s_SlopeRoundingTolerance_LowerBound = 0.001;
    Data_Project project;
    EveryKindProject built(&project);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SaveLoadManager::s_IsSavingTemplate = asTemplate;
    const bool written = ProjectFile::write(&buffer, &project);
    SaveLoadManager::s_IsSavingTemplate = false;
    return written ? bytes : QByteArray();
}

// A network as the drawing tools leave it: 50 nodes, some of them lateral nodes, joined by 42
// conduits, each node and conduit with its label, and catchments, links and control devices.
QByteArray seedNetwork()
{
    Data_ProjectOptions::setDefaultOptions();
    Data_Project project;
    auto *layer = new Data_Layer();
    project.layerManager()->addLayer(layer);
    auto *scenario = new Data_Scenario();
    project.scenarioManager()->m_ListScenarios.append(scenario);
    project.scenarioManager()->m_CurrentScenario = scenario;
    NetworkGenerator::Options options;
    options.conduits = 42;
    options.catalogs = project.catalogManager();
    NetworkGenerator::generate(scenario, options);
    auto *pipes = new Data_Catalog_Conduit_Pipe();
    pipes->m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
    pipes->addRecord(0, QStringLiteral("300mm"), QStringLiteral("300"), 0.3, 0.0, 0.05, false, 100.0, 0.005,
                     0.1, 1.2);
    pipes->addRecord(0, QStringLiteral("450mm"), QStringLiteral("450"), 0.45, 0.0, 0.06, false, 100.0, 0.004,
                     0.1, 1.2);
    project.catalogManager()->m_ListCatalogs_Conduit_Pipe.append(pipes);
    NetworkGenerator::DesignOptions design;
    design.pipes = pipes;
    design.conduitsPerStorageGroup = 20;
    NetworkGenerator::addDesignData(scenario, design);
    for (Data_Component *component : scenario->listComponents())
        component->setLayer(layer);
    for (Data_Component_Node *node : scenario->listNodes()) {
        auto *label = new Data_Component_NodeLabel();
        label->setLayer(layer);
        label->m_NodeComponent = node;
        node->m_NodeLabel = label;
        scenario->addComponent(label);
    }
    for (Data_Component_Conduit *conduit : scenario->listConduits()) {
        auto *label = new Data_Component_ConduitLabel();
        label->setLayer(layer);
        label->m_ConduitComponent = conduit;
        conduit->m_ConduitLabel = label;
        scenario->addComponent(label);
    }
    if (scenario->listNodes().size() != 50) {
        std::fprintf(stderr, "the network has %d nodes\n", int(scenario->listNodes().size()));
        return QByteArray();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return ProjectFile::write(&buffer, &project) ? bytes : QByteArray();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // A metric project's options, without reading the user's configuration.
    QStandardPaths::setTestModeEnabled(true);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(MORNVALE_SEED_CORPUS_DIR);
    QDir().mkpath(folder);

    QList<QPair<QString, QByteArray>> seeds;
    seeds.append({QStringLiteral("every_kind_project"), seedProject(false)});
    seeds.append({QStringLiteral("every_kind_template"), seedProject(true)});
    seeds.append({QStringLiteral("network_50_nodes"), seedNetwork()});
    const OlderProjectWriter::EveryKind older;
    for (int minor = 0; minor <= SaveLoadManager::Version::Minor; ++minor)
        seeds.append({QStringLiteral("every_kind_minor%1").arg(minor, 2, 10, QLatin1Char('0')),
                      older.layout(minor).bytes()});

    // A second scenario listing a node of the first: read once, shared.
    ProjectFileLayout shared = older.layout(SaveLoadManager::Version::Minor);
    shared.scenarios.append({0xA2, QStringLiteral("Copy"), {{0xB1, 8}}, {}, {}, {}});
    seeds.append({QStringLiteral("shared_component"), shared.bytes()});
    // Files refused early: another file type, a header alone, a newer version.
    ProjectFileLayout landUse = older.layout(SaveLoadManager::Version::Minor);
    landUse.fileType = 1;
    seeds.append({QStringLiteral("land_use_type"), landUse.bytes()});
    seeds.append({QStringLiteral("header_only"), FileBytes().version().bytes()});
    seeds.append({QStringLiteral("newer_version"), FileBytes().version(1, 14, 0).u16(0).bytes()});

    for (const auto &seed : std::as_const(seeds)) {
        if (seed.second.isEmpty()) {
            std::fprintf(stderr, "%s could not be made\n", qPrintable(seed.first));
            return 1;
        }
        if (!seedWrite(folder, seed.first, seed.second))
            return 1;
    }
    std::printf("%d seeds written to %s\n", int(seeds.size()), qPrintable(folder));
    return 0;
}
