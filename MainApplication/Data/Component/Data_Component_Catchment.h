#pragma once

#include "Data/Component/Data_Component.h"

// A drainage area of the network.
class Data_Component_Catchment : public Data_Component
{
public:
    Data_Component_Catchment();
    ~Data_Component_Catchment() override;
};
