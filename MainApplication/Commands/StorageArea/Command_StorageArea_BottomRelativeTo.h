/*
 * Binds the storage area's bottom reference to the generic property swap; it converts no
 * elevations, so callers do that beforehand.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_StorageArea.h"

class Command_StorageArea_BottomRelativeTo
    : public Command_PropertySwap<Data_Component_StorageArea, &Data_Component_StorageArea::bottomRelativeTo,
                                  &Data_Component_StorageArea::setBottomRelativeTo>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
