/*
 * Swaps a node's invert through the designed-value base; its lock flag, a plain property, has its
 * own command.
 */
#pragma once

#include "Commands/Command_DesignedValueSwap.h"
#include "Data/Component/Data_Component_Node.h"

class Command_Node_Invert
    : public Command_DesignedValueSwap<Data_Component_Node, &Data_Component_Node::invert,
                                       &Data_Component_Node::setInvert>
{
public:
    using Command_DesignedValueSwap::Command_DesignedValueSwap;
};
