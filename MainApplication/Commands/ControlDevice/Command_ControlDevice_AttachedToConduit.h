/*
 * Makes a device's attachedToConduit value a swappable property by binding its getter and setter
 * into the shared template, whose constructors are inherited unchanged.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_AttachedToConduit
    : public Command_PropertySwap<Data_Component_ControlDevice,
                                  &Data_Component_ControlDevice::attachedToConduit,
                                  &Data_Component_ControlDevice::setAttachedToConduit>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
