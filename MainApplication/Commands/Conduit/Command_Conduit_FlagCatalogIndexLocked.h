/*
 * Command that switches a conduit's catalog index lock flag, using the flag's own getter and
 * setter as swap arguments.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Conduit.h"

class Command_Conduit_FlagCatalogIndexLocked
    : public Command_PropertySwap<Data_Component_Conduit, &Data_Component_Conduit::flag_CatalogIndexLocked,
                                  &Data_Component_Conduit::setFlag_CatalogIndexLocked>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
