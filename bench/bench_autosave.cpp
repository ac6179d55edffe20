// The autosave's part on the GUI thread after one edit: the project serialised into memory and
// handed to the writer's worker. Dendritic networks (the sizes given, 10,000 and 100,000 conduits by
// default) with their labels, catchments and links; each edit changes one value the way a command's
// redo does (the setter, then the report to ComponentUpdateTracker): a node's invert, a catchment's
// area, a conduit's size lock, in turn. The first autosave of a network serialises all of it and is
// reported apart. Figures: the fastest of the edits in milliseconds (the machine is shared), and
// how many edits reused the records of the last autosave. The worker's write is waited for outside
// the timing. Instruction counts: run under
//     valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*benchAutosaveAfterEdit*'
// (or '*benchAutosaveFirst*') and divide by the edits.
//
//     bench_autosave [conduits...] [--edits N]
#include "ComponentUpdateTracker.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_Scenario.h"
#include "FileLocationManager.h"
#include "ProgramManager.h"
#include "SaveLoad/AutosaveRecords.h"
#include "SaveLoad/SaveLoadManager.h"
#include "Support/BenchProject.h"
#include "Support/NetworkGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {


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

// Under their own names, so that a profiler can count each alone.
Q_NEVER_INLINE void benchAutosaveFirst()
{
    SaveLoadManager::autosave();
}

Q_NEVER_INLINE void benchAutosaveAfterEdit()
{
    SaveLoadManager::autosave();
}

// Milliseconds of the autosave's part on this thread; the worker's write is waited for after.
double benchAutosaveTimed(void (*autosave)())
{
    QElapsedTimer timer;
    timer.start();
    autosave();
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
    SaveLoadManager::finishAutosave();
    ComponentUpdateTracker::reset();
    return milliseconds;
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

    std::printf("%9s %10s %9s %10s %10s %8s\n", "conduits", "components", "file MB", "first ms", "edit ms",
                "reused");
    for (qint64 size : sizes) {
        Data_Catalog_Conduit_Pipe *pipes = nullptr;
        Data_Scenario *scenario = BenchProject::createMetricDesign(&pipes);

        const NetworkGenerator::Options options = NetworkGenerator::subdivision(size);
        NetworkGenerator::generate(scenario, options);
        NetworkGenerator::DesignOptions designData;
        designData.pipes = pipes;
        designData.conduitsPerStorageGroup = 0;
        NetworkGenerator::addDesignData(scenario, designData);
        NetworkGenerator::addLabels(scenario);
        ComponentUpdateTracker::reset();

        const double first = benchAutosaveTimed(&benchAutosaveFirst);
        const quint64 reusedBefore = SaveLoadManager::AutosaveRecords::reusingWrites();
        double best = std::numeric_limits<double>::max();
        for (int edit = 0; edit < edits; ++edit) {
            benchAutosaveEdit(scenario, edit);
            best = std::min(best, benchAutosaveTimed(&benchAutosaveAfterEdit));
        }
        const double megabytes = double(QFileInfo(FileLocationManager::autosaveFilepath()).size()) / 1e6;
        std::printf("%9lld %10lld %9.2f %10.2f %10.2f %4llu/%-3d\n", static_cast<long long>(size),
                    static_cast<long long>(scenario->listComponents().size()), megabytes, first, best,
                    static_cast<unsigned long long>(SaveLoadManager::AutosaveRecords::reusingWrites() - reusedBefore),
                    edits);
        std::fflush(stdout);
        ProgramManager::reset();
    }
    return 0;
}
