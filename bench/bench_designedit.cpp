// One property edit as the user makes it, and the design and results that follow it on the GUI
// thread: a catchment's area, a node's invert (which locks it) and a pipe's size lock, each near
// the top of the network so that its effect runs down to the outlet. Networks: dendritic (one
// outlet per 2,000 conduits), the same with a control device per 100 conduits, and a single-outlet
// trunk; at 10,000 conduits also the devices network with one outlet ("devices1") and the same
// with a catalog of one pipe size, too small for most flows, so most pipes are surcharged
// ("surcharged"). Goals on one core: 50 ms per edit at 10,000 conduits, 100 ms with devices, 1 s at 100,000.
// Each figure is the fastest of several edits (the machine is shared); each edit is undone by the
// next one, so the network returns to where it started.
//
// Arguments: the network sizes (default 1,000 and 10,000; the devices and trunk networks run at the
// first size and at 10,000); a network name ("dendritic", "devices", "trunk", "devices1",
// "surcharged") or an edit name
// ("area", "invert", "sizelock") runs only those; "--once" makes one edit of each, for callgrind
// (valgrind --tool=callgrind --toggle-collect='*benchDesignEditRunDesign*'
// --toggle-collect='*benchDesignEditEndSeries*', whose call of ResultsManager::updateResultsAfterEdit
// are the results). The results are those the end of the edit's series works out, timed from
// their start.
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
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Formulas/Rational.h"
#include "ProgramManager.h"
#include "Results/AutomatedDesignCalculations.h"
#include "Results/IssueManager.h"
#include "Results/ResultsManager.h"
#include "Results/ResultsManagerParts.h"
#include "SaveLoad/SaveLoadManager.h"
#include "Support/BenchProject.h"
#include "Support/NetworkGenerator.h"
#include "Support/ResultsDigest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using BenchDesignEditNetwork = BenchProject::DesignCase;

// The design of an edit under a name of its own, for callgrind.
Q_NEVER_INLINE void benchDesignEditRunDesign()
{
    AutomatedDesignCalculations::updateDesignAfterEdit();
}

// The end of the edit's series: its autosave and results.
Q_NEVER_INLINE void benchDesignEditEndSeries()
{
    CommandManager::endCommandSeries();
}


void benchDesignEditQuiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    qInstallMessageHandler(benchDesignEditQuiet);
    QTemporaryDir home(QDir::currentPath() + QStringLiteral("/bench_designedit_XXXXXX"));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    Rational::init();

    QList<qint64> sizes;
    bool once = false;
    QStringList only;
    for (const QString &argument : application.arguments().mid(1)) {
        if (argument == QLatin1String("--once"))
            once = true;
        else if (argument.toLongLong() > 0)
            sizes.append(argument.toLongLong());
        else
            only.append(argument);
    }
    if (sizes.isEmpty())
        sizes = {1000, 10000};
    QList<BenchDesignEditNetwork> networks;
    for (qint64 size : sizes)
        networks.append({"dendritic", size, int(std::max<qint64>(1, size / 2000)), 0.6, 0});
    for (qint64 size : sizes)
        if (size <= 10000)
            networks.append({"devices", size, int(std::max<qint64>(1, size / 2000)), 0.6, 100});
    networks.append({"trunk", 10000, 1, 0.97, 0});
    networks.append({"devices1", 10000, 1, 0.6, 100});
    networks.append({"surcharged", 10000, 1, 0.6, 100});
    const QStringList networkNames = {QStringLiteral("dendritic"), QStringLiteral("devices"),
                                      QStringLiteral("trunk"),     QStringLiteral("devices1"),
                                      QStringLiteral("surcharged")};
    const QStringList editNames = {QStringLiteral("area"), QStringLiteral("invert"), QStringLiteral("sizelock")};
    const bool networksChosen = std::any_of(only.cbegin(), only.cend(),
                                            [&](const QString &name) { return networkNames.contains(name); });
    const bool editsChosen =
        std::any_of(only.cbegin(), only.cend(), [&](const QString &name) { return editNames.contains(name); });
    if (networksChosen)
        networks.removeIf([&only](const BenchDesignEditNetwork &n) { return !only.contains(QLatin1String(n.name)); });

    std::printf("%-10s %8s %7s %7s %-9s %6s %10s %10s %10s %13s %11s  %-16s  %s\n", "network", "conduits",
                "outlets", "devices", "edit", "edits", "design ms", "results ms", "design+res",
                "parts d/k/f", "results w/k", "design checksum", "results digest");
    for (const BenchDesignEditNetwork &benchNetwork : networks) {
        const BenchProject::DesignNetwork made = BenchProject::createDesignNetwork(benchNetwork);
        Data_Scenario *scenario = made.scenario;
        const NetworkGenerator::Summary &network = made.network;
        const NetworkGenerator::DesignSummary &devices = made.devices;
        // One size, the smallest.
        if (qstrcmp(benchNetwork.name, "surcharged") == 0) {
            ProgramManager::activeProject()->catalogManager()->m_ListCatalogs_Conduit_Pipe.first()->m_Records.resize(1);
            for (Data_Component_Conduit *conduit : scenario->listConduits())
                conduit->setCatalogIndex(0);
        }

        CommandManager::disableAutomaticDesignUpdating();
        AutomatedDesignCalculations::updateDesign();
        ResultsManager::updateResults();
        CommandManager::clearCommands();
        // The first design after an edit designs every part of the network, as after opening a
        // project: one edit and its undoing, far from the timed ones, come first.
        if (Data_Component_Catchment *first = scenario->listCatchments().value(0))
            for (double factor : {2.0, 0.5}) {
                CommandManager::startCommandSeries(QStringLiteral("Warm-up"));
                CommandManager::Data::Catchment::area(first->id(), first->area() * factor);
                AutomatedDesignCalculations::updateDesignAfterEdit();
                CommandManager::endCommandSeries();
                SaveLoadManager::finishAutosave();
            }
        ResultsManager::updateResults();

        // Near the top of the network: the generator grows each tree upstream, so the last
        // components drawn lie farthest from their outlet.
        const QList<Data_Component_Catchment *> catchments = scenario->listCatchments();
        const QList<Data_Component_Node *> nodes = scenario->listNodes();
        const QList<Data_Component_Conduit *> conduits = scenario->listConduits();
        struct Edit
        {
            QString name;
            std::function<void(int)> make;
        };
        const QList<Edit> edits = {
            {QStringLiteral("area"),
             [&](int i) {
                 Data_Component_Catchment *catchment = catchments.at(catchments.size() - 1 - i / 2);
                 CommandManager::Data::Catchment::area(catchment->id(), catchment->area() * (i % 2 ? 0.5 : 2.0));
             }},
            {QStringLiteral("invert"),
             [&](int i) {
                 Data_Component_Node *node = nodes.at(nodes.size() - 1 - i / 2);
                 CommandManager::Data::Node::invert(node->id(), node->invert() + (i % 2 ? 0.05 : -0.05));
             }},
            {QStringLiteral("sizelock"),
             [&](int i) {
                 Data_Component_Conduit *conduit = conduits.at(conduits.size() - 1 - i / 2);
                 CommandManager::Data::Conduit::flagCatalogIndexLocked(conduit->id(),
                                                                       !conduit->flag_CatalogIndexLocked());
             }},
        };
        const int repeats = once ? 1 : (benchNetwork.conduits >= 100000 ? 4 : 10);
        for (const Edit &edit : edits) {
            if (editsChosen && !only.contains(edit.name))
                continue;
            double bestDesign = 0.0;
            double bestResults = 0.0;
            ResultsDigest digest;
            QElapsedTimer timer;
            // The results start within the series' end, after its autosave.
            QElapsedTimer resultsTimer;
            ResultsManager::setUpdateObserver([&resultsTimer] { resultsTimer.start(); });
            const ResultsManagerParts::Figures resultsBefore = ResultsManagerParts::figures();
            const AutomatedDesignCalculations::PartsFigures partsBefore =
                AutomatedDesignCalculations::partsFigures();
            for (int i = 0; i < repeats; ++i) {
                // The design alone (the series' end brings the results, timed apart below).
                CommandManager::startCommandSeries(QStringLiteral("Edit"));
                edit.make(i);
                timer.start();
                benchDesignEditRunDesign();
                const double design = double(timer.nsecsElapsed()) / 1e6;
                benchDesignEditEndSeries();
                const double results = double(resultsTimer.nsecsElapsed()) / 1e6;
                SaveLoadManager::finishAutosave();
                digest.addResults(scenario);
                if (i == 0 || design + results < bestDesign + bestResults) {
                    bestDesign = design;
                    bestResults = results;
                }
            }
            // Parts designed and kept over all the edits, and edits that took the full run.
            const AutomatedDesignCalculations::PartsFigures &partsAfter =
                AutomatedDesignCalculations::partsFigures();
            const QString parts = QStringLiteral("%1/%2/%3")
                                      .arg(partsAfter.partsDesigned - partsBefore.partsDesigned)
                                      .arg(partsAfter.partsKept - partsBefore.partsKept)
                                      .arg(partsAfter.fullRuns - partsBefore.fullRuns);
            ResultsManager::setUpdateObserver(nullptr);
            const ResultsManagerParts::Figures &resultsAfter = ResultsManagerParts::figures();
            const QString resultsParts = QStringLiteral("%1/%2")
                                             .arg(resultsAfter.partsWorkedOut - resultsBefore.partsWorkedOut)
                                             .arg(resultsAfter.partsKept - resultsBefore.partsKept);
            std::printf(
                "%-10s %8lld %7lld %7lld %-9s %6d %10.2f %10.2f %10.2f %13s %11s  %016llx  %016llx\n",
                benchNetwork.name, static_cast<long long>(network.conduits),
                static_cast<long long>(network.outlets), static_cast<long long>(devices.controlDevices),
                qPrintable(edit.name), repeats, bestDesign, bestResults, bestDesign + bestResults,
                qPrintable(parts), qPrintable(resultsParts),
                static_cast<unsigned long long>(ResultsDigest::ofDesign(scenario)),
                static_cast<unsigned long long>(digest.value()));
            std::fflush(stdout);
        }
        CommandManager::reset();
        ResultsManager::reset();
        IssueManager::reset();
        ProgramManager::reset();
    }
    return 0;
}
