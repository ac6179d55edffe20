/*
 * Passes an existing flow input to the generic single-component removal command.
 */
#pragma once

#include "CallTraceGuard.h"
#include "Commands/Command_SingleComponentDestroy.h"
#include "Data/Component/Data_Component_FlowInput.h"

class Command_FlowInput_Destroy : public Command_SingleComponentDestroy
{
public:
    explicit Command_FlowInput_Destroy(const Data_Component_FlowInput *flowInput)
        : Command_SingleComponentDestroy(flowInput)
    {
        /* Traces the body only; the base is already constructed. */
        CALL_TRACE_GUARD();
    }
};
