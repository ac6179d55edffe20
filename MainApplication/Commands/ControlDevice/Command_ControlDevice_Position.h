#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

// Moves the component on the plan; its downstream link follows it, so they are reported too. Links that end
// at the component are redrawn from their own reports.
class Command_ControlDevice_Position
    : public Command_PropertySwap<Data_Component_ControlDevice, &Data_Component_ControlDevice::position,
                                  &Data_Component_ControlDevice::setPosition>
{
public:
    using Command_PropertySwap::Command_PropertySwap;

protected:
    void reportDrawnFrom(Data_Component_ControlDevice *controlDevice) override;
};
