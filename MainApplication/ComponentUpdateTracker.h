#pragma once

#include "ComponentID.h"

#include <QList>

// Collects, between two refreshes of the user interface, which components were added, removed,
// changed, selected and unselected. Commands, the selection and scenario switching write; the GUI
// refresh reads and then empties it. Each list keeps the order in which IDs were recorded.
namespace ComponentUpdateTracker {

// What a report said of a component.
enum class Change
{
    Added,
    Removed,
    Updated,
};
// Hears every valid report as it is made: the reported component alone (before an update spreads
// along the network), whether or not it is listed already, whatever the refreshes empty. Whoever
// keeps something per component from one refresh to a later one (the autosave's records) learns
// exactly what the commands changed. Each listener is added once, whoever adds it again.
using Listener = void (*)(const Data_Component *component, Change change);
void addListener(Listener listener);

// While muted, componentUpdated records and tells nothing: for values changed on the side and put
// back before anyone reads them, as the design's side runs do.
void setUpdatesMuted(bool muted);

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
