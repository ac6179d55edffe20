#pragma once

#include "Commands/Command.h"

class Data_Component_FlowInput;
class Data_Component_Link;

// Attaches a new link to its source, which holds one link: redo exchanges the stored link with the
// source's, so undo (the same exchange) brings the previous link member back.
class Command_FlowInput_AssignLink : public Command
{
public:
    Command_FlowInput_AssignLink(const Data_Component_FlowInput *flowInput, const Data_Component_Link *link);

    void redo() override;
    void undo() override;

private:
    const ComponentID m_FlowInput;
    ComponentID m_Link;
};
