#include "Data_Component_FlowInput.h"

#include "CallTraceGuard.h"

Data_Component_FlowInput::Data_Component_FlowInput() : Data_Component(ComponentType::FlowInput)
{
    CALL_TRACE_GUARD();
}

Data_Component_FlowInput::~Data_Component_FlowInput()
{
    CALL_TRACE_GUARD();
}
