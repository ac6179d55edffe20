#pragma once

#include <functional>

// Holds the computed results of the open project.
namespace ResultsManager {

// Recalculates the results of the open project after it was created, loaded or its scenarios
// changed.
void updateResults();

// Called at the start of every update; tests use it to see when results are recalculated. An
// empty function removes it.
void setUpdateObserver(const std::function<void()> &observer);

} // namespace ResultsManager
