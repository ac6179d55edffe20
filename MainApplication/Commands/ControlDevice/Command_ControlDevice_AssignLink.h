#pragma once

#include "Commands/Command.h"

class Data_Component_ControlDevice;
class Data_Component_Link;

// Attaches a new link to the device as its downstream link; undo leaves the device without one.
class Command_ControlDevice_AssignLink : public Command
{
public:
    Command_ControlDevice_AssignLink(const Data_Component_ControlDevice *controlDevice,
                                     const Data_Component_Link *link);

    void redo() override;
    void undo() override;

private:
    const ComponentID m_ControlDevice;
    const ComponentID m_Link;
};
