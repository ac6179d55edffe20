/*
 * Exchanges a device's overflowElevation through the designed-value swap rather than the plain
 * property swap, the same base that the invert command uses.
 */
#pragma once

#include "Commands/Command_DesignedValueSwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_OverflowElevation
    : public Command_DesignedValueSwap<Data_Component_ControlDevice,
                                       &Data_Component_ControlDevice::overflowElevation,
                                       &Data_Component_ControlDevice::setOverflowElevation>
{
public:
    using Command_DesignedValueSwap::Command_DesignedValueSwap;
};
