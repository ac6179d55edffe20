/*
 * Binds the storage area's relative bottom elevation adjustment to the generic property swap and
 * inherits the constructors, so it has no logic of its own.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_StorageArea.h"

class Command_StorageArea_RelativeBottomElevationAdjustment
    : public Command_PropertySwap<Data_Component_StorageArea,
                                  &Data_Component_StorageArea::relativeBottomElevationAdjustment,
                                  &Data_Component_StorageArea::setRelativeBottomElevationAdjustment>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
