#pragma once

class QGraphicsItem;
class Plan_ObjectInterface_HasGhost;

// Keeps the ghosts: the grey copies that moving items leave at their old place while a grip is
// dragged. One ghost per owner, keyed by the address of the owner's ghost interface part; the
// manager owns the ghost items and puts them into the plan scene at z value 2, above the background
// images and below every other plan item.
namespace Plan_GhostManager {

// Records the ghost (newly made by the owner) and adds it to the scene when the owner has none yet;
// otherwise the owner keeps its first ghost and this one is deleted.
void addGhost(Plan_ObjectInterface_HasGhost *owner, QGraphicsItem *ghost);
// Takes the owner's ghost out of the scene and deletes it; nothing when it has none.
void deleteGhost(Plan_ObjectInterface_HasGhost *owner);
// The owner's ghost, or null.
QGraphicsItem *ghost(Plan_ObjectInterface_HasGhost *owner);
// Deletes every ghost (tests start from a known state; the scene still holds them).
void reset();

} // namespace Plan_GhostManager
