/*
 * Swaps only the node's catalog pointer; index, rotation and lock changes that belong with it are
 * commands beside it.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Node.h"

class Command_Node_Catalog : public Command_PropertySwap<Data_Component_Node, &Data_Component_Node::catalog,
                                                         &Data_Component_Node::setCatalog>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
