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
    // Moves the end from the node it is at to m_Node, at the given place in m_Node's list (at the
    // end when the place is outside it), then keeps the node it left and the conduit's place there.
    void moveTo(qint64 position);

    const ComponentID m_Conduit;
    // The node the end is not at now.
    ComponentID m_Node;
    const PathDirection m_End;
    // The conduit's place in the list of the node it was last moved away from; -1 when not found.
    qint64 m_Position;
};
