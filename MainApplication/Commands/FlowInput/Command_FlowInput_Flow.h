/*
 * Binds a flow input's flow accessors to the property swap template and adds no behaviour of its
 * own.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_FlowInput.h"

class Command_FlowInput_Flow
    : public Command_PropertySwap<Data_Component_FlowInput, &Data_Component_FlowInput::flow,
                                  &Data_Component_FlowInput::setFlow>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
