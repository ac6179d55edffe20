#pragma once

#include "Data/Component/Data_Component.h"

// A constant inflow that drains through one link.
class Data_Component_FlowInput : public Data_Component
{
public:
    Data_Component_FlowInput();
    ~Data_Component_FlowInput() override;
};
