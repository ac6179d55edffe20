#pragma once

#include "Maybe.h"

#include <QPointF>

class Plan_Component;
class Plan_Grip;
class QGraphicsSceneMouseEvent;
class QKeyEvent;

// Registers every grip under its owner item and index, holds the one active grip, and turns the
// plan scene's key and mouse events into calls on it. A grip is picked up by a click, follows the
// mouse, and is dropped by the next click that its applyGrip accepts; releasing the button does
// nothing; Escape cancels.
namespace Plan_GripManager {

// Indexes 0 to k_GripsPerOwner - 1; an owner's grips take consecutive keys after its address.
constexpr int k_GripsPerOwner = 3;

// Registers the grip under (owner, index) unless that key already holds one; a grip that is not
// registered is deleted, since its owner hands it over.
void addGrip(Plan_Component *owner, Plan_Grip *grip, int index);
// Unregisters and deletes the grip under the key; when it is the active grip, no grip stays active.
void deleteGrip(Plan_Component *owner, int index);
// Between the two, unregistered grips wait and are then deleted together, the last that came into
// the scene first: the scene drops each from the end of its list, and its index drops them all in
// one sweep (a whole selection going at once).
void holdDeletions();
void deleteHeld();
Maybe<Plan_Grip *> getGrip(Plan_Component *owner, int index);
void setGripPosition(Plan_Component *owner, const QPointF &position, int index);
// Gives every grip the view's new scene units per pixel after a zoom.
void setGripScaling(double scale);

void grabNewGrip(Plan_Grip *grip);
// Ends the active grip without cancelling it (the plan returns to its default state).
void deactivate();
// Cancels the active grip as Escape does: the items it moved and the ghosts it showed go back to
// the data. Nothing happens while no grip is active or while the active one is being applied.
void cancelActiveGrip();
Plan_Grip *activeGrip();
QPointF activeGripPosition();
bool isActive();
bool isNotActive();
bool isActive(Plan_Component *owner, int index);
bool isThisGripActive(const Plan_Grip *grip);

// Called by the plan scene only while a grip is active. Of a mouse event only the scene position
// is used, so a synthetic event moves a grip exactly as the mouse does.
void keyPressEvent(QKeyEvent *event);
void mousePressEvent(QGraphicsSceneMouseEvent *event);
void mouseMoveEvent(QGraphicsSceneMouseEvent *event);

// Deletes every registered grip and forgets the active one (tests start from a known state).
void reset();

} // namespace Plan_GripManager
