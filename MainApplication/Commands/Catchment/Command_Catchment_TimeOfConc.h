/*
 * Binds the property-swap command to the catchment's time of concentration, through its getter and
 * setter; the constructors are inherited.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Catchment.h"

class Command_Catchment_TimeOfConc
    : public Command_PropertySwap<Data_Component_Catchment, &Data_Component_Catchment::timeOfConcentration,
                                  &Data_Component_Catchment::setTimeOfConcentration>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
