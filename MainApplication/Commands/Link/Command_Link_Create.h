#pragma once

#include "Commands/Command_ComponentHolder.h"

class Data_Component_Link;

// Creation of a link: it enters the scenario and its link map under its target. The operation has
// set the link's source and target; attaching it to its source is the assign-link command's work.
// Undo still takes the link from a source that holds it (and redo gives it back), because the
// command frees the link when the undone step is dropped.
class Command_Link_Create : public Command_ComponentHolder
{
public:
    explicit Command_Link_Create(Data_Component_Link *link);

    void redo() override;
    void undo() override;

private:
    const ComponentID m_Link;
    bool m_DetachedFromSource = false;
};
