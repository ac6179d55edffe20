/*
 * Passes a new flow gage to the generic single-component creation command.
 */
#pragma once

#include "CallTraceGuard.h"
#include "Commands/Command_SingleComponentCreate.h"
#include "Data/Component/Data_Component_FlowGage.h"

class Command_FlowGage_Create : public Command_SingleComponentCreate
{
public:
    explicit Command_FlowGage_Create(Data_Component_FlowGage *flowGage)
        : Command_SingleComponentCreate(flowGage)
    {
        /* Traces the body only; the base is already constructed. */
        CALL_TRACE_GUARD();
    }
};
