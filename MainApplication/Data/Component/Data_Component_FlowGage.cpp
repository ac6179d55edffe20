#include "Data_Component_FlowGage.h"

#include "CallTraceGuard.h"

Data_Component_FlowGage::Data_Component_FlowGage() : Data_Component(ComponentType::FlowGage)
{
    CALL_TRACE_GUARD();
}

Data_Component_FlowGage::~Data_Component_FlowGage()
{
    CALL_TRACE_GUARD();
}
