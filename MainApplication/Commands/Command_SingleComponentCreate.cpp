/*
 * Owns its component from construction, hands it to the scenario on redo and takes it back on
 * undo.
 */
#include "Command_SingleComponentCreate.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component.h"

Command_SingleComponentCreate::Command_SingleComponentCreate(Data_Component *component)
    : m_Component(CALL_TRACE_INIT(component->id()))
{
    // Held before the first redo, so a command discarded without running still deletes it.
    hold({component});
}

void Command_SingleComponentCreate::redo()
{
    CALL_TRACE_GUARD();
    // Announced only once the scenario has it.
    if (putIntoScenario({m_Component}))
        ComponentUpdateTracker::componentAdded(m_Component);
}

void Command_SingleComponentCreate::undo()
{
    CALL_TRACE_GUARD();
    if (takeOutOfScenario({m_Component}))
        ComponentUpdateTracker::componentRemoved(m_Component);
}
