#pragma once

#include "Maybe.h"

#include <QList>
#include <QPointF>

class PrimitiveCollisionShape;

// Crossings of an infinite line (y = m * x + k, or x = X when vertical) with the plan's primitives.
namespace Formulas::Collisions {

struct CircleIntersection
{
    // 0, 1 or 2; the points that do not exist stay (0, 0).
    int count = 0;
    QPointF point1;
    QPointF point2;
};

struct BoundedLineIntersection
{
    bool found = false;
    QPointF point;
};

CircleIntersection intersectionInfiniteSlopedLineAndCircle(double slope, double intercept, double centerX,
                                                           double centerY, double radius);
CircleIntersection intersectionInfiniteVerticalLineAndCircle(double xIntercept, double centerX,
                                                             double centerY, double radius);
// Parallel lines are the caller's to exclude: they raise a critical pop-up and give no finite point.
QPointF intersectionOfTwoInfiniteSlopedLines(double slope1, double intercept1, double slope2,
                                             double intercept2);
// A slope without a value is a vertical line, and interceptOrX is then its x. Bounds are inclusive.
BoundedLineIntersection intersectionInfiniteLineAndBoundedLine(Maybe<double> slope, double interceptOrX,
                                                               const QPointF &end1, const QPointF &end2);
// Edges in the order of the corners; a line through a corner yields it once per edge.
QList<QPointF> intersectionInfiniteLineAndRectangle(Maybe<double> slope, double interceptOrX, double centerX,
                                                    double centerY, double length1, double length2,
                                                    double rotation);
// Of every crossing with the primitive and the shape's straight linework, the nearest to the
// reference point (the first found of equal distances).
Maybe<QPointF> collisionPointBetweenInfiniteLineAndShape(bool vertical, double slope, double interceptOrX,
                                                         const QPointF &reference,
                                                         const PrimitiveCollisionShape &shape);

} // namespace Formulas::Collisions
