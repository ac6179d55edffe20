// Series are read through iterators by the storage calculations and the design sheets: durations,
// peaks, walks and the range reports must hold at the edges.
#include "Support/TestRegistry.h"
#include "Timeseries/Timeseries.h"

#include <QtTest>

namespace {

// Fills the fields directly, so a test controls exactly the values and the minutes between them;
// the number of steps follows from the list's length.
Timeseries makeSeries(const QList<double> &values, qint32 step)
{
    Timeseries series;
    series.m_Values = values;
    series.m_Timestep = step;
    return series;
}

} // namespace

class tst_Timeseries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With no values, begin and end are the same position and the peak still answers with index 0,
    // so a caller must check for an empty series before it reads a value there.
    void emptySeries()
    {
        const Timeseries series;
        QVERIFY(series.begin() == series.end());
        QCOMPARE(series.numTimesteps(), 0);
        QCOMPARE(series.durationMinutes(), 0);
        QCOMPARE(series.durationHours(), 0);
        QCOMPARE(series.peak().currentIndex(), 0);
        QCOMPARE(series.timeseriesType(), 0);
        QCOMPARE(series.timeseriesUnits(), 0);
    }

    // Minutes are count times step, and hours are whole hours with the rest dropped: 13 steps of 5
    // give 65 minutes and 1 hour, 11 steps give 55 minutes and 0 hours. A single value lasts a
    // full step, so one step of 60 is already an hour.
    void durations_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("hours");
        QTest::newRow("three hours") << 36 << 5 << 180 << 3;
        QTest::newRow("hours truncated") << 13 << 5 << 65 << 1;
        QTest::newRow("under an hour") << 11 << 5 << 55 << 0;
        QTest::newRow("one step") << 1 << 60 << 60 << 1;
    }

    void durations()
    {
        QFETCH(int, count);
        QFETCH(int, step);
        const Timeseries series = makeSeries(QList<double>(count, 1.0), step);
        QCOMPARE(series.numTimesteps(), count);
        QCOMPARE(series.timestep(), step);
        // QTEST compares with the named column of the current row, so the expected numbers need no
        // QFETCH.
        QTEST(series.durationMinutes(), "minutes");
        QTEST(series.durationHours(), "hours");
    }

    void peak_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<int>("index");
        // The value 5 stands at indexes 2 and 3; the earlier one must win, so a later equal value
        // may not replace the peak.
        QTest::newRow("first of equal maxima") << QList<double>{0, 2, 5, 5, 1} << 2;
        QTest::newRow("all negative") << QList<double>{-1, -2} << 0;
        QTest::newRow("all zero") << QList<double>{0, 0, 0} << 0;
        QTest::newRow("last") << QList<double>{1, 2, 3} << 2;
        QTest::newRow("negatives before the peak") << QList<double>{-5, -1, 0.5, 0.25} << 2;
    }

    void peak()
    {
        QFETCH(QList<double>, values);
        QFETCH(int, index);
        const Timeseries series = makeSeries(values, 5);
        const TimeseriesIterator peak = series.peak();
        QCOMPARE(peak.currentIndex(), index);
        // Time counts from the start of the series: a peak at index 2 with a step of 5 lies at 10
        // minutes.
        QCOMPARE(peak.time(), index * 5);
        QCOMPARE(peak.value(), values.at(index));
    }

    void walk()
    {
        const Timeseries series = makeSeries({4.0, 7.5, 2.0}, 10);
        QList<int> times;
        QList<double> values;
        for (TimeseriesIterator it = series.begin(); it != series.end(); ++it) {
            times.append(it.time());
            values.append(it.value());
        }
        QCOMPARE(times, (QList<int>{0, 10, 20}));
        QCOMPARE(values, series.values());

        // The end is one past the last value, index 3 here, so it must be stepped back once before
        // it can be read.
        TimeseriesIterator it = series.end();
        --it;
        QCOMPARE(it.currentIndex(), 2);
        QCOMPARE(it.value(), 2.0);
        QVERIFY(it == series.atIndex(2));
        QCOMPARE(series.timeAtIndex(1), 10);
        QCOMPARE(series.valueAtIndex(1), 7.5);

        // Same index on another series with the same values is another position.
        const Timeseries copy = series;
        // Equality therefore depends on which series object an iterator belongs to, and a loop
        // must take its begin and end from the same object.
        QVERIFY(copy.begin() != series.begin());
        QVERIFY(!(copy.begin() == series.begin()));
    }

    // Out-of-range indexes are reported by a debug message but not clamped: times are still index
    // times step, and positions keep the index asked for, while values fall back to 0.
    // ignoreMessage has to come before the call it covers, and it fails the test if the message
    // does not appear, so each pair checks both the message and the result.
    void outOfRange()
    {
        const Timeseries series = makeSeries(QList<double>(36, 1.0), 5);
        const char *greater = "ERROR: index is greater than timeseries range";
        const char *less = "ERROR: index is less than 0";

        QTest::ignoreMessage(QtDebugMsg, greater);
        // Index 36 is the first one past the 36 values; 36 times 5 gives 180, which is also the
        // length of the series in minutes.
        QCOMPARE(series.timeAtIndex(36), 180);

        QTest::ignoreMessage(QtDebugMsg, less);
        QCOMPARE(series.timeAtIndex(-1), -5);

        QTest::ignoreMessage(QtDebugMsg, greater);
        QCOMPARE(series.valueAtIndex(36), 0.0);

        QTest::ignoreMessage(QtDebugMsg, less);
        QCOMPARE(series.valueAtIndex(-3), 0.0);

        QTest::ignoreMessage(QtDebugMsg, greater);
        QCOMPARE(series.atIndex(40).currentIndex(), 40);

        QTest::ignoreMessage(QtDebugMsg, greater);
        // In an empty series index 0 is already past the end.
        QCOMPARE(Timeseries().valueAtIndex(0), 0.0);
    }
};

MORNVALE_TEST(tst_Timeseries);
#include "tst_Timeseries.moc"
