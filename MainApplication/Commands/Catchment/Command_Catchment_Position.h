#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Catchment.h"

// Moves the component on the plan; its link follows it, so they are reported too. Links that end at the
// component are redrawn from their own reports.
class Command_Catchment_Position
    : public Command_PropertySwap<Data_Component_Catchment, &Data_Component_Catchment::position,
                                  &Data_Component_Catchment::setPosition>
{
public:
    using Command_PropertySwap::Command_PropertySwap;

protected:
    void reportDrawnFrom(Data_Component_Catchment *catchment) override;
};
