#pragma once

#include "Commands/Command.h"

class Data_Component_Node;
class Data_Component_Link;

// Appends a new link to the source's links; undo removes that link only, so earlier links stay.
class Command_Node_AssignLink : public Command
{
public:
    Command_Node_AssignLink(const Data_Component_Node *node, const Data_Component_Link *link);

    void redo() override;
    void undo() override;

private:
    const ComponentID m_Node;
    const ComponentID m_Link;
};
