#include "Plan_View.h"

#include "CallTraceGuard.h"
#include "Plan/Plan_Scene.h"

Plan_View::Plan_View(Plan_Scene *scene, QWidget *parent) : QGraphicsView(CALL_TRACE_INIT(scene), parent)
{
    setObjectName(QStringLiteral("Plan_View"));
    setDragMode(QGraphicsView::NoDrag);
}

void Plan_View::zoomToPlanExtents()
{
    CALL_TRACE_GUARD();
    if (!scene() || scene()->items().isEmpty())
        return;
    fitInView(scene()->itemsBoundingRect().adjusted(-2.0, -2.0, 2.0, 2.0), Qt::KeepAspectRatio);
}
