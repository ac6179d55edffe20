#include "PlanManager.h"

#include "CallTraceGuard.h"
#include "Plan/Plan_Scene.h"
#include "Plan/Plan_View.h"

namespace {
Plan_Scene *s_Scene = nullptr;
Plan_View *s_View = nullptr;
bool s_Active = false;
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
    s_Active = false;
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

void PlanManager::activate()
{
    CALL_TRACE_GUARD();
    if (s_Active)
        return;
    s_Active = true;
    if (s_View)
        s_View->setEnabled(true);
}

void PlanManager::deactivate()
{
    CALL_TRACE_GUARD();
    if (!s_Active)
        return;
    s_Active = false;
    if (s_View)
        s_View->setEnabled(false);
}

bool PlanManager::isActive()
{
    CALL_TRACE_GUARD();
    return s_Active;
}

void PlanManager::deleteAllPlanObjects()
{
    CALL_TRACE_GUARD();
    // Every item on the plan scene is a plan object of the project.
    if (s_Scene)
        s_Scene->clear();
}
