/*
 * Binds the property-swap command to the whole list of land-use areas, so one entry cannot be
 * swapped alone.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Catchment.h"

class Command_Catchment_ListLandUseAreas
    : public Command_PropertySwap<Data_Component_Catchment, &Data_Component_Catchment::listLandUseAreas,
                                  &Data_Component_Catchment::setLandUseAreas>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
