#include "Plan_Scene.h"

#include "CallTraceGuard.h"

Plan_Scene::Plan_Scene(QObject *parent) : QGraphicsScene(CALL_TRACE_INIT(parent))
{
    setSceneRect(-1.0e6, -1.0e6, 2.0e6, 2.0e6);
}
