#pragma once

#include "ComponentID.h"

#include <QList>

// Collects, between two refreshes of the user interface, which components were added, removed,
// changed, selected and unselected. Commands, the selection and scenario switching write; the GUI
// refresh reads and then empties it. Each list keeps the order in which IDs were recorded.
namespace ComponentUpdateTracker {

void componentAdded(ComponentID id);
void componentRemoved(ComponentID id);
// Also marks every node and conduit connected to a changed node or conduit, so the IDs must be
// those of living components.
void componentUpdated(ComponentID id);
void componentSelected(ComponentID id);
void componentUnselected(ComponentID id);
void reset();

QList<ComponentID> getAddedComponents();
QList<ComponentID> getRemovedComponents();
QList<ComponentID> getUpdatedComponents();
QList<ComponentID> getNewlySelectedComponents();
QList<ComponentID> getNewlyUnselectedComponents();
bool selectionHasChanged();

} // namespace ComponentUpdateTracker
