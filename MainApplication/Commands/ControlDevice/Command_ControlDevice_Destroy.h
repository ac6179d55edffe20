/*
 * Passes an existing control device to the generic single-component removal command.
 */
#pragma once

#include "CallTraceGuard.h"
#include "Commands/Command_SingleComponentDestroy.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_Destroy : public Command_SingleComponentDestroy
{
public:
    explicit Command_ControlDevice_Destroy(const Data_Component_ControlDevice *controlDevice)
        : Command_SingleComponentDestroy(controlDevice)
    {
        /* Entered after the base constructor has finished, so the trace does not enclose its work. */
        CALL_TRACE_GUARD();
    }
};
