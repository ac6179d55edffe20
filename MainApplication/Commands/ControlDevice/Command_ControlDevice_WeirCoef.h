/*
 * Binds weirCoef to the property swap template, a separate command from the one for the orifice
 * coefficient.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_WeirCoef
    : public Command_PropertySwap<Data_Component_ControlDevice, &Data_Component_ControlDevice::weirCoef,
                                  &Data_Component_ControlDevice::setWeirCoef>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
