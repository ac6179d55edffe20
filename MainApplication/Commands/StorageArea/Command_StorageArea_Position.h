#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_StorageArea.h"

// Moves the component on the plan; its outlet links follow it, so they are reported too. Links that
// end at the component are redrawn from their own reports.
class Command_StorageArea_Position
    : public Command_PropertySwap<Data_Component_StorageArea, &Data_Component_StorageArea::position,
                                  &Data_Component_StorageArea::setPosition>
{
public:
    using Command_PropertySwap::Command_PropertySwap;

protected:
    void reportDrawnFrom(Data_Component_StorageArea *storageArea) override;
};
