#pragma once

#include "Plan/Object/Plan_Object.h"

#include <QGraphicsPathItem>

class QColor;

// The leader line from a manually placed label to its node or conduit. Its label computes the path
// (relative to the label's position) and places it; the leader only draws, and only while plan
// labels are shown.
class Plan_Leader : public Plan_Object, public QGraphicsPathItem
{
public:
    Plan_Leader();
    ~Plan_Leader() override;

    // A cosmetic pen of this colour; the path is filled with the same colour.
    void setColour(const QColor &colour);
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The leader's two pieces: the short stub beside the text from the start to the elbow, then
    // the line from the elbow on. Which corner of the label box is nearest to the target decides
    // the side (left corners: alignment 1, right corners: 2) and the height of the stub.
    struct Stub
    {
        QPointF start;
        QPointF elbow;
        int alignment = 1;
    };
    // Corners in the order top-left, top-right, bottom-right, bottom-left; a later corner wins only
    // when strictly nearer. Returns the index of the winner.
    static int nearestCorner(const double distances[4]);
    // The stub of the winning corner for the box sides (left, right, top, bottom) and the gap d
    // between the box edge and the stub.
    static Stub stubForCorner(int corner, double left, double right, double top, double bottom, double gap);
};
