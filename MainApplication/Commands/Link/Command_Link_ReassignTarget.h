#pragma once

#include "Commands/Command.h"

class Data_Component_Link;

// Points a link at another target and moves its pair in the scenario's link map with it; the
// exchange is its own inverse. The source keeps the link as it was.
class Command_Link_ReassignTarget : public Command
{
public:
    Command_Link_ReassignTarget(const Data_Component_Link *link, const Data_Component *target);

    void redo() override;
    void undo() override;

private:
    const ComponentID m_Link;
    // The target the link does not point at now.
    ComponentID m_Target;
};
