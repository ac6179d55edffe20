/*
 * Command that changes a conduit's locked minimum cover at the US end; the matching lock flag has
 * its own command.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Conduit.h"

class Command_Conduit_LockedMinCoverUS
    : public Command_PropertySwap<Data_Component_Conduit, &Data_Component_Conduit::lockedMinCoverUS,
                                  &Data_Component_Conduit::setLockedMinCoverUS>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
