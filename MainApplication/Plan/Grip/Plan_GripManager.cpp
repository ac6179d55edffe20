#include "Plan_GripManager.h"

#include "CallTraceGuard.h"
#include "Plan/Grip/Plan_Grip_Node_Rotation.h"
#include "Plan/Object/Plan_ObjectInterface_HasPreview.h"
#include "Plan/Plan_Scene.h"
#include "Plan/Plan_SnapManager.h"
#include "Plan/Grip/Plan_Grip.h"

#include <QGraphicsItem>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QKeyEvent>

#include <algorithm>

namespace {

QHash<quint64, Plan_Grip *> &planGrips()
{
    CALL_TRACE_GUARD();
    static QHash<quint64, Plan_Grip *> grips;
    return grips;
}

Plan_Grip *s_ActiveGrip = nullptr;
// The grip whose applyGrip runs: its command series' refresh finds nothing of it left to cancel.
Plan_Grip *s_ApplyingGrip = nullptr;
QPointF s_ActiveGripPosition;
bool s_HoldingDeletions = false;
QList<Plan_Grip *> s_HeldGrips;

quint64 planGripKey(const Plan_Component *owner, int index)
{
    CALL_TRACE_GUARD();
    // Owners are objects many bytes long, so the keys of two owners never meet.
    return quint64(reinterpret_cast<quintptr>(owner)) + quint64(index);
}

// Out of the scene before it is deleted: a grip deleted in the scene leaves the scene's index a
// sweep over every cell to do, which the next item whose box changes (its owner losing the
// selection look) does at once: a sweep per item when a whole selection goes.
void planGripDelete(Plan_Grip *grip)
{
    CALL_TRACE_GUARD();
    if (auto *item = dynamic_cast<QGraphicsItem *>(grip))
        Plan_Scene::removeItem(item);
    delete grip;
}

} // namespace

void Plan_GripManager::addGrip(Plan_Component *owner, Plan_Grip *grip, int index)
{
    CALL_TRACE_GUARD();
    if (!grip)
        return;
    const quint64 key = planGripKey(owner, index);
    if (planGrips().contains(key)) {
        delete grip;
        return;
    }
    planGrips().insert(key, grip);
}

void Plan_GripManager::holdDeletions()
{
    CALL_TRACE_GUARD();
    s_HoldingDeletions = true;
}

void Plan_GripManager::deleteHeld()
{
    CALL_TRACE_GUARD();
    s_HoldingDeletions = false;
    QList<Plan_Grip *> held;
    held.swap(s_HeldGrips);
    // Deleted in the scene: no box changes after them, so the index sweeps once, at its next use.
    std::sort(held.begin(), held.end(),
              [](const Plan_Grip *a, const Plan_Grip *b) { return a->sceneArrival() > b->sceneArrival(); });
    qDeleteAll(held);
}

void Plan_GripManager::deleteGrip(Plan_Component *owner, int index)
{
    CALL_TRACE_GUARD();
    Plan_Grip *grip = planGrips().take(planGripKey(owner, index));
    if (!grip)
        return;
    // A grip whose owner goes (an undo from the components panel while it is moved) gets no
    // later event; the items that previewed its drag go back to their data, and a rotation grip's
    // guide line goes with it.
    if (grip == s_ActiveGrip) {
        Plan_ObjectInterface_HasPreview::cancelAllPreviews();
        deactivate();
    }
    if (s_HoldingDeletions)
        s_HeldGrips.append(grip);
    else
        planGripDelete(grip);
}

Maybe<Plan_Grip *> Plan_GripManager::getGrip(Plan_Component *owner, int index)
{
    CALL_TRACE_GUARD();
    const auto found = planGrips().constFind(planGripKey(owner, index));
    if (found == planGrips().constEnd())
        return Maybe<Plan_Grip *>();
    return Maybe<Plan_Grip *>(found.value());
}

