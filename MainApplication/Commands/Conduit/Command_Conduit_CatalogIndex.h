/*
 * Command that changes a conduit's catalog index, built on Command_DesignedValueSwap rather than
 * the plain property swap.
 */
#pragma once

#include "Commands/Command_DesignedValueSwap.h"
#include "Data/Component/Data_Component_Conduit.h"

class Command_Conduit_CatalogIndex
    : public Command_DesignedValueSwap<Data_Component_Conduit, &Data_Component_Conduit::catalogIndex,
                                       &Data_Component_Conduit::setCatalogIndex>
{
public:
    using Command_DesignedValueSwap::Command_DesignedValueSwap;
};
