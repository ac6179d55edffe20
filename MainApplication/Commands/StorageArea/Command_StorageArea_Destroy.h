/*
 * Hands an existing storage area to the generic single-component destroy command, which supplies
 * the whole behaviour, and adds only call tracing.
 */
#pragma once

#include "CallTraceGuard.h"
#include "Commands/Command_SingleComponentDestroy.h"
#include "Data/Component/Data_Component_StorageArea.h"

class Command_StorageArea_Destroy : public Command_SingleComponentDestroy
{
public:
    explicit Command_StorageArea_Destroy(const Data_Component_StorageArea *storageArea)
        : Command_SingleComponentDestroy(storageArea)
    {
        CALL_TRACE_GUARD();
    }
};
