#pragma once

#include "Commands/Command.h"
#include "ComponentPathBase.h"

class Data_Component_Conduit;
class Data_Component_Node;

// Moves one end of a conduit to another node. Redo appends the conduit to the new node's list;
// undo puts it back at its former place in the old node's list, so that the old node keeps its
// primary outlet.
class Command_Conduit_MoveEnd : public Command
{
public:
    // end: PathDirections::Upstream for the upstream end, any other value for the downstream end.
    Command_Conduit_MoveEnd(const Data_Component_Conduit *conduit, const Data_Component_Node *newNode,
                            PathDirection end);

    void redo() override;
    void undo() override;

private:
    // The conduit and the node the end is not at now; null (after a debug line) when either is
    // not in the current scenario.
    Data_Component_Conduit *conduit() const;
    Data_Component_Node *storedNode() const;
    // Writes the node into the conduit's moving end.
    void setEnd(Data_Component_Conduit *conduit, Data_Component_Node *node) const;
    void report(const Data_Component_Node *left, const Data_Component_Node *reached) const;

    const ComponentID m_Conduit;
    // The node the end is not at now.
    ComponentID m_Node;
    const PathDirection m_End;
    // The conduit's place in the list of the node it was last moved away from; -1 when not found.
    qint64 m_Position;
    // That node's primary outlet before the move, which undo gives back to it.
    ComponentID m_Primary;
};
