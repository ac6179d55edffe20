#pragma once

#include "Commands/Command_ComponentHolder.h"

class Data_Component_Node;

// Deletion of a node together with its label (the label is the node's at every step). The
// operation has destroyed the node's conduits, links and lateral connection beforehand.
class Command_Node_Destroy : public Command_ComponentHolder
{
public:
    explicit Command_Node_Destroy(const Data_Component_Node *node);

    void redo() override;
    void undo() override;

private:
    // The node's label; invalid for a node without one.
    static ComponentID labelOf(const Data_Component_Node *node);

    const ComponentID m_Node;
};
