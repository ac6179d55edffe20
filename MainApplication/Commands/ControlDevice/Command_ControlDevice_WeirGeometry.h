/*
 * Exchanges a device's weirGeometry through its accessors; this class adds no step that changes
 * width or height with it.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_WeirGeometry
    : public Command_PropertySwap<Data_Component_ControlDevice, &Data_Component_ControlDevice::weirGeometry,
                                  &Data_Component_ControlDevice::setWeirGeometry>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
