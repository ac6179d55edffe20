/*
 * Takes its component out of the scenario on redo and puts the same object back on undo.
 */
#include "Command_SingleComponentDestroy.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component.h"

// Holds nothing yet: a command discarded before its first redo leaves the component with the
// scenario.
Command_SingleComponentDestroy::Command_SingleComponentDestroy(const Data_Component *component)
    : m_Component(CALL_TRACE_INIT(component->id()))
{
}

void Command_SingleComponentDestroy::redo()
{
    CALL_TRACE_GUARD();
    if (takeOutOfScenario({m_Component}))
        ComponentUpdateTracker::componentRemoved(m_Component);
}

void Command_SingleComponentDestroy::undo()
{
    CALL_TRACE_GUARD();
    if (putIntoScenario({m_Component}))
        ComponentUpdateTracker::componentAdded(m_Component);
}
