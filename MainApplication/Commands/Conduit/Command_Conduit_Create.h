#pragma once

#include "Commands/Command_ComponentHolder.h"

class Data_Component_Conduit;
class Data_Component_ConduitLabel;
class Data_Component_Node;

// Creation of a conduit together with its label, attached at the end of both end nodes' lists.
class Command_Conduit_Create : public Command_ComponentHolder
{
public:
    // Takes over the conduit and its label, already joined to each other, and writes the end nodes
    // into the conduit at once so that it knows them before the first redo.
    Command_Conduit_Create(Data_Component_Conduit *conduit, Data_Component_Node *nodeUS,
                           Data_Component_Node *nodeDS, Data_Component_ConduitLabel *conduitLabel);

    void redo() override;
    void undo() override;

private:
    const ComponentID m_Conduit;
    const ComponentID m_ConduitLabel;
    const ComponentID m_NodeUS;
    const ComponentID m_NodeDS;
};
