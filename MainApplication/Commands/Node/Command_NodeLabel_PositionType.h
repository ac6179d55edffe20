/*
 * Swaps a label's position type with the stored one; the alignment that follows is pushed as its
 * own command.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_NodeLabel.h"

class Command_NodeLabel_PositionType
    : public Command_PropertySwap<Data_Component_NodeLabel, &Data_Component_NodeLabel::positionType,
                                  &Data_Component_NodeLabel::setPositionType>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
