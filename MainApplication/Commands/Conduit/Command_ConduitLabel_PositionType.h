/*
 * Command that changes a conduit label's position type, with the getter and setter fixed as
 * template arguments of Command_PropertySwap.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ConduitLabel.h"

class Command_ConduitLabel_PositionType
    : public Command_PropertySwap<Data_Component_ConduitLabel, &Data_Component_ConduitLabel::positionType,
                                  &Data_Component_ConduitLabel::setPositionType>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
