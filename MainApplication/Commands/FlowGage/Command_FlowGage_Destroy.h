/*
 * Passes an existing flow gage to the generic single-component removal command.
 */
#pragma once

#include "CallTraceGuard.h"
#include "Commands/Command_SingleComponentDestroy.h"
#include "Data/Component/Data_Component_FlowGage.h"

class Command_FlowGage_Destroy : public Command_SingleComponentDestroy
{
public:
    explicit Command_FlowGage_Destroy(const Data_Component_FlowGage *flowGage)
        : Command_SingleComponentDestroy(flowGage)
    {
        /* Traces the body only; the base is already constructed. */
        CALL_TRACE_GUARD();
    }
};
