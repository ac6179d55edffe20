#pragma once

#include "Data/Component/Data_Component.h"

// A flow control structure (orifice, weir, rating curve or constant discharge).
class Data_Component_ControlDevice : public Data_Component
{
public:
    Data_Component_ControlDevice();
    ~Data_Component_ControlDevice() override;
};
