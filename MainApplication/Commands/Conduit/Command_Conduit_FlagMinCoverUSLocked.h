/*
 * Command that switches the minimum cover lock flag at a conduit's US end, separate from the DS
 * flag.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Conduit.h"

class Command_Conduit_FlagMinCoverUSLocked
    : public Command_PropertySwap<Data_Component_Conduit, &Data_Component_Conduit::flag_MinCoverUSLocked,
                                  &Data_Component_Conduit::setFlag_MinCoverUSLocked>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
