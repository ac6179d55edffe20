/*
 * Saves and loads the two ends of a link, which may be components of different kinds.
 */
#include "SaveLoad/ReadWrite_Component_Link.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Link.h"
#include "SaveLoad/ComponentReference.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

bool SaveLoadManager::ReadWrite::Component::Link::exec(Data_Component_Link *component)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_Component_Link>(__LINE__, component, {{0, &v0}});
}

bool SaveLoadManager::ReadWrite::Component::Link::v0(Data_Component_Link *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" LINK v0"), __LINE__);
    // Source comes before target in the file. Both are required, and if the source fails the
    // target is not tried. The references work on the members directly, so no step for setting
    // them follows.
    return ComponentReference::strict<Data_Component>(__LINE__, "link->m_Source", &component->m_Source,
                                                      "US component does not exist.", "oldSourcePointer") &&
           ComponentReference::strict<Data_Component>(__LINE__, "link->m_Target", &component->m_Target,
                                                      "DS component does not exist.", "oldTargetPointer");
}
