// The rational design order of generated dendritic networks of 1,000, 10,000 and 100,000 conduits:
// the results and the automated design compute it after every edit, so it must grow linearly and
// stay well inside a frame (goal: under 10 ms at 10,000 conduits on one core). A network of 300,000
// conduits shows the time per conduit settling once the network no longer fits the processor's
// caches. The downstream end listing, one pass over the scenario's component list that the rational
// walk starts with, is timed beside it as the yardstick of that memory cost.
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Data_Scenario.h"
#include "DataWalker.h"
#include "Support/NetworkGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

// The fastest of repeated runs, in milliseconds: the least disturbed by whatever else the machine
// is doing.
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    std::printf("%10s %8s %8s %9s %6s %8s %12s %11s %9s %12s\n", "conduits", "laterals", "outlets",
                "catchmnts", "depth", "listed", "rational ms", "ns/conduit", "ends ms", "upstream ms");
    for (const qint64 size : {qint64(1000), qint64(10000), qint64(100000), qint64(300000)}) {
        const NetworkGenerator::Options options = NetworkGenerator::subdivision(size);
        Data_Scenario scenario;
        const NetworkGenerator::Summary network = NetworkGenerator::generate(&scenario, options);

        const int repeats = size >= 100000 ? 7 : 31;
        qsizetype listed = 0;
        const double rational = bestMilliseconds(repeats, [&] {
            listed = DataWalker::getWalkthroughList_RationalDesignSheet_NEW(&scenario).size();
        });
        const double ends =
            bestMilliseconds(repeats, [&] { DataWalker::listComponents_DownstreamEnd(&scenario, false); });
        // The walk from every outlet upstream, laterals included, as the storage and snapping use it.
        const QList<Data_Component *> outlets = DataWalker::listComponents_DownstreamEnd(&scenario, false);
        const double upstream = bestMilliseconds(repeats, [&] {
            DataWalker::getWalkthroughList_StartingFromComponents(&scenario, outlets,
                                                                  PathDirections::Upstream, true);
        });
        std::printf("%10lld %8lld %8lld %9lld %6d %8lld %12.2f %11.0f %9.2f %12.2f\n", network.conduits,
                    network.lateralConduits, network.outlets, network.catchments, network.depth,
                    qint64(listed), rational, rational * 1e6 / double(network.conduits), ends, upstream);
        if (listed != network.conduits)
            std::printf("  (only %lld of %lld conduits listed)\n", qint64(listed), network.conduits);
    }
    return 0;
}
