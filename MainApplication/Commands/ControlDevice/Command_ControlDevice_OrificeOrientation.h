/*
 * Supplies the orificeOrientation accessors to the shared property swap; a separate class per
 * property keeps each command a distinct type.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_OrificeOrientation
    : public Command_PropertySwap<Data_Component_ControlDevice,
                                  &Data_Component_ControlDevice::orificeOrientation,
                                  &Data_Component_ControlDevice::setOrificeOrientation>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
