/*
 * Swaps the node's top lock flag with the stored one and leaves the top value as it is.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Node.h"

class Command_Node_FlagTopLocked
    : public Command_PropertySwap<Data_Component_Node, &Data_Component_Node::flag_TopLocked,
                                  &Data_Component_Node::setFlag_TopLocked>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
