#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_StorageArea.h"

class Command_StorageArea_FixedBottomElevation
    : public Command_PropertySwap<Data_Component_StorageArea,
                                  &Data_Component_StorageArea::fixedBottomElevation,
                                  &Data_Component_StorageArea::setFixedBottomElevation>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
