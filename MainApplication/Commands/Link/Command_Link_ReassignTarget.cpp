/*
 * Swaps the link's target with the one stored in the command, so running the same code twice
 * brings the first target back.
 */
#include "Command_Link_ReassignTarget.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Data_Scenario.h"

Command_Link_ReassignTarget::Command_Link_ReassignTarget(const Data_Component_Link *link,
                                                         const Data_Component *target)
    : m_Link(CALL_TRACE_INIT(link->id())), m_Target(target ? target->id() : ComponentID::INVALID_ID)
{
}

void Command_Link_ReassignTarget::redo()
{
    CALL_TRACE_GUARD();
    Data_Component *found = componentInCurrentScenario(m_Link);
    if (!found)
        return;
    Data_Component_Link *link = found->toLink();
    // Read before the overwrite, because the link map needs both the old and the new target.
    Data_Component *oldTarget = link->m_Target;
    Data_Component *newTarget = m_Target.rawPointer();
    link->m_Target = newTarget;
    currentScenario()->reassignLinkTarget(link, oldTarget, newTarget);
    // With A on the link and B stored, this run leaves B on the link and A stored.
    m_Target = oldTarget ? oldTarget->id() : ComponentID::INVALID_ID;
    ComponentUpdateTracker::componentUpdated(m_Link);
}

void Command_Link_ReassignTarget::undo()
{
    CALL_TRACE_GUARD();
    redo();
}
