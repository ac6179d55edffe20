/*
 * Passes an existing catchment to the shared single-component destroy command, which supplies all
 * behaviour beyond the call trace.
 */
#pragma once

#include "CallTraceGuard.h"
#include "Commands/Command_SingleComponentDestroy.h"
#include "Data/Component/Data_Component_Catchment.h"

class Command_Catchment_Destroy : public Command_SingleComponentDestroy
{
public:
    explicit Command_Catchment_Destroy(const Data_Component_Catchment *catchment)
        : Command_SingleComponentDestroy(catchment)
    {
        CALL_TRACE_GUARD();
    }
};
