/*
 * Exchanges the link a flow input holds with the one the command holds, so one routine serves both
 * directions.
 */
#include "Command_FlowInput_AssignLink.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"

Command_FlowInput_AssignLink::Command_FlowInput_AssignLink(const Data_Component_FlowInput *flowInput,
                                                           const Data_Component_Link *link)
    : m_FlowInput(CALL_TRACE_INIT(flowInput->id())), m_Link(link ? link->id() : ComponentID::INVALID_ID)
{
}

void Command_FlowInput_AssignLink::redo()
{
    CALL_TRACE_GUARD();
    Data_Component *found = componentInCurrentScenario(m_FlowInput);
    if (!found)
        return;
    Data_Component_FlowInput *flowInput = found->toFlowInput();
    Data_Component_Link *previous = flowInput->m_Link;
    flowInput->m_Link = m_Link.isValid() ? m_Link.rawPointer()->toLink() : nullptr;
    // The command now keeps the replaced link: with A on the source and B here, redo leaves B
    // there and A here, and undo reverses that. An invalid id stands for no link.
    m_Link = previous ? previous->id() : ComponentID::INVALID_ID;
    ComponentUpdateTracker::componentUpdated(m_FlowInput);
}

void Command_FlowInput_AssignLink::undo()
{
    CALL_TRACE_GUARD();
    redo();
}
