/*
 * Supplies the width getter and setter to the property swap template and inherits its constructors
 * as they are.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_Width
    : public Command_PropertySwap<Data_Component_ControlDevice, &Data_Component_ControlDevice::width,
                                  &Data_Component_ControlDevice::setWidth>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
