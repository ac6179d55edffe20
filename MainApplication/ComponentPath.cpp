/*
 * Trims a path's downstream end through removeRange, so the membership counts follow.
 */
#include "ComponentPath.h"

#include "CallTraceGuard.h"

void ComponentPath::rebase(Data_Component *component)
{
    CALL_TRACE_GUARD();
    const qsizetype at = m_ListComponents.indexOf(component);
    if (at > 0)
        removeRange(0, at);
}
