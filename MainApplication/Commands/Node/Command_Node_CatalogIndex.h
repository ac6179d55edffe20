/*
 * Swaps a node's catalog index through the designed-value base rather than the plain property swap
 * used for its catalog.
 */
#pragma once

#include "Commands/Command_DesignedValueSwap.h"
#include "Data/Component/Data_Component_Node.h"

class Command_Node_CatalogIndex
    : public Command_DesignedValueSwap<Data_Component_Node, &Data_Component_Node::catalogIndex,
                                       &Data_Component_Node::setCatalogIndex>
{
public:
    using Command_DesignedValueSwap::Command_DesignedValueSwap;
};
