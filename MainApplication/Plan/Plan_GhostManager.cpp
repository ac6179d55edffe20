/*
 * Ghosts live in one function-local hash from owner address to item. Adding files the item there
 * before it enters the scene; deleting one or all takes the pointers out of the hash first, then
 * removes each item from the scene and frees it.
 */
#include "Plan_GhostManager.h"

#include "CallTraceGuard.h"
#include "Plan/Plan_Scene.h"

#include <QGraphicsItem>
#include <QHash>

namespace {

QHash<const Plan_ObjectInterface_HasGhost *, QGraphicsItem *> &planGhosts()
{
    CALL_TRACE_GUARD();
    static QHash<const Plan_ObjectInterface_HasGhost *, QGraphicsItem *> ghosts;
    return ghosts;
}

} // namespace

void Plan_GhostManager::addGhost(Plan_ObjectInterface_HasGhost *owner, QGraphicsItem *ghost)
{
    CALL_TRACE_GUARD();
    if (!ghost)
        return;
    if (!owner || planGhosts().contains(owner)) {
        // Nobody else holds it: keeping it would leak it.
        delete ghost;
        return;
    }
    planGhosts().insert(owner, ghost);
    ghost->setZValue(2.0);
    Plan_Scene::addItem(ghost);
}

void Plan_GhostManager::deleteGhost(Plan_ObjectInterface_HasGhost *owner)
{
    CALL_TRACE_GUARD();
    QGraphicsItem *ghost = planGhosts().take(owner);
    if (!ghost)
        return;
    Plan_Scene::removeItem(ghost);
    delete ghost;
}

QGraphicsItem *Plan_GhostManager::ghost(Plan_ObjectInterface_HasGhost *owner)
{
    CALL_TRACE_GUARD();
    return planGhosts().value(owner, nullptr);
}

void Plan_GhostManager::reset()
{
    CALL_TRACE_GUARD();
    // The pointers are copied out before the hash is cleared, because after the clear nothing else
    // here would lead to the items still to be freed.
    const QList<QGraphicsItem *> ghosts = planGhosts().values();
    planGhosts().clear();
    for (QGraphicsItem *ghost : ghosts) {
        Plan_Scene::removeItem(ghost);
        delete ghost;
    }
}
