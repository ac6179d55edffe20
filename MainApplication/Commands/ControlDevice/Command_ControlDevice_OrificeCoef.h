/*
 * Binds orificeCoef to the property swap template, so the value is read and written only through
 * the device's accessors.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_OrificeCoef
    : public Command_PropertySwap<Data_Component_ControlDevice, &Data_Component_ControlDevice::orificeCoef,
                                  &Data_Component_ControlDevice::setOrificeCoef>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
