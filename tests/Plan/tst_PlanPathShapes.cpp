// The conduit, lateral conduit and link paths end where the engineer expects at every direction
// and at surveyed coordinates, and degenerate input gives an empty path instead of NaN. Expected
// points are worked out by hand: a pipe along +x from the origin between circles of radius 0.5 has
// its walls at y = +-w/2, crossing the circles at x = sqrt(0.25 - (w/2)^2); rotating and moving
// that picture gives every other direction.
#include "Plan/Plan_PathManager.h"
#include "Plan/Plan_Pens.h"
#include "PrimitiveCollisionShape.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <cmath>

namespace {

using Segments = QList<QLineF>;

// Every straight piece of the path, in drawing order.
Segments planTestSegments(const QPainterPath &path)
{
    // `current` is the end of the previous element, so a move gives no segment but sets the start
    // of the next line. Curve elements only carry `current` along: round parts of a path drop out
    // of the result, and a closing side counts because Qt stores it as a line.
    Segments segments;
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF point(element.x, element.y);
        if (element.isLineTo())
            segments.append(QLineF(current, point));
        current = point;
    }
    return segments;
}

// The tolerance is absolute and per axis. Near y = 4800000 neighbouring doubles lie about 1e-9
// apart, so rounding in the rotated points stays far below 1e-6, where an exact comparison would
// fail. A NaN coordinate makes both comparisons false and so matches nothing.
bool planTestNear(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

// Each expected segment appears once in the path, with its ends in the same order.
QString planTestMissing(const Segments &actual, const Segments &expected)
{
    // An empty string means a match; otherwise the text names what differs, ready for the failure
    // message. The order of the segments in the path does not matter, but their direction does: a
    // wall drawn from end to start counts as missing.
    QString missing;
    // The loop below only looks from expected to actual, so this count is what catches extra
    // segments in the path.
    if (actual.size() != expected.size())
        missing += QStringLiteral("%1 segments instead of %2; ").arg(actual.size()).arg(expected.size());
    for (const QLineF &e : expected) {
        bool found = false;
        for (const QLineF &a : actual)
            found = found || (planTestNear(a.p1(), e.p1()) && planTestNear(a.p2(), e.p2()));
        if (!found)
            missing += QStringLiteral("(%1, %2)-(%3, %4) ").arg(e.x1()).arg(e.y1()).arg(e.x2()).arg(e.y2());
    }
    return missing;
}

// The conduit builders take each node's outline as a collision shape; a circle lets the crossings
// be worked out with the formula at the top.
PrimitiveCollisionShape planTestCircle(const QPointF &centre, double radius)
{
    PrimitiveCollisionShape shape;
    shape.setShape_Circle(centre, radius);
    return shape;
}

// The conduit arrowhead with its tip at (tip, 0), pointing along +x, as segments.
Segments planTestArrow(double tip)
{
    // The triangle is listed as it is drawn, from the tip round and back to the tip, because
    // direction counts in the comparison. With the tip at 9.5 the base lies at x = 8.9, from y =
    // -0.18 to 0.18.
    return {QLineF(tip, 0, tip - 0.6, -0.18), QLineF(tip - 0.6, -0.18, tip - 0.6, 0.18),
            QLineF(tip - 0.6, 0.18, tip, 0)};
}

// From the picture along +x to the direction and place.
Segments planTestPlaced(const Segments &local, double degrees, const QPointF &origin)
{
    // Qt applies the operation added last to the point first, so each line is rotated about the
    // origin and then moved. At 90 degrees and (500000, 4800000) the point (9.5, 0) lands on
    // (500000, 4800009.5). With the two calls swapped, the surveyed origin itself would swing
    // round (0, 0).
    QTransform transform;
    transform.translate(origin.x(), origin.y());
    transform.rotate(degrees);
    Segments placed;
    for (const QLineF &line : local)
        placed.append(transform.map(line));
    return placed;
}

} // namespace

