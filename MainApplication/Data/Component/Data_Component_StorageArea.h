#pragma once

#include "Data/Component/Data_Component.h"

// A surface storage described by a stage-area table.
class Data_Component_StorageArea : public Data_Component
{
public:
    Data_Component_StorageArea();
    ~Data_Component_StorageArea() override;
};
