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
    if (!Data_ProjectOptions::plan_ShowLabels())
        return;
    painter->setPen(pen());
    painter->setBrush(QBrush(pen().color(), Qt::SolidPattern));
    painter->drawPath(path());
}

int Plan_Leader::nearestCorner(const double distances[4])
{
    CALL_TRACE_GUARD();
    int winner = 0;
    for (int corner = 1; corner < 4; ++corner)
        if (distances[corner] < distances[winner])
            winner = corner;
    return winner;
}

Plan_Leader::Stub Plan_Leader::stubForCorner(int corner, double left, double right, double top, double bottom,
                                             double gap)
{
    CALL_TRACE_GUARD();
    const bool leftCorner = corner == 0 || corner == 3;
    const bool topCorner = corner == 0 || corner == 1;
    const double y = topCorner ? top - gap : bottom + gap;
    Stub stub;
    if (leftCorner) {
        stub.start = QPointF(left - 0.25, y);
        stub.elbow = QPointF(left - 0.75, y);
        stub.alignment = Qt::AlignLeft;
    } else {
        stub.start = QPointF(right + 0.25, y);
        stub.elbow = QPointF(right + 0.75, y);
        stub.alignment = Qt::AlignRight;
    }
    return stub;
}
