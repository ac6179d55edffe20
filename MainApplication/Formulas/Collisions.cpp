/*
 * Finds where an infinite line meets a plan shape by solving the line's equation together with
 * that of the primitive. collisionPointBetweenInfiniteLineAndShape picks the solver for the
 * shape's type, then tests the straight pieces of the shape's linework, and keeps the crossing
 * nearest to the reference point. Rectangles and linework are broken into segments that go through
 * intersectionInfiniteLineAndBoundedLine. Sloped and vertical lines take separate paths, since a
 * vertical line has no finite slope to put in y = m * x + k.
 */
#include "Formulas/Collisions.h"

#include "CallTraceGuard.h"
#include "Formulas/Geometry.h"
#include "PopUpMessageManager.h"
#include "PrimitiveCollisionShape.h"

#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// The count decides what is copied: an unused point is still (0, 0) and would otherwise compete as
// a real crossing.
void appendCircleCrossings(const Formulas::Collisions::CircleIntersection &crossing, QList<QPointF> &points)
{
    if (crossing.count >= 1)
        points.append(crossing.point1);
    if (crossing.count == 2)
        points.append(crossing.point2);
}

} // namespace

// Putting y = m * x + k into the circle's equation leaves a * x^2 + b * x + c = 0, whose real
// roots are the x of the crossings. For slope 0, intercept 0 and radius 5 about the origin, a = 1,
// b = 0 and c = -25, so the discriminant is 100 and the points are (5, 0) and (-5, 0).
Formulas::Collisions::CircleIntersection
Formulas::Collisions::intersectionInfiniteSlopedLineAndCircle(double slope, double intercept, double centerX,
                                                              double centerY, double radius)
{
    CALL_TRACE_GUARD();
    const double m = slope;
    const double k = intercept;
    const double a = m * m + 1.0;
    const double b = 2.0 * (m * k - m * centerY - centerX);
    const double c = centerX * centerX + centerY * centerY + k * k - radius * radius - 2.0 * k * centerY;
    const double discriminant = b * b - 4.0 * a * c;
    CircleIntersection result;
    if (discriminant < 0.0)
        return result;
    if (discriminant == 0.0) {
        const double x = -b / (2.0 * a);
        result.count = 1;
        result.point1 = QPointF(x, m * x + k);
        return result;
    }
    // a is at least 1, so the divisions are defined and point1 is the crossing with the larger x.
    const double root = std::sqrt(discriminant);
    const double x1 = (root - b) / (2.0 * a);
    const double x2 = (-b - root) / (2.0 * a);
    result.count = 2;
    result.point1 = QPointF(x1, m * x1 + k);
    result.point2 = QPointF(x2, m * x2 + k);
    return result;
}

// With x fixed, only y is unknown and the discriminant reduces to 4 * (radius^2 - dx^2). For x = 3
// and radius 5 about the origin it is 64, halfRoot is 4 and the points are (3, 4) and (3, -4).
Formulas::Collisions::CircleIntersection
Formulas::Collisions::intersectionInfiniteVerticalLineAndCircle(double xIntercept, double centerX,
                                                                double centerY, double radius)
{
    CALL_TRACE_GUARD();
    const double dx = xIntercept - centerX;
    const double discriminant =
        4.0 * centerY * centerY - 4.0 * (centerY * centerY + dx * dx - radius * radius);
    CircleIntersection result;
    if (discriminant < 0.0)
        return result;
    if (discriminant == 0.0) {
        result.count = 1;
        result.point1 = QPointF(xIntercept, centerY);
        return result;
    }
    const double halfRoot = std::sqrt(discriminant) / 2.0;
    result.count = 2;
    result.point1 = QPointF(xIntercept, centerY + halfRoot);
    result.point2 = QPointF(xIntercept, centerY - halfRoot);
    return result;
}

QPointF Formulas::Collisions::intersectionOfTwoInfiniteSlopedLines(double slope1, double intercept1,
                                                                   double slope2, double intercept2)
{
    CALL_TRACE_GUARD();
    if (slope1 == slope2)
        PopUpMessageManager::popup(
            QStringLiteral("ERROR"),
            QStringLiteral("No intersection of parallel lines (to be handled by calling "
                           "function"),
            PopUpMessageManager::Critical, __FILE__, __LINE__);
    // Both lines have the same y at the crossing. Slopes 2 and 1 with intercepts 1 and 3 give x =
    // (3 - 1) / (2 - 1) = 2 and y = 5. The callers here compare the slopes first, because equal
    // ones would divide by 0.
    const double x = (intercept2 - intercept1) / (slope1 - slope2);
    return QPointF(x, slope1 * x + intercept1);
}

