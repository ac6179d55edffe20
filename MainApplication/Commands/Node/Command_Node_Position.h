#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_Node.h"

// Moves the component on the plan; its conduits and outgoing links follow it, so they are reported too. Links
// that end at the component are redrawn from their own reports.
class Command_Node_Position : public Command_PropertySwap<Data_Component_Node, &Data_Component_Node::position,
                                                          &Data_Component_Node::setPosition>
{
public:
    using Command_PropertySwap::Command_PropertySwap;

protected:
    void reportDrawnFrom(Data_Component_Node *node) override;
};
