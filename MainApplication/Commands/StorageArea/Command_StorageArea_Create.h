/*
 * Hands a storage area to the generic single-component create command, which supplies the whole
 * behaviour, and adds only call tracing.
 */
#pragma once

#include "CallTraceGuard.h"
#include "Commands/Command_SingleComponentCreate.h"
#include "Data/Component/Data_Component_StorageArea.h"

class Command_StorageArea_Create : public Command_SingleComponentCreate
{
public:
    explicit Command_StorageArea_Create(Data_Component_StorageArea *storageArea)
        : Command_SingleComponentCreate(storageArea)
    {
        CALL_TRACE_GUARD();
    }
};
