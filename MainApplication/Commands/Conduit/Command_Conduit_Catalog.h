/*
 * Command that replaces the catalog of a conduit, reading through catalog and writing through
 * setCatalog.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Conduit.h"

class Command_Conduit_Catalog
    : public Command_PropertySwap<Data_Component_Conduit, &Data_Component_Conduit::catalog,
                                  &Data_Component_Conduit::setCatalog>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
