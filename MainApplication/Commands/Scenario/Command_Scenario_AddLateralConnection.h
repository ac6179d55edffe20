#pragma once

#include "Commands/Command.h"

class Data_Component_Conduit;
class Data_Component_Node;

// Records a lateral node on its main conduit (the pair is appended to the scenario's lateral
// connections); undo removes the node's first pair. Nothing is reported: the plan draws lateral
// nodes from their own commands.
class Command_Scenario_AddLateralConnection : public Command
{
public:
    Command_Scenario_AddLateralConnection(const Data_Component_Node *lateralNode,
                                          const Data_Component_Conduit *mainConduit);

    void redo() override;
    void undo() override;

private:
    const ComponentID m_LateralNode;
    const ComponentID m_MainConduit;
};
