/*
 * Command that switches the minimum cover lock flag at a conduit's DS end, separate from the US
 * flag.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Conduit.h"

class Command_Conduit_FlagMinCoverDSLocked
    : public Command_PropertySwap<Data_Component_Conduit, &Data_Component_Conduit::flag_MinCoverDSLocked,
                                  &Data_Component_Conduit::setFlag_MinCoverDSLocked>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
