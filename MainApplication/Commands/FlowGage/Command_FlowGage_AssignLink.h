#pragma once

#include "Commands/Command.h"

class Data_Component_FlowGage;
class Data_Component_Link;

// Appends a new link to the source's links; undo removes that link only, so earlier links stay.
class Command_FlowGage_AssignLink : public Command
{
public:
    Command_FlowGage_AssignLink(const Data_Component_FlowGage *flowGage, const Data_Component_Link *link);

    void redo() override;
    void undo() override;

private:
    const ComponentID m_FlowGage;
    const ComponentID m_Link;
};
