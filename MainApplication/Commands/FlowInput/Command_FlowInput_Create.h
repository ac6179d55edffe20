/*
 * Passes a new flow input to the generic single-component creation command.
 */
#pragma once

#include "CallTraceGuard.h"
#include "Commands/Command_SingleComponentCreate.h"
#include "Data/Component/Data_Component_FlowInput.h"

class Command_FlowInput_Create : public Command_SingleComponentCreate
{
public:
    explicit Command_FlowInput_Create(Data_Component_FlowInput *flowInput)
        : Command_SingleComponentCreate(flowInput)
    {
        /* Traces the body only; the base is already constructed. */
        CALL_TRACE_GUARD();
    }
};
