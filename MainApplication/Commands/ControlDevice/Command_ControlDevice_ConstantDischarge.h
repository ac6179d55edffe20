/*
 * Exchanges a device's constantDischarge through the getter and setter given as template
 * arguments; the swap logic itself lives in the base class.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_ConstantDischarge
    : public Command_PropertySwap<Data_Component_ControlDevice,
                                  &Data_Component_ControlDevice::constantDischarge,
                                  &Data_Component_ControlDevice::setConstantDischarge>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
