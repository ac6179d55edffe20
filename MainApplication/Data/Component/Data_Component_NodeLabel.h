#pragma once

#include "Data/Component/Data_Component.h"

// Where and how the plan label of one node is placed.
class Data_Component_NodeLabel : public Data_Component
{
public:
    Data_Component_NodeLabel();
    ~Data_Component_NodeLabel() override;
};
