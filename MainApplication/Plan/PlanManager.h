#pragma once

class Plan_View;
class Plan_Scene;

// Owns the plan scene and the plan view made at start-up.
namespace PlanManager {

void init();
void reset();
Plan_View *currentView();
Plan_Scene *scene();

// The plan takes input and draws only while active (a project is open).
void activate();
void deactivate();
bool isActive();
// Removes every plan item from the scene and deletes it.
void deleteAllPlanObjects();

} // namespace PlanManager
