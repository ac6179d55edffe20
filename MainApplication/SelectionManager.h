#pragma once

#include "ComponentID.h"

#include <QList>

// The components selected on the plan. Every change is reported to ComponentUpdateTracker.
namespace SelectionManager {

// Adds the component to the selection unless it is selected already.
void selectComponent(ComponentID id);
QList<ComponentID> listSelectedComponents();
// Unselects everything and refreshes the GUI.
void clearSelection();

// Forgets the selection without reporting it (tests start from a known state).
void reset();

} // namespace SelectionManager
