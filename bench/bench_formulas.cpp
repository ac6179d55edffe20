// Cost of the per-conduit and per-node formulas that run after every edit: partial-flow
// velocities of circular and rectangular conduits and where a conduit meets a node symbol.
#include "Formulas/Collisions.h"
#include "Formulas/Rational.h"
#include "PrimitiveCollisionShape.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

// Runs the call with i from 0 to calls - 1 and returns the mean time. The figure includes the loop
// and the indirect call through std::function, so very cheap formulas read somewhat high. The
// count must be above zero, as it is the divisor.
double nanosecondsPerCall(int calls, const std::function<double(int)> &call)
{
    // Volatile, so the compiler must store each sum and can't drop the calls as unused.
    volatile double sink = 0.0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i)
        sink = sink + call(i);
    return double(timer.nsecsElapsed()) / calls;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Runs ahead of the timed loops, so its cost is in no figure.
    Rational::init();
    const int calls = 2'000'000;

    // The second argument cycles through 0.000 to 0.999, so the calls don't all repeat one input.
    const double table = nanosecondsPerCall(calls, [](int i) {
        return Rational::CircularPipe::PartialFlow::velocityFromTable(2.0, double(i % 1000) / 1000.0);
    });
    const double circular = nanosecondsPerCall(calls, [](int i) {
        return Rational::CircularPipe::FullFlow::flow(0.3 + double(i % 50) * 0.05, 0.005, 0.013);
    });
    // A tenth of the calls; the mean is still per call, so it compares directly with the others.
    // The last argument runs from 0.00 to 3.49.
    const double rectangular = nanosecondsPerCall(calls / 10, [](int i) {
        return Rational::RectangularPipe::PartialFlow::velocityFromActualFlow(1.5, 1.2, 0.005, 0.013, 3.5,
                                                                              double(i % 350) / 100.0);
    });

    PrimitiveCollisionShape rectangle;
    rectangle.setShape_Rectangle(QPointF(100.0, 50.0), 1.5, 1.2, 30.0);
    QPainterPath linework;
    linework.moveTo(-1.0, -1.0);
    // A zigzag: x alternates between -1 and 1 while y climbs by 0.25, ending at (1, 0.75).
    for (int k = 0; k < 8; ++k)
        linework.lineTo(double(k % 2) * 2.0 - 1.0, double(k) * 0.25 - 1.0);
    rectangle.setLinework(linework);
    const double collision = nanosecondsPerCall(calls / 10, [&rectangle](int i) {
        Maybe<QPointF> point = Formulas::Collisions::collisionPointBetweenInfiniteLineAndShape(
            false, 0.5 + double(i % 7) * 0.1, 50.0 - 50.0 * (0.5 + double(i % 7) * 0.1), QPointF(0.0, 0.0),
            rectangle);
        // Without a point the call adds 0.0, and value() is read only when there is one.
        return point.hasValue() ? point.value().x() : 0.0;
    });

    std::printf("velocityFromTable: %.1f ns per call\n", table);
    std::printf("circular full flow: %.1f ns per call\n", circular);
    std::printf("rectangular velocityFromActualFlow: %.1f ns per call\n", rectangular);
    std::printf("line against a rectangle with 8 linework segments: %.1f ns per call\n", collision);
    // The collision counts twice, a conduit having two ends. A weighted sum of 500 ns would print
    // 5.00 ms.
    std::printf("10000 conduits, one of each: %.2f ms\n",
                (table + circular + rectangular + 2.0 * collision) * 10000.0 / 1e6);
    return 0;
}
