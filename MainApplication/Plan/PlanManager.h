#pragma once

class Plan_View;
class Plan_Scene;

// Owns the plan scene and the plan view made at start-up.
namespace PlanManager {

void init();
void reset();
Plan_View *currentView();
Plan_Scene *scene();

} // namespace PlanManager