// Crosses the line with the segment's own infinite line first and then checks that the point lies
// within the segment. For y = x and the ends (0, 4) and (4, 0) the segment has slope -1 and
// intercept 4, the crossing is (2, 2), and both range tests pass.
Formulas::Collisions::BoundedLineIntersection
Formulas::Collisions::intersectionInfiniteLineAndBoundedLine(Maybe<double> slope, double interceptOrX,
                                                             const QPointF &end1, const QPointF &end2)
{
    CALL_TRACE_GUARD();
    BoundedLineIntersection result;
    double segmentIntercept = 0.0;
    const double segmentSlope = Formulas::Geometry::slopeOfLine(end1, end2, &segmentIntercept);
    // Coincident ends give a NaN slope: such a segment is a point, handled as a vertical one.
    const bool verticalSegment = !std::isfinite(segmentSlope);
    double x = 0.0;
    double y = 0.0;
    if (slope.hasValue()) {
        const double m = slope.value();
        if (verticalSegment) {
            // The segment's intercept is not finite here, so x comes from an end and y from the
            // infinite line.
            x = end1.x();
            y = m * end1.x() + interceptOrX;
        } else {
            // Parallel lines give no crossing, even when the segment lies on the line; leaving
            // here also avoids the pop-up.
            if (m == segmentSlope)
                return result;
            const QPointF crossing =
                intersectionOfTwoInfiniteSlopedLines(m, interceptOrX, segmentSlope, segmentIntercept);
            x = crossing.x();
            y = crossing.y();
        }
    } else {
        if (verticalSegment)
            return result;
        x = interceptOrX;
        y = segmentIntercept + segmentSlope * interceptOrX;
    }
    if (!verticalSegment && (x < std::min(end1.x(), end2.x()) || x > std::max(end1.x(), end2.x())))
        return result;
    // A point segment is horizontal too, but the line must still pass through it.
    const bool horizontalSegment = end1.y() == end2.y() && !verticalSegment;
    // A horizontal segment has a y range of zero width that a rounded y could miss, so its x test
    // alone decides; for a vertical segment this y test is the only one.
    if (!horizontalSegment && (y < std::min(end1.y(), end2.y()) || y > std::max(end1.y(), end2.y())))
        return result;
    result.found = true;
    result.point = QPointF(x, y);
    return result;
}

QList<QPointF> Formulas::Collisions::intersectionInfiniteLineAndRectangle(Maybe<double> slope,
                                                                          double interceptOrX, double centerX,
                                                                          double centerY, double length1,
                                                                          double length2, double rotation)
{
    CALL_TRACE_GUARD();
    QTransform transform;
    // QTransform takes degrees, and the sign is turned: a rotation of 90 maps (1, 0) to (0, -1).
    transform.rotate(-rotation);
    const double left = -length1 / 2.0;
    const double top = -length2 / 2.0;
    // Added after the mapping, so that the rectangle turns about its own centre and not about the
    // origin.
    const QPointF offset(centerX, centerY);
    // The corners in the order in which a rectangle path lists them.
    const QPointF corners[4] = {transform.map(QPointF(left, top)) + offset,
                                transform.map(QPointF(left + length1, top)) + offset,
                                transform.map(QPointF(left + length1, top + length2)) + offset,
                                transform.map(QPointF(left, top + length2)) + offset};
    QList<QPointF> points;
    for (int i = 0; i < 4; ++i) {
        // The remainder joins the last corner to the first, which closes the outline.
        const BoundedLineIntersection crossing =
            intersectionInfiniteLineAndBoundedLine(slope, interceptOrX, corners[i], corners[(i + 1) % 4]);
        if (crossing.found)
            points.append(crossing.point);
    }
    return points;
}

