#include "PlanManager.h"

#include "CallTraceGuard.h"
#include "Plan/Plan_Scene.h"
#include "Plan/Plan_View.h"

namespace {
Plan_Scene *s_Scene = nullptr;
Plan_View *s_View = nullptr;
} // namespace

void PlanManager::init()
{
    CALL_TRACE_GUARD();
    s_Scene = new Plan_Scene();
    s_View = new Plan_View(s_Scene);
}

void PlanManager::reset()
{
    CALL_TRACE_GUARD();
    // The view belongs to the main window's layout once placed; the scene is ours.
    s_View = nullptr;
    delete s_Scene;
    s_Scene = nullptr;
}

Plan_View *PlanManager::currentView()
{
    CALL_TRACE_GUARD();
    return s_View;
}

Plan_Scene *PlanManager::scene()
{
    CALL_TRACE_GUARD();
    return s_Scene;
}
