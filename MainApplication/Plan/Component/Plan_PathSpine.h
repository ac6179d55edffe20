#pragma once

#include <QLineF>

#include <limits>

class QPainterPath;

// One segment a path runs along, and how far at most the path and the segment lie from each other
// (either way), in the path's units. A wide pen around the path, at a zoom that makes that spread
// a small fraction of a pixel, leaves what its stroke of the segment leaves.
struct Plan_PathSpine
{
    QLineF line;
    double spread = std::numeric_limits<double>::infinity();

    // The spine of a path of straight segments along the line; a path without segments is
    // spread without bound.
    static Plan_PathSpine along(const QPainterPath &path, const QLineF &line);
};
