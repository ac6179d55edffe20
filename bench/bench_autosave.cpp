// The autosave's part on the GUI thread after one edit: the project serialised into memory and
// handed to the writer's worker. Dendritic networks (the sizes given, 10,000 and 100,000 conduits by
// default) with their labels, catchments and links; each edit changes one value the way a command's
// redo does (the setter, then the report to ComponentUpdateTracker): a node's invert, a catchment's
// area, a conduit's size lock, in turn. The first autosave of a network serialises all of it and is
// reported apart. Figures: the fastest of the edits in milliseconds, and the user-mode instructions
// of the fastest edit (the machine is shared; the counts do not depend on its load). The worker's
// write is waited for outside the timing.
//
//     bench_autosave [conduits...] [--edits N]
#include "ComponentUpdateTracker.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "DefaultCatalogs.h"
#include "FileLocationManager.h"
#include "ProgramManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "Support/NetworkGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// User-mode instructions of this thread, from the kernel's counter; -1 when it cannot be read.
class BenchAutosaveInstructions
{
public:
    BenchAutosaveInstructions()
    {
        perf_event_attr attributes;
        std::memset(&attributes, 0, sizeof(attributes));
        attributes.type = PERF_TYPE_HARDWARE;
        attributes.size = sizeof(attributes);
        attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
        attributes.disabled = 1;
        attributes.exclude_kernel = 1;
        attributes.exclude_hv = 1;
        m_Descriptor = int(syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0));
    }
    ~BenchAutosaveInstructions()
    {
        if (m_Descriptor >= 0)
            close(m_Descriptor);
    }
    void start()
    {
        if (m_Descriptor < 0)
            return;
        ioctl(m_Descriptor, PERF_EVENT_IOC_RESET, 0);
        ioctl(m_Descriptor, PERF_EVENT_IOC_ENABLE, 0);
    }
    qint64 stop()
    {
        if (m_Descriptor < 0)
            return -1;
        ioctl(m_Descriptor, PERF_EVENT_IOC_DISABLE, 0);
        long long count = 0;
        if (read(m_Descriptor, &count, sizeof(count)) != sizeof(count))
            return -1;
        return count;
    }

private:
    int m_Descriptor = -1;
};

struct BenchAutosaveFigure
{
    double milliseconds = std::numeric_limits<double>::max();
    qint64 instructions = -1;
};

// The generator draws nodes and conduits alone; the program gives each its label.
void benchAutosaveAddLabels(Data_Scenario *scenario)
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

// One value changed as a command's redo changes it.
void benchAutosaveEdit(Data_Scenario *scenario, int edit)
{
    const QList<Data_Component_Node *> nodes = scenario->listNodes();
    const QList<Data_Component_Catchment *> catchments = scenario->listCatchments();
    const QList<Data_Component_Conduit *> conduits = scenario->listConduits();
    switch (edit % 3) {
    case 0: {
        Data_Component_Node *node = nodes.at((edit * 7919) % nodes.size());
        node->setInvert(node->invert() - 0.01);
        ComponentUpdateTracker::componentUpdated(node->id());
        break;
    }
    case 1: {
        Data_Component_Catchment *catchment = catchments.at((edit * 7919) % catchments.size());
        catchment->setArea(catchment->area() * 1.5);
        ComponentUpdateTracker::componentUpdated(catchment->id());
        break;
    }
    default: {
        Data_Component_Conduit *conduit = conduits.at((edit * 7919) % conduits.size());
        conduit->setFlag_CatalogIndexLocked(!conduit->flag_CatalogIndexLocked());
        ComponentUpdateTracker::componentUpdated(conduit->id());
        break;
    }
    }
}

Q_NEVER_INLINE BenchAutosaveFigure benchAutosaveTimed(BenchAutosaveInstructions &counter)
{
    BenchAutosaveFigure figure;
    QElapsedTimer timer;
    timer.start();
    counter.start();
    SaveLoadManager::autosave();
    figure.instructions = counter.stop();
    figure.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    SaveLoadManager::finishAutosave();
    ComponentUpdateTracker::reset();
    return figure;
}

void benchAutosaveQuiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    qInstallMessageHandler(benchAutosaveQuiet);
    // The autosave goes to a folder of its own on the working directory's disk.
    QTemporaryDir home(QDir::currentPath() + QStringLiteral("/bench_autosave_XXXXXX"));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));

    QList<qint64> sizes;
    int edits = 9;
    const QStringList arguments = application.arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--edits") && i + 1 < arguments.size())
            edits = std::max(1, arguments.at(++i).toInt());
        else if (arguments.at(i).toLongLong() > 0)
            sizes.append(arguments.at(i).toLongLong());
    }
    if (sizes.isEmpty())
        sizes = {10000, 100000};

    BenchAutosaveInstructions counter;
    std::printf("%9s %10s %9s %12s %14s %12s %14s\n", "conduits", "components", "file MB", "first ms",
                "first instr", "edit ms", "edit instr");
    for (qint64 size : sizes) {
        Data_Project *project = ProgramManager::createEmptyProject();
        auto *scenario = new Data_Scenario;
        project->scenarioManager()->m_ListScenarios.append(scenario);
        project->scenarioManager()->m_CurrentScenario = scenario;
        project->layerManager()->addLayer(new Data_Layer);
        project->stormManager()->setDefaultIDFRecords();
        Data_Catalog_Conduit_Pipe *pipes = DefaultCatalogs::Metric::getDefaultCatalog_StormSewer();
        project->catalogManager()->m_ListCatalogs_Conduit_Pipe.append(pipes);
        ProgramManager::setProgramState(ProgramState::ProjectOpen);

        NetworkGenerator::Options options;
        options.conduits = size;
        options.outlets = int(std::max<qint64>(1, size / 2000));
        options.branching = 3;
        options.extendNewest = 0.6;
        options.lateralShare = 0.15;
        options.catchmentShare = 0.8;
        NetworkGenerator::generate(scenario, options);
        NetworkGenerator::DesignOptions designData;
        designData.pipes = pipes;
        designData.conduitsPerStorageGroup = 0;
        NetworkGenerator::addDesignData(scenario, designData);
        benchAutosaveAddLabels(scenario);
        ComponentUpdateTracker::reset();

        const BenchAutosaveFigure first = benchAutosaveTimed(counter);
        BenchAutosaveFigure best;
        for (int edit = 0; edit < edits; ++edit) {
            benchAutosaveEdit(scenario, edit);
            const BenchAutosaveFigure figure = benchAutosaveTimed(counter);
            if (figure.milliseconds < best.milliseconds)
                best = figure;
        }
        const double megabytes = double(QFileInfo(FileLocationManager::autosaveFilepath()).size()) / 1e6;
        std::printf("%9lld %10lld %9.2f %12.2f %14lld %12.2f %14lld\n", static_cast<long long>(size),
                    static_cast<long long>(scenario->listComponents().size()), megabytes, first.milliseconds,
                    static_cast<long long>(first.instructions), best.milliseconds,
                    static_cast<long long>(best.instructions));
        std::fflush(stdout);
        ProgramManager::reset();
    }
    return 0;
}
