/*
 * Command that changes a conduit's unlocked DS invert; note that it reads unlockedInvertDS but
 * writes through the differently named setInvertDS.
 */
#pragma once

#include "Commands/Command_DesignedValueSwap.h"
#include "Data/Component/Data_Component_Conduit.h"

class Command_Conduit_UnlockedInvertDS
    : public Command_DesignedValueSwap<Data_Component_Conduit, &Data_Component_Conduit::unlockedInvertDS,
                                       &Data_Component_Conduit::setInvertDS>
{
public:
    using Command_DesignedValueSwap::Command_DesignedValueSwap;
};
