#include "Data_Component_Catchment.h"

#include "CallTraceGuard.h"

Data_Component_Catchment::Data_Component_Catchment() : Data_Component(ComponentType::Catchment)
{
    CALL_TRACE_GUARD();
}

Data_Component_Catchment::~Data_Component_Catchment()
{
    CALL_TRACE_GUARD();
}
