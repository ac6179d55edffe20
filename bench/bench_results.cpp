// The full recalculation of results (storage and peak flows of every storage group for every storm
// event, the design-sheet flows of every conduit, the issue report) that follows every edit on the
// GUI thread, on generated dendritic networks of 1,000 and 10,000 conduits with six storm events.
// Goal: under 50 ms at 10,000 conduits on one core, growing linearly. Each storage method is
// timed; the default is method A. A network of 30,000 conduits shows the time per conduit once the
// network no longer fits the processor's caches.
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "DataWalker.h"
#include "Formulas/Rational.h"
#include "ProgramManager.h"
#include "Results/IssueManager.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/Result_StorageGroup.h"
#include "Results/ResultsManager.h"
#include "Support/NetworkGenerator.h"
#include "Support/ResultsDigest.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

template <typename Run> double bestMilliseconds(int repeats, Run run)
{
    double best = 0.0;
    QElapsedTimer timer;
    for (int i = 0; i < repeats; ++i) {
        timer.start();
        run();
        const double milliseconds = timer.nsecsElapsed() / 1e6;
        if (i == 0 || milliseconds < best)
            best = milliseconds;
    }
    return best;
}

// One recalculation after a warm-up one, under its own name so that a profiler can collect only it.
Q_NEVER_INLINE void recalculateOnce()
{
    ResultsManager::updateResults();
}

quint64 digestOfResults(const Data_Scenario *scenario)
{
    ResultsDigest digest;
    digest.addResults(scenario);
    return digest.value();
}

// The debug lines of the storage search would dominate the figures; they go nowhere here.
void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    qInstallMessageHandler(quietMessages);
    Rational::init();

    Data_Catalog_Conduit_Pipe pipes;
    pipes.m_Name = QStringLiteral("Concrete");
    pipes.m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
    const double diameters[] = {0.3, 0.375, 0.45, 0.525, 0.6, 0.675, 0.75, 0.9};
    for (double d : diameters)
        pipes.addRecord(0, QString::number(d), QString(), d, 0.0, d / 10.0, false, 120.0, 0.005, 0.05, 1.2);

    // Arguments: the network sizes to run (default 1,000, 10,000 and 30,000 conduits); "--once"
    // runs a warm-up and then a single recalculation per size and nothing else, for instruction counts under
    // a profiler.
    QList<qint64> sizes;
    bool once = false;
    for (const QString &argument : application.arguments().mid(1)) {
        if (argument == QLatin1String("--once"))
            once = true;
        else if (argument.toLongLong() > 0)
            sizes.append(argument.toLongLong());
    }
    if (sizes.isEmpty())
        sizes = {1000, 10000, 30000};

    std::printf("%9s %6s %9s %7s %9s %7s %6s %8s %12s %12s %12s %11s\n", "conduits", "depth", "branching",
                "outlets", "catchmnts", "devices", "groups", "events", "method A ms", "method B ms",
                "method C ms", "ns/conduit");
    for (const qint64 size : sizes) {
        Data_Project *project = ProgramManager::createEmptyProject();
        auto *scenario = new Data_Scenario;
        project->scenarioManager()->m_ListScenarios.append(scenario);
        project->scenarioManager()->m_CurrentScenario = scenario;
        project->stormManager()->setDefaultIDFRecords();
        // Larger events raise the runoff coefficients, as many municipalities require.
        const QList<Data_Storm_IDFRecord *> records = project->stormManager()->listRecords_IDF();
        for (qsizetype i = 3; i < records.size(); ++i)
            records.at(i)->setRModifier(QStringLiteral("R*%1").arg(1.0 + 0.1 * double(i - 2)));

        const NetworkGenerator::Options options = NetworkGenerator::subdivision(size);
        const NetworkGenerator::Summary network = NetworkGenerator::generate(scenario, options);
        NetworkGenerator::DesignOptions design;
        design.pipes = &pipes;
        design.conduitsPerStorageGroup = 100;
        const NetworkGenerator::DesignSummary devices = NetworkGenerator::addDesignData(scenario, design);

        if (once) {
            ResultsManager::updateResults();
            recalculateOnce();
            ResultsManager::reset();
            IssueManager::reset();
            ProgramManager::reset();
            continue;
        }
        double milliseconds[3] = {0.0, 0.0, 0.0};
        quint64 digests[3] = {0, 0, 0};
        for (int method = 0; method < 3; ++method) {
            Data_ProjectOptions::s_RequiredSWMStorage_CalculationMethod = quint16(method);
            milliseconds[method] =
                bestMilliseconds(size >= 10000 ? 9 : 21, [] { ResultsManager::updateResults(); });
            digests[method] = digestOfResults(scenario);
        }
        Data_ProjectOptions::s_RequiredSWMStorage_CalculationMethod = 0;
        ResultsManager::updateResults();
        const qsizetype groups =
            ResultsManager::getResult_RationalStorageAndPeakFlows(scenario)->listStorageGroups().size();
        std::printf("%9lld %6d %9d %7lld %9lld %7lld %6lld %8lld %12.2f %12.2f %12.2f %11.0f\n",
                    static_cast<long long>(network.conduits), network.depth, options.branching,
                    static_cast<long long>(network.outlets), static_cast<long long>(network.catchments),
                    static_cast<long long>(devices.controlDevices), static_cast<long long>(groups),
                    static_cast<long long>(records.size()), milliseconds[0], milliseconds[1], milliseconds[2],
                    milliseconds[0] * 1e6 / double(network.conduits));
        // Where the time of method A goes: the storage-group walk and the storage step (which
        // includes it), the design order walk, and the issue report.
        const double groupWalk =
            bestMilliseconds(5, [&] { qDeleteAll(DataWalker::getStorageGroups(scenario)); });
        const double designWalk =
            bestMilliseconds(5, [&] { DataWalker::getWalkthroughList_RationalDesignSheet_NEW(scenario); });
        const double storage = bestMilliseconds(5, [] {
            ResultsManager::reset();
            ResultsManager::calculate_RationalStorageAndPeakFlows();
        });
        ResultsManager::updateResults();
        const double issues = bestMilliseconds(5, [] { IssueManager::updateAllIssues(); });
        std::printf(
            "%9s storage %.2f ms (storage-group walk %.2f ms), design order walk %.2f ms, issues %.2f ms\n",
            "", storage, groupWalk, designWalk, issues);
        std::printf("%9s results digest of methods A, B, C: %016llx %016llx %016llx\n", "",
                    static_cast<unsigned long long>(digests[0]), static_cast<unsigned long long>(digests[1]),
                    static_cast<unsigned long long>(digests[2]));
        ResultsManager::reset();
        IssueManager::reset();
        ProgramManager::reset();
    }
    return 0;
}
