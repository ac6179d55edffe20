/*
 * Computes slopes, distances and nearest points for lines given by two points. The nearest-point
 * functions take vertical and horizontal lines apart first and leave the rest to
 * footOfPerpendicular, whose divisions need a slope that is finite and not 0. slopeOfLine does not
 * single out such cases and lets floating-point division yield an infinite or NaN slope for its
 * callers to test.
 */
#include "Formulas/Geometry.h"

#include "CallTraceGuard.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

const double k_InverseTrigTolerance = 1e-12;

// Foot of the perpendicular from p on the line through a and b, which is neither vertical nor
// horizontal.
QPointF footOfPerpendicular(const QPointF &a, const QPointF &b, const QPointF &p)
{
    // The perpendicular through p has slope -1 / m, and equating both lines gives x. For a = (0,
    // 0), b = (2, 2) and p = (0, 2), x = 2 / (1 + 1) = 1 and the foot is (1, 1).
    const double m = (a.y() - b.y()) / (a.x() - b.x());
    const double k = a.y() - a.x() * m;
    const double mp = -1.0 / m;
    const double x = (p.y() - mp * p.x() - k) / (m - mp);
    return QPointF(x, k + m * x);
}

} // namespace

double Formulas::Geometry::distanceBetweenTwoPoints(const QPointF &p1, const QPointF &p2)
{
    CALL_TRACE_GUARD();
    const double dx = p1.x() - p2.x();
    const double dy = p1.y() - p2.y();
    const float sumOfSquares = float(dx * dx + dy * dy);
    return double(std::sqrt(sumOfSquares));
}

double Formulas::Geometry::acos_SAFE(double value)
{
    CALL_TRACE_GUARD();
    if (std::fabs(value) > 1.0 + k_InverseTrigTolerance)
        qDebug() << "ERROR: acos() input tolerance exceeded";
    // Without the clamp, a value such as 1 + 1e-15 would give NaN.
    return std::acos(std::clamp(value, -1.0, 1.0));
}

double Formulas::Geometry::asin_SAFE(double value)
{
    CALL_TRACE_GUARD();
    if (std::fabs(value) > 1.0 + k_InverseTrigTolerance)
        qDebug() << "ERROR: asin() input tolerance exceeded";
    return std::asin(std::clamp(value, -1.0, 1.0));
}

double Formulas::Geometry::slopeOfLine(const QPointF &p1, const QPointF &p2, double *intercept)
{
    CALL_TRACE_GUARD();
    const double m = (p1.y() - p2.y()) / (p1.x() - p2.x());
    if (intercept)
        *intercept = p1.y() - p1.x() * m;
    return m;
}

double Formulas::Geometry::perpendicularSlopeToLine(double slope)
{
    CALL_TRACE_GUARD();
    return -1.0 / slope;
}

double Formulas::Geometry::slopeOfLineToAngle(double slope)
{
    CALL_TRACE_GUARD();
    return std::atan(slope);
}

double Formulas::Geometry::slopeOfLineFromAngle(double angle)
{
    CALL_TRACE_GUARD();
    return std::tan(angle);
}

// Finds the foot on the whole line and holds it between the ends, comparing y for a vertical
// segment and x otherwise. Coincident ends take the vertical branch and give that point.
QPointF Formulas::Geometry::closestPointOnLineSegment(const QPointF &a, const QPointF &b, const QPointF &p)
{
    CALL_TRACE_GUARD();
    if (a.x() == b.x()) {
        const QPointF &top = b.y() > a.y() ? b : a;
        const QPointF &bottom = b.y() > a.y() ? a : b;
        if (p.y() >= top.y())
            return top;
        if (p.y() > bottom.y())
            return QPointF(a.x(), p.y());
        return bottom;
    }
    const QPointF foot = a.y() == b.y() ? QPointF(p.x(), a.y()) : footOfPerpendicular(a, b, p);
    const QPointF &right = b.x() > a.x() ? b : a;
    const QPointF &left = b.x() > a.x() ? a : b;
    if (foot.x() >= right.x())
        return right;
    if (foot.x() > left.x())
        return foot;
    return left;
}

QPointF Formulas::Geometry::closestPointOnLine(const QPointF &a, const QPointF &b, const QPointF &p)
{
    CALL_TRACE_GUARD();
    if (a.x() == b.x())
        return QPointF(a.x(), p.y());
    if (a.y() == b.y())
        return QPointF(p.x(), a.y());
    return footOfPerpendicular(a, b, p);
}
