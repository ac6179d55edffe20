/*
 * Command that switches a conduit's catalog lock flag; it changes the flag only through
 * setFlag_CatalogLocked, not the field.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Conduit.h"

class Command_Conduit_FlagCatalogLocked
    : public Command_PropertySwap<Data_Component_Conduit, &Data_Component_Conduit::flag_CatalogLocked,
                                  &Data_Component_Conduit::setFlag_CatalogLocked>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
