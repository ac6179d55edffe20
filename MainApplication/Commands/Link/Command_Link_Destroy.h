#pragma once

#include "Commands/Command_ComponentHolder.h"

class Data_Component_Link;

// Deletion of a link: it leaves the scenario, its link map and its source's link members. Undo
// attaches it to its source again, at the end of the source's list where the source has one.
class Command_Link_Destroy : public Command_ComponentHolder
{
public:
    explicit Command_Link_Destroy(const Data_Component_Link *link);

    void redo() override;
    void undo() override;

private:
    const ComponentID m_Link;
};
