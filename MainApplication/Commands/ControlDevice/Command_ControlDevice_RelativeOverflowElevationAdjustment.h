/*
 * Exchanges a device's relativeOverflowElevationAdjustment through the plain property swap, unlike
 * the overflow elevation, which goes through the designed-value swap.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_RelativeOverflowElevationAdjustment
    : public Command_PropertySwap<Data_Component_ControlDevice,
                                  &Data_Component_ControlDevice::relativeOverflowElevationAdjustment,
                                  &Data_Component_ControlDevice::setRelativeOverflowElevationAdjustment>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
