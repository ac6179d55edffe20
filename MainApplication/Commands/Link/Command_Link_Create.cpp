/*
 * Puts a link into the current scenario and takes it out again, keeping the scenario's link
 * records and the source's attachment in step.
 */
#include "Command_Link_Create.h"

#include "CallTraceGuard.h"
#include "Commands/Link/Command_Link_SourceAttachment.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Data_Scenario.h"

Command_Link_Create::Command_Link_Create(Data_Component_Link *link) : m_Link(CALL_TRACE_INIT(link->id()))
{
    hold({link});
}

void Command_Link_Create::redo()
{
    CALL_TRACE_GUARD();
    // If the link cannot be put in, nothing else is touched or reported.
    if (!putIntoScenario({m_Link}))
        return;
    Data_Component_Link *link = m_Link.rawPointer()->toLink();
    currentScenario()->addLink(link, link->target());
    // Only an attachment that undo took away is restored here; clearing the flag marks it as done.
    if (m_DetachedFromSource) {
        Command_Link_SourceAttachment::attachToSource(link);
        m_DetachedFromSource = false;
        ComponentUpdateTracker::componentUpdated(link->source()->id());
    }
    ComponentUpdateTracker::componentAdded(m_Link);
}

void Command_Link_Create::undo()
{
    CALL_TRACE_GUARD();
    if (!takeOutOfScenario({m_Link}))
        return;
    Data_Component_Link *link = m_Link.rawPointer()->toLink();
    currentScenario()->removeLink(link, link->target());
    // Remembers whether the source really held the link, so that redo reattaches it and the source
    // is reported only in that case.
    m_DetachedFromSource = Command_Link_SourceAttachment::detachFromSource(link);
    if (m_DetachedFromSource)
        ComponentUpdateTracker::componentUpdated(link->source()->id());
    ComponentUpdateTracker::componentRemoved(m_Link);
}
