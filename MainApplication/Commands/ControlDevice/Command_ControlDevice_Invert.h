#pragma once

#include "Commands/Command_DesignedValueSwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

// Exchanges the stored invert, not the effective one that an absolute rating curve gives, so that
// undo puts back exactly what the device held.
class Command_ControlDevice_Invert
    : public Command_DesignedValueSwap<Data_Component_ControlDevice,
                                       &Data_Component_ControlDevice::invert_Stored,
                                       &Data_Component_ControlDevice::setInvert>
{
public:
    using Command_DesignedValueSwap::Command_DesignedValueSwap;
};
