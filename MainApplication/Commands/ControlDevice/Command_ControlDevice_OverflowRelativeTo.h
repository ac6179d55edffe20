/*
 * Exchanges a device's overflowRelativeTo setting alone; this class adds no step that would adjust
 * the overflow elevation to match.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_OverflowRelativeTo
    : public Command_PropertySwap<Data_Component_ControlDevice,
                                  &Data_Component_ControlDevice::overflowRelativeTo,
                                  &Data_Component_ControlDevice::setOverflowRelativeTo>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
