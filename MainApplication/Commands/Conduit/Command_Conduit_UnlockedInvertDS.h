#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Conduit.h"

class Command_Conduit_UnlockedInvertDS
    : public Command_PropertySwap<Data_Component_Conduit, &Data_Component_Conduit::unlockedInvertDS,
                                  &Data_Component_Conduit::setInvertDS>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
