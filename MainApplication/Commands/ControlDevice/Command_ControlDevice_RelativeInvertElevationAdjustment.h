/*
 * Exchanges a device's relativeInvertElevationAdjustment through the plain property swap, unlike
 * the stored invert, which goes through the designed-value swap.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_RelativeInvertElevationAdjustment
    : public Command_PropertySwap<Data_Component_ControlDevice,
                                  &Data_Component_ControlDevice::relativeInvertElevationAdjustment,
                                  &Data_Component_ControlDevice::setRelativeInvertElevationAdjustment>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
