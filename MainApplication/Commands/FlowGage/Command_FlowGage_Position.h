#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_FlowGage.h"

// Moves the component on the plan; its links follow it, so they are reported too. Links that end at the
// component are redrawn from their own reports.
class Command_FlowGage_Position
    : public Command_PropertySwap<Data_Component_FlowGage, &Data_Component_FlowGage::position,
                                  &Data_Component_FlowGage::setPosition>
{
public:
    using Command_PropertySwap::Command_PropertySwap;

protected:
    void reportDrawnFrom(Data_Component_FlowGage *flowGage) override;
};
