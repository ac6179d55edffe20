#pragma once

#include <QLineF>
#include <QPainterPath>
#include <QPointF>

class PrimitiveCollisionShape;

// The paths of the plan symbols drawn from lines. No state: each function builds a new path.
// Conduit and link paths are in scene coordinates; the others are about the item's origin.
namespace Plan_PathManager {

// The conduit between the outlines of its end nodes: the centre line alone when both widths are 0,
// otherwise its inner and outer walls (each pair where its width is above 0); then its arrowhead at
// the downstream end. Each line runs from the start outline's crossing nearest the end position to
// the end outline's crossing nearest the start position, or to the perpendicular through a position
// where it misses that outline. centreLine, when given, receives the clipped centre line.
QPainterPath conduitBetweenTwoShapes(const QPointF &start, const QPointF &end, double innerWidth,
                                     double outerWidth, const PrimitiveCollisionShape &startShape,
                                     const PrimitiveCollisionShape &endShape, QLineF *centreLine = nullptr);
// The same, ending on a straight cut across the conduit cutDistance before the junction point. The
// empty path when the two points coincide (no direction to cut across).
QPainterPath lateralConduitFromShape(const QPointF &start, const QPointF &junction, double innerWidth,
                                     double outerWidth, const PrimitiveCollisionShape &startShape,
                                     double cutDistance, QLineF *centreLine = nullptr);
// The line trimmed by the two distances, with an open arrowhead at its end; the line is trimmed in
// place. The empty path, with the line unchanged, when the trims leave nothing or the line has no
// length.
QPainterPath linkArrow(QLineF &line, double trimStart, double trimEnd);
QPainterPath linkArrowhead();
QPainterPath conduitArrowhead();
QPainterPath conduitAndFlowLinkPrePreview();
QPainterPath catchmentBubble_Frame(double radius);
QPainterPath flowInputBox_Frame(double width);
// In screen pixels: their items are scaled by the view's scene units per pixel.
QPainterPath snapIcon_Rectangle();
QPainterPath snapIcon_RightAngle();
QPainterPath nodeRotationArrow();
QPainterPath nodeRotationArrow_Dragged();

} // namespace Plan_PathManager
