/*
 * Binds the storage area's fixed bottom elevation to the generic designed-value swap, where the
 * relative adjustment uses the plain property swap instead.
 */
#pragma once

#include "Commands/Command_DesignedValueSwap.h"
#include "Data/Component/Data_Component_StorageArea.h"

class Command_StorageArea_FixedBottomElevation
    : public Command_DesignedValueSwap<Data_Component_StorageArea,
                                       &Data_Component_StorageArea::fixedBottomElevation,
                                       &Data_Component_StorageArea::setFixedBottomElevation>
{
public:
    using Command_DesignedValueSwap::Command_DesignedValueSwap;
};
