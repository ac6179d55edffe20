/*
 * Turns a node by dragging an arrowhead around it: the direction from node to grip gives the
 * item's rotation, and the preview group shows the result and later applies it. The rotation comes
 * from the stored data at rest and from the grip's position during a drag, in both cases as minus
 * the node's rotation. The guide line is static, shared by all rotation grips, so both applyGrip
 * and cancelGrip delete it.
 */
#include "Plan_Grip_Node_Rotation.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "DataGetter.h"
#include "Plan/Component/Plan_Component_Node.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/Object/Plan_ObjectInterface_HasPreview.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_PathManager.h"
#include "Plan/Plan_Pens.h"
#include "Plan/Plan_Scene.h"
#include "Plan/Plan_View.h"
#include "ProgramManager.h"

#include <QGraphicsLineItem>
#include <QLineF>

// Null whenever no guide line is shown.
QGraphicsLineItem *Plan_Grip_Node_Rotation::s_GuideLine = nullptr;

Plan_Grip_Node_Rotation::Plan_Grip_Node_Rotation(Plan_Component_Node *node)
    : Plan_Grip(CALL_TRACE_INIT(node)), QGraphicsPathItem(Plan_PathManager::nodeRotationArrow()), m_NodePlan(node)
{
    setPen(Plan_Pens::gripPen());
    setBrush(s_BrushIdle);
    setZValue(13.0);
    setScale(Plan_Scene::viewportScale());
    Plan_Scene::addItem(this, this);
    setRotation(rotationFromData());
}

QPointF Plan_Grip_Node_Rotation::gripPosition()
{
    CALL_TRACE_GUARD();
    return scenePos();
}

void Plan_Grip_Node_Rotation::setGripPosition(const QPointF &position)
{
    CALL_TRACE_GUARD();
    setPos(position);
}

void Plan_Grip_Node_Rotation::setGripScale(double scale)
{
    CALL_TRACE_GUARD();
    setScale(scale);
}

double Plan_Grip_Node_Rotation::rotationFromData()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    if (!project)
        return 0.0;
    // A node that is not found in the current scenario gives 0, as a missing project does.
    Maybe<Data_Component_Node *> node = DataGetter::Component::node(m_NodePlan->componentID(), project->currentScenario());
    return node.hasValue() ? -node.value()->rotation() : 0.0;
}

double Plan_Grip_Node_Rotation::rotationFromGripPosition()
{
    CALL_TRACE_GUARD();
    // QLineF::angle() runs from 0 up to 360, so the result lies above -180 and up to 180. A grip
    // straight along +x has angle 0 and gives 180; one along +y has angle 270 and gives -90, which
    // previews the node at 90.
    return 180.0 - QLineF(m_NodePlan->pos(), scenePos()).angle();
}

void Plan_Grip_Node_Rotation::grabGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushGrabbed);
    Plan_ObjectInterface_HasPreview::activateAllPreviews(m_NodePlan);
    // The grip has not moved yet, so the line ends at the mouse if there is a view, and at the
    // grip's own place otherwise.
    Plan_View *view = PlanManager::currentView();
    createGuideLine(m_NodePlan->pos(), view ? view->getMousePositionInScene_DEPRECATED() : scenePos());
}

void Plan_Grip_Node_Rotation::dragGrip(const QPointF &scenePosition)
{
    CALL_TRACE_GUARD();
    // The position comes first: the previews and rotationFromGripPosition() both work from where
    // the grip is now.
    setGripPosition(scenePosition);
    setPath(Plan_PathManager::nodeRotationArrow_Dragged());
    Plan_ObjectInterface_HasPreview::updateAllPreviews();
    setRotation(rotationFromGripPosition());
    if (s_GuideLine)
        s_GuideLine->setLine(QLineF(m_NodePlan->pos(), scenePosition));
}

bool Plan_Grip_Node_Rotation::applyGrip(const QPointF &)
{
    CALL_TRACE_GUARD();
    // Done before the commands run, because the grip may no longer exist after them.
    setBrush(s_BrushIdle);
    CommandManager::startCommandSeries(QStringLiteral("Rotate node"));
    Plan_ObjectInterface_HasPreview::applyAllPreviews();
    CommandManager::endCommandSeries();
    // The refresh after the series may have deleted the grip with its owner's grips.
    if (Plan_GripManager::isThisGripActive(this))
        restoreRestingLook();
    // A static call on static data, so it works even when the grip itself is gone.
    deleteGuideLine();
    return true;
}

void Plan_Grip_Node_Rotation::cancelGrip()
{
    CALL_TRACE_GUARD();
    setBrush(s_BrushIdle);
    restoreRestingLook();
    Plan_ObjectInterface_HasPreview::cancelAllPreviews();
    m_NodePlan->restoreLinks();
    deleteGuideLine();
}

// Puts the arrow back at the node with the stored rotation: the new one after an apply, the old
// one after a cancel.
void Plan_Grip_Node_Rotation::restoreRestingLook()
{
    CALL_TRACE_GUARD();
    setPath(Plan_PathManager::nodeRotationArrow());
    setPos(m_NodePlan->pos());
    setRotation(rotationFromData());
}

void Plan_Grip_Node_Rotation::createGuideLine(const QPointF &nodePosition, const QPointF &gripPosition)
{
    CALL_TRACE_GUARD();
    // A line left from an earlier grab goes first; otherwise its pointer would be overwritten and
    // the line would stay in the scene.
    deleteGuideLine();
    s_GuideLine = new QGraphicsLineItem(QLineF(nodePosition, gripPosition));
    s_GuideLine->setZValue(12.0);
    QPen dashed(Qt::DashLine);
    // A cosmetic pen keeps its width on screen at every zoom.
    dashed.setCosmetic(true);
    s_GuideLine->setPen(dashed);
    Plan_Scene::addItem(s_GuideLine);
}

void Plan_Grip_Node_Rotation::deleteGuideLine()
{
    CALL_TRACE_GUARD();
    if (!s_GuideLine)
        return;
    Plan_Scene::removeItem(s_GuideLine);
    delete s_GuideLine;
    // Nulled so that dragGrip and a second delete see that there is no line.
    s_GuideLine = nullptr;
}

QGraphicsLineItem *Plan_Grip_Node_Rotation::guideLine()
{
    CALL_TRACE_GUARD();
    return s_GuideLine;
}
