#include "Data_Component_ControlDevice.h"

#include "CallTraceGuard.h"

Data_Component_ControlDevice::Data_Component_ControlDevice() : Data_Component(ComponentType::ControlDevice)
{
    CALL_TRACE_GUARD();
}

Data_Component_ControlDevice::~Data_Component_ControlDevice()
{
    CALL_TRACE_GUARD();
}
