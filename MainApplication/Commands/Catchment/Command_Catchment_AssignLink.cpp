/*
 * Swaps a catchment's link with the one the command holds, so the same code serves redo and undo;
 * both sides are kept as IDs, and an invalid ID stands for no link.
 */
#include "Command_Catchment_AssignLink.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Link.h"

Command_Catchment_AssignLink::Command_Catchment_AssignLink(const Data_Component_Catchment *catchment,
                                                           const Data_Component_Link *link)
    : m_Catchment(CALL_TRACE_INIT(catchment->id())), m_Link(link ? link->id() : ComponentID::INVALID_ID)
{
}

void Command_Catchment_AssignLink::redo()
{
    CALL_TRACE_GUARD();
    Data_Component *found = componentInCurrentScenario(m_Catchment);
    if (!found)
        return;
    Data_Component_Catchment *catchment = found->toCatchment();
    Data_Component_Link *previous = catchment->m_Link;
    catchment->m_Link = m_Link.isValid() ? m_Link.rawPointer()->toLink() : nullptr;
    // Keeping the replaced link makes the next call the reverse: with L1 set and L2 held, redo
    // leaves L2 set and L1 held.
    m_Link = previous ? previous->id() : ComponentID::INVALID_ID;
    ComponentUpdateTracker::componentUpdated(m_Catchment);
}

void Command_Catchment_AssignLink::undo()
{
    CALL_TRACE_GUARD();
    redo();
}
