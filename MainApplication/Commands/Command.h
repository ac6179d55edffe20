#pragma once

#include "ComponentID.h"

#include <QUndoCommand>

class Data_Component;
class Data_Component_Conduit;
class Data_Component_Node;
class Data_Scenario;

// Base of every undoable edit. Commands carry no text (the undo step is named by the outermost
// command series) and are never merged. They refer to components by ComponentID and find them
// again in the current scenario at every step, so no command follows an address that the scenario
// no longer holds.
class Command : public QUndoCommand
{
public:
    Command();
    ~Command() override;

protected:
    // The current scenario of the active project; null (after a debug line) without one.
    static Data_Scenario *currentScenario();
    // The component in the current scenario; null after a debug line when it is not there, which
    // would mean the undo history and the scenario have drifted apart.
    static Data_Component *componentInCurrentScenario(ComponentID id);
    // Makes `primary` the node's primary outlet again (the first leaving conduit of its attached
    // list) when a conduit put back by its stored position has not made it so: positions are
    // indices, and the order of the rest of the list may have changed since they were taken.
    static void restorePrimaryOutlet(Data_Component_Node *node, Data_Component_Conduit *primary);
};
