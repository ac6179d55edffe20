#pragma once

#include "Commands/Command.h"

class Data_Component_Node;

// A node's custom node type; its name, catalog and conduit catalogs follow in commands of their
// own. The conduits are reported too because they are drawn from the node's type.
class Command_Node_CustomNodeTypeIndex : public Command
{
public:
    Command_Node_CustomNodeTypeIndex(const Data_Component_Node *node, qint32 customNodeTypeIndex);

    void redo() override;
    void undo() override;

private:
    const ComponentID m_Node;
    // The index the node does not hold now.
    qint32 m_CustomNodeTypeIndex;
};
