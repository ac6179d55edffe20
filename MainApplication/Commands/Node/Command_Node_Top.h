#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Node.h"

class Command_Node_Top : public Command_PropertySwap<Data_Component_Node, &Data_Component_Node::top,
                                                     &Data_Component_Node::setTop>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
