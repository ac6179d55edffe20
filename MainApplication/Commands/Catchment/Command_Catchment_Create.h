/*
 * Passes a new catchment to the shared single-component create command, which supplies all
 * behaviour beyond the call trace.
 */
#pragma once

#include "CallTraceGuard.h"
#include "Commands/Command_SingleComponentCreate.h"
#include "Data/Component/Data_Component_Catchment.h"

class Command_Catchment_Create : public Command_SingleComponentCreate
{
public:
    explicit Command_Catchment_Create(Data_Component_Catchment *catchment)
        : Command_SingleComponentCreate(catchment)
    {
        CALL_TRACE_GUARD();
    }
};
