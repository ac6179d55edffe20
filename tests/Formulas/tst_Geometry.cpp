// Plan geometry: distances, guarded inverse trigonometry, slopes and closest points, each against
// values worked out by hand.
#include "Formulas/Geometry.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace Formulas::Geometry;

// Slots with a _data partner run once per table row, the others once. QCOMPARE on doubles allows a
// relative error of about 1e-12, so checks that need a tighter or an absolute bound use QVERIFY
// instead.
class tst_Geometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void distance()
    {
        QCOMPARE(distanceBetweenTwoPoints(QPointF(0, 0), QPointF(3, 4)), 5.0);
        QCOMPARE(distanceBetweenTwoPoints(QPointF(-1, -1), QPointF(2, 3)), 5.0);
        // Coinciding points must give exactly 0, as a relative tolerance around 0 leaves no room.
        QCOMPARE(distanceBetweenTwoPoints(QPointF(7, 7), QPointF(7, 7)), 0.0);
        // 1000000.3 squared is 1000000600000.09, held in single precision as 1000000585728; its
        // single-precision root is 1000000.3125 (steps of 1/16 at this size).
        const double far = distanceBetweenTwoPoints(QPointF(0, 0), QPointF(1000000.3, 0));
        // Compared with == to pin the single-precision result. Double precision throughout would
        // give about 1000000.3, which is 0.0125 less, so widening the arithmetic changes results
        // and fails here.
        QVERIFY(far == 1000000.3125);
    }

    // Rounding can push a ratio just past 1, where std::acos and std::asin return NaN. An excess
    // of 1e-13 must be clamped silently; 1.1 or -2.0 is clamped as well but also reported.
    void inverseTrigonometry_data()
    {
        QTest::addColumn<bool>("cosine");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("reported");
        const double pi = 3.141592653589793;
        QTest::newRow("acos inside") << true << 0.5 << pi / 3 << false;
        QTest::newRow("acos just above 1") << true << 1.0 + 1e-13 << 0.0 << false;
        QTest::newRow("acos just below -1") << true << -1.0 - 1e-13 << pi << false;
        QTest::newRow("acos far above 1") << true << 1.1 << 0.0 << true;
        QTest::newRow("asin inside") << false << 0.5 << pi / 6 << false;
        QTest::newRow("asin just above 1") << false << 1.0 + 1e-13 << pi / 2 << false;
        QTest::newRow("asin far below -1") << false << -2.0 << -pi / 2 << true;
    }

    void inverseTrigonometry()
    {
        QFETCH(bool, cosine);
        QFETCH(double, value);
        QFETCH(double, expected);
        QFETCH(bool, reported);
        // The expectation must be set before the call. Qt Test fails the row if the announced
        // message never arrives.
        if (reported)
            QTest::ignoreMessage(QtDebugMsg, cosine ? "ERROR: acos() input tolerance exceeded"
                                                    : "ERROR: asin() input tolerance exceeded");
        const double got = cosine ? acos_SAFE(value) : asin_SAFE(value);
        // A NaN fails this too, because a comparison with NaN is false. The bound is absolute
        // since some rows expect 0.
        QVERIFY2(std::fabs(got - expected) < 1e-15, qPrintable(QString::number(got, 'g', 17)));
    }

    void slopes()
    {
        double intercept = 0.0;
        // The intercept comes back through the pointer: slope (5 - 1) / (2 - 0) = 2, and the line
        // meets x = 0 at y = 1.
        QCOMPARE(slopeOfLine(QPointF(0, 1), QPointF(2, 5), &intercept), 2.0);
        QCOMPARE(intercept, 1.0);
        QCOMPARE(slopeOfLine(QPointF(4, 0), QPointF(0, 2), &intercept), -0.5);
        QCOMPARE(intercept, 2.0);
        // The intercept argument can be left out. A vertical line gives an infinite slope, whose
        // sign is not checked here, while two equal points define no direction and give NaN.
        QVERIFY(std::isinf(slopeOfLine(QPointF(1, 0), QPointF(1, 3))));
        QVERIFY(std::isnan(slopeOfLine(QPointF(1, 3), QPointF(1, 3))));
        // Perpendicular slopes multiply to -1: 2 gives -0.5, and -0.25 gives 4.
        QCOMPARE(perpendicularSlopeToLine(2.0), -0.5);
        QCOMPARE(perpendicularSlopeToLine(-0.25), 4.0);
        // Angles are in radians, so slope 1 is pi / 4 and pi / 3 leads back to tan(pi / 3) =
        // sqrt(3).
        QCOMPARE(slopeOfLineToAngle(1.0), 3.141592653589793 / 4);
        QCOMPARE(slopeOfLineFromAngle(3.141592653589793 / 3), std::sqrt(3.0));
    }

    // onLine is the foot of the perpendicular from p on the endless line; onSegment is the same
    // foot, held at the nearer end when it falls outside a to b. The two columns agree where the
    // foot is inside. Several rows list the ends in descending order, so the result must not
    // depend on which end comes first.
    void closestPoints_data()
    {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QPointF>("onSegment");
        QTest::addColumn<QPointF>("onLine");
        QTest::newRow("vertical, level with inside")
            << QPointF(2, 5) << QPointF(2, 1) << QPointF(7, 3) << QPointF(2, 3) << QPointF(2, 3);
        // The foot at y = 9 lies above the segment's top at y = 5, so the segment answers with
        // that end.
        QTest::newRow("vertical, above top")
            << QPointF(2, 1) << QPointF(2, 5) << QPointF(0, 9) << QPointF(2, 5) << QPointF(2, 9);
        QTest::newRow("vertical, below bottom")
            << QPointF(2, 1) << QPointF(2, 5) << QPointF(0, -1) << QPointF(2, 1) << QPointF(2, -1);
        QTest::newRow("horizontal, inside")
            << QPointF(4, 1) << QPointF(0, 1) << QPointF(3, -6) << QPointF(3, 1) << QPointF(3, 1);
        QTest::newRow("horizontal, beyond right")
            << QPointF(0, 1) << QPointF(4, 1) << QPointF(9, 0) << QPointF(4, 1) << QPointF(9, 1);
        QTest::newRow("sloped, foot inside")
            << QPointF(0, 0) << QPointF(4, 4) << QPointF(0, 4) << QPointF(2, 2) << QPointF(2, 2);
        // The foot of (10, 0) on y = x is (5, 5), past the end at (4, 4).
        QTest::newRow("sloped, beyond b")
            << QPointF(0, 0) << QPointF(4, 4) << QPointF(10, 0) << QPointF(4, 4) << QPointF(5, 5);
        QTest::newRow("sloped, before a")
            << QPointF(4, 4) << QPointF(0, 0) << QPointF(-3, -1) << QPointF(0, 0) << QPointF(-2, -2);
        // Foot of (5, 0) on y = 2 - x/2: a + 2.4 * (2, -1) = (4.8, -0.4), past b.
        QTest::newRow("falling line")
            << QPointF(0, 2) << QPointF(4, 0) << QPointF(5, 0) << QPointF(4, 0) << QPointF(4.8, -0.4);
        // Foot of (0, 0) on the same line: a + 0.4 * (2, -1) = (0.8, 1.6), inside.
        QTest::newRow("falling line, inside")
            << QPointF(0, 2) << QPointF(4, 0) << QPointF(0, 0) << QPointF(0.8, 1.6) << QPointF(0.8, 1.6);
    }

    void closestPoints()
    {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(QPointF, p);
        // QTEST compares with the named column of the current row, so the expected points need no
        // QFETCH.
        QTEST(closestPointOnLineSegment(a, b, p), "onSegment");
        QTEST(closestPointOnLine(a, b, p), "onLine");
    }
};

MORNVALE_TEST(tst_Geometry);
#include "tst_Geometry.moc"
