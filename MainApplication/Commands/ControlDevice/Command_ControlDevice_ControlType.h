/*
 * Swaps a device's controlType by way of its own accessors, with construction and execution both
 * inherited from the template.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_ControlType
    : public Command_PropertySwap<Data_Component_ControlDevice, &Data_Component_ControlDevice::controlType,
                                  &Data_Component_ControlDevice::setControlType>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