void Plan_GripManager::setGripPosition(Plan_Component *owner, const QPointF &position, int index)
{
    CALL_TRACE_GUARD();
    if (Plan_Grip *grip = planGrips().value(planGripKey(owner, index), nullptr))
        grip->setGripPosition(position);
}

void Plan_GripManager::setGripScaling(double scale)
{
    CALL_TRACE_GUARD();
    for (Plan_Grip *grip : std::as_const(planGrips()))
        grip->setGripScale(scale);
}

void Plan_GripManager::grabNewGrip(Plan_Grip *grip)
{
    CALL_TRACE_GUARD();
    s_ActiveGrip = grip;
    if (grip)
        grip->grabGrip();
}

void Plan_GripManager::deactivate()
{
    CALL_TRACE_GUARD();
    if (dynamic_cast<Plan_Grip_Node_Rotation *>(s_ActiveGrip))
        Plan_Grip_Node_Rotation::deleteGuideLine();
    s_ActiveGrip = nullptr;
}

void Plan_GripManager::cancelActiveGrip()
{
    CALL_TRACE_GUARD();
    if (!s_ActiveGrip || s_ActiveGrip == s_ApplyingGrip)
        return;
    Plan_Grip *cancelled = s_ActiveGrip;
    s_ActiveGrip = nullptr;
    cancelled->cancelGrip();
    Plan_SnapManager::deactivate();
}

Plan_Grip *Plan_GripManager::activeGrip()
{
    CALL_TRACE_GUARD();
    return s_ActiveGrip;
}

QPointF Plan_GripManager::activeGripPosition()
{
    CALL_TRACE_GUARD();
    return s_ActiveGripPosition;
}

bool Plan_GripManager::isActive()
{
    CALL_TRACE_GUARD();
    return s_ActiveGrip != nullptr;
}

bool Plan_GripManager::isNotActive()
{
    CALL_TRACE_GUARD();
    return s_ActiveGrip == nullptr;
}

bool Plan_GripManager::isActive(Plan_Component *owner, int index)
{
    CALL_TRACE_GUARD();
    if (!s_ActiveGrip)
        return false;
    return planGrips().value(planGripKey(owner, index), nullptr) == s_ActiveGrip;
}

bool Plan_GripManager::isThisGripActive(const Plan_Grip *grip)
{
    CALL_TRACE_GUARD();
    return grip && grip == s_ActiveGrip;
}

void Plan_GripManager::keyPressEvent(QKeyEvent *event)
{
    CALL_TRACE_GUARD();
    if (!s_ActiveGrip || !event)
        return;
    if (event->key() == Qt::Key_Escape)
        cancelActiveGrip();
    else if (event->key() == Qt::Key_Control)
        s_ActiveGrip->toggleGrip();
}

void Plan_GripManager::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    CALL_TRACE_GUARD();
    if (!s_ActiveGrip || !event)
        return;
    s_ActiveGripPosition = event->scenePos();
    Plan_Grip *grip = s_ActiveGrip;
    s_ApplyingGrip = grip;
    const bool done = grip->applyGrip(s_ActiveGripPosition);
    s_ApplyingGrip = nullptr;
    // The apply may have ended a series whose refresh deleted the grip (and so cleared it here).
    if (done && s_ActiveGrip == grip)
        s_ActiveGrip = nullptr;
}

void Plan_GripManager::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    CALL_TRACE_GUARD();
    if (!s_ActiveGrip || !event)
        return;
    s_ActiveGripPosition = event->scenePos();
    s_ActiveGrip->dragGrip(s_ActiveGripPosition);
}

void Plan_GripManager::reset()
{
    CALL_TRACE_GUARD();
    s_ActiveGrip = nullptr;
    s_ApplyingGrip = nullptr;
    s_ActiveGripPosition = QPointF();
    Plan_Grip_Node_Rotation::deleteGuideLine();
    deleteHeld();
    const QList<Plan_Grip *> grips = planGrips().values();
    planGrips().clear();
    for (Plan_Grip *grip : grips)
        planGripDelete(grip);
}
