/*
 * Keeps a plan object's arrival number, which the scene's clean-up sorts by when it deletes items.
 */
#include "Plan_Object.h"

#include "CallTraceGuard.h"

Plan_Object::~Plan_Object()
{
    CALL_TRACE_GUARD();
}

quint64 Plan_Object::sceneArrival() const
{
    CALL_TRACE_GUARD();
    return m_SceneArrival;
}

void Plan_Object::setSceneArrival(quint64 arrival)
{
    CALL_TRACE_GUARD();
    m_SceneArrival = arrival;
}
