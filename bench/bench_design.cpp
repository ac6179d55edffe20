// One edit on generated networks and what follows it on the GUI thread: the automated design, the
// results and the autosave's part there (the project serialised into memory), each timed on its
// own; the autosave's write on its worker thread (through QSaveFile, down to its disk sync) is
// timed apart, waited for before the next edit. Dendritic networks of 1,000 and 10,000 conduits (up to 3 conduits entering a node, one
// outlet per 2,000 conduits, 15 % lateral conduits), without control devices and with one device
// per 100 conduits (every conduit in a storage group); a long trunk of 10,000 conduits is reported
// beside them, not judged. Goals: design plus results under 20 ms at 1,000 conduits and under
// 200 ms at 10,000 on one core, growing close to linearly. Each figure is the fastest of several
// edits (the machine is shared).
//
// Arguments: the network sizes (default 1,000 and 10,000); "--once" makes one edit per network and
// nothing else, for a profiler; a network name ("dendritic", "devices", "trunk") runs only those.
#include "Commands/CommandManager.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_Scenario.h"
#include "FileLocationManager.h"
#include "Formulas/Rational.h"
#include "ProgramManager.h"
#include "Results/AutomatedDesignCalculations.h"
#include "Results/IssueManager.h"
#include "Results/ResultsManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "Support/BenchProject.h"
#include "Support/NetworkGenerator.h"
#include "Support/ResultsDigest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using BenchDesignCase = BenchProject::DesignCase;

struct BenchDesignTimes
{
    double design = 0.0;
    double results = 0.0;
    double autosave = 0.0;
    double autosaveWrite = 0.0;
};

// Under their own names, so that a profiler can collect each alone.
Q_NEVER_INLINE void benchDesignRunDesign()
{
    AutomatedDesignCalculations::updateDesign();
}

Q_NEVER_INLINE void benchDesignRunResults()
{
    ResultsManager::updateResults();
}

Q_NEVER_INLINE void benchDesignRunAutosave()
{
    SaveLoadManager::autosave();
}

// One edit as the program runs it: the edit's series stays open while the design joins it; then
// the results and the autosave that close the series follow, each timed.
BenchDesignTimes benchDesignEdit(Data_Component_Catchment *catchment, double area)
{
    BenchDesignTimes times;
    QElapsedTimer timer;
    CommandManager::startCommandSeries(QStringLiteral("Catchment area"));
    CommandManager::Data::Catchment::area(catchment->id(), area);
    timer.start();
    benchDesignRunDesign();
    times.design = double(timer.nsecsElapsed()) / 1e6;
    // The series ends with its own results and autosave; they are timed again below, alone, once
    // the worker has written its autosave (it would share the pinned core).
    CommandManager::endCommandSeries();
    SaveLoadManager::finishAutosave();
    timer.start();
    benchDesignRunResults();
    times.results = double(timer.nsecsElapsed()) / 1e6;
    timer.start();
    benchDesignRunAutosave();
    times.autosave = double(timer.nsecsElapsed()) / 1e6;
    timer.start();
    SaveLoadManager::finishAutosave();
    times.autosaveWrite = double(timer.nsecsElapsed()) / 1e6;
    return times;
}

// The debug lines of the storage search would dominate the figures; they go nowhere here.
void benchDesignQuiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    qInstallMessageHandler(benchDesignQuiet);
    // The autosave goes to a folder of its own on the working directory's disk, so that its sync
    // is a real one.
    QTemporaryDir home(QDir::currentPath() + QStringLiteral("/bench_design_XXXXXX"));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    Rational::init();

    QList<qint64> sizes;
    bool once = false;
    QString only;
    for (const QString &argument : application.arguments().mid(1)) {
        if (argument == QLatin1String("--once"))
            once = true;
        else if (argument.toLongLong() > 0)
            sizes.append(argument.toLongLong());
        else
            only = argument;
    }
    if (sizes.isEmpty())
        sizes = {1000, 10000};
    QList<BenchDesignCase> cases;
    for (qint64 size : sizes)
        cases.append({"dendritic", size, int(std::max<qint64>(1, size / 2000)), 0.6, 0});
    // With devices the design still takes seconds per edit on 10,000 conduits: they run at the
    // first size only ("10000 devices" for that one).
    cases.append({"devices", sizes.first(), int(std::max<qint64>(1, sizes.first() / 2000)), 0.6, 100});
    cases.append({"trunk", 10000, 1, 0.97, 0});
    if (!only.isEmpty())
        cases.removeIf([&only](const BenchDesignCase &c) { return only != QLatin1String(c.name); });

    std::printf("%-10s %8s %5s %7s %7s %6s %10s %10s %10s %11s %9s %8s %9s  %-16s  %s\n", "network",
                "conduits", "depth", "outlets", "devices", "edits", "design ms", "results ms", "design+res",
                "autosave ms", "write ms", "file MB", "ns/cond", "design checksum", "results digest");
    for (const BenchDesignCase &benchCase : cases) {
        const BenchProject::DesignNetwork made = BenchProject::createDesignNetwork(benchCase);
        Data_Scenario *scenario = made.scenario;
        const NetworkGenerator::Summary &network = made.network;
        const NetworkGenerator::DesignSummary &devices = made.devices;

        // A first design and results, as after opening the project.
        CommandManager::disableAutomaticDesignUpdating();
        AutomatedDesignCalculations::updateDesign();
        ResultsManager::updateResults();
        CommandManager::clearCommands();

        // Catchments near the top of the network grow and shrink: their flow passes through every
        // conduit down to the outlet.
        const QList<Data_Component_Catchment *> catchments = scenario->listCatchments();
        const int edits = once ? 1 : (benchCase.conduits >= 10000 ? 5 : 11);
        BenchDesignTimes best;
        // The results and issue report after every edit, so that a speed change can be seen to
        // leave them as they were.
        ResultsDigest resultsDigest;
        for (int edit = 0; edit < edits; ++edit) {
            Data_Component_Catchment *catchment = catchments.at(catchments.size() - 1 - edit);
            const BenchDesignTimes times =
                benchDesignEdit(catchment, catchment->area() * (edit % 2 ? 0.5 : 2.0));
            resultsDigest.addResults(scenario);
            if (edit == 0 || times.design + times.results < best.design + best.results) {
                best.design = times.design;
                best.results = times.results;
            }
            if (edit == 0 || times.autosave < best.autosave)
                best.autosave = times.autosave;
            if (edit == 0 || times.autosaveWrite < best.autosaveWrite)
                best.autosaveWrite = times.autosaveWrite;
        }
        const double fileMegabytes = double(QFileInfo(FileLocationManager::autosaveFilepath()).size()) / 1e6;
        std::printf(
            "%-10s %8lld %5d %7lld %7lld %6d %10.2f %10.2f %10.2f %11.2f %9.2f %8.2f %9.0f  %016llx  %016llx\n",
            benchCase.name, static_cast<long long>(network.conduits), network.depth,
            static_cast<long long>(network.outlets), static_cast<long long>(devices.controlDevices), edits,
            best.design, best.results, best.design + best.results, best.autosave, best.autosaveWrite,
            fileMegabytes,
            (best.design + best.results) * 1e6 / double(network.conduits),
            static_cast<unsigned long long>(ResultsDigest::ofDesign(scenario)),
            static_cast<unsigned long long>(resultsDigest.value()));
        std::fflush(stdout);
        CommandManager::reset();
        ResultsManager::reset();
        IssueManager::reset();
        ProgramManager::reset();
    }
    return 0;
}
