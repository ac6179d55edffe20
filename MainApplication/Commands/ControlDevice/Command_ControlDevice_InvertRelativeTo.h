/*
 * Exchanges a device's invertRelativeTo setting alone; this class adds no step that would touch
 * the stored invert along with it.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_InvertRelativeTo
    : public Command_PropertySwap<Data_Component_ControlDevice,
                                  &Data_Component_ControlDevice::invertRelativeTo,
                                  &Data_Component_ControlDevice::setInvertRelativeTo>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
