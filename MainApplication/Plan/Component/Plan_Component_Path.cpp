#include "Plan_Component_Path.h"

#include "CallTraceGuard.h"
#include "Plan/Component/Plan_Component_Label.h"
#include "Plan/Plan_GhostManager.h"
#include "Plan/Plan_Pens.h"
#include "Plan/Plan_Scene.h"
#include "ProgramManager.h"

#include <QPen>

#include <algorithm>

Plan_Component_Path::Plan_Component_Path(ComponentID id, double zValue) : Plan_Component(CALL_TRACE_INIT(id))
{
    setGraphicsItem(this);
    Plan_Scene::addItem(this, this);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setZValue(zValue);
}

QRectF Plan_Component_Path::boundingRect() const
{
    CALL_TRACE_GUARD();
    if (m_BoundsKnown)
        return m_Bounds;
    m_Bounds = path().controlPointRect();
    m_BoundsKnown = true;
    const QPen outline = pen();
    if (outline.style() == Qt::NoPen || !(outline.widthF() > 0.0))
        return m_Bounds;
    // A square cap reaches half the width on both axes past an end; a miter join its limit in
    // widths past the corner, and its cut half a width either side of that.
    double reach = outline.widthF();
    if (outline.joinStyle() == Qt::MiterJoin || outline.joinStyle() == Qt::SvgMiterJoin)
        reach *= std::max(0.0, outline.miterLimit()) + 1.0;
    m_Bounds.adjust(-reach, -reach, reach, reach);
    return m_Bounds;
}

// The base item reads the old box while it takes the new outline out of the scene's index; the
// new one is measured when next asked for.
void Plan_Component_Path::setPath(const QPainterPath &path)
{
    CALL_TRACE_GUARD();
    QGraphicsPathItem::setPath(path);
    m_BoundsKnown = false;
}

void Plan_Component_Path::setPen(const QPen &pen)
{
    CALL_TRACE_GUARD();
    QGraphicsPathItem::setPen(pen);
    m_BoundsKnown = false;
}

// The plan tells an item its issue look when its component's issues change: only a change
// repaints.
void Plan_Component_Path::displayNoIssue()
{
    CALL_TRACE_GUARD();
    if (!m_HasIssue)
        return;
    m_HasIssue = false;
    update();
}

void Plan_Component_Path::displayHavingIssue()
{
    CALL_TRACE_GUARD();
    if (m_HasIssue)
        return;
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

void Plan_Component_Path::showGhost()
{
    CALL_TRACE_GUARD();
    auto *ghost = new QGraphicsPathItem(path());
    ghost->setPos(scenePos());
    ghost->setPen(Plan_Pens::componentGhostPen());
    ghost->setBrush(ghostBrush());
    Plan_GhostManager::addGhost(this, ghost);
    if (Plan_Component_Label *label = labelItem())
        label->setColour(Qt::lightGray);
}

void Plan_Component_Path::hideGhost()
{
    CALL_TRACE_GUARD();
    Plan_GhostManager::deleteGhost(this);
    // A closing project's labels are going: nothing to recolour.
    if (ProgramManager::programState() == ProgramState::ClosingProject)
        return;
    if (Plan_Component_Label *label = labelItem())
        label->setColour(Qt::black);
}

Plan_Component_Label *Plan_Component_Path::labelItem()
{
    CALL_TRACE_GUARD();
    return nullptr;
}

QBrush Plan_Component_Path::ghostBrush() const
{
    CALL_TRACE_GUARD();
    return QBrush();
}