// Each test builds a path or pen with static calls and compares it with values written out here,
// so the tests share no state and may run in any order. A function ending in `_data` supplies the
// rows for the test of the same name. Paths are compared as lists of straight segments rather than
// as whole `QPainterPath` objects, which leaves the order of the pieces free.
class tst_PlanPathShapes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void crossingsNearestTheOtherEnd()
    {
        // Overlapping outlines: the start circle's crossing nearest the end node (3, 0), the end
        // circle's nearest the start node (1, 0); the arrow's tip touches the end outline.
        QLineF centre;
        // The first circle crosses the axis at x = -3 and 3, the second at 1 and 7. Taking 3 and 1
        // makes the centre line run backwards, from 3 to 1.
        const QPainterPath path = Plan_PathManager::conduitBetweenTwoShapes(
            QPointF(0, 0), QPointF(4, 0), 0.0, 0.0, planTestCircle(QPointF(0, 0), 3.0),
            planTestCircle(QPointF(4, 0), 3.0), &centre);
        // The arrow follows that reversed line and points along -x: tip at 1, base at 1 + 0.6 =
        // 1.6. Its first base corner is at +0.18, since half a turn takes the usual -0.18 corner
        // to the other side.
        const Segments expected{QLineF(3, 0, 1, 0), QLineF(1, 0, 1.6, 0.18), QLineF(1.6, 0.18, 1.6, -0.18),
                                QLineF(1.6, -0.18, 1, 0)};
        QCOMPARE(planTestMissing(planTestSegments(path), expected), QString());
        QCOMPARE(centre, QLineF(3, 0, 1, 0));
    }

    void wallsAndCentreLine_data()
    {
        // `lines` holds the walls or the centre line for a pipe along +x, without the arrowhead,
        // which the test adds to every row. The values streamed into a row must have exactly the
        // column types, hence 0.0 and not 0.
        QTest::addColumn<double>("inner");
        QTest::addColumn<double>("outer");
        QTest::addColumn<Segments>("lines");
        const double x = 0.458257569495584; // sqrt(0.25 - 0.2^2)
        // With circles of radius 0.5 about x = 0 and x = 10, the line is cut to 0.5 and 9.5.
        QTest::newRow("no widths: the centre line") << 0.0 << 0.0 << Segments{QLineF(0.5, 0, 9.5, 0)};
        // Half the inner width, 0.2, is the offset of each wall. A wall is cut where it meets the
        // circle itself and so reaches further than the centre line, to about 9.5417 instead of
        // 9.5.
        QTest::newRow("inner width only: two walls")
            << 0.4 << 0.0 << Segments{QLineF(x, 0.2, 10 - x, 0.2), QLineF(x, -0.2, 10 - x, -0.2)};
        // The outer walls pass beside the small circles and end on the perpendiculars.
        QTest::newRow("both widths") << 0.4 << 2.0
                                     << Segments{QLineF(x, 0.2, 10 - x, 0.2), QLineF(x, -0.2, 10 - x, -0.2),
                                                 QLineF(0, 1, 10, 1), QLineF(0, -1, 10, -1)};
    }

    void wallsAndCentreLine()
    {
        QFETCH(double, inner);
        QFETCH(double, outer);
        QFETCH(Segments, lines);
        // Every direction, horizontal and vertical included, near the origin and at surveyed
        // coordinates.
        for (const QPointF &origin : {QPointF(0, 0), QPointF(500000, 4800000)}) {
            // The directions cover both axes both ways and slanted lines in each quadrant. At 90
            // degrees the computed cosine is about 6e-17 and not zero, so near the origin the line
            // is only almost vertical, while at x = 500000 the addition rounds that away and both
            // ends share one x exactly.
            for (const double degrees : {0.0, 30.0, 90.0, 135.0, 180.0, 250.0, 270.0, 315.0}) {
                const double radians = qDegreesToRadians(degrees);
                // The end node is worked out with sine and cosine, apart from the `QTransform`
                // that places the expected segments, so the two must agree on which way angles
                // turn.
                const QPointF end = origin + 10.0 * QPointF(std::cos(radians), std::sin(radians));
                QLineF centre;
                const QPainterPath path = Plan_PathManager::conduitBetweenTwoShapes(
                    origin, end, inner, outer, planTestCircle(origin, 0.5), planTestCircle(end, 0.5),
                    &centre);
                // The tip is at 9.5 for every row: it sits where the centre line meets the end
                // circle, whatever the widths.
                const Segments expected = planTestPlaced(lines + planTestArrow(9.5), degrees, origin);
                const QString missing = planTestMissing(planTestSegments(path), expected);
                QVERIFY2(missing.isEmpty(),
                         qPrintable(QStringLiteral("%1 degrees: ").arg(degrees) + missing));
                // The centre line is handed back trimmed to both outlines in every row, including
                // those with widths, where it is not among the drawn segments.
                QVERIFY(planTestNear(centre.p1(),
                                     planTestPlaced({QLineF(0.5, 0, 9.5, 0)}, degrees, origin)[0].p1()));
                QVERIFY(planTestNear(centre.p2(),
                                     planTestPlaced({QLineF(0.5, 0, 9.5, 0)}, degrees, origin)[0].p2()));
            }
        }
    }

    void nearlyVerticalConduitIsVertical()
    {
        // The ends differ in x by 0.0005: the walls are offset in x by +-0.2 exactly, and cross the
        // end circle (centre x 0.0005) at y = 10 - sqrt(0.25 - (0.2 -+ 0.0005)^2).
        const QPainterPath path = Plan_PathManager::conduitBetweenTwoShapes(
            QPointF(0, 0), QPointF(0.0005, 10), 0.4, 0.0, planTestCircle(QPointF(0, 0), 0.5),
            planTestCircle(QPointF(0.0005, 10), 0.5));
        // Only the first two segments are compared, which relies on the walls being drawn before
        // the arrowhead. The centre line argument is left out here, as it is optional.
        const Segments walls = planTestSegments(path).mid(0, 2);
        // Both walls start at the same y because the start circle is centred on x = 0. At the
        // other end they lie 0.1995 and 0.2005 from the centre, which gives 9.541525 and 9.541961.
        // A wall that followed the slope would be 0.0005 off in x at one end, far more than the
        // tolerance.
        const Segments expected{QLineF(0.2, 0.458257569495584, 0.2, 9.541524537188739),
                                QLineF(-0.2, 0.458257569495584, -0.2, 9.541960973278478)};
        QCOMPARE(planTestMissing(walls, expected), QString());
    }

    void lateralConduitStopsAtTheCut()
    {
        // Inner width 0.2 from a circle of radius 0.5, cut 0.3 before the junction 10 away: walls
        // from x = sqrt(0.25 - 0.01) to the cut at 9.7, the arrow's tip on the cut.
        const double x = 0.4898979485566356;
        // The outer width is 0 in this test, so only the inner walls and the arrowhead are
        // expected; the tip at 9.7 puts the arrow's base at 9.1.
        const Segments local =
            Segments{QLineF(x, 0.1, 9.7, 0.1), QLineF(x, -0.1, 9.7, -0.1)} + planTestArrow(9.7);
        for (const QPointF &origin : {QPointF(0, 0), QPointF(500000, 4800000)}) {
            for (const double degrees : {0.0, 45.0, 90.0, 160.0, 180.0, 200.0, 270.0, 300.0}) {
                const double radians = qDegreesToRadians(degrees);
                const QPointF junction = origin + 10.0 * QPointF(std::cos(radians), std::sin(radians));
                QLineF centre;
                // Only the start has an outline. The other end is a bare point on the receiving
                // conduit, so the distance 0.3 takes the place of a second shape.
                const QPainterPath path = Plan_PathManager::lateralConduitFromShape(
                    origin, junction, 0.2, 0.0, planTestCircle(origin, 0.5), 0.3, &centre);
                const QString missing =
                    planTestMissing(planTestSegments(path), planTestPlaced(local, degrees, origin));
                QVERIFY2(missing.isEmpty(),
                         qPrintable(QStringLiteral("%1 degrees: ").arg(degrees) + missing));
                // This checks the distance to the junction alone; that the cut lies on the near
                // side of it follows from the walls and the arrow tip compared above.
                QVERIFY(std::abs(QLineF(centre.p2(), junction).length() - 0.3) < 1e-6);
            }
        }
    }

    void degenerateInputGivesEmptyPaths_data()
    {
        QTest::addColumn<QLineF>("line");
        QTest::addColumn<double>("trimStart");
        QTest::addColumn<double>("trimEnd");
        // Each trim fits the line by itself, but 6 + 5 = 11 exceeds the length of 10. The next two
        // rows have a single trim that is already too long.
        QTest::newRow("trims longer than the line") << QLineF(0, 0, 10, 0) << 6.0 << 5.0;
        QTest::newRow("start trim past the end") << QLineF(0, 0, 10, 0) << 11.0 << 0.0;
        QTest::newRow("end trim past the start") << QLineF(0, 0, 10, 0) << 0.0 << 11.0;
        // A line of zero length has no direction: dividing by its length would give NaN, even with
        // nothing to trim.
        QTest::newRow("zero length, no trims") << QLineF(5, 5, 5, 5) << 0.0 << 0.0;
        QTest::newRow("zero length, trims") << QLineF(5, 5, 5, 5) << 1.0 << 1.0;
    }

    void degenerateInputGivesEmptyPaths()
    {
        QFETCH(QLineF, line);
        QFETCH(double, trimStart);
        QFETCH(double, trimEnd);
        // `linkArrow` changes the line it is given, so it works on a copy, and the row's own line
        // stays as the reference that shows rejected input is left as it was.
        QLineF trimmed = line;
        QVERIFY(Plan_PathManager::linkArrow(trimmed, trimStart, trimEnd).isEmpty());
        QCOMPARE(trimmed, line);
    }

    void linkArrowTrimsTheLine()
    {
        QLineF line(0, 0, 10, 0);
        // The trims move the ends along the line: the start goes from 0 to 2 and the end from 10
        // to 7. The caller's line is changed to match the drawn one.
        const QPainterPath path = Plan_PathManager::linkArrow(line, 2.0, 3.0);
        QCOMPARE(line, QLineF(2, 0, 7, 0));
        // This arrowhead is two open strokes through the tip, not a closed triangle: each starts
        // or ends 0.6 behind the tip and 0.42 to the side, so at x = 7 - 0.6 = 6.4.
        const Segments expected{QLineF(2, 0, 7, 0), QLineF(6.4, -0.42, 7, 0), QLineF(7, 0, 6.4, 0.42)};
        QCOMPARE(planTestMissing(planTestSegments(path), expected), QString());

        // Pointing down the screen's y: the arrowhead turns with the line.
        QLineF down(0, 0, 0, 10);
        // Zero trims are valid and keep the whole line. A quarter turn takes the corner at (-0.6,
        // -0.42) from the tip to (0.42, -0.6), which from (0, 10) gives (0.42, 9.4).
        const Segments turned = planTestSegments(Plan_PathManager::linkArrow(down, 0.0, 0.0));
        QCOMPARE(planTestMissing(turned,
                                 {QLineF(0, 0, 0, 10), QLineF(0.42, 9.4, 0, 10), QLineF(0, 10, -0.42, 9.4)}),
                 QString());
    }

    void lateralOfCoincidentPointsIsEmpty()
    {
        // The line starts with unrelated values, so the last check proves that the call wrote to
        // it even though it drew nothing: both ends become the common point.
        QLineF centre(1, 2, 3, 4);
        const QPainterPath path = Plan_PathManager::lateralConduitFromShape(
            QPointF(5, 5), QPointF(5, 5), 0.2, 0.4, planTestCircle(QPointF(5, 5), 0.5), 0.3, &centre);
        QVERIFY(path.isEmpty());
        QCOMPARE(centre, QLineF(5, 5, 5, 5));
    }

    void fixedSymbols()
    {
        // Symbols about the origin, as their sizes say.
        QCOMPARE(Plan_PathManager::catchmentBubble_Frame(3.0).boundingRect(), QRectF(-3, -3, 6, 6));
        // A point just inside the radius must count as inside the closed circle. The bubble's
        // argument is a radius, so 3 gives a width of 6, while the box below takes its full side,
        // so 5 gives a width of 5.
        QVERIFY(Plan_PathManager::catchmentBubble_Frame(3.0).contains(QPointF(2.9, 0.0)));
        QCOMPARE(Plan_PathManager::flowInputBox_Frame(5.0).boundingRect(), QRectF(-2.5, -2.5, 5, 5));
        QCOMPARE(Plan_PathManager::snapIcon_Rectangle().boundingRect(), QRectF(-5, -5, 10, 10));
        QCOMPARE(Plan_PathManager::snapIcon_RightAngle().boundingRect(), QRectF(-5, -5, 10, 10));
        QCOMPARE(Plan_PathManager::conduitAndFlowLinkPrePreview().boundingRect(), QRectF(-2, -2, 4, 4));
        // Both rotation arrows fill a box of 10 by 12. The first stands 15 clear of the origin,
        // and the dragged one is the same box moved 19 to the left, so that it covers the origin.
        QCOMPARE(Plan_PathManager::nodeRotationArrow().boundingRect(), QRectF(15, -6, 10, 12));
        QCOMPARE(Plan_PathManager::nodeRotationArrow_Dragged().boundingRect(), QRectF(-4, -6, 10, 12));
    }

    void pens_data()
    {
        QTest::addColumn<QPen>("pen");
        QTest::addColumn<double>("width");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("cap");
        QTest::addColumn<int>("join");
        QTest::addColumn<bool>("cosmetic");
        // The columns are declared as `int`, and Qt Test rejects a streamed value of another type,
        // so the enum values are turned into `int` first. The dashed style below is cast for the
        // same reason.
        const int solid = Qt::SolidLine, round = Qt::RoundCap, roundJoin = Qt::RoundJoin;
        const int square = Qt::SquareCap, bevel = Qt::BevelJoin;
        using namespace Plan_Pens;
        QTest::newRow("unselected") << componentUnselectedPen() << 1.0 << QColor(0, 0, 0) << solid << round
                                    << roundJoin << true;
        QTest::newRow("selected") << componentSelectedPen() << 2.0 << QColor(0, 0, 0) << solid << round
                                  << roundJoin << true;
        QTest::newRow("highlight") << componentHighlightPen() << 8.0 << QColor(129, 177, 195) << solid
                                   << round << roundJoin << true;
        QTest::newRow("ghost") << componentGhostPen() << 1.0 << QColor(192, 192, 192) << solid << round
                               << roundJoin << true;
        QTest::newRow("issue, selected") << componentHighlightIssueSelectedPen() << 8.0 << QColor(255, 0, 75)
                                         << solid << round << roundJoin << true;
        QTest::newRow("issue, unselected") << componentHighlightIssueUnselectedPen() << 5.0
                                           << QColor(255, 0, 0) << solid << round << roundJoin << true;
        QTest::newRow("profile path") << profilePathHighlightPen() << 12.0 << QColor(255, 255, 0) << solid
                                      << round << roundJoin << true;
        QTest::newRow("grip") << gripPen() << 1.0 << QColor(0, 0, 0) << solid << square << bevel << true;
        QTest::newRow("preview") << componentPreviewPen() << 1.0 << QColor(0, 0, 0) << int(Qt::DashLine)
                                 << round << roundJoin << true;
        // This is the one pen in the table that is not cosmetic: its width of 3 scales with the
        // item's transform, while the others keep their width in pixels at every zoom.
        QTest::newRow("snap icon") << snapIconPen() << 3.0 << QColor(0, 128, 0) << solid << square << bevel
                                   << false;
        QTest::newRow("selection box")
            << selectionBoxPen() << 1.0 << QColor(0, 0, 255) << solid << square << bevel << true;
    }

    void pens()
    {
        QFETCH(QPen, pen);
        QFETCH(double, width);
        QFETCH(QColor, colour);
        QFETCH(int, style);
        QFETCH(int, cap);
        QFETCH(int, join);
        QFETCH(bool, cosmetic);
        // The pen is compared property by property, so a failure names the one that differs.
        QCOMPARE(pen.widthF(), width);
        QCOMPARE(pen.color(), colour);
        QCOMPARE(pen.color().alpha(), 255);
        QCOMPARE(int(pen.style()), style);
        QCOMPARE(int(pen.capStyle()), cap);
        QCOMPARE(int(pen.joinStyle()), join);
        QCOMPARE(pen.isCosmetic(), cosmetic);
        QCOMPARE(pen.brush().style(), Qt::SolidPattern);
    }

    void penCopiesAreIndependent()
    {
        // The changes are made to a local copy, and the pen is then asked for again. It must still
        // be 2 wide and black, or one caller's change would alter what every later caller draws
        // with.
        QPen first = Plan_Pens::componentSelectedPen();
        first.setWidth(7);
        first.setColor(Qt::green);
        QCOMPARE(Plan_Pens::componentSelectedPen().widthF(), 2.0);
        QCOMPARE(Plan_Pens::componentSelectedPen().color(), QColor(Qt::black));
    }
};

MORNVALE_TEST(tst_PlanPathShapes);
#include "tst_PlanPathShapes.moc"
