/*
 * Command that switches a conduit's slope lock flag; the target slope value has a command of its
 * own.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Conduit.h"

class Command_Conduit_FlagSlopeLocked
    : public Command_PropertySwap<Data_Component_Conduit, &Data_Component_Conduit::flag_SlopeLocked,
                                  &Data_Component_Conduit::setFlag_SlopeLocked>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
