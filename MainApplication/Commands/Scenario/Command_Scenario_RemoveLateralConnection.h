#pragma once

#include "Commands/Command.h"

class Data_Component_Node;

// Removes a lateral node's first pair from the scenario's lateral connections; undo appends the
// pair again, at the end, so the order in which a main conduit lists its laterals may change.
class Command_Scenario_RemoveLateralConnection : public Command
{
public:
    // Keeps the main conduit that the current scenario maps the node to (none when it has none).
    explicit Command_Scenario_RemoveLateralConnection(const Data_Component_Node *lateralNode);

    void redo() override;
    void undo() override;

private:
    const ComponentID m_LateralNode;
    const ComponentID m_MainConduit;
};
