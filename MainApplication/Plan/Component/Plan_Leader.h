#pragma once

#include "Plan/Object/Plan_Object.h"

#include <QGraphicsPathItem>

class QColor;

// The leader line from a manually placed label to its node or conduit. Its label computes the path
// (relative to the label's position) and places it; the leader only draws, and only while plan
// labels are shown. It is hidden, so that the view's paint passes it by, without a route and while
// its label is hidden; its path stays either way, for the DXF export.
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
    // A label's text box in the plan: its rectangle in item units under scale(s, -s), moved by the
    // origin. Corners go in the order top-left, top-right, bottom-right, bottom-left.
    struct Box
    {
        double left;
        double right;
        double top;
        double bottom;
        QPointF corner(int index) const;
    };
    static Box labelBox(const QRectF &textRect, double scale, const QPointF &origin);
    // The gap between the box edge and the stub for text lines of this height in item units.
    static double stubGap(double lineHeight, double scale);
    // A later corner wins only when strictly nearer. Returns the index of the winner.
    static int nearestCorner(const double distances[4]);
    // The stub of the winning corner of the box, the gap away from its edge.
    static Stub stubForCorner(int corner, const Box &box, double gap);

    // Places the leader at the label's origin: the stub from its start to the elbow, then the rest
    // of the way from the elbow, all given in the plan.
    void setRoute(const QPointF &origin, const QPointF &start, const QPointF &elbow,
                  const QPainterPath &fromElbow);
    // No route: the label sits where the program placed it. A leader without a route is hidden.
    void clearRoute();
    // Told by its label whenever the label is shown or hidden: a leader to a hidden label would be
    // a line to nothing.
    void setLabelShown(bool shown);

private:
    bool m_LabelShown = true;
};
