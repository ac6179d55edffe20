/*
 * Command that changes a conduit's unlocked US invert; note that it reads unlockedInvertUS but
 * writes through the differently named setInvertUS.
 */
#pragma once

#include "Commands/Command_DesignedValueSwap.h"
#include "Data/Component/Data_Component_Conduit.h"

class Command_Conduit_UnlockedInvertUS
    : public Command_DesignedValueSwap<Data_Component_Conduit, &Data_Component_Conduit::unlockedInvertUS,
                                       &Data_Component_Conduit::setInvertUS>
{
public:
    using Command_DesignedValueSwap::Command_DesignedValueSwap;
};
