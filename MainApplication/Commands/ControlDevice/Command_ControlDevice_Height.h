/*
 * Swaps a device's height through its accessors; the inherited constructors fix what a caller has
 * to pass in.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_Height
    : public Command_PropertySwap<Data_Component_ControlDevice, &Data_Component_ControlDevice::height,
                                  &Data_Component_ControlDevice::setHeight>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
