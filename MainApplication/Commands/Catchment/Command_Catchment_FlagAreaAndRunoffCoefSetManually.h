/*
 * Binds the property-swap command to the catchment's flag alone; the area and coefficient are not
 * touched through this getter and setter pair.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Catchment.h"

class Command_Catchment_FlagAreaAndRunoffCoefSetManually
    : public Command_PropertySwap<Data_Component_Catchment,
                                  &Data_Component_Catchment::flag_AreaAndRunoffCoefSetManually,
                                  &Data_Component_Catchment::setFlag_AreaAndRunoffCoefSetManually>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
