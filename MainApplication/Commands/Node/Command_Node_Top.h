/*
 * Binds a node's top getter and setter to the generic designed-value swap command and inherits its
 * constructors.
 */
#pragma once

#include "Commands/Command_DesignedValueSwap.h"
#include "Data/Component/Data_Component_Node.h"

class Command_Node_Top : public Command_DesignedValueSwap<Data_Component_Node, &Data_Component_Node::top,
                                                          &Data_Component_Node::setTop>
{
public:
    using Command_DesignedValueSwap::Command_DesignedValueSwap;
};
