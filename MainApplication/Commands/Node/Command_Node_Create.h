#pragma once

#include "Commands/Command_ComponentHolder.h"

class Data_Component_Node;
class Data_Component_NodeLabel;

// Creation of a node together with its label. The node's conduits, links and lateral connection
// are commands of their own.
class Command_Node_Create : public Command_ComponentHolder
{
public:
    // Takes over the node and its label, already joined to each other.
    Command_Node_Create(Data_Component_Node *node, Data_Component_NodeLabel *nodeLabel);

    void redo() override;
    void undo() override;

private:
    const ComponentID m_Node;
    const ComponentID m_NodeLabel;
};
