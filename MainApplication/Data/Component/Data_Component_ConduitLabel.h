#pragma once

#include "Data/Component/Data_Component.h"

// Where the plan label of one conduit is placed.
class Data_Component_ConduitLabel : public Data_Component
{
public:
    Data_Component_ConduitLabel();
    ~Data_Component_ConduitLabel() override;
};
