#pragma once

#include "Commands/Command_ComponentHolder.h"

// Creation of a component that needs nothing but its place in the scenario (catchment, control
// device, flow gauge, flow input, storage area); its links are components of their own.
class Command_SingleComponentCreate : public Command_ComponentHolder
{
public:
    void redo() override;
    void undo() override;

protected:
    // Takes the new component over.
    explicit Command_SingleComponentCreate(Data_Component *component);

private:
    const ComponentID m_Component;
};
