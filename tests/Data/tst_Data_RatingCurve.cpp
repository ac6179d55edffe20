// Control-device discharges are read off rating curves: interpolation inside the table,
// extrapolation above it, nothing below it, and no division by zero on a damaged table.
#include "Data/Data_RatingCurve.h"
#include "Data/Data_RatingCurveManager.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <cmath>
#include <limits>

using Records = QList<Data_RatingCurveRecord>;
// QTest carries table cells as meta-type values, so the record list has to be declared before it
// can be a column type or be fetched by interpolate().
Q_DECLARE_METATYPE(Records)

namespace {
// Start value for the index output. No segment can have a negative number, so a row that expects
// it back proves that interpolateDischarge() left the caller's variable alone.
constexpr qint32 untouched = -7;
}

// Checks the curve's plain storage first, then interpolation through a table of rows that
// interpolate() runs one by one, then the manager's list of curves.
class tst_Data_RatingCurve : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void curve()
    {
        Data_RatingCurve curve;
        QCOMPARE(curve.name(), QString());
        QVERIFY(curve.listRatingCurveRecords().isEmpty());
        QCOMPARE(curve.relativeTo(), RatingCurveRelativeTo(0));
        curve.m_Name = QStringLiteral("Weir box");
        curve.setRelativeTo(1);
        curve.setRatingCurve({{10.0, 0.0}, {11.0, 2.0}});
        QCOMPARE(curve.name(), QStringLiteral("Weir box"));
        QCOMPARE(curve.relativeTo(), RatingCurveRelativeTo(1));
        QCOMPARE(curve.listRatingCurveRecords().size(), 2);
        QVERIFY(curve.listRatingCurveRecords().at(1).m_Discharge == 2.0);
        // A second call replaces the table instead of appending to it: the size drops from 2 to 1.
        curve.setRatingCurve({{0.5, 0.1}});
        QCOMPARE(curve.listRatingCurveRecords().size(), 1);
        QVERIFY(curve.listRatingCurveRecords().at(0).m_Elevation == 0.5);
    }

    void interpolate_data()
    {
        // Each row below streams its cells in this column order, and interpolate() fetches them by
        // these names.
        QTest::addColumn<Records>("records");
        QTest::addColumn<double>("elevation");
        QTest::addColumn<double>("discharge");
        QTest::addColumn<qint32>("segment");
        QTest::addColumn<QString>("debugLine"); // start of the expected debug line, if any

        const Records two{{10.0, 0.0}, {11.0, 2.0}};
        const Records three{{10.0, 0.0}, {11.0, 2.0}, {12.0, 3.0}};
        const QString sameElevation = QStringLiteral("ERROR: rating curve");
        QTest::newRow("no records") << Records{} << 10.0 << 0.0 << untouched << "";
        // A segment needs two records, so a lone record gives 0 even at its own elevation, not its
        // discharge of 5.
        QTest::newRow("one record") << Records{{10.0, 5.0}} << 10.0 << 0.0 << untouched << "";
        QTest::newRow("below the table") << two << 9.9 << 0.0 << untouched << "";
        QTest::newRow("at the first record") << two << 10.0 << 0.0 << 0 << "";
        QTest::newRow("halfway") << two << 10.5 << 1.0 << 0 << "";
        QTest::newRow("at the last record") << two << 11.0 << 2.0 << 0 << "";
        // The last segment is extended upwards: it rises 2 per unit of elevation, so one unit
        // above 11.0 gives 2 + 2 = 4.
        QTest::newRow("above the table") << two << 12.0 << 4.0 << 0 << "";
        QTest::newRow("second segment") << three << 11.5 << 2.5 << 1 << "";
        // Elevation 11.0 ends segment 0 and starts segment 1. Both give 2.0, so only the reported
        // index shows which one was used.
        QTest::newRow("at an inner record, first segment wins") << three << 11.0 << 2.0 << 0 << "";
        QTest::newRow("above three records") << three << 13.0 << 4.0 << 1 << "";
        // Uneven spacing: 0.7 lies halfway between 0.4 and 1.0, so the result is 0.02 + 0.5 * 0.03
        // = 0.035.
        QTest::newRow("heads") << Records{{0.0, 0.0}, {0.4, 0.02}, {1.0, 0.05}} << 0.7 << 0.035 << 1 << "";
        // NaN fails every comparison, so it is neither below the table nor inside a segment. The
        // result is 0, with a debug line and no index.
        QTest::newRow("not a number") << three << std::numeric_limits<double>::quiet_NaN() << 0.0 << untouched
                                      << "ERROR: no rating curve segment";
        // Damaged tables: two records at one elevation.
        QTest::newRow("first two at one elevation")
            << Records{{10.0, 0.0}, {10.0, 3.0}, {11.0, 4.0}} << 10.0 << 0.0 << 0 << sameElevation;
        // The same table works beyond the step: segment 1 gives 3 + 0.5 * 1 = 3.5, and no message
        // is expected.
        QTest::newRow("past a step") << Records{{10.0, 0.0}, {10.0, 3.0}, {11.0, 4.0}} << 10.5 << 3.5 << 1
                                     << "";
        // Extending the last segment would divide by 11.0 - 11.0, so the last record's discharge
        // is expected instead.
        QTest::newRow("above a vertical last segment")
            << Records{{10.0, 0.0}, {11.0, 2.0}, {11.0, 5.0}} << 12.0 << 5.0 << 1 << sameElevation;
        // Segment 0 already contains 11.0, so the vertical segment is not used and nothing is
        // logged.
        QTest::newRow("at a vertical last segment")
            << Records{{10.0, 0.0}, {11.0, 2.0}, {11.0, 5.0}} << 11.0 << 2.0 << 0 << "";
        QTest::newRow("all at one elevation")
            << Records{{10.0, 1.0}, {10.0, 2.0}} << 10.0 << 1.0 << 0 << sameElevation;
    }

    void interpolate()
    {
        QFETCH(Records, records);
        QFETCH(double, elevation);
        QFETCH(double, discharge);
        QFETCH(qint32, segment);
        QFETCH(QString, debugLine);
        Data_RatingCurve curve;
        curve.setRatingCurve(records);
        // One ignoreMessage() covers one message and fails the test if that message never comes,
        // so this has to run before each of the two lookups.
        const auto expectDebugLine = [&debugLine] {
            if (!debugLine.isEmpty())
                QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QLatin1Char('^') + debugLine));
        };

        qint32 index = untouched;
        expectDebugLine();
        const double got = curve.interpolateDischarge(elevation, &index);
        // Values such as 0.035 have no exact binary form, hence a tolerance. A failure prints 17
        // digits, enough to show the exact double.
        QVERIFY2(std::abs(got - discharge) < 1e-12, QByteArray::number(got, 'g', 17));
        QCOMPARE(index, segment);
        // The index is optional.
        expectDebugLine();
        QVERIFY(std::abs(curve.interpolateDischarge(elevation) - discharge) < 1e-12);
    }

    void manager()
    {
        Data_RatingCurveManager manager;
        QVERIFY(manager.listRatingCurves().isEmpty());
        auto *first = new Data_RatingCurve;
        auto *second = new Data_RatingCurve;
        manager.m_ListRatingCurves = {first, second};
        QCOMPARE(manager.listRatingCurves(), (QList<Data_RatingCurve *>{first, second}));
        // The list handed out is a copy.
        QList<Data_RatingCurve *> copy = manager.listRatingCurves();
        copy.removeFirst();
        QCOMPARE(manager.listRatingCurves().size(), 2);
    }
};

MORNVALE_TEST(tst_Data_RatingCurve);
#include "tst_Data_RatingCurve.moc"
