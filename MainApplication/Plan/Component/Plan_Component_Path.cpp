#include "Plan_Component_Path.h"

#include "CallTraceGuard.h"
#include "Plan/Plan_Scene.h"

#include <QPen>

Plan_Component_Path::Plan_Component_Path(ComponentID id, double zValue) : Plan_Component(CALL_TRACE_INIT(id))
{
    Plan_Scene::addItem(this);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setZValue(zValue);
}

void Plan_Component_Path::displayNoIssue()
{
    CALL_TRACE_GUARD();
    m_HasIssue = false;
    update();
}

void Plan_Component_Path::displayHavingIssue()
{
    CALL_TRACE_GUARD();
    m_HasIssue = true;
    update();
}

void Plan_Component_Path::displayUnselected()
{
    CALL_TRACE_GUARD();
    setSelected(false);
    setPen(QPen());
    deleteGrips();
    update();
}

void Plan_Component_Path::displaySelected()
{
    CALL_TRACE_GUARD();
    setSelected(true);
    // Never drawn with: it widens the bounding rectangle to the highlight's 8 pixels.
    QPen wide;
    wide.setWidth(8);
    setPen(wide);
    createGrips();
    update();
}
