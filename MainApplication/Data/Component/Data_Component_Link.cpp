#include "Data_Component_Link.h"

#include "CallTraceGuard.h"

Data_Component_Link::Data_Component_Link() : Data_Component(ComponentType::Link)
{
    CALL_TRACE_GUARD();
}

Data_Component_Link::~Data_Component_Link()
{
    CALL_TRACE_GUARD();
}
