/*
 * Exchanges a device's orificeGeometry using the accessors named in the template arguments, which
 * must agree on the type of the value.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_OrificeGeometry
    : public Command_PropertySwap<Data_Component_ControlDevice,
                                  &Data_Component_ControlDevice::orificeGeometry,
                                  &Data_Component_ControlDevice::setOrificeGeometry>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
