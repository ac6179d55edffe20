// Chicago design storms: value counts, where the peak falls, the limbs on either side, and the
// depths that the IDF curve gives for windows about the peak.
#include "Formulas/RainfallDistributions.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <cmath>

namespace {

// IDF depth of a window of D minutes for i = a / (t + b)^c.
double depth(double a, double b, double c, double minutes)
{
    return a * minutes / std::pow(minutes + b, c);
}

double sum(const QList<double> &values, qsizetype from, qsizetype to)
{
    double total = 0.0;
    for (qsizetype i = from; i <= to; ++i)
        total += values.at(i);
    return total;
}

bool rising(const QList<double> &values, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i)
        if (!(values.at(i) < values.at(i + 1)))
            return false;
    return true;
}

} // namespace

class tst_RainfallDistributions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threeHourStorm()
    {
        const double a = 1000.0, b = 6.0, c = 0.8, r = 0.333;
        const QSharedPointer<Timeseries> storm = RainfallDistributions::chicago(3, 5, r, a, b, c);
        const QList<double> &v = storm->values();
        QCOMPARE(storm->numTimesteps(), 36);
        QCOMPARE(storm->timestep(), 5);
        QCOMPARE(storm->durationHours(), 3);
        QCOMPARE(storm->timeseriesType(), 0);
        QCOMPARE(storm->timeseriesUnits(), 0);
        // 180 * 0.333 / 5 = 11.988: the twelfth block holds the peak, the IDF intensity of 5 minutes.
        QCOMPARE(v.at(11), a / std::pow(5.0 + b, c));
        QCOMPARE(storm->peak().currentIndex(), 11);
        QVERIFY(rising(v, 0, 11));
        QList<double> falling = v.mid(11);
        std::reverse(falling.begin(), falling.end());
        QVERIFY(rising(falling, 0, falling.size() - 1));
        // The storm's depth: from 0 to the exact peak at 55 + 1.665 minutes, r * P(56.665 / r), and
        // from the peak to 180 minutes, (1 - r) * P(123.335 / (1 - r)).
        const double before = r * depth(a, b, c, (60.0 - 5.0 * (1.0 - r)) / r);
        const double after = (1.0 - r) * depth(a, b, c, (125.0 - 5.0 * r) / (1.0 - r));
        QCOMPARE(sum(v, 0, 35) * 5.0, before + after);
    }

    void centredWindows()
    {
        // With the peak in the middle, the 2p + 1 blocks about the peak carry the IDF depth of
        // (2p + 1) steps: for a = 1000, b = 10, c = 0.8 the peak block is 1000 / 20^0.8 and each
        // neighbour half of P(30) - P(10) over 10 minutes, worked out by hand.
        const double a = 1000.0, b = 10.0, c = 0.8;
        const QSharedPointer<Timeseries> storm = RainfallDistributions::chicago(2, 10, 0.5, a, b, c);
        const QList<double> &v = storm->values();
        QCOMPARE(v.size(), 12);
        QCOMPARE(v.at(5), 91.028210151304);
        QCOMPARE(v.at(4), 32.90886136869348);
        QCOMPARE(v.at(6), 32.90886136869348);
        QCOMPARE(v.at(7), 16.07424835840676);
        for (int p = 0; p <= 5; ++p)
            QCOMPARE(sum(v, 5 - p, 5 + p) * 10.0, depth(a, b, c, (2 * p + 1) * 10.0));
        // The last block reads the point one step beyond the storm: 0.5 * (P(110) + P(130)).
        QCOMPARE(sum(v, 0, 11) * 10.0, 2441.45164955344);
    }

    void peakPositions_data()
    {
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("count");
        // Index of the peak block, -1 when no block holds it.
        QTest::addColumn<int>("peakIndex");
        QTest::newRow("half-way rounds up") << 1 << 3 << 0.125 << 20 << 2;
        QTest::newRow("remainder dropped, peak in the last block") << 1 << 7 << 0.95 << 8 << 7;
        QTest::newRow("peak beyond the storm") << 1 << 7 << 0.999 << 8 << -1;
        QTest::newRow("peak before the first block") << 1 << 5 << 0.01 << 12 << -1;
        QTest::newRow("one block") << 1 << 60 << 0.5 << 1 << 0;
    }

    void peakPositions()
    {
        QFETCH(int, hours);
        QFETCH(int, step);
        QFETCH(double, ratio);
        QFETCH(int, count);
        QFETCH(int, peakIndex);
        const double a = 800.0, b = 5.0, c = 0.75, r = ratio;
        const QSharedPointer<Timeseries> storm = RainfallDistributions::chicago(hours, step, r, a, b, c);
        const QList<double> &v = storm->values();
        QCOMPARE(v.size(), count);
        const double peakTime = std::floor(60.0 * hours * r / step + 0.5) * step; // halves upwards
        // Depth from t to the exact peak, and from the exact peak to t - step.
        const auto before = [&](double t) {
            return r * depth(a, b, c, ((peakTime - t) - step * (1.0 - r)) / r);
        };
        const auto after = [&](double t) {
            return (1.0 - r) * depth(a, b, c, ((t - peakTime) - step * r) / (1.0 - r));
        };
        if (peakIndex >= 0) {
            QCOMPARE(v.at(peakIndex), a / std::pow(step + b, c));
            QVERIFY(rising(v, 0, peakIndex));
            QList<double> falling = v.mid(peakIndex);
            std::reverse(falling.begin(), falling.end());
            QVERIFY(rising(falling, 0, falling.size() - 1));
            QCOMPARE(sum(v, 0, count - 1) * step, before(0) + after((count + 1.0) * step));
        } else if (peakTime > count * step) {
            QVERIFY(rising(v, 0, count - 1));
            QCOMPARE(v.last(), (before((count - 1.0) * step) - before(count * step)) / step);
            QCOMPARE(sum(v, 0, count - 1) * step, before(0) - before(count * step));
        } else {
            QList<double> falling = v;
            std::reverse(falling.begin(), falling.end());
            QVERIFY(rising(falling, 0, count - 1));
            QCOMPARE(v.first(), (after(2.0 * step) - after(1.0 * step)) / step);
            QCOMPARE(sum(v, 0, count - 1) * step, after((count + 1.0) * step) - after(1.0 * step));
        }
    }
};

MORNVALE_TEST(tst_RainfallDistributions);
#include "tst_RainfallDistributions.moc"
