/*
 * Swaps the node's invert lock flag with the stored one and leaves the invert value as it is.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Node.h"

class Command_Node_FlagInvertLocked
    : public Command_PropertySwap<Data_Component_Node, &Data_Component_Node::flag_InvertLocked,
                                  &Data_Component_Node::setFlag_InvertLocked>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
