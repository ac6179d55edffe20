#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Conduit.h"

class Command_Conduit_CatalogIndex
    : public Command_PropertySwap<Data_Component_Conduit, &Data_Component_Conduit::catalogIndex,
                                  &Data_Component_Conduit::setCatalogIndex>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
