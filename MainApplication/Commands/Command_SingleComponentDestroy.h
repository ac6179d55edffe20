#pragma once

#include "Commands/Command_ComponentHolder.h"

// Deletion of a component that needs nothing but its place in the scenario (catchment, control
// device, flow gauge, flow input, storage area); the operation destroys its links first.
class Command_SingleComponentDestroy : public Command_ComponentHolder
{
public:
    void redo() override;
    void undo() override;

protected:
    explicit Command_SingleComponentDestroy(const Data_Component *component);

private:
    const ComponentID m_Component;
};
