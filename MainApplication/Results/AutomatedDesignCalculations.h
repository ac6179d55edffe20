#pragma once

#include <functional>

// Designs the current scenario after every command series. The design itself is not built yet:
// updateDesign only hands over to the observer, through which tests act as the design would
// (their commands join the open undo step).
namespace AutomatedDesignCalculations {

void updateDesign();

// Called by every updateDesign. An empty function removes it.
void setDesignObserver(const std::function<void()> &observer);

// Elevations in metres rounded at the project's calculation precision in the user's unit system
// (feet in imperial projects). Up and down take a value within 1e-6 of a step as that step.
double roundElevationUp(double elevation);
double roundElevationDown(double elevation);
double roundElevationNearest(double elevation);

} // namespace AutomatedDesignCalculations
