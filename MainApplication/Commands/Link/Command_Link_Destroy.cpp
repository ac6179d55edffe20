/*
 * Moves a link out of the scenario and back, keeping the link map, the source's members and the
 * update tracker in step. Each direction first asks the holder base to move the component and
 * stops there if that fails, so nothing else changes.
 */
#include "Command_Link_Destroy.h"

#include "CallTraceGuard.h"
#include "Commands/Link/Command_Link_SourceAttachment.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Data_Scenario.h"

Command_Link_Destroy::Command_Link_Destroy(const Data_Component_Link *link)
    : m_Link(CALL_TRACE_INIT(link->id()))
{
}

void Command_Link_Destroy::redo()
{
    CALL_TRACE_GUARD();
    if (!takeOutOfScenario({m_Link}))
        return;
    Data_Component_Link *link = m_Link.rawPointer()->toLink();
    currentScenario()->removeLink(link, link->target());
    // This changes only the source's members; link->source() stays set, and undo reads it to find
    // where the link belongs.
    Command_Link_SourceAttachment::detachFromSource(link);
    ComponentUpdateTracker::componentUpdated(link->source() ? link->source()->id() : ComponentID::INVALID_ID);
    ComponentUpdateTracker::componentRemoved(m_Link);
}

void Command_Link_Destroy::undo()
{
    CALL_TRACE_GUARD();
    if (!putIntoScenario({m_Link}))
        return;
    Data_Component_Link *link = m_Link.rawPointer()->toLink();
    currentScenario()->addLink(link, link->target());
    Command_Link_SourceAttachment::attachToSource(link);
    // The source is reported because its link members changed; without a source the id passed is
    // INVALID_ID.
    ComponentUpdateTracker::componentUpdated(link->source() ? link->source()->id() : ComponentID::INVALID_ID);
    ComponentUpdateTracker::componentAdded(m_Link);
}
