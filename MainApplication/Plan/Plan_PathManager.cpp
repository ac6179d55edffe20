/*
 * Builds the painter paths for conduits, links, arrowheads and small symbols. A conduit is worked
 * out about its start point: both outlines are shifted there, the centre line and walls are
 * clipped one by one as parallel lines, the arrowhead is set on the clipped centre line, and the
 * result is moved back. A lateral conduit goes the same way, with a straight cut standing in for
 * the end outline. Conduit and link arrowheads are drawn with their tip at the origin and then
 * turned and moved onto the end of their line.
 */
#include "Plan_PathManager.h"

#include "CallTraceGuard.h"
#include "Formulas/Collisions.h"
#include "Formulas/Geometry.h"
#include "General/Compare.h"
#include "PrimitiveCollisionShape.h"

#include <QList>
#include <QTransform>

#include <cmath>
#include <limits>

namespace {

// The shape moved by -offset, so that the conduit can be worked out about its start, where the
// numbers stay small even at surveyed coordinates.
PrimitiveCollisionShape planPathShiftedShape(const PrimitiveCollisionShape &shape, const QPointF &offset)
{
    CALL_TRACE_GUARD();
    PrimitiveCollisionShape shifted = shape;
    switch (shape.shapeType()) {
    case CollisionShapeType::InfiniteSlopedLine: {
        const double slope = shape.ifInfiniteSlopedLine_Slope();
        // Putting x + offset.x and y + offset.y into y = m x + b gives the new intercept b + m *
        // offset.x - offset.y. With slope 2, intercept 1 and offset (3, 4) it is 1 + 6 - 4 = 3:
        // the point (3, 7) on the old line becomes (0, 3) on the new one.
        shifted.setShape_InfiniteSlopedLine(slope, shape.ifInfiniteSlopedLine_Intercept() +
                                                       slope * offset.x() - offset.y());
        shifted.setLinework(shape.linework().translated(-offset));
        break;
    }
    case CollisionShapeType::InfiniteVerticalLine:
        shifted.setShape_InfiniteVerticalLine(shape.ifInfiniteVerticalLine_XIntercept() - offset.x());
        shifted.setLinework(shape.linework().translated(-offset));
        break;
    case CollisionShapeType::BoundedLine:
        shifted.setShape_BoundedLine(shape.ifBoundedLine_Point1() - offset,
                                     shape.ifBoundedLine_Point2() - offset);
        shifted.setLinework(shape.linework().translated(-offset));
        break;
    case CollisionShapeType::Circle:
        shifted.setShape_Circle(QPointF(shape.ifCircle_CenterX(), shape.ifCircle_CenterY()) - offset,
                                shape.ifCircle_Radius());
        break;
    case CollisionShapeType::Rectangle:
        shifted.setShape_Rectangle(QPointF(shape.ifRectangle_CenterX(), shape.ifRectangle_CenterY()) - offset,
                                   shape.ifRectangle_Length1(), shape.ifRectangle_Length2(),
                                   shape.ifRectangle_Rotation());
        break;
    case CollisionShapeType::Custom:
        shifted.setShape_Custom(QPointF(shape.ifCustom_CenterX(), shape.ifCustom_CenterY()) - offset);
        break;
    }
    return shifted;
}

bool planPathPointIsFinite(const QPointF &point)
{
    CALL_TRACE_GUARD();
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// One parallel line of a conduit (y = m x + offset, or x = offset when vertical) between the two
// outlines, in coordinates about the start; false when an end cannot be found.
bool planPathConduitLine(bool vertical, double slope, double offset, const QPointF &end,
                         const PrimitiveCollisionShape &startShape, const PrimitiveCollisionShape &endShape,
                         QLineF &segment)
{
    CALL_TRACE_GUARD();
    using Formulas::Collisions::collisionPointBetweenInfiniteLineAndShape;
    QPointF e1;
    QPointF e2;
    Maybe<QPointF> hit1 = collisionPointBetweenInfiniteLineAndShape(vertical, slope, offset, end, startShape);
    // The default QPointF is the start position here, since the coordinates are about the start;
    // it plays the part for the end outline that the end position plays for the start outline.
    Maybe<QPointF> hit2 =
        collisionPointBetweenInfiniteLineAndShape(vertical, slope, offset, QPointF(), endShape);
    const bool found1 = hit1.hasValue();
    const bool found2 = hit2.hasValue();
    if (vertical) {
        // The perpendiculars are the horizontals through the two positions.
        e1 = found1 ? hit1.value() : QPointF(offset, 0.0);
        e2 = found2 ? hit2.value() : QPointF(offset, end.y());
    } else if (slope == 0.0) {
        // The perpendicular to a horizontal line is vertical and has no finite slope, so this case
        // takes the x of each position directly instead of intersecting two sloped lines.
        e1 = found1 ? hit1.value() : QPointF(0.0, offset);
        e2 = found2 ? hit2.value() : QPointF(end.x(), offset);
    } else {
        // The perpendicular through the start has intercept 0, the one through the end has end.y -
        // perpendicular * end.x. With slope 1, offset 2 and end (10, 10) the intercepts are 0 and
        // 20, and the fallback points are (-1, 1) and (9, 11).
        const double perpendicular = Formulas::Geometry::perpendicularSlopeToLine(slope);
        using Formulas::Collisions::intersectionOfTwoInfiniteSlopedLines;
        e1 = found1 ? hit1.value() : intersectionOfTwoInfiniteSlopedLines(slope, offset, perpendicular, 0.0);
        e2 = found2 ? hit2.value()
                    : intersectionOfTwoInfiniteSlopedLines(slope, offset, perpendicular,
                                                           end.y() - perpendicular * end.x());
    }
    // An infinite or NaN end would spoil the whole path, so the line is refused and the caller's
    // segment is left untouched.
    if (!planPathPointIsFinite(e1) || !planPathPointIsFinite(e2))
        return false;
    segment = QLineF(e1, e2);
    return true;
}

// The path turned to run along the line's angle and moved to the point.
QPainterPath planPathPlacedAlong(const QPainterPath &path, const QLineF &line, const QPointF &at)
{
    CALL_TRACE_GUARD();
    QTransform transform;
    // Qt applies the transform added last first: the path is turned about its own origin and then
    // moved. In the other order the turn would swing it away from the point.
    transform.translate(at.x(), at.y());
    // QLineF::angle counts against the direction of QTransform::rotate, hence the minus. A line
    // from (0, 0) to (0, 1) has angle 270, and rotating by -270 carries (1, 0) onto (0, 1), along
    // the line.
    transform.rotate(-line.angle());
    return transform.map(path);
}

} // namespace

QPainterPath Plan_PathManager::conduitBetweenTwoShapes(const QPointF &start, const QPointF &end,
                                                       double innerWidth, double outerWidth,
                                                       const PrimitiveCollisionShape &startShape,
                                                       const PrimitiveCollisionShape &endShape,
                                                       QLineF *centreLine)
{
    CALL_TRACE_GUARD();
    const QPointF d = end - start;
    const PrimitiveCollisionShape shape1 = planPathShiftedShape(startShape, start);
    const PrimitiveCollisionShape shape2 = planPathShiftedShape(endShape, start);
    const double slope = Formulas::Geometry::slopeOfLine(d, QPointF(0.0, 0.0));
    // A nearly vertical conduit is handled as vertical too, because its slope and intercepts would
    // become too large to work with accurately.
    const bool vertical = Compare::Float::isEqualTo(d.x(), 0.0, 0.001) || !std::isfinite(slope);

    // The offsets of the parallel lines: intercepts for sloped lines (at the perpendicular distance
    // of half a width), x offsets for vertical ones.
    const double halfInner = innerWidth / 2.0;
    const double halfOuter = outerWidth / 2.0;
    // An intercept is measured along y, not across the line, so half a width is divided by the
    // cosine of the line's angle. At slope 1 a half width of 1 becomes an intercept of about
    // 1.414, which lies a distance of 1 from the centre line.
    const double stretch = vertical ? 1.0 : 1.0 / std::cos(Formulas::Geometry::slopeOfLineToAngle(slope));
    // The centre line must stay first: the loop below knows it by index 0.
    QList<double> offsets{0.0};
    if (halfInner > 0.0)
        offsets << halfInner * stretch << -halfInner * stretch;
    if (halfOuter > 0.0)
        offsets << halfOuter * stretch << -halfOuter * stretch;

    QPainterPath path;
    QLineF centre;
    bool centreFound = false;
    for (qsizetype i = 0; i < offsets.size(); ++i) {
        QLineF segment;
        // A vertical line's slope is infinite, never equal to an outline line's.
        const double lineSlope = vertical ? std::numeric_limits<double>::infinity() : slope;
        // A line that cannot be clipped is left out alone; the others are still drawn.
        if (!planPathConduitLine(vertical, lineSlope, offsets.at(i), d, shape1, shape2, segment))
            continue;
        if (i == 0) {
            // The centre line is kept even when the walls replace it in the drawing, because the
            // arrowhead and the caller's centreLine come from it.
            centre = segment;
            centreFound = true;
        }
        // The centre line is drawn only when there are no walls.
        if (i == 0 && (halfInner > 0.0 || halfOuter > 0.0))
            continue;
        path.moveTo(segment.p1());
        path.lineTo(segment.p2());
    }
    if (centreFound) {
        path.addPath(planPathPlacedAlong(conduitArrowhead(), centre, centre.p2()));
        // When the centre line could not be found there is no arrowhead, and the caller's line
        // keeps the value it had before the call.
        if (centreLine)
            *centreLine = centre.translated(start);
    }
    return path.translated(start);
}

QPainterPath Plan_PathManager::lateralConduitFromShape(const QPointF &start, const QPointF &junction,
                                                       double innerWidth, double outerWidth,
                                                       const PrimitiveCollisionShape &startShape,
                                                       double cutDistance, QLineF *centreLine)
{
    CALL_TRACE_GUARD();
    const double length = QLineF(start, junction).length();
    // Written as a negated comparison so that a NaN length ends here as well. The caller then gets
    // a line of no length at the start.
    if (!(length > 0.0)) {
        if (centreLine)
            *centreLine = QLineF(start, start);
        return QPainterPath();
    }
    const double slope = Formulas::Geometry::slopeOfLine(start, junction);
    // For start (0, 0), junction (30, 40) and cutDistance 5 the length is 50 and the factor 0.9,
    // so the cut passes through (27, 36).
    const QPointF cutPoint = start + (junction - start) * ((length - cutDistance) / length);
    PrimitiveCollisionShape cut;
    if (slope == 0.0) {
        cut.setShape_InfiniteVerticalLine(cutPoint.x());
    } else {
        const double perpendicular = Formulas::Geometry::perpendicularSlopeToLine(slope);
        cut.setShape_InfiniteSlopedLine(perpendicular, cutPoint.y() - perpendicular * cutPoint.x());
    }
    // The junction, not the cut point, is passed as the end position; both lie on the same line,
    // so the direction is unchanged and the walls end square on the cut.
    return conduitBetweenTwoShapes(start, junction, innerWidth, outerWidth, startShape, cut, centreLine);
}

QPainterPath Plan_PathManager::linkArrow(QLineF &line, double trimStart, double trimEnd)
{
    CALL_TRACE_GUARD();
    const double length = line.length();
    // A line without length has no direction for its arrowhead (and s / 0 is no fraction).
    if (!(length > 0.0))
        return QPainterPath();
    const double a = trimStart / length;
    if (a > 1.0)
        return QPainterPath();
    const double b = 1.0 - trimEnd / length;
    if (b < 0.0 || a > b)
        return QPainterPath();
    const QPointF p1 = line.p1();
    const QPointF d = line.p2() - line.p1();
    // The caller's line is changed only after every early return has been passed.
    line = QLineF(p1 + d * a, p1 + d * b);
    QPainterPath path;
    path.moveTo(line.p1());
    path.lineTo(line.p2());
    path.addPath(planPathPlacedAlong(linkArrowhead(), line, line.p2()));
    return path;
}

// An open V pointing along +x, so that turning it by a line's angle makes it point down that line.
QPainterPath Plan_PathManager::linkArrowhead()
{
    CALL_TRACE_GUARD();
    QPainterPath path;
    path.moveTo(-0.6, -0.42);
    path.lineTo(0.0, 0.0);
    path.lineTo(-0.6, 0.42);
    return path;
}

// A closed triangle 0.6 long and 0.36 wide, so unlike the link's arrowhead it has an area a brush
// can fill.
QPainterPath Plan_PathManager::conduitArrowhead()
{
    CALL_TRACE_GUARD();
    QPainterPath path;
    path.moveTo(0.0, 0.0);
    path.lineTo(-0.6, -0.18);
    path.lineTo(-0.6, 0.18);
    path.closeSubpath();
    return path;
}

QPainterPath Plan_PathManager::conduitAndFlowLinkPrePreview()
{
    CALL_TRACE_GUARD();
    QPainterPath path;
    path.moveTo(-2.0, 0.0);
    path.lineTo(2.0, 0.0);
    path.moveTo(0.0, -2.0);
    path.lineTo(0.0, 2.0);
    return path;
}

QPainterPath Plan_PathManager::catchmentBubble_Frame(double radius)
{
    CALL_TRACE_GUARD();
    QPainterPath path;
    path.addEllipse(QRectF(-radius, -radius, 2.0 * radius, 2.0 * radius));
    path.moveTo(-radius, 0.0);
    path.lineTo(radius, 0.0);
    return path;
}

QPainterPath Plan_PathManager::flowInputBox_Frame(double width)
{
    CALL_TRACE_GUARD();
    QPainterPath path;
    path.addRect(QRectF(-width / 2.0, -width / 2.0, width, width));
    return path;
}

QPainterPath Plan_PathManager::snapIcon_Rectangle()
{
    CALL_TRACE_GUARD();
    QPainterPath path;
    path.addRect(QRectF(-5.0, -5.0, 10.0, 10.0));
    return path;
}

// The second stroke completes a 6 by 6 square in the corner of the larger angle.
QPainterPath Plan_PathManager::snapIcon_RightAngle()
{
    CALL_TRACE_GUARD();
    QPainterPath path;
    path.moveTo(-5.0, 5.0);
    path.lineTo(-5.0, -5.0);
    path.lineTo(5.0, -5.0);
    path.moveTo(-5.0, 1.0);
    path.lineTo(1.0, 1.0);
    path.lineTo(1.0, -5.0);
    return path;
}

// The triangle starts 15 away from the origin, so turning the item about its origin carries the
// arrow round in a circle.
QPainterPath Plan_PathManager::nodeRotationArrow()
{
    CALL_TRACE_GUARD();
    QPainterPath path;
    path.moveTo(15.0, 6.0);
    path.lineTo(25.0, 0.0);
    path.lineTo(15.0, -6.0);
    path.closeSubpath();
    return path;
}

// The same triangle as nodeRotationArrow moved 19 back along x, so that it lies over the item's
// origin.
QPainterPath Plan_PathManager::nodeRotationArrow_Dragged()
{
    CALL_TRACE_GUARD();
    QPainterPath path;
    path.moveTo(-4.0, 6.0);
    path.lineTo(6.0, 0.0);
    path.lineTo(-4.0, -6.0);
    path.closeSubpath();
    return path;
}
