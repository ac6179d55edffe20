/*
 * Adds a link to a flow gage's list and takes it out again on undo. Both directions find the gage
 * by id in the current scenario and change and report nothing if it is absent.
 */
#include "Command_FlowGage_AssignLink.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_Link.h"

Command_FlowGage_AssignLink::Command_FlowGage_AssignLink(const Data_Component_FlowGage *flowGage,
                                                         const Data_Component_Link *link)
    : m_FlowGage(CALL_TRACE_INIT(flowGage->id())), m_Link(link ? link->id() : ComponentID::INVALID_ID)
{
}

void Command_FlowGage_AssignLink::redo()
{
    CALL_TRACE_GUARD();
    Data_Component *found = componentInCurrentScenario(m_FlowGage);
    // A null link given to the constructor leaves an invalid id, so nothing is appended and undo
    // has nothing to remove.
    if (!found || !m_Link.isValid())
        return;
    found->toFlowGage()->m_ListLinks.append(m_Link.rawPointer()->toLink());
    ComponentUpdateTracker::componentUpdated(m_FlowGage);
}

void Command_FlowGage_AssignLink::undo()
{
    CALL_TRACE_GUARD();
    Data_Component *found = componentInCurrentScenario(m_FlowGage);
    if (!found || !m_Link.isValid())
        return;
    // Matches by pointer and drops a single entry, keeping the order of the others.
    found->toFlowGage()->m_ListLinks.removeOne(m_Link.rawPointer()->toLink());
    ComponentUpdateTracker::componentUpdated(m_FlowGage);
}
