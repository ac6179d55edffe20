// Cost of a traced call: a guard on an attached block against no block at all.
#include "CallTraceGuard.h"
#include "CallTraceStack.h"
#include "General/Compare.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>

#include <cstdio>

namespace {

// Average time of one comparison, loop included. The volatile sum forces every result to be used,
// so the optimiser cannot remove the calls.
double nanosecondsPerCall(int calls)
{
    volatile double sink = 0.0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i)
        sink = sink + (Compare::Float::isLessThan(double(i), 1.0e9, 1.0e-6) ? 1.0 : 0.0);
    return double(timer.nsecsElapsed()) / calls;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int calls = 50'000'000;
    // The untraced figure has to be taken first, while no block exists yet.
    const double untraced = nanosecondsPerCall(calls);
    // A random suffix gives each run a block of its own, apart from other processes.
    CallTraceStack::setKey(QStringLiteral("MornvaleBench_") + QUuid::createUuid().toString(QUuid::Id128));
    CallTraceStack::create();
    const double traced = nanosecondsPerCall(calls);
    std::printf("two nested traced calls: %.2f ns without a block, %.2f ns with one (depth after: %u)\n",
                untraced, traced, CallTraceStack::depth(CallTraceStack::data()));
    // Detaching comes after the depth is read, since that reads the block.
    CallTraceStack::detach();
    return 0;
}
