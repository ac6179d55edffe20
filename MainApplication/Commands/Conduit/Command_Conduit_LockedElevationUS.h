/*
 * Command that changes a conduit's locked elevation at the US end; the elevation's type is swapped
 * by another command.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Conduit.h"

class Command_Conduit_LockedElevationUS
    : public Command_PropertySwap<Data_Component_Conduit, &Data_Component_Conduit::lockedElevationUS,
                                  &Data_Component_Conduit::setLockedElevationUS>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
