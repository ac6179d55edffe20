/*
 * Passes a new control device to the generic single-component creation command.
 */
#pragma once

#include "CallTraceGuard.h"
#include "Commands/Command_SingleComponentCreate.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_Create : public Command_SingleComponentCreate
{
public:
    explicit Command_ControlDevice_Create(Data_Component_ControlDevice *controlDevice)
        : Command_SingleComponentCreate(controlDevice)
    {
        /* The guard covers this body only, as the base constructor has already run. */
        CALL_TRACE_GUARD();
    }
};
