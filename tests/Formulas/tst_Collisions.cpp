// Where a conduit's centre line meets a node symbol: crossings of infinite lines with circles,
// segments, rectangles and whole collision shapes, against points worked out by hand.
#include "Formulas/Collisions.h"
#include "PrimitiveCollisionShape.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace Formulas::Collisions;

namespace {

// Feeds the shapes row that passes this as a slope with the vertical flag off, where the intercept
// column must then be read as an x position.
const double inf = std::numeric_limits<double>::infinity();
// A 45 degree line covers length / root2 along each axis, so a radius of 5 reaches about 3.54 in x
// and in y. It is also half the diagonal of a 2 by 2 square.
const double root2 = std::sqrt(2.0);

// "m:<slope>" for a sloped line, "v" for a vertical one.
Maybe<double> lineSlope(const QString &line)
{
    return line == QLatin1String("v") ? Maybe<double>() : Maybe<double>(line.mid(2).toDouble());
}

} // namespace

// Qt Test calls a slot ending in _data first to fill a table, then runs the slot of the same name
// once per row. QFETCH finds columns by name and type at run time, so both slots must change
// together. twoSlopedLines has no table and runs once. The point order fixed by circles matters to
// shapes, where a tie in distance goes to the first crossing.
class tst_Collisions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // interceptOrX is the intercept of y = slope * x + intercept, or the x of the line when
    // vertical is set; the slope column is then an unused 0. The order of the points is part of
    // the expectation: larger x first for a sloped line, larger y first for a vertical one.
    void circles_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<double>("slope");
        QTest::addColumn<double>("interceptOrX");
        QTest::addColumn<QPointF>("center");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QList<QPointF>>("points");
        QTest::newRow("through the centre")
            << false << 0.0 << 0.0 << QPointF(0, 0) << 1.0 << QList<QPointF>{{1, 0}, {-1, 0}};
        // The line y = 1 is exactly one radius from the centre, which must count as one crossing
        // and not as two equal ones.
        QTest::newRow("tangent") << false << 0.0 << 1.0 << QPointF(0, 0) << 1.0 << QList<QPointF>{{0, 1}};
        QTest::newRow("miss") << false << 0.0 << 2.0 << QPointF(0, 0) << 1.0 << QList<QPointF>{};
        // y = x through a circle of radius 5 about (1, 1): (1 +- 5/sqrt2, same).
        QTest::newRow("diagonal off origin")
            << false << 1.0 << 0.0 << QPointF(1, 1) << 5.0
            << QList<QPointF>{{1 + 5 / root2, 1 + 5 / root2}, {1 - 5 / root2, 1 - 5 / root2}};
        QTest::newRow("vertical tangent")
            << true << 0.0 << 0.0 << QPointF(1, 2) << 1.0 << QList<QPointF>{{0, 2}};
        QTest::newRow("vertical through")
            << true << 0.0 << 1.0 << QPointF(1, 2) << 1.0 << QList<QPointF>{{1, 3}, {1, 1}};
        // x = 4 on a circle of radius 5 about (0, 0): y = +-3.
        QTest::newRow("vertical off centre")
            << true << 0.0 << 4.0 << QPointF(0, 0) << 5.0 << QList<QPointF>{{4, 3}, {4, -3}};
        // x = 3 lies 2 from the centre at x = 1, more than the radius of 1.
        QTest::newRow("vertical miss") << true << 0.0 << 3.0 << QPointF(1, 2) << 1.0 << QList<QPointF>{};
    }

    void circles()
    {
        QFETCH(bool, vertical);
        QFETCH(double, slope);
        QFETCH(double, interceptOrX);
        QFETCH(QPointF, center);
        QFETCH(double, radius);
        QFETCH(QList<QPointF>, points);
        const CircleIntersection crossing =
            vertical ? intersectionInfiniteVerticalLineAndCircle(interceptOrX, center.x(), center.y(), radius)
                     : intersectionInfiniteSlopedLineAndCircle(slope, interceptOrX, center.x(), center.y(),
                                                               radius);
        QCOMPARE(crossing.count, int(points.size()));
        // value() falls back to (0, 0) when the row lists fewer points, so these two lines also
        // require unused points to be (0, 0). The tangent row, for example, expects a count of 1
        // and point2 at the origin.
        QCOMPARE(crossing.point1, points.value(0, QPointF(0, 0)));
        QCOMPARE(crossing.point2, points.value(1, QPointF(0, 0)));
    }

    void twoSlopedLines()
    {
        // Has to exist before the calls whose messages it is to collect.
        PopUpRecorder recorder;
        QCOMPARE(intersectionOfTwoInfiniteSlopedLines(1.0, 0.0, -1.0, 2.0), QPointF(1, 1));
        // 0.5x + 1 = 2x - 2 gives x = 2, and y = 2 on both lines.
        QCOMPARE(intersectionOfTwoInfiniteSlopedLines(0.5, 1.0, 2.0, -2.0), QPointF(2, 2));
        // Checked before the parallel call, so that the single message counted further down can
        // only come from that call.
        QVERIFY(recorder.messages.isEmpty());

        // Equal slopes with different intercepts never meet. The function still returns a point,
        // but with an x that is infinite or NaN, and reports the case in a pop-up; callers that
        // want silence must test for parallel lines first.
        const QPointF parallel = intersectionOfTwoInfiniteSlopedLines(2.0, 0.0, 2.0, 1.0);
        QVERIFY(!std::isfinite(parallel.x()));
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.first().title, QStringLiteral("ERROR"));
        QCOMPARE(recorder.messages.first().text,
                 QStringLiteral("No intersection of parallel lines (to be handled by calling function"));
        QCOMPARE(recorder.messages.first().level, 3);
    }

    // The line column uses the notation of lineSlope(). Rows without a crossing expect the point
    // (0, 0), which is also a genuine crossing in the first row, so only found tells the two
    // apart.
    void boundedLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("interceptOrX");
        QTest::addColumn<QPointF>("end1");
        QTest::addColumn<QPointF>("end2");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QPointF>("point");
        // The ends belong to the segment: y = 0 touches it at its lower end and counts as a hit.
        QTest::newRow("horizontal line at a vertical segment's end")
            << "m:0" << 0.0 << QPointF(0, 0) << QPointF(0, 5) << true << QPointF(0, 0);
        QTest::newRow("horizontal line past a vertical segment")
            << "m:0" << 5.5 << QPointF(0, 0) << QPointF(0, 5) << false << QPointF(0, 0);
        QTest::newRow("sloped line across a sloped segment")
            << "m:1" << 0.0 << QPointF(0, 2) << QPointF(2, 0) << true << QPointF(1, 1);
        // The segment lies on y = 6 - x, which meets y = x at (3, 3). That is past the end at x =
        // 2, so the crossing is rejected.
        QTest::newRow("sloped line beyond a sloped segment")
            << "m:1" << 0.0 << QPointF(0, 6) << QPointF(2, 4) << false << QPointF(0, 0);
        QTest::newRow("parallel, no pop-up")
            << "m:1" << 0.0 << QPointF(0, 1) << QPointF(2, 3) << false << QPointF(0, 0);
        // The ends run from right to left here, so the range check must not assume that end1 has
        // the smaller x.
        QTest::newRow("sloped line across a horizontal segment")
            << "m:1" << 0.0 << QPointF(3, 1) << QPointF(0, 1) << true << QPointF(1, 1);
        // y = x + 5 reaches the height y = 1 at x = -4, left of the segment's start at x = 0.
        QTest::newRow("sloped line left of a horizontal segment")
            << "m:1" << 5.0 << QPointF(0, 1) << QPointF(3, 1) << false << QPointF(0, 0);
        QTest::newRow("vertical line across a sloped segment")
            << "v" << 1.0 << QPointF(0, 0) << QPointF(2, 2) << true << QPointF(1, 1);
        QTest::newRow("vertical line at a segment's end")
            << "v" << 2.0 << QPointF(0, 0) << QPointF(2, 4) << true << QPointF(2, 4);
        QTest::newRow("vertical line beside a segment")
            << "v" << 2.5 << QPointF(0, 0) << QPointF(2, 4) << false << QPointF(0, 0);
        // The line runs along the whole segment. With no single crossing point to give, the result
        // is not found rather than one of the ends.
        QTest::newRow("vertical line and vertical segment")
            << "v" << 0.0 << QPointF(0, 0) << QPointF(0, 4) << false << QPointF(0, 0);
        // A segment whose ends coincide is a point: only a line through it meets it.
        QTest::newRow("sloped line through a point segment")
            << "m:2" << 1.0 << QPointF(1, 3) << QPointF(1, 3) << true << QPointF(1, 3);
        QTest::newRow("sloped line missing a point segment")
            << "m:2" << 0.0 << QPointF(1, 3) << QPointF(1, 3) << false << QPointF(0, 0);
    }

    void boundedLines()
    {
        QFETCH(QString, line);
        QFETCH(double, interceptOrX);
        QFETCH(QPointF, end1);
        QFETCH(QPointF, end2);
        PopUpRecorder recorder;
        const BoundedLineIntersection crossing =
            intersectionInfiniteLineAndBoundedLine(lineSlope(line), interceptOrX, end1, end2);
        QTEST(crossing.found, "found");
        QTEST(crossing.point, "point");
        // Holds for the parallel row too: the bounded version must settle that case without the
        // pop-up that intersectionOfTwoInfiniteSlopedLines raises.
        QVERIFY(recorder.messages.isEmpty());
    }

    // The expected points follow the edges in the order of the corners listed below: first to
    // second, second to third, third to fourth, fourth to first. For y = 0 the right edge is
    // therefore hit before the left one, giving (2, 0) and then (-2, 0).
    void rectangles_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("interceptOrX");
        QTest::addColumn<QPointF>("center");
        QTest::addColumn<double>("length1");
        QTest::addColumn<double>("length2");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<QList<QPointF>>("points");
        // Corners of a 4 by 2 rectangle about the origin: (-2,-1), (2,-1), (2,1), (-2,1).
        QTest::newRow("through the middle")
            << "m:0" << 0.0 << QPointF(0, 0) << 4.0 << 2.0 << 0.0 << QList<QPointF>{{2, 0}, {-2, 0}};
        // y = x + 3 meets only the corner (-2, 1). The top and the left edge share it and each
        // report it, so the same point is expected twice.
        QTest::newRow("through a corner")
            << "m:1" << 3.0 << QPointF(0, 0) << 4.0 << 2.0 << 0.0 << QList<QPointF>{{-2, 1}, {-2, 1}};
        QTest::newRow("miss") << "m:0" << 1.5 << QPointF(0, 0) << 4.0 << 2.0 << 0.0 << QList<QPointF>{};
        // A quarter turn about (10, 5) stands length 1 along y: corners (9,7), (9,3), (11,3), (11,7).
        QTest::newRow("quarter turn, vertical line")
            << "v" << 10.0 << QPointF(10, 5) << 4.0 << 2.0 << 90.0 << QList<QPointF>{{10, 3}, {10, 7}};
        // An eighth turn of a 2 by 2 square: corners (-r2,0), (0,-r2), (r2,0), (0,r2).
        QTest::newRow("eighth turn") << "m:0" << 0.5 << QPointF(0, 0) << 2.0 << 2.0 << 45.0
                                     << QList<QPointF>{{root2 - 0.5, 0.5}, {0.5 - root2, 0.5}};
    }

    void rectangles()
    {
        QFETCH(QString, line);
        QFETCH(double, interceptOrX);
        QFETCH(QPointF, center);
        QFETCH(double, length1);
        QFETCH(double, length2);
        QFETCH(double, rotation);
        QFETCH(QList<QPointF>, points);
        const QList<QPointF> got = intersectionInfiniteLineAndRectangle(
            lineSlope(line), interceptOrX, center.x(), center.y(), length1, length2, rotation);
        // Comes first because a failed QCOMPARE leaves the function, which keeps points.at(i)
        // below within range.
        QCOMPARE(got.size(), points.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            // An absolute tolerance absorbs the rounding left by the sine and cosine of the
            // rotation. The index is printed to show which point was off.
            QVERIFY2(std::fabs(got.at(i).x() - points.at(i).x()) < 1e-12, qPrintable(QString::number(i)));
            QVERIFY2(std::fabs(got.at(i).y() - points.at(i).y()) < 1e-12, qPrintable(QString::number(i)));
        }
    }

    // The reference point decides which crossing is returned when a shape has several: the nearest
    // one. Rows with at most one crossing leave it at the origin.
    void shapes_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<double>("slope");
        QTest::addColumn<double>("interceptOrX");
        QTest::addColumn<QPointF>("reference");
        QTest::addColumn<PrimitiveCollisionShape>("shape");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QPointF>("point");

        PrimitiveCollisionShape slopedLine;
        slopedLine.setShape_InfiniteSlopedLine(-1.0, 2.0);
        PrimitiveCollisionShape steepLine;
        steepLine.setShape_InfiniteSlopedLine(2.0, 1.0);
        PrimitiveCollisionShape verticalLine;
        verticalLine.setShape_InfiniteVerticalLine(3.0);
        PrimitiveCollisionShape segment;
        segment.setShape_BoundedLine(QPointF(0, 2), QPointF(2, 0));
        PrimitiveCollisionShape circle;
        circle.setShape_Circle(QPointF(5, 0), 1.0);
        PrimitiveCollisionShape rectangle;
        rectangle.setShape_Rectangle(QPointF(0, 0), 4.0, 2.0, 0.0);
        PrimitiveCollisionShape empty;
        // A custom shape has a centre but no outline of its own, so without linework there is
        // nothing to hit.
        empty.setShape_Custom(QPointF(10, 10));
        QPainterPath hook;
        hook.moveTo(-1, -1);
        hook.lineTo(1, -1);
        hook.lineTo(1, 1);
        // The hook is placed about (10, 10), giving segments from (9, 9) to (11, 9) and on to (11,
        // 11). The line y = 10 meets only the second, at (11, 10).
        PrimitiveCollisionShape custom = empty;
        custom.setLinework(hook);
        // Linework beside a circle is relative to its centre: the segment x = 5.5 next to (5, 0).
        QPainterPath bar;
        bar.moveTo(0.5, -3);
        bar.lineTo(0.5, 3);
        PrimitiveCollisionShape circleWithBar = circle;
        circleWithBar.setLinework(bar);
        // Linework of a bounded line is absolute; a curve crossing the line is not linework.
        QPainterPath absolute;
        absolute.moveTo(-3, -5);
        absolute.lineTo(-3, 5);
        absolute.cubicTo(-2, 5, 2, -5, 3, -5);
        PrimitiveCollisionShape segmentWithLinework = segment;
        segmentWithLinework.setLinework(absolute);

        QTest::newRow("sloped line and sloped shape")
            << false << 1.0 << 0.0 << QPointF() << slopedLine << true << QPointF(1, 1);
        // Both lines have slope -1. The function must return an empty result without a pop-up,
        // since shapes() checks for messages on every row.
        QTest::newRow("parallel to the shape")
            << false << -1.0 << 7.0 << QPointF() << slopedLine << false << QPointF();
        QTest::newRow("vertical line and sloped shape")
            << true << 0.0 << 3.0 << QPointF() << steepLine << true << QPointF(3, 7);
        QTest::newRow("sloped line and vertical shape")
            << false << 2.0 << 1.0 << QPointF() << verticalLine << true << QPointF(3, 7);
        QTest::newRow("vertical line and vertical shape")
            << true << 0.0 << 1.0 << QPointF() << verticalLine << false << QPointF();
        QTest::newRow("bounded line") << false << 1.0 << 0.0 << QPointF() << segment << true << QPointF(1, 1);
        QTest::newRow("circle, near side")
            << false << 0.0 << 0.0 << QPointF(0, 0) << circle << true << QPointF(4, 0);
        QTest::newRow("circle, far side")
            << false << 0.0 << 0.0 << QPointF(10, 0) << circle << true << QPointF(6, 0);
        // (6, 0) and (4, 0) are both sqrt(10) from (5, 3). The circle routine lists the larger x
        // first, and a later point must be strictly nearer to replace it.
        QTest::newRow("circle, equal distances keep the first")
            << false << 0.0 << 0.0 << QPointF(5, 3) << circle << true << QPointF(6, 0);
        QTest::newRow("infinite slope is vertical")
            << false << inf << 5.0 << QPointF(5, -9) << circle << true << QPointF(5, -1);
        // Read as a sloped line, y = 5 would miss the circle. As x = 5 it crosses at (5, 1) and
        // (5, -1), and the first is nearer to (5, 9).
        QTest::newRow("vertical flag wins over the slope")
            << true << 0.0 << 5.0 << QPointF(5, 9) << circle << true << QPointF(5, 1);
        // The outline and the linework compete: the circle's crossings are 0.6 and 1.4 away from x
        // = 5.4, the bar at 5.5 only 0.1.
        QTest::newRow("linework relative to a circle")
            << false << 0.0 << 0.0 << QPointF(5.4, 0) << circleWithBar << true << QPointF(5.5, 0);
        // The edge order yields (2, 0) first, but (-2, 0) is 8 from the reference against 12, so
        // distance decides and not order.
        QTest::newRow("rectangle") << false << 0.0 << 0.0 << QPointF(-10, 0) << rectangle << true
                                   << QPointF(-2, 0);
        QTest::newRow("custom without linework")
            << false << 0.0 << 10.0 << QPointF() << empty << false << QPointF();
        QTest::newRow("custom linework about its centre")
            << false << 0.0 << 10.0 << QPointF() << custom << true << QPointF(11, 10);
        // The linework gives (-3, 0), 7 from the reference, and the segment itself ends at (2, 0),
        // 12 away.
        QTest::newRow("absolute linework, curves skipped")
            << false << 0.0 << 0.0 << QPointF(-10, 0) << segmentWithLinework << true << QPointF(-3, 0);
        QTest::newRow("default shape")
            << false << 1.0 << 0.0 << QPointF() << PrimitiveCollisionShape() << false << QPointF();
    }

    void shapes()
    {
        QFETCH(bool, vertical);
        QFETCH(double, slope);
        QFETCH(double, interceptOrX);
        QFETCH(QPointF, reference);
        QFETCH(PrimitiveCollisionShape, shape);
        QFETCH(bool, found);
        QFETCH(QPointF, point);
        PopUpRecorder recorder;
        Maybe<QPointF> got =
            collisionPointBetweenInfiniteLineAndShape(vertical, slope, interceptOrX, reference, shape);
        QCOMPARE(got.hasValue(), found);
        // An empty result has no value to read. The comparison above has already returned if the
        // result and the row disagree.
        if (found)
            QCOMPARE(got.value(), point);
        QVERIFY(recorder.messages.isEmpty());
    }
};

MORNVALE_TEST(tst_Collisions);
#include "tst_Collisions.moc"
