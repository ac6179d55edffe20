#pragma once

#include "Commands/Command.h"

class Data_Component_StorageArea;
class Data_Component_Link;

// Appends a new link to the source's links; undo removes that link only, so earlier links stay.
class Command_StorageArea_AssignLink : public Command
{
public:
    Command_StorageArea_AssignLink(const Data_Component_StorageArea *storageArea,
                                   const Data_Component_Link *link);

    void redo() override;
    void undo() override;

private:
    const ComponentID m_StorageArea;
    const ComponentID m_Link;
};
