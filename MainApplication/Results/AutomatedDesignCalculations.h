#pragma once

#include <functional>

// Designs the current scenario after every command series. The design itself is not built yet:
// updateDesign only hands over to the observer, through which tests act as the design would
// (their commands join the open undo step).
namespace AutomatedDesignCalculations {

void updateDesign();

// Called by every updateDesign. An empty function removes it.
void setDesignObserver(const std::function<void()> &observer);

} // namespace AutomatedDesignCalculations
