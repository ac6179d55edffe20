/*
 * Swaps the node's catalog lock flag alone; returning to the type's catalog on unlock takes
 * further commands.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Node.h"

class Command_Node_FlagCatalogLocked
    : public Command_PropertySwap<Data_Component_Node, &Data_Component_Node::flag_CatalogLocked,
                                  &Data_Component_Node::setFlag_CatalogLocked>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
