#pragma once

#include "Commands/Command.h"

class Data_Component_Conduit;
class Data_Component_Node;

// Makes one of a node's leaving conduits its primary outlet by moving it to the front of the
// node's attached list. The exchange makes the former primary conduit first again on undo; the
// order of the other leaving conduits is not restored.
class Command_Node_PrimaryConduit : public Command
{
public:
    Command_Node_PrimaryConduit(const Data_Component_Node *node, const Data_Component_Conduit *conduit);

    void redo() override;
    void undo() override;

private:
    const ComponentID m_Node;
    // The leaving conduit that is not primary now.
    ComponentID m_Conduit;
};
