/*
 * Command that changes a conduit's target slope; whether the slope is locked is a separate flag
 * command.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Conduit.h"

class Command_Conduit_TargetSlope
    : public Command_PropertySwap<Data_Component_Conduit, &Data_Component_Conduit::targetSlope,
                                  &Data_Component_Conduit::setTargetSlope>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
