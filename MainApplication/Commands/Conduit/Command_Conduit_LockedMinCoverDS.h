/*
 * Command that changes a conduit's locked minimum cover at the DS end; the matching lock flag has
 * its own command.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Conduit.h"

class Command_Conduit_LockedMinCoverDS
    : public Command_PropertySwap<Data_Component_Conduit, &Data_Component_Conduit::lockedMinCoverDS,
                                  &Data_Component_Conduit::setLockedMinCoverDS>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
