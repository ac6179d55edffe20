/*
 * Command that changes the type of a conduit's locked elevation at the DS end, leaving the
 * elevation to its own command.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Conduit.h"

class Command_Conduit_LockedElevationTypeDS
    : public Command_PropertySwap<Data_Component_Conduit, &Data_Component_Conduit::lockedElevationTypeDS,
                                  &Data_Component_Conduit::setLockedElevationTypeDS>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
