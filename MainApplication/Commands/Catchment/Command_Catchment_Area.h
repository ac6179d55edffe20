/*
 * Binds the property-swap command to a catchment's area, read through area() and written through
 * setArea(); the constructors are the base's own.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Catchment.h"

class Command_Catchment_Area
    : public Command_PropertySwap<Data_Component_Catchment, &Data_Component_Catchment::area,
                                  &Data_Component_Catchment::setArea>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
