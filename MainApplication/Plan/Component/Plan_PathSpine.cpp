#include "Plan/Component/Plan_PathSpine.h"

#include "CallTraceGuard.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The distance from the point to the segment (to its nearer end beyond either end).
double planPathSpineDistance(const QPointF &point, const QPointF &a, const QPointF &b)
{
    CALL_TRACE_GUARD();
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    double t = 0.0;
    if (lengthSquared > 0.0)
        t = std::clamp(QPointF::dotProduct(point - a, ab) / lengthSquared, 0.0, 1.0);
    const QPointF off = point - (a + t * ab);
    return std::hypot(off.x(), off.y());
}

} // namespace

Plan_PathSpine Plan_PathSpine::along(const QPainterPath &path, const QLineF &line)
{
    CALL_TRACE_GUARD();
    Plan_PathSpine spine;
    spine.line = line;
    // Every point of the path lies within its farthest vertex's distance of the line (a curve
    // within its control points' hull). Every point of the line lies within a segment's distance
    // of the line's farther end from it: the distance to a segment is convex along the line.
    double pathFromLine = 0.0;
    double lineFromPath = std::numeric_limits<double>::infinity();
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF point = element;
        pathFromLine = std::max(pathFromLine, planPathSpineDistance(point, line.p1(), line.p2()));
        if (!element.isLineTo())
            continue;
        const QPointF previous = path.elementAt(i - 1);
        lineFromPath = std::min(lineFromPath, std::max(planPathSpineDistance(line.p1(), previous, point),
                                                       planPathSpineDistance(line.p2(), previous, point)));
    }
    spine.spread = std::max(pathFromLine, lineFromPath);
    return spine;
}
