#pragma once

#include <QPointF>

// Plane geometry of the plan. A line is either sloped (y = m * x + k) or vertical (x = X).
namespace Formulas::Geometry {

// Rooted in single precision, as the plan's snapping and labels have always measured.
double distanceBetweenTwoPoints(const QPointF &p1, const QPointF &p2);

// Inverse cosine and sine of a value that rounding may have carried just past +-1; a value further
// out than 1e-12 is a caller's fault: it is logged and clamped all the same.
double acos_SAFE(double value);
double asin_SAFE(double value);

// m = (y1 - y2) / (x1 - x2); the intercept k = y1 - x1 * m is written when asked for. A vertical
// line gives an infinite slope, coincident points a NaN one.
double slopeOfLine(const QPointF &p1, const QPointF &p2, double *intercept = nullptr);
double perpendicularSlopeToLine(double slope);
double slopeOfLineToAngle(double slope);
double slopeOfLineFromAngle(double angle);

QPointF closestPointOnLineSegment(const QPointF &a, const QPointF &b, const QPointF &p);
QPointF closestPointOnLine(const QPointF &a, const QPointF &b, const QPointF &p);

} // namespace Formulas::Geometry
