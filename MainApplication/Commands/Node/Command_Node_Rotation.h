/*
 * Binds a node's rotation getter and setter to the generic property swap command and inherits its
 * constructors unchanged.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Node.h"

class Command_Node_Rotation : public Command_PropertySwap<Data_Component_Node, &Data_Component_Node::rotation,
                                                          &Data_Component_Node::setRotation>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
