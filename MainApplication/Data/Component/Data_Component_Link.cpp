/*
 * Keeps the two end pointers of a connection, both null until the creator writes the public fields
 * directly; there are no setters.
 */
#include "Data_Component_Link.h"

#include "CallTraceGuard.h"

Data_Component_Link::Data_Component_Link()
    : Data_Component(CALL_TRACE_INIT(ComponentType::Link)), m_Source(nullptr), m_Target(nullptr)
{
}

Data_Component_Link::~Data_Component_Link()
{
    CALL_TRACE_GUARD();
}

Data_Component *Data_Component_Link::source() const
{
    CALL_TRACE_GUARD();
    return m_Source;
}

Data_Component *Data_Component_Link::target() const
{
    CALL_TRACE_GUARD();
    return m_Target;
}
