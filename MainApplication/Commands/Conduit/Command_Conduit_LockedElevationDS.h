/*
 * Command that changes a conduit's locked elevation at the DS end; the elevation's type is swapped
 * by another command.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Conduit.h"

class Command_Conduit_LockedElevationDS
    : public Command_PropertySwap<Data_Component_Conduit, &Data_Component_Conduit::lockedElevationDS,
                                  &Data_Component_Conduit::setLockedElevationDS>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