Maybe<QPointF>
Formulas::Collisions::collisionPointBetweenInfiniteLineAndShape(bool vertical, double slope,
                                                                double interceptOrX, const QPointF &reference,
                                                                const PrimitiveCollisionShape &shape)
{
    CALL_TRACE_GUARD();
    // An infinite slope counts as vertical even without the flag, and interceptOrX is then read as
    // x.
    const bool verticalLine = vertical || std::isinf(slope);
    const Maybe<double> lineSlope = verticalLine ? Maybe<double>() : Maybe<double>(slope);
    QList<QPointF> points;
    // Linework of circles, rectangles and custom shapes is shifted by their centre; for the line
    // types it is used as it stands.
    QPointF lineworkOffset(0.0, 0.0);
    switch (shape.shapeType()) {
    case CollisionShapeType::InfiniteSlopedLine: {
        const double shapeSlope = shape.ifInfiniteSlopedLine_Slope();
        const double shapeIntercept = shape.ifInfiniteSlopedLine_Intercept();
        if (slope == shapeSlope)
            break;
        if (verticalLine)
            points.append(QPointF(interceptOrX, shapeSlope * interceptOrX + shapeIntercept));
        else
            points.append(
                intersectionOfTwoInfiniteSlopedLines(slope, interceptOrX, shapeSlope, shapeIntercept));
        break;
    }
    case CollisionShapeType::InfiniteVerticalLine:
        if (!verticalLine) {
            const double x = shape.ifInfiniteVerticalLine_XIntercept();
            points.append(QPointF(x, slope * x + interceptOrX));
        }
        break;
    case CollisionShapeType::BoundedLine: {
        const BoundedLineIntersection crossing = intersectionInfiniteLineAndBoundedLine(
            lineSlope, interceptOrX, shape.ifBoundedLine_Point1(), shape.ifBoundedLine_Point2());
        if (crossing.found)
            points.append(crossing.point);
        break;
    }
    case CollisionShapeType::Circle:
        lineworkOffset = QPointF(shape.ifCircle_CenterX(), shape.ifCircle_CenterY());
        appendCircleCrossings(
            verticalLine
                ? intersectionInfiniteVerticalLineAndCircle(interceptOrX, shape.ifCircle_CenterX(),
                                                            shape.ifCircle_CenterY(), shape.ifCircle_Radius())
                : intersectionInfiniteSlopedLineAndCircle(slope, interceptOrX, shape.ifCircle_CenterX(),
                                                          shape.ifCircle_CenterY(), shape.ifCircle_Radius()),
            points);
        break;
    case CollisionShapeType::Rectangle:
        lineworkOffset = QPointF(shape.ifRectangle_CenterX(), shape.ifRectangle_CenterY());
        points.append(intersectionInfiniteLineAndRectangle(
            lineSlope, interceptOrX, shape.ifRectangle_CenterX(), shape.ifRectangle_CenterY(),
            shape.ifRectangle_Length1(), shape.ifRectangle_Length2(), shape.ifRectangle_Rotation()));
        break;
    // No equation is solved for this type, so its crossings come from the linework alone.
    case CollisionShapeType::Custom:
        lineworkOffset = QPointF(shape.ifCustom_CenterX(), shape.ifCustom_CenterY());
        break;
    }

    const QPainterPath linework = shape.linework();
    QPointF current;
    for (int i = 0; i < linework.elementCount(); ++i) {
        const QPainterPath::Element element = linework.elementAt(i);
        const QPointF point = QPointF(element.x, element.y) + lineworkOffset;
        // A move starts a new piece, so the gap before it is not tested as a segment.
        if (element.isMoveTo()) {
            current = point;
        } else if (element.isLineTo()) {
            const BoundedLineIntersection crossing =
                intersectionInfiniteLineAndBoundedLine(lineSlope, interceptOrX, current, point);
            if (crossing.found)
                points.append(crossing.point);
            current = point;
        }
    }

    if (points.isEmpty())
        return Maybe<QPointF>();
    qsizetype nearest = 0;
    // Distances are rounded to single precision, so points that differ by less than that tie, and
    // the strict comparison keeps the earlier one.
    double nearestDistance = Formulas::Geometry::distanceBetweenTwoPoints(points.first(), reference);
    for (qsizetype i = 1; i < points.size(); ++i) {
        const double distance = Formulas::Geometry::distanceBetweenTwoPoints(points.at(i), reference);
        if (distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return Maybe<QPointF>(points.at(nearest));
}
