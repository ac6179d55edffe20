/*
 * Ties the diameter getter and setter of a device to the property swap template, adding no
 * behaviour of its own.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_Diameter
    : public Command_PropertySwap<Data_Component_ControlDevice, &Data_Component_ControlDevice::diameter,
                                  &Data_Component_ControlDevice::setDiameter>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
