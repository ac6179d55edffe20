/*
 * Binds the property-swap command to the runoff coefficient, pairing the setter with the getter
 * runoffCoef_Raw() for the previous value.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Catchment.h"

class Command_Catchment_RunoffCoef
    : public Command_PropertySwap<Data_Component_Catchment, &Data_Component_Catchment::runoffCoef_Raw,
                                  &Data_Component_Catchment::setRunoffCoef>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
