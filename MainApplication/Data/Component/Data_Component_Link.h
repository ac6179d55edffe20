#pragma once

#include "Data/Component/Data_Component.h"

// A directed connection along which flow passes without routing.
class Data_Component_Link : public Data_Component
{
public:
    Data_Component_Link();
    ~Data_Component_Link() override;
};
