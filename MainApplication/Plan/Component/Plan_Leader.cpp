/*
 * Draws a label's leader line and supplies the geometry its route is built from. The static
 * helpers turn the text rectangle into a plan box, pick the nearest corner and derive the stub
 * there; setRoute then joins that stub to the rest of the way. Visibility depends on two things, a
 * non-empty path and the label being shown, so each can change without losing the other.
 */
#include "Plan_Leader.h"

#include "CallTraceGuard.h"
#include "Data/Data_ProjectOptions.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPen>

Plan_Leader::Plan_Leader() : Plan_Object(), QGraphicsPathItem()
{
    CALL_TRACE_GUARD();
    // Most labels have no leader: tens of thousands of items Qt need not visit on every paint.
    setVisible(false);
}

Plan_Leader::~Plan_Leader()
{
    CALL_TRACE_GUARD();
}

void Plan_Leader::setColour(const QColor &colour)
{
    CALL_TRACE_GUARD();
    QPen leaderPen(colour);
    leaderPen.setCosmetic(true);
    setPen(leaderPen);
    update();
}

void Plan_Leader::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    CALL_TRACE_GUARD();
    // The option is read at each paint, so a visible leader may still draw nothing.
    if (!Data_ProjectOptions::plan_ShowLabels())
        return;
    painter->setPen(pen());
    painter->setBrush(QBrush(pen().color(), Qt::SolidPattern));
    painter->drawPath(path());
}

int Plan_Leader::nearestCorner(const double distances[4])
{
    CALL_TRACE_GUARD();
    // Ties keep the lower index: distances 5, 3, 3, 9 give corner 1.
    int winner = 0;
    for (int corner = 1; corner < 4; ++corner)
        if (distances[corner] < distances[winner])
            winner = corner;
    return winner;
}

QPointF Plan_Leader::Box::corner(int index) const
{
    CALL_TRACE_GUARD();
    const bool leftCorner = index == 0 || index == 3;
    const bool topCorner = index == 0 || index == 1;
    return QPointF(leftCorner ? left : right, topCorner ? top : bottom);
}

Plan_Leader::Box Plan_Leader::labelBox(const QRectF &textRect, double scale, const QPointF &origin)
{
    CALL_TRACE_GUARD();
    // Plan y grows upwards while item y grows downwards, hence the subtraction. A rectangle from
    // (0, 0) to (10, 4) at scale 0.5 and origin (100, 50) gives left 100, right 105, top 50,
    // bottom 48.
    return Box{origin.x() + textRect.left() * scale, origin.x() + textRect.right() * scale,
               origin.y() - textRect.top() * scale, origin.y() - textRect.bottom() * scale};
}

double Plan_Leader::stubGap(double lineHeight, double scale)
{
    CALL_TRACE_GUARD();
    return scale * (0.8 * lineHeight / 2.0 + lineHeight / 7.0);
}

Plan_Leader::Stub Plan_Leader::stubForCorner(int corner, const Box &box, double gap)
{
    CALL_TRACE_GUARD();
    const bool leftCorner = corner == 0 || corner == 3;
    const bool topCorner = corner == 0 || corner == 1;
    // The gap leads into the box from either edge: with top 50, bottom 48 and gap 0.5, the stub
    // sits at 49.5 or 48.5.
    const double y = topCorner ? box.top - gap : box.bottom + gap;
    Stub stub;
    if (leftCorner) {
        stub.start = QPointF(box.left - 0.25, y);
        stub.elbow = QPointF(box.left - 0.75, y);
        stub.alignment = Qt::AlignLeft;
    } else {
        stub.start = QPointF(box.right + 0.25, y);
        stub.elbow = QPointF(box.right + 0.75, y);
        stub.alignment = Qt::AlignRight;
    }
    return stub;
}

void Plan_Leader::setRoute(const QPointF &origin, const QPointF &start, const QPointF &elbow,
                           const QPainterPath &fromElbow)
{
    CALL_TRACE_GUARD();
    QPainterPath route;
    route.moveTo(start);
    route.lineTo(elbow);
    route.addPath(fromElbow);
    // The route arrives in plan coordinates; subtracting the origin makes it local to the item,
    // and setPos adds the origin back.
    route.translate(-origin);
    setPos(origin);
    setPath(route);
    setVisible(m_LabelShown && !route.isEmpty());
}

void Plan_Leader::clearRoute()
{
    CALL_TRACE_GUARD();
    setPath(QPainterPath());
    // m_LabelShown is left as it was, so the next setRoute still respects a hidden label.
    setVisible(false);
}

void Plan_Leader::setLabelShown(bool shown)
{
    CALL_TRACE_GUARD();
    m_LabelShown = shown;
    setVisible(m_LabelShown && !path().isEmpty());
}
